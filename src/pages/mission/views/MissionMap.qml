import QtQuick
import QtPositioning
import Nimbrel
import Nimbrel.Core

// The planning page's map area: the map with the plan drawn on it (route, landing
// corridors, loiter circles, markers) under the ground station and the aircraft, the
// floating buttons at the lower right, the adding hint and the focus-mode bar. The layers
// make delegates only for the items in or near the view, so a plan of thousands of items
// costs what its visible part costs.
Item {
    id: area

    required property MissionPlanningController controller
    required property AppState appState
    required property MissionPlanSummary summary
    readonly property TelemetryService telemetry: controller.telemetryService
    readonly property TelemetryData record: telemetry ? telemetry.telemetryData : null
    readonly property double heading: record ? record.heading : 0
    readonly property color primary: AppTheme.current.primary

    SlippyMap {
        id: map
        objectName: "missionMap"
        anchors.fill: parent
        controller: area.controller.mapController
        initialCenter: area.controller.mapCenter
        initialZoom: area.controller.zoom
        minZoom: MapUtil.minZoomForSource(area.appState.mapSource)
        maxZoom: MapUtil.maxZoomForSource(area.appState.mapSource)

        // How far beyond the view a circle's or a corridor's item may stand and still reach into it.
        readonly property real reach: Math.max(width, height)

        onTapped: (point, coordinate) => area.controller.onMapTap(coordinate)

        Repeater {
            model: MapUtil.tileLayers(area.appState.mapSource, area.controller.isVectorMap)
            MapTileLayer {
                required property var modelData
                options: modelData
            }
        }

        MapLayer {
            MapPolyline {
                objectName: "routeLine"
                visible: area.summary.hasItems
                path: area.summary.routePath
                color: AppTheme.alpha(area.primary, 80)
                strokeWidth: 3
            }
        }

        MapLayer {
            Repeater {
                objectName: "landingApproaches"
                model: MapViewportRows {
                    map: map
                    margin: map.reach
                    sourceModel: WaypointCommandFilter {
                        sourceModel: area.controller.waypoints
                        mark: WaypointCommandFilter.LandingApproach
                    }
                }
                delegate: LandingApproach {
                    heading: area.heading
                }
            }
        }

        MapLayer {
            Repeater {
                objectName: "loiterCircles"
                model: MapViewportRows {
                    map: map
                    margin: map.reach
                    sourceModel: WaypointCommandFilter {
                        sourceModel: area.controller.waypoints
                        mark: WaypointCommandFilter.LoiterCircle
                    }
                }
                delegate: MapCircle {
                    required property var waypoint
                    center: waypoint.position
                    radius: MissionMapGeometry.loiterRadius(waypoint)
                    color: AppTheme.alpha(area.primary, 20)
                    borderColor: AppTheme.alpha(area.primary, 80)
                    borderWidth: 2
                }
            }
        }

        MapLayer {
            MapMarker {
                objectName: "stationMarker"
                width: 40
                height: 40
                coordinate: area.controller.currentLocation
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: AppTheme.alpha(area.primary, 20)
                    border.width: 2
                    border.color: area.primary
                    MdIcon {
                        anchors.centerIn: parent
                        name: "home"
                        size: 22
                        color: area.primary
                    }
                }
            }
            MapMarker {
                objectName: "plannerAircraft"
                width: 40
                height: 40
                coordinate: area.record && area.telemetry.isPositionValid ? area.record.position
                                                                          : QtPositioning.coordinate()
                MdIcon {
                    anchors.centerIn: parent
                    name: "flight"
                    size: 32
                    color: area.primary
                    rotation: MissionMapGeometry.aircraftRotation(area.heading)
                }
            }
            Repeater {
                objectName: "waypointMarkers"
                model: MapViewportRows {
                    map: map
                    sourceModel: area.controller.waypoints
                }
                delegate: WaypointMarker {
                    controller: area.controller
                }
            }
        }
    }

    Column {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        spacing: 12

        MissionMapButton {
            objectName: "missionMapType"
            iconName: area.controller.isVectorMap ? "map" : "satellite"
            tooltip: qsTr("mission.map.type.toggle")
            onClicked: area.controller.toggleMapType()
        }
        MissionMapButton {
            objectName: "missionLocate"
            iconName: "my_location"
            tooltip: qsTr("mission.map.location")
            onClicked: area.controller.moveToCurrentPosition()
        }
        MissionMapButton {
            objectName: "missionAdd"
            iconName: area.controller.isAddingMode ? "close" : "add_location"
            tooltip: qsTr("mission.map.add")
            onClicked: area.controller.onAddButtonTap()
        }
    }

    Rectangle {
        objectName: "addingHint"
        visible: area.controller.isAddingMode
        anchors.top: parent.top
        anchors.topMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        width: hint.implicitWidth + 32
        height: hint.implicitHeight + 16
        radius: height / 2
        color: area.primary

        Text {
            id: hint
            anchors.centerIn: parent
            text: qsTr("mission.add.waypoint")
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.body
            font.weight: Font.Bold
            color: AppTheme.current.onPrimary
        }
    }

    FocusModeBar {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        visible: area.controller.isEditingPosition
        controller: area.controller
    }
}
