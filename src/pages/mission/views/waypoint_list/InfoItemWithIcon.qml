import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// One item of a row's information: a small icon in the primary colour, then "label:
// value", cut with an ellipsis where the space ends.
RowLayout {
    id: item

    property string iconName
    property string label
    property string value

    spacing: 4

    MdIcon {
        name: item.iconName
        size: 14
        color: AppTheme.current.primary
    }
    Text {
        objectName: "infoText"
        Layout.fillWidth: true
        text: item.label + ": " + item.value
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 12
        color: AppTheme.current.textSecondary
    }
}
