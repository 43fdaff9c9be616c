import QtQuick
import Nimbrel.Core

// A button's content: the text, with `iconName` (when set) before it, centred and tinted
// alike; the text is cut short before the icon is.
Item {
    id: label

    property string iconName
    property string text
    property font font
    property color tint

    readonly property real iconWidth: icon.visible ? icon.implicitWidth + row.spacing : 0

    implicitWidth: iconWidth + caption.implicitWidth
    implicitHeight: Math.max(icon.visible ? icon.implicitHeight : 0, caption.implicitHeight)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        MdIcon {
            id: icon
            visible: label.iconName.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: label.iconName
            size: 18
            color: label.tint
        }
        Text {
            id: caption
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, label.width - label.iconWidth)
            text: label.text
            font: label.font
            color: label.tint
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }
}
