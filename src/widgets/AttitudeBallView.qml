import QtQuick
import QtPositioning
import Nimbrel
import Nimbrel.Core

// The attitude ball floating over the map area it fills: only the ball's square takes
// pointer input, so the map stays usable around it; a drag moves the ball, kept 16 units
// from every edge. A new side puts it back at the top left corner. The home page gives
// the home position of its map state and the side for the "attitudeBallSize" setting.
Item {
    id: view

    required property TelemetryService telemetryService
    property var homePosition
    property real side: 150
    property point dragOffset: Qt.point(0, 0)
    readonly property alias ball: ball

    readonly property TelemetryData record: telemetryService ? telemetryService.telemetryData : null

    onSideChanged: dragOffset = Qt.point(0, 0)

    AttitudeBall {
        id: ball
        objectName: "attitudeBall"
        x: view.dragOffset.x
        y: view.dragOffset.y
        width: view.side
        height: view.side
        roll: view.record ? view.record.roll : 0
        pitch: view.record ? view.record.pitch : 0
        yaw: view.record ? view.record.yaw : 0
        compassHeading: view.telemetryService ? view.telemetryService.compassHeading : 0
        positionValid: view.telemetryService ? view.telemetryService.isPositionValid : false
        aircraftPosition: view.record ? view.record.position : QtPositioning.coordinate()
        homePosition: view.homePosition ? view.homePosition : QtPositioning.coordinate()

        DragHandler {
            id: drag
            target: null
            property vector2d last: Qt.vector2d(0, 0)
            onActiveChanged: last = Qt.vector2d(0, 0)
            onTranslationChanged: {
                const delta = Qt.point(translation.x - last.x, translation.y - last.y)
                last = translation
                view.dragOffset = ball.dragged(view.dragOffset, delta, Qt.size(view.width, view.height), view.side)
            }
        }
    }
}
