import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The basic tab: one card of nine number fields, written as each is submitted.
Flickable {
    id: tab

    required property BasicSettingsController controller

    objectName: "basicSettingsTab"
    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    ColumnLayout {
        id: column
        x: (tab.width - width) / 2
        y: 16
        width: Math.min(tab.width - 32, AppTheme.current.settingsContentWidth)

        FcTabCard {
            Layout.fillWidth: true
            icon: "settings"
            title: qsTr("fc.basic.title")

            Repeater {
                model: tab.controller ? tab.controller.fields : []

                NumberSettingItem {
                    required property ParameterField modelData

                    Layout.fillWidth: true
                    field: modelData
                    loaded: tab.controller.parametersLoaded
                    requesting: tab.controller.isLoading
                    onSubmitted: (field, text) => tab.controller.submit(field, text)
                }
            }
        }
    }
}
