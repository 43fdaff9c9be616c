import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// One item of a row's information: a small icon in the primary colour, then "label:
// value", wrapped onto a second line where the space ends, so no word is cut.
RowLayout {
    id: item

    property string iconName
    property string label
    property string value

    spacing: 4

    MdIcon {
        Layout.alignment: Qt.AlignTop
        name: item.iconName
        size: 14
        color: AppTheme.current.primary
    }
    Text {
        objectName: "infoText"
        Layout.fillWidth: true
        text: item.label + ": " + item.value
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: AppTheme.type.caption
        color: AppTheme.current.textSecondary
    }
}
