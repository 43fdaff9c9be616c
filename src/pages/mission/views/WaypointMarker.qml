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

    WaypointPin {
        objectName: "markerNumber"
        anchors.fill: parent
        color: AppTheme.current.primary
        text: marker.index + 1
        textColor: AppTheme.current.onPrimary
        font.pixelSize: AppTheme.type.caption
        font.weight: Font.Bold
    }
}
