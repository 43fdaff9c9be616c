import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// The home page's map: the tile layers of the chosen source, the flight track, and the
// home and the aircraft's markers (the aircraft's drawn as stale while its position is
// not live), its camera steered by the map view controller. A progress indicator stands
// until the camera controller exists and the services are ready. A change of the source renews the layers and the zoom limits; the
// view and its camera stay.
Rectangle {
    id: area

    // What the home page hands over: the camera's controller, the services, and whether
    // the page is ready for the map.
    required property MapViewController mapView
    required property TelemetryService telemetry
    required property AppState appState
    required property bool mapReady
    readonly property MapState mapState: mapView.mapState

    color: AppTheme.current.mapBackdrop

    BusyIndicator {
        anchors.centerIn: parent
        running: !mapLoader.active
        visible: running
    }

    Loader {
        id: mapLoader
        anchors.fill: parent
        active: area.mapState.mapController !== null && area.mapReady && area.telemetry !== null
        sourceComponent: SlippyMap {
            id: map

            readonly property TelemetryData record: area.telemetry.telemetryData

            objectName: "homeMap"
            controller: area.mapState.mapController
            initialCenter: area.mapState.center
            initialZoom: area.mapState.zoom
            minZoom: MapUtil.minZoomForSource(area.appState.mapSource)
            maxZoom: MapUtil.maxZoomForSource(area.appState.mapSource)
            backgroundColor: AppTheme.current.mapBackground

            onReady: area.mapView.onMapReady()
            onLongPressed: (point, coordinate) => area.mapView.onMapLongPress(point, coordinate)

            Repeater {
                model: MapUtil.tileLayers(area.appState.mapSource, area.appState.useVectorMap)
                MapTileLayer {
                    required property var modelData
                    options: modelData
                }
            }

            MapLayer {
                MapPolyline {
                    objectName: "trackLine"
                    track: map.record.trackPoints
                    color: AppTheme.alpha(area.appState.trackLineColor, 80)
                    strokeWidth: MarkerUtil.trackLineWidth(area.appState.trackLineWidth)
                }
            }

            MapLayer {
                CurrentPositionMarker {
                    objectName: "homeMarker"
                    coordinate: area.mapState.homePosition
                    color: AppTheme.current.primary
                }
                AircraftMarker {
                    objectName: "aircraftMarker"
                    coordinate: area.mapState.aircraftPosition
                    heading: area.mapState.aircraftHeading
                    stale: area.mapState.isAircraftStale
                    iconStyle: MarkerUtil.aircraftIconStyle(area.appState.aircraftIcon)
                }
            }
        }
    }
}
