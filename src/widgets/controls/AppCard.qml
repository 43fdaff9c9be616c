import QtQuick
import Nimbrel.Core

// The theme's card: radius 12, a soft shadow in light mode, a thin border in dark mode.
Item {
    id: card

    default property alias content: body.data
    property real padding: 16
    property alias color: surface.color

    implicitWidth: body.childrenRect.width + 2 * padding
    implicitHeight: body.childrenRect.height + 2 * padding

    Rectangle {
        anchors.fill: surface
        anchors.topMargin: 1
        anchors.bottomMargin: -1
        radius: surface.radius
        color: AppTheme.current.cardShadow
        opacity: AppTheme.dark ? 0.6 : 1
    }
    Rectangle {
        id: surface
        anchors.fill: parent
        radius: 12
        color: AppTheme.current.card
        border.width: AppTheme.current.cardBorderWidth
        border.color: AppTheme.current.cardBorder
    }
    Item {
        id: body
        anchors.fill: parent
        anchors.margins: card.padding
    }
}
