import QtQuick
import Nimbrel
import Nimbrel.Core

// The aircraft on a map: its style's 32 x 32 image in a 40 x 40 box centred on the
// position, turned clockwise by the heading (0 shows the image as drawn, nose up).
MapMarker {
    id: marker

    property real heading: 0
    property int iconStyle: AppEnums.AircraftIconStyle.style1

    width: MarkerUtil.markerSize
    height: MarkerUtil.markerSize

    Item {
        anchors.fill: parent
        rotation: marker.heading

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
}
