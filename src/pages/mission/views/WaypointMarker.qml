import QtQuick
import Nimbrel
import Nimbrel.Core

// A plan item on the map: its number over a pin, 40 x 50. A tap focuses the item, a pan
// drags it (the map stays). Items the map does not draw (a return to launch, an item
// without a position) have a marker of no size, which shows nothing and takes no input.
MapMarker {
    id: marker

    required property int index
    required property var waypoint
    property MissionPlanningController controller
    readonly property bool drawn: MissionMapGeometry.isDrawn(waypoint)

    objectName: "waypointMarker_" + index
    width: drawn ? 40 : 0
    height: drawn ? 50 : 0
    interactive: drawn
    coordinate: waypoint.position

    onTapped: controller.focusWaypoint(index)
    onPanStarted: controller.startDraggingWaypoint(index)
    onPanUpdated: (dx, dy) => controller.updateDraggingWaypoint(Qt.point(dx, dy), index)
    onPanEnded: controller.endDraggingWaypoint()

    Rectangle {
        id: badge
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: 24
        height: 24
        radius: 12
        color: AppTheme.current.primary

        Text {
            objectName: "markerNumber"
            anchors.centerIn: parent
            text: marker.index + 1
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Bold
            color: AppTheme.current.onPrimary
        }
    }
    MdIcon {
        anchors.top: badge.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        name: "location_on"
        size: 26
        color: AppTheme.current.primary
    }
}
