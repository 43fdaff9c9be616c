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
        // Long names ("Loiter to QLand", "AVOID_ADSB") wrap or shrink rather than being
        // cut; every tile keeps room for two lines, so the rows stay even.
        Text {
            objectName: "modeTileLabel"
            width: parent.width
            height: 2 * lines.lineSpacing
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: tile.label
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            fontSizeMode: Text.Fit
            minimumPixelSize: 10
            elide: Text.ElideRight
            font.pixelSize: AppTheme.type.body
            font.weight: tile.labelWeight
            color: tile.labelColor

            FontMetrics {
                id: lines
                font.pixelSize: AppTheme.type.body
            }
        }
    }
}
