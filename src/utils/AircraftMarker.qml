import QtQuick
import Nimbrel
import Nimbrel.Core

// The aircraft on a map: its style's 32 x 32 image in a 40 x 40 box centred on the
// position, turned clockwise by the heading (0 shows the image as drawn, nose up). A
// stale one (its last known position, no longer live) is faded and wears a broken link.
MapMarker {
    id: marker

    property real heading: 0
    property int iconStyle: AppEnums.AircraftIconStyle.style1
    property bool stale: false

    width: MarkerUtil.markerSize
    height: MarkerUtil.markerSize

    Item {
        anchors.fill: parent
        rotation: marker.heading
        opacity: marker.stale ? MarkerUtil.staleOpacity : 1

        Image {
            anchors.centerIn: parent
            width: MarkerUtil.aircraftImageSize
            height: MarkerUtil.aircraftImageSize
            sourceSize: Qt.size(2 * MarkerUtil.aircraftImageSize, 2 * MarkerUtil.aircraftImageSize)
            source: MarkerUtil.aircraftIconSource(marker.iconStyle)
            smooth: true
            mipmap: true
        }
    }

    Rectangle {
        objectName: "staleBadge"
        visible: marker.stale
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: MarkerUtil.staleBadgeSize
        height: MarkerUtil.staleBadgeSize
        radius: width / 2
        color: AppTheme.current.surface
        border.color: AppTheme.current.error
        border.width: 1

        MdIcon {
            anchors.centerIn: parent
            name: "link_off"
            size: MarkerUtil.staleBadgeSize - 4
            color: AppTheme.current.error
        }
    }
}
