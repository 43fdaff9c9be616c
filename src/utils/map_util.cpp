/*
 * Builds the tile layer options of each map source and does the camera arithmetic that keeps the
 * aircraft and home in view. buildMapLayersForSource picks the layer builders, which go through
 * tiandituLayer or googleLayer and each take a fresh caching provider from MapCacheUtil.
 * calculateMapAdjustment combines the visibility test with calculateOptimalZoom to decide where
 * and how far to move, and moveToPosition carries a move out.
 */
#include "map_util.h"

#include "animation_clock.h"
#include "console.h"
#include "geodesy.h"
#include "map_cache_util.h"
#include "map_camera_controller.h"
#include "number_text.h"
#include "tile_service_settings.h"
#include "track_model.h"
#include "translator.h"

#include <QJSEngine>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double metresPerDegreeAtEquator = 111319.44444444444; // 40 075 000 m / 360

QString withoutTrailingSlash(QString host)
{
    // Every trailing slash is removed, so "host//" becomes "host" and the path that follows adds
    // exactly one.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

bool interfaceIsChinese()
{
    // The translator's chosen locale wins, else the default locale; every Chinese variant has the
    // language code "zh".
    const QLocale locale = nimbrel::Translator::instance().locale().value_or(QLocale());
    return QLocale::languageToCode(locale.language()) == QLatin1String("zh");
}

} // namespace

// QML calls this to make the singleton's instance.
MapUtil *MapUtil::create(QQmlEngine *, QJSEngine *)
{
    return new MapUtil;
}

QList<TileLayerOptions> MapUtil::buildMapLayersForSource(MapSource source, bool useVectorMap)
{
    switch (source) {
    case MapSource::tianditu:
        // Tianditu needs a base layer and a label layer, base first so the labels draw above it.
        if (useVectorMap)
            return {createVectorTileLayer(), createLabelTileLayer()};
        return {createImageTileLayer(), createImageLabelTileLayer()};
    case MapSource::google:
        return {useVectorMap ? createGoogleVectorTileLayer() : createGoogleSatelliteTileLayer()};
    default:
        return {createOpenTopoMapTileLayer()};
    }
}

QVariantList MapUtil::tileLayers(AppEnums::MapSource source, bool useVectorMap)
{
    QVariantList layers;
    // Each layer is wrapped in a QVariant so QML receives a plain list.
    for (const TileLayerOptions &layer : buildMapLayersForSource(source, useVectorMap))
        layers.append(QVariant::fromValue(layer));
    return layers;
}

int MapUtil::minZoomForSource(AppEnums::MapSource source)
{
    return source == MapSource::google ? 3 : 1;
}

int MapUtil::maxZoomForSource(AppEnums::MapSource source)
{
    switch (source) {
    case MapSource::tianditu:
        return 18;
    case MapSource::google:
        return 20;
    default:
        return 15;
    }
}

TileLayerOptions MapUtil::tiandituLayer(const QString &layer)
{
    TileLayerOptions options;
    // The layer name appears in the path, as in "img_w", and again as LAYER; {z}, {y} and {x} fill
    // TILEMATRIX, TILEROW and TILECOL, and the key comes last.
    options.urlTemplate = withoutTrailingSlash(TileServiceSettings::tiandituHost()) + QLatin1Char('/') + layer +
                       QStringLiteral("_w/wmts?SERVICE=WMTS&REQUEST=GetTile&VERSION=1.0.0&LAYER=") + layer +
                       QStringLiteral("&STYLE=default&TILEMATRIXSET=w&FORMAT=tiles&TILEMATRIX={z}&TILEROW={y}"
                                      "&TILECOL={x}&tk=") +
                       TileServiceSettings::tiandituKey();
    options.subdomains = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                       QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};
    options.minZoom = minZoomForSource(MapSource::tianditu);
    options.maxZoom = maxZoomForSource(MapSource::tianditu);
    // Null when MapCacheUtil was not initialised.
    options.provider = MapCacheUtil::getCachedTileProvider();
    return options;
}

TileLayerOptions MapUtil::googleLayer(char kind)
{
    // A Chinese interface uses the mirror host; any other language uses the main host.
    const QString host = interfaceIsChinese() ? TileServiceSettings::googleMirrorHost() : TileServiceSettings::googleHost();
    TileLayerOptions options;
    // The parameters follow the path without a question mark.
    options.urlTemplate = withoutTrailingSlash(host) + QStringLiteral("/vt/lyrs=") + QLatin1Char(kind) +
                       QStringLiteral("&x={x}&y={y}&z={z}");
    options.minZoom = minZoomForSource(MapSource::google);
    options.maxZoom = maxZoomForSource(MapSource::google);
    options.provider = MapCacheUtil::getCachedTileProvider();
    return options;
}

TileLayerOptions MapUtil::createImageTileLayer()
{
    return tiandituLayer(QStringLiteral("img"));
}

TileLayerOptions MapUtil::createImageLabelTileLayer()
{
    return tiandituLayer(QStringLiteral("cia"));
}

TileLayerOptions MapUtil::createVectorTileLayer()
{
    return tiandituLayer(QStringLiteral("vec"));
}

TileLayerOptions MapUtil::createLabelTileLayer()
{
    return tiandituLayer(QStringLiteral("cva"));
}

TileLayerOptions MapUtil::createGoogleSatelliteTileLayer()
{
    return googleLayer('y');
}

TileLayerOptions MapUtil::createGoogleVectorTileLayer()
{
    return googleLayer('m');
}

TileLayerOptions MapUtil::createOpenTopoMapTileLayer()
{
    TileLayerOptions options;
    options.urlTemplate =
        withoutTrailingSlash(TileServiceSettings::openTopoMapHost()) + QStringLiteral("/{z}/{x}/{y}.png");
    options.minZoom = minZoomForSource(MapSource::opentopomap);
    options.maxZoom = maxZoomForSource(MapSource::opentopomap);
    // These requests name the program as User-Agent and give the maker's site as referrer.
    options.headers = {{QStringLiteral("User-Agent"), QStringLiteral("Orvalith/1.0")},
                    {QStringLiteral("Referer"), TileServiceSettings::makerSite()}};
    options.provider = MapCacheUtil::getCachedTileProvider();
    return options;
}

MapCameraController *MapUtil::createMapController(QObject *parent)
{
    return new MapCameraController(parent);
}

void MapUtil::moveToPosition(MapCameraController *controller, const QGeoCoordinate &target, AnimationClock *clock,
                             double zoom)
{
    if (!controller)
        return;
    // When the animation cannot start, the failure is printed and the camera jumps to the target
    // at once.
    if (auto started = controller->animateTo(target, zoom, clock); !started) {
        nimbrel::print(QStringLiteral("地图动画错误: ") + started.error());
        controller->moveTo(target, zoom);
    }
}

MapUtil::MapAdjustment MapUtil::calculateMapAdjustment(MapCameraController *controller,
                                                       const QGeoCoordinate &aircraft, const QGeoCoordinate &home,
                                                       double currentZoom)
{
    // Both points inside the inner view: no move, reported with the aircraft as centre and the
    // current zoom.
    if (isPointVisibleOnMap(controller, aircraft) && isPointVisibleOnMap(controller, home))
        return {false, aircraft, currentZoom};
    // The plain mean of the degrees, also across the antimeridian.
    const QGeoCoordinate middle((aircraft.latitude() + home.latitude()) / 2,
                                (aircraft.longitude() + home.longitude()) / 2);
    // For example, an aircraft at 30° and a home at 32° latitude centre on 31°, and the zoom is
    // fitted to their distance.
    return {true, middle, calculateOptimalZoom(controller, calculateDistance(aircraft, home), currentZoom)};
}

bool MapUtil::isPointVisibleOnMap(MapCameraController *controller, const QGeoCoordinate &point)
{
    return controller && isPointVisibleOnMap(controller->camera(), point);
}

bool MapUtil::isPointVisibleOnMap(const std::optional<MapCamera> &camera, const QGeoCoordinate &point)
{
    if (!camera || !point.isValid())
        return false;
    const GeoBounds &bounds = camera->visibleBounds();
    // A tenth of each span is margin on every side. With south 30 and north 40, only latitudes
    // from 31 to 39 count. With west 170 and east 190, a point at -175 counts through its copy at
    // 185, inside 172 to 188.
    const double latitudeMargin = (bounds.north - bounds.south) * 0.1;
    const double longitudeMargin = (bounds.east - bounds.west) * 0.1;
    const double latitude = point.latitude();
    if (latitude < bounds.south + latitudeMargin || latitude > bounds.north - latitudeMargin)
        return false;
    // The bounds are unwrapped near the antimeridian; the point counts at any of its copies.
    for (const double longitude : {point.longitude(), point.longitude() - 360, point.longitude() + 360})
        if (longitude >= bounds.west + longitudeMargin && longitude <= bounds.east - longitudeMargin)
            return true;
    return false;
}

double MapUtil::calculateOptimalZoom(MapCameraController *controller, double distanceMetres, double fallbackZoom)
{
    return controller ? calculateOptimalZoom(controller->camera(), distanceMetres, fallbackZoom) : fallbackZoom;
}

double MapUtil::calculateOptimalZoom(const std::optional<MapCamera> &camera, double d, double fallbackZoom)
{
    if (!camera)
        return fallbackZoom;
    const GeoBounds &bounds = camera->visibleBounds();
    // k is how many times the distance the view should span: 4 below 100 m, falling linearly to 3
    // at 500 m and to 2 at 2000 m, then 1.8.
    const double k = d < 100 ? 4 : d < 500 ? 3 + (500 - d) / 400 : d < 2000 ? 2 + (2000 - d) / 1500 : 1.8;
    const double latitude = camera->center().latitude() * std::numbers::pi / 180;
    const double span = bounds.east - bounds.west;
    // The view spans cos(lat) x 111 319 m x span metres, and each zoom level halves it. Example:
    // zoom 12 at the equator with a 0.1° span shows 11 132 m. Then d = 1000 gives k ≈ 2.67 and 2
    // 667 m wanted, so log2(0.24) ≈ -2.06 and fitted ≈ 14.06. A distance of 0 clamps to 18.
    const double fitted =
        std::clamp(camera->zoom - std::log2(d * k / (std::cos(latitude) * metresPerDegreeAtEquator * span)), 5.0, 18.0);
    // r is the view's width over its height in degrees. Wide views add up to 0.7 and tall ones
    // subtract up to 0.7, so the result lies between 4.3 and 18.7.
    const double r = span / (bounds.north - bounds.south);
    const double offset = r > 2     ? 0.7
                          : r > 1.5 ? 0.4 + (r - 1.5) * 0.6
                          : r >= 0.7 ? (r - 0.7) * 0.5
                          : r >= 0.5 ? -0.4 - (0.7 - r) * 1.5
                                     : -0.7;
    const double zoom = fitted + offset;
    // A distance that is not a number gives no zoom to fit.
    return std::isfinite(zoom) ? zoom : fallbackZoom;
}

double MapUtil::calculateDistance(const QGeoCoordinate &a, const QGeoCoordinate &b)
{
    // Uses the mean Earth radius, unlike the 6 378 137 m used by LocationUtil.
    return nimbrel::geo::haversineMetres(a, b, 6371000.0);
}

QString MapUtil::calculateTotalDistance(const QList<QGeoCoordinate> &track)
{
    if (track.size() < 2)
        return QStringLiteral("0.00");
    double metres = 0;
    // Sums consecutive pairs, so n points give n - 1 segments.
    for (qsizetype i = 1; i < track.size(); ++i)
        metres += TrackModel::segmentMetres(track.at(i - 1), track.at(i));
    return _formatKilometers(metres);
}

QString MapUtil::calculateTotalDistance(const TrackModel &track)
{
    return track.count() < 2 ? QStringLiteral("0.00") : _formatKilometers(track.lengthMetres());
}

QString MapUtil::_formatKilometers(double metres)
{
    const double kilometres = metres / 1000;
    // 2 500 m is 2.5 km and gets two decimals; 12 345 m is 12.345 km and gets one.
    return nimbrel::NumberText::fixed(kilometres, kilometres < 10 ? 2 : 1);
}
