import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The frame of the small choice dialogs and the more-data dialog: a modal dialog with
// corners of 16 and a margin of 20, the title in the primary colour, 20 below it the
// content in a column that scrolls when it is too tall, at most 80 % of the window high.
// A tap outside closes it.
Popup {
    id: dialog

    property string title
    property real dialogWidth: 300
    default property alias body: column.data

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    anchors.centerIn: parent
    width: dialogWidth
    height: Math.min(implicitHeight, parent ? parent.height * 0.8 : implicitHeight)
    padding: 20

    Overlay.modal: Rectangle {
        color: AppTheme.current.scrim
    }

    background: Rectangle {
        radius: 16
        color: AppTheme.current.surface
        border.width: AppTheme.dark ? 1 : 0
        border.color: AppTheme.current.cardBorder
    }

    contentItem: ColumnLayout {
        spacing: 20

        Text {
            objectName: "optionsDialogTitle"
            Layout.fillWidth: true
            text: dialog.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: AppTheme.type.bodyLarge
            font.weight: Font.DemiBold
            color: AppTheme.current.primary
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: column.implicitHeight
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                width: parent.width
            }
        }
    }
}
