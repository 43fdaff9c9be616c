import QtQuick
import Nimbrel
import Nimbrel.Core

// One read-out tile: icon and label over the value and its unit, sized and coloured by
// `style` (a StatusItemStyle). The horizontal arrangement gives the unit the label's
// size and colour; the vertical one joins value and unit in one text. A line that is too
// wide for the tile is scaled down, never up.
Item {
    id: tile

    property string icon
    property string label
    property string value
    property string unit
    property color iconColor
    property var style
    // The style, or nothing drawn while none is given yet.
    readonly property var look: style ? style : ({
        backgroundColor: "transparent", borderColor: "transparent", borderWidth: 0, borderRadius: 0,
        paddingLeft: 0, paddingTop: 0, paddingRight: 0, paddingBottom: 0, margin: 0, width: 0,
        labelColor: "transparent", valueColor: "transparent", iconSize: 1, labelFontSize: 1, valueFontSize: 1,
        valueFontWeight: 500 })
    property color valueColor: look.valueColor
    property bool isVertical: false
    // The width the tile is given, margins included; negative for its natural width.
    property real givenWidth: -1

    readonly property real boxWidth: look.width > 0 ? look.width : givenWidth - 2 * look.margin
    readonly property real contentWidth: boxWidth >= 0 ? boxWidth - look.paddingLeft - look.paddingRight : Infinity

    implicitWidth: (boxWidth >= 0 ? boxWidth : content.implicitWidth + look.paddingLeft + look.paddingRight)
                   + 2 * look.margin
    implicitHeight: content.implicitHeight + look.paddingTop + look.paddingBottom + 2 * look.margin

    // A line scaled down uniformly to `available`.
    component FitLine: Item {
        id: fit
        default property alias line: holder.data
        property real available: implicitWidth
        readonly property real factor: holder.childrenRect.width > available && holder.childrenRect.width > 0
                                       ? Math.max(0, available) / holder.childrenRect.width : 1
        anchors.horizontalCenter: parent.horizontalCenter
        implicitWidth: holder.childrenRect.width * factor
        implicitHeight: holder.childrenRect.height * factor
        Item {
            id: holder
            transformOrigin: Item.TopLeft
            scale: fit.factor
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: tile.look.margin
        color: tile.look.backgroundColor
        radius: tile.look.borderRadius
        border.width: tile.look.borderWidth > 0 ? tile.look.borderWidth : 0
        border.color: tile.look.borderColor
    }

    Column {
        id: content
        anchors.centerIn: parent
        spacing: 2
        readonly property real lineWidth: tile.isVertical ? tile.contentWidth - 4 : tile.contentWidth

        FitLine {
            objectName: "statusItemFirstLine"
            available: content.lineWidth
            Row {
                spacing: 3
                MdIcon {
                    objectName: "statusItemIcon"
                    name: tile.icon
                    size: tile.look.iconSize
                    color: tile.iconColor
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "statusItemLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    width: tile.isVertical ? Math.min(implicitWidth, Math.max(0, content.lineWidth - tile.look.iconSize - 3))
                                           : implicitWidth
                    text: tile.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: tile.look.labelColor
                    font.pixelSize: tile.look.labelFontSize
                    font.letterSpacing: tile.isVertical ? 0.1 : 0.3
                }
            }
        }

        FitLine {
            available: content.lineWidth
            Row {
                spacing: 1
                Text {
                    objectName: "statusItemValue"
                    text: tile.isVertical && tile.unit.length > 0 ? tile.value + " " + tile.unit : tile.value
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    color: tile.valueColor
                    font.pixelSize: tile.look.valueFontSize
                    font.weight: tile.look.valueFontWeight
                    font.letterSpacing: 0.2
                }
                Text {
                    objectName: "statusItemUnit"
                    visible: !tile.isVertical && tile.unit.length > 0
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 1
                    text: tile.unit
                    textFormat: Text.PlainText
                    color: tile.look.labelColor
                    font.pixelSize: tile.look.labelFontSize
                    font.letterSpacing: 0.2
                }
            }
        }
    }
}
