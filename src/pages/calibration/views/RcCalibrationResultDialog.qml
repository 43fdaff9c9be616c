import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The ranges the radio calibration wrote: 16 cells, three a row, each "CH" and its number
// beside min-max; a channel not written is dimmed, a trim outside its range is marked.
// Closed by the cross, a tap outside or Escape.
AppDialog {
    id: dialog

    property var cells: []

    readonly property real gap: 6
    readonly property bool trimWarning: cells.some(cell => cell.trimOutside)

    width: 480 + leftPadding + rightPadding
    padding: 16
    topPadding: 0

    header: Item {
        implicitHeight: closeButton.height + 8

        Text {
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.right: closeButton.left
            anchors.verticalCenter: closeButton.verticalCenter
            text: dialog.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AppTheme.type.title
            font.weight: Font.DemiBold
            color: AppTheme.current.text
        }
        IconButton {
            id: closeButton
            objectName: "rcResultClose"
            anchors.right: parent.right
            anchors.rightMargin: 4
            y: 4
            iconName: "close"
            onClicked: dialog.close()
        }
    }

    contentItem: GridView {
        id: grid
        objectName: "rcResultGrid"
        implicitWidth: 480
        implicitHeight: 300
        cellWidth: width / 3
        cellHeight: (cellWidth - dialog.gap) / 2.5 + dialog.gap
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: dialog.cells
        ScrollBar.vertical: ScrollBar {}
        delegate: Item {
            id: cell

            required property var modelData
            readonly property bool calibrated: modelData.calibrated
            readonly property bool trimOutside: modelData.trimOutside

            width: grid.cellWidth
            height: grid.cellHeight

            Rectangle {
                objectName: "rcResultCell_" + cell.modelData.channel
                anchors.fill: parent
                anchors.margins: dialog.gap / 2
                radius: 8
                color: cell.calibrated ? AppTheme.alpha(AppTheme.current.primary, 10) : "transparent"
                border.width: cell.calibrated ? 1.5 : 1
                border.color: cell.trimOutside ? AppTheme.current.warning
                                               : cell.calibrated ? AppTheme.alpha(AppTheme.current.primary, 50)
                                                                 : AppTheme.current.divider

                Text {
                    objectName: "rcResultLabel"
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: "CH" + cell.modelData.channel
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.type.caption
                    font.weight: Font.DemiBold
                    color: AppTheme.current.text
                    opacity: cell.calibrated ? 1 : 0.5
                }
                Column {
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        objectName: "rcResultRange"
                        anchors.right: parent.right
                        text: cell.modelData.range
                        textFormat: Text.PlainText
                        font.pixelSize: AppTheme.type.body
                        font.weight: Font.DemiBold
                        color: cell.calibrated ? AppTheme.current.primary : AppTheme.current.text
                        opacity: cell.calibrated ? 1 : 0.5
                    }
                    Row {
                        objectName: "rcResultTrim"
                        anchors.right: parent.right
                        visible: cell.trimOutside
                        spacing: 3
                        MdIcon {
                            name: "warning"
                            size: 13
                            color: AppTheme.current.warning
                        }
                        Text {
                            text: qsTr("fc.rc.calibration.trim") + " " + cell.modelData.trim
                            textFormat: Text.PlainText
                            font.pixelSize: AppTheme.type.caption
                            color: AppTheme.current.warning
                        }
                    }
                }
            }
        }
    }

    footer: Text {
        objectName: "rcResultTrimNote"
        visible: dialog.trimWarning
        leftPadding: 20
        rightPadding: 20
        bottomPadding: 16
        text: qsTr("fc.rc.calibration.trim_outside")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: AppTheme.type.caption
        color: AppTheme.current.warning
    }
}
