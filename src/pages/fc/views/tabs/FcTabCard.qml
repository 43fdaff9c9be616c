import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// A settings tab's card: a header on the primary colour with an icon and a title, and the
// tab's items under it.
AppCard {
    id: card

    property string icon
    property string title
    default property alias items: body.data

    padding: 0

    ColumnLayout {
        width: card.width
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 52
            color: AppTheme.current.primary
            radius: 12

            // Square lower corners under the rounded upper ones.
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: parent.radius
                color: parent.color
            }
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                MdIcon {
                    name: card.icon
                    size: 22
                    color: AppTheme.current.onPrimary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.title
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.type.bodyLarge
                    font.weight: Font.DemiBold
                    color: AppTheme.current.onPrimary
                }
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 16
        }
    }
}
