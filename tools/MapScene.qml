import QtQuick
import QtPositioning
import Nimbrel
import Nimbrel.Core

// A map as the home page will show it: tiles, the track, a loiter circle, the ground
// station and the aircraft turned by its heading.
Item {
    id: scene

    readonly property var home: QtPositioning.coordinate(39.9042, 116.4074)
    property real heading: 0

    SlippyMap {
        id: map
        objectName: "map"
        anchors.fill: parent
        initialCenter: QtPositioning.coordinate(39.9062, 116.4124)
        initialZoom: 15
        minZoom: MapUtil.minZoomForSource(AppEnums.MapSource.opentopomap)
        maxZoom: MapUtil.maxZoomForSource(AppEnums.MapSource.opentopomap)

        Repeater {
            model: MapUtil.tileLayers(AppEnums.MapSource.opentopomap, false)
            MapTileLayer {
                objectName: "tiles"
                options: modelData
            }
        }

        MapLayer {
            MapCircle {
                center: QtPositioning.coordinate(39.9100, 116.4190)
                radius: 180
                color: AppTheme.alpha(AppTheme.current.primary, 20)
                borderColor: AppTheme.alpha(AppTheme.current.primary, 80)
            }
            MapPolyline {
                track: TrackModel { objectName: "track" }
                color: AppTheme.alpha(AppState.trackLineColor, 80)
                strokeWidth: MarkerUtil.trackLineWidth(AppState.trackLineWidth)
            }
        }

        MapLayer {
            CurrentPositionMarker {
                coordinate: scene.home
            }
            AircraftMarker {
                objectName: "aircraft"
                heading: scene.heading
                iconStyle: MarkerUtil.aircraftIconStyle(AppState.aircraftIcon)
            }
        }
    }
}
