import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// A field's control under its translated title, with an icon before the title and a help
// icon after it when given.
ColumnLayout {
    id: titled

    required property ParameterField field
    required property var controller
    property string icon
    property string helpKey
    property bool holdsTypedText: false

    spacing: 6

    RowLayout {
        spacing: 6

        MdIcon {
            visible: titled.icon !== ""
            name: titled.icon
            size: 18
            color: AppTheme.current.fcAccent
        }
        Text {
            text: qsTr(titled.field.titleKey)
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.body
            font.weight: Font.Medium
            color: AppTheme.current.text
        }
        // Made only where there is help: each tool tip is a popup of its own.
        Loader {
            active: titled.helpKey !== ""
            sourceComponent: MdIcon {
                name: "help_outline"
                size: 16
                color: AppTheme.current.textSecondary

                HoverHandler { id: hover }
                ToolTip.visible: hover.hovered
                ToolTip.text: qsTr(titled.helpKey)
            }
        }
    }
    SettingControl {
        Layout.fillWidth: true
        field: titled.field
        controller: titled.controller
        holdsTypedText: titled.holdsTypedText
    }
}
