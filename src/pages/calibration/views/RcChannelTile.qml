import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// One live channel: its label and value over a 4 px bar filled to `share`, all three in
// `tone`.
Rectangle {
    id: tile

    property string label
    property string valueText
    property real share
    property color tone

    implicitHeight: 72
    radius: 10
    color: AppTheme.alpha(AppTheme.current.surfaceVariant, 30)
    border.width: 1
    border.color: AppTheme.current.divider

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Rectangle {
                implicitWidth: labelText.implicitWidth + 12
                implicitHeight: labelText.implicitHeight + 4
                radius: 4
                color: AppTheme.alpha(tile.tone, 15)
                Text {
                    id: labelText
                    objectName: "rcChannelLabel"
                    anchors.centerIn: parent
                    text: tile.label
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.type.caption
                    font.weight: Font.DemiBold
                    color: tile.tone
                }
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "rcChannelValue"
                text: tile.valueText
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.headline
                font.weight: Font.DemiBold
                color: tile.tone
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 4
            radius: 2
            color: AppTheme.current.progressTrack
            Rectangle {
                objectName: "rcChannelBar"
                width: parent.width * tile.share
                height: parent.height
                radius: 2
                color: tile.tone
            }
        }
    }
}
