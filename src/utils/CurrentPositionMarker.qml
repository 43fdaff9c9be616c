import QtQuick
import Nimbrel
import Nimbrel.Core

// The ground station on a map: a white 40 x 40 circle with a 2 px border and a house in
// `color`, over a soft shadow (black at 10 %, 2 px down, 4 px blur).
MapMarker {
    id: marker

    property color color: AppTheme.current.primary

    width: MarkerUtil.markerSize
    height: MarkerUtil.markerSize

    // The shadow: a disc 2 px down, its blur drawn as fading rings, which every scene
    // graph backend can show.
    Rectangle {
        y: 2
        width: marker.width
        height: marker.height
        radius: width / 2
        color: AppTheme.alpha(AppTheme.current.shadow, 10)
    }
    Repeater {
        model: 3
        Rectangle {
            required property int index
            readonly property real spread: index + 1
            x: -spread
            y: 2 - spread
            width: marker.width + 2 * spread
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 1
            border.color: AppTheme.alpha(AppTheme.current.shadow, 6 - 2 * index)
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: AppTheme.current.highlight
        border.width: 2
        border.color: marker.color
    }

    MdIcon {
        anchors.centerIn: parent
        name: "home"
        size: MarkerUtil.homeIconSize
        color: marker.color
    }
}
