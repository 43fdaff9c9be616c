import QtQuick
import QtQuick.Controls
import Nimbrel.Core

// The theme's text button: primary text, radius 8; with `iconName`, that icon before the
// text.
Button {
    id: button

    property color accent: AppTheme.current.primary
    property string iconName

    flat: true
    leftPadding: 16
    rightPadding: 16
    font.capitalization: Font.MixedCase
    font.pixelSize: 15
    font.weight: Font.Medium

    contentItem: Item {
        readonly property color tint: button.enabled ? button.accent : AppTheme.alpha(button.accent, 50)
        readonly property real iconWidth: icon.visible ? icon.implicitWidth + row.spacing : 0
        implicitWidth: iconWidth + label.implicitWidth
        implicitHeight: Math.max(icon.visible ? icon.implicitHeight : 0, label.implicitHeight)

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            MdIcon {
                id: icon
                visible: button.iconName.length > 0
                anchors.verticalCenter: parent.verticalCenter
                name: button.iconName
                size: 18
                color: row.parent.tint
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, row.parent.width - row.parent.iconWidth)
                text: button.text
                font: button.font
                color: row.parent.tint
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }
    }
    background: Rectangle {
        implicitHeight: 40
        radius: 8
        color: button.down ? AppTheme.alpha(button.accent, 10) : "transparent"
    }
}
