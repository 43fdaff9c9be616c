import QtQuick
import Nimbrel
import Nimbrel.Core

// A landing item's corridor: 300 m long and 40 m wide from the item, pointing away from
// the way the aircraft heads now.
MapLayer {
    id: approach

    required property var waypoint
    property double heading: 0
    readonly property var lines: MissionMapGeometry.landingApproachLines(waypoint.position, heading)
    readonly property color lineColor: AppTheme.alpha(AppTheme.current.error, 50)

    MapPolyline {
        objectName: "approachCentre"
        path: approach.lines[0]
        color: approach.lineColor
        strokeWidth: 3
    }
    MapPolyline {
        path: approach.lines[1]
        color: approach.lineColor
        strokeWidth: 2
    }
    MapPolyline {
        path: approach.lines[2]
        color: approach.lineColor
        strokeWidth: 2
    }
}
