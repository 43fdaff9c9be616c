import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Nimbrel
import Nimbrel.Core

// The control of one field: a selector for a field with a table, else a number field; a
// busy indicator in its place until the tab has its values, and while it still asks the
// aircraft for one not reported yet. What the operator submits or chooses goes to
// `controller`.
Item {
    id: control

    required property ParameterField field
    required property var controller
    readonly property bool busy: !controller.parametersLoaded || (controller.isLoading && !field.reported)
    property bool holdsTypedText: false

    implicitWidth: input.item ? input.item.implicitWidth : 28
    implicitHeight: 44

    // Made only while busy: a tab of many fields builds none once its values are in.
    Loader {
        anchors.verticalCenter: parent.verticalCenter
        active: control.busy
        sourceComponent: BusyIndicator {
            objectName: "fcFieldBusy_" + control.field.name
            width: 28
            height: 28
            Material.accent: AppTheme.current.fcAccent
        }
    }
    Loader {
        id: input
        anchors.fill: parent
        active: !control.busy
        sourceComponent: control.field.choiceLabels.length > 0 ? choice : number
    }
    Component {
        id: choice

        ChoiceSettingInput {
            field: control.field
            unavailableKey: control.controller.unavailableKey
            onChosen: (field, index) => control.controller.choose(field, index)
        }
    }
    Component {
        id: number

        NumberSettingInput {
            field: control.field
            unavailableKey: control.controller.unavailableKey
            holdsTypedText: control.holdsTypedText
            onSubmitted: (field, text) => control.controller.submit(field, text)
        }
    }
}
