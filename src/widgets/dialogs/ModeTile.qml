import QtQuick
import Nimbrel
import Nimbrel.Core

// A flight-mode tile, 100 wide: the mode's icon over its name.
ChoiceTile {
    id: tile

    property string iconName
    property string label

    objectName: "modeTile_" + label
    implicitWidth: 100
    contentItem: Column {
        spacing: 4
        MdIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: tile.iconName
            size: 24
            color: tile.labelColor
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: AppTheme.type.body
            font.weight: tile.labelWeight
            color: tile.labelColor
        }
    }
}
