import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The flat card of the editor page and its panels: the title in the primary colour above
// the content.
Rectangle {
    id: card

    property string title
    default property alias content: body.data

    implicitHeight: column.implicitHeight + 32
    radius: 12
    color: AppTheme.current.card
    border.width: AppTheme.current.cardBorderWidth
    border.color: AppTheme.current.cardBorder

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 12

        Text {
            Layout.fillWidth: true
            text: card.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AppTheme.type.bodyLarge
            font.weight: Font.DemiBold
            color: AppTheme.current.primary
        }
        Item {
            id: body
            Layout.fillWidth: true
            implicitHeight: childrenRect.height
        }
    }
}
