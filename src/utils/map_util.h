#pragma once

#include "app_enums.h"
#include "map_camera.h"
#include "tile_layer_options.h"

#include <QGeoCoordinate>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AnimationClock;
class MapCameraController;
class QJSEngine;
class QQmlEngine;
class TrackModel;

// The map helpers shared by every map of the system: the tile layers of each map source,
// the camera controller and its animated moves, the fit and visibility tests that follow
// the aircraft, and distances. Everything that works on a camera does nothing, or gives
// its fallback, while the map has no camera yet.
class MapUtil : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct MapAdjustment
    {
        bool needsAdjustment = false;
        QGeoCoordinate centerPoint;
        double zoom = 0;
    };

    static MapUtil *create(QQmlEngine *, QJSEngine *);

    // The tile layers of `source`, lowest first; new layers on every call.
    static QList<TileLayerOptions> buildMapLayersForSource(MapSource source, bool useVectorMap);
    // The same as a list for a QML Repeater.
    Q_INVOKABLE static QVariantList tileLayers(AppEnums::MapSource source, bool useVectorMap);
    // The zoom range of the map views for `source`.
    Q_INVOKABLE static int minZoomForSource(AppEnums::MapSource source);
    Q_INVOKABLE static int maxZoomForSource(AppEnums::MapSource source);

    static TileLayerOptions createImageTileLayer();
    static TileLayerOptions createImageLabelTileLayer();
    static TileLayerOptions createVectorTileLayer();
    static TileLayerOptions createLabelTileLayer();
    static TileLayerOptions createGoogleSatelliteTileLayer();
    static TileLayerOptions createGoogleVectorTileLayer();
    static TileLayerOptions createOpenTopoMapTileLayer();

    static MapCameraController *createMapController(QObject *parent = nullptr);
    // An 800 ms eased move on `clock`; without a camera yet, prints why and moves at once.
    static void moveToPosition(MapCameraController *controller, const QGeoCoordinate &target, AnimationClock *clock,
                               double zoom);
    static MapAdjustment calculateMapAdjustment(MapCameraController *controller, const QGeoCoordinate &aircraft,
                                                const QGeoCoordinate &home, double currentZoom);
    static bool isPointVisibleOnMap(MapCameraController *controller, const QGeoCoordinate &point);
    static bool isPointVisibleOnMap(const std::optional<MapCamera> &camera, const QGeoCoordinate &point);
    static double calculateOptimalZoom(MapCameraController *controller, double distanceMetres, double fallbackZoom);
    static double calculateOptimalZoom(const std::optional<MapCamera> &camera, double distanceMetres,
                                       double fallbackZoom);

    // Haversine on a sphere of 6 371 000 m.
    static double calculateDistance(const QGeoCoordinate &a, const QGeoCoordinate &b);
    // Kilometres as text, without a unit: each segment a WGS-84 geodesic rounded to whole
    // metres; 2 decimals below 10 km, 1 from there on; "0.00" below two points.
    static QString calculateTotalDistance(const QList<QGeoCoordinate> &track);
    static QString calculateTotalDistance(const TrackModel &track);
    static QString _formatKilometers(double metres);

private:
    using QObject::QObject;
    static TileLayerOptions tiandituLayer(const QString &layer);
    static TileLayerOptions googleLayer(char kind);
};
