import QtQuick
import Nimbrel
import Nimbrel.Core

// An option tile, 100 wide: icon, title, and the value the option would show.
ChoiceTile {
    id: tile

    property string iconName
    property string title
    property string value

    objectName: "optionTile_" + title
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
            text: tile.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: AppTheme.type.body
            font.weight: tile.labelWeight
            color: tile.labelColor
        }
        Text {
            objectName: "optionTileValue"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AppTheme.type.caption
            color: tile.detailColor
        }
    }
}
