import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// A modal grid of choices over the page: the parameter's name and a close button above
// cells 3.5 times as wide as high, 6 apart, the marked ones in the accent. Its width is a
// share of the window's as it was when the dialog opened; the grid scrolls beyond its
// height. Closed by the cross, a tap outside or Escape.
AppDialog {
    id: dialog

    property var cells: []
    property var marks: []
    property int columns: 3
    property real widthShare: 0.5
    property real maxGridHeight: 400

    signal cellTapped(int index)

    readonly property real gap: 6

    padding: 16
    topPadding: 0
    onAboutToShow: width = Overlay.overlay.width * widthShare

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
            objectName: "choiceDialogClose"
            anchors.right: parent.right
            anchors.rightMargin: 4
            y: 4
            iconName: "close"
            onClicked: dialog.close()
        }
    }

    contentItem: GridView {
        id: grid
        objectName: "choiceGrid"
        implicitHeight: Math.min(contentHeight, dialog.maxGridHeight)
        cellWidth: width / dialog.columns
        cellHeight: (cellWidth - dialog.gap) / 3.5 + dialog.gap
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: dialog.cells
        delegate: Item {
            required property int index
            required property var modelData

            width: grid.cellWidth
            height: grid.cellHeight

            ChoiceCell {
                objectName: "choiceCell_" + parent.index
                anchors.fill: parent
                anchors.margins: dialog.gap / 2
                text: parent.modelData.text
                marked: dialog.marks[parent.index] === true
                onTapped: dialog.cellTapped(parent.index)
            }
        }
        ScrollBar.vertical: ScrollBar {}
    }
}
