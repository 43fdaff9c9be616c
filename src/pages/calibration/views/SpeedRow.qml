import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// One reading of the airspeed page's speed box: icon, label and the value in bold.
RowLayout {
    id: row

    property string iconName
    property string label
    property string value
    property color tint

    Layout.fillWidth: true
    Layout.margins: 10
    spacing: 10

    MdIcon {
        name: row.iconName
        size: 22
        color: row.tint
    }
    Text {
        Layout.fillWidth: true
        text: row.label
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.type.body
        color: AppTheme.current.text
    }
    Text {
        objectName: row.objectName + "Text"
        text: row.value
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.type.title
        font.weight: Font.Bold
        color: row.tint
    }
}
