import QtQuick
import Nimbrel
import Nimbrel.Core

// One row of the parameter list: the name with its kind mark, the description in at most
// two lines, then the value chip, the range and the unit chip. Every text comes from the
// row's model entry; parameter names and descriptions are shown as plain text.
Item {
    id: row

    required property int index
    required property string name
    required property string description
    required property string valueText
    required property string markIcon
    required property string rangeText
    required property string unitText

    signal tapped()

    objectName: "parameterRow_" + name
    width: ListView.view ? ListView.view.width : implicitWidth
    implicitWidth: 480
    implicitHeight: valueLine.y + valueLine.height + 12

    Rectangle {
        anchors.fill: parent
        color: tap.pressed ? AppTheme.alpha(AppTheme.current.primary, 5) : "transparent"
    }

    Rectangle {
        visible: row.index > 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        height: 1
        color: AppTheme.current.divider
    }

    Text {
        id: nameText
        objectName: "parameterName"
        x: 16
        y: 12
        width: mark.x - x - 8
        text: row.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: AppTheme.type.body
        font.weight: Font.DemiBold
        color: AppTheme.current.text
    }

    MdIcon {
        id: mark
        objectName: "parameterMark"
        x: row.width - 16 - width
        anchors.verticalCenter: nameText.verticalCenter
        visible: row.markIcon.length > 0
        name: row.markIcon
        size: 18
        color: AppTheme.current.textSecondary
    }

    Text {
        id: descriptionText
        objectName: "parameterDescription"
        x: 16
        y: nameText.y + nameText.height + 2
        width: row.width - 32
        visible: row.description.length > 0
        text: row.description
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font.pixelSize: AppTheme.type.caption
        lineHeight: 1.1
        color: AppTheme.current.textSecondary
    }

    Item {
        id: valueLine
        x: 16
        y: (row.description.length > 0 ? descriptionText.y + descriptionText.height : nameText.y + nameText.height) + 8
        width: row.width - 32
        height: valueChip.height

        Rectangle {
            id: valueChip
            objectName: "parameterValue"
            readonly property real room: valueLine.width - (unitChip.visible ? unitChip.width + 8 : 0)
                                         - (rangeLabel.visible ? rangeLabel.implicitWidth + 8 : 0)
            width: Math.min(valueLabel.implicitWidth + 20, Math.max(room, 48))
            height: valueLabel.implicitHeight + 8
            radius: 6
            color: AppTheme.current.chip

            Text {
                id: valueLabel
                anchors.centerIn: parent
                width: parent.width - 20
                horizontalAlignment: Text.AlignHCenter
                text: row.valueText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: AppTheme.type.body
                font.weight: Font.Medium
                color: AppTheme.current.chipLabel
            }
        }

        Text {
            id: rangeLabel
            objectName: "parameterRange"
            anchors.left: valueChip.right
            anchors.leftMargin: 8
            anchors.verticalCenter: valueChip.verticalCenter
            visible: row.rangeText.length > 0
            text: row.rangeText
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.caption
            color: AppTheme.current.textSecondary
        }

        Rectangle {
            id: unitChip
            objectName: "parameterUnit"
            anchors.right: parent.right
            anchors.verticalCenter: valueChip.verticalCenter
            visible: row.unitText.length > 0
            width: Math.min(unitLabel.implicitWidth + 16, valueLine.width / 2)
            height: unitLabel.implicitHeight + 6
            radius: 6
            color: AppTheme.current.unitChip

            Text {
                id: unitLabel
                anchors.centerIn: parent
                width: parent.width - 16
                horizontalAlignment: Text.AlignHCenter
                text: row.unitText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: AppTheme.type.caption
                font.weight: Font.Medium
                color: AppTheme.current.unitChipLabel
            }
        }
    }

    // A mouse area, not a tap handler: a handler below a modal dialog still takes its taps.
    MouseArea {
        id: tap
        anchors.fill: parent
        onClicked: row.tapped()
    }
}
