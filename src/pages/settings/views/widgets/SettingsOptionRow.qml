import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// One entry of a single-choice list inside a settings card: the icon tile, the title (and
// an optional description), and at the right end the mark of the chosen entry: a radio
// mark on every entry, or a check only on the chosen one. The chosen entry's icon and
// title take the primary colour.
AbstractButton {
    id: row

    property string iconName
    property string title
    property string description
    property bool selected: false
    property bool radioMark: true

    Layout.fillWidth: true
    implicitHeight: Math.max(56, implicitContentHeight + topPadding + bottomPadding)
    focusPolicy: Qt.NoFocus
    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8

    background: Rectangle {
        color: row.down ? AppTheme.alpha(AppTheme.current.primary, 10) : "transparent"
    }

    contentItem: RowLayout {
        spacing: 16

        SettingsIconTile {
            iconName: row.iconName
            tint: row.selected ? AppTheme.current.primary : AppTheme.current.textSecondary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.bodyLarge
                font.weight: row.selected ? Font.DemiBold : Font.Normal
                color: row.selected ? AppTheme.current.primary : AppTheme.current.text
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                visible: row.description.length > 0
                text: row.description
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.caption
                color: AppTheme.current.textSecondary
                elide: Text.ElideRight
            }
        }
        MdIcon {
            objectName: "optionMark"
            visible: row.radioMark || row.selected
            name: row.radioMark ? (row.selected ? "radio_button_checked" : "radio_button_unchecked") : "check_circle"
            color: row.selected ? AppTheme.current.primary : AppTheme.current.textSecondary
        }
    }
}
