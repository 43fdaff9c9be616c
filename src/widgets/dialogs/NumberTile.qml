import QtQuick
import Nimbrel
import Nimbrel.Core

// A number tile, 52 x 46: the label over a second line, both scaled down together to fit.
ChoiceTile {
    id: tile

    property string label
    property string secondLine

    objectName: "numberTile_" + label
    implicitWidth: 52
    implicitHeight: 46
    padding: 4
    contentItem: Item {
        Column {
            id: lines
            anchors.centerIn: parent
            scale: Math.min(1, parent.width / Math.max(1, implicitWidth), parent.height / Math.max(1, implicitHeight))
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: tile.label
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.body
                font.weight: tile.labelWeight
                color: tile.labelColor
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: tile.secondLine
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.caption
                color: tile.detailColor
            }
        }
    }
}
