import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// A group of choices, one dense radio tile per option; the card's chosen option is checked
// (none when the stored value matches no option). A tap stores the option's number.
ColumnLayout {
    id: group

    required property OptionSetting card

    spacing: 0

    Repeater {
        model: group.card.options

        RadioButton {
            required property var modelData
            objectName: "option_" + modelData.value
            Layout.fillWidth: true
            padding: 2
            text: qsTr(modelData.titleKey)
            // The card alone says which is chosen: a tap never toggles the tile itself.
            checkable: false
            checked: group.card.selected === modelData.value
            Material.accent: AppTheme.current.primary
            onClicked: group.card.choose(modelData.value)
        }
    }
}
