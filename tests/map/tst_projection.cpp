/*
 * Checks the map's numeric rules with no view involved: Web Mercator projection into a unit world
 * square and back, tile indices, ground resolution, camera screen mapping and bounds, MapUtil
 * visibility, zoom-fit, distance and formatting rules, TrackModel length, MarkerUtil lookups, and
 * PolylineGeometry simplification and region culling. The helpers build a camera with hand-set
 * bounds, place a point a given distance due east on WGS-84 through GeographicLib, and measure a
 * world point's distance from a segment. Most tests are data-driven, comparing against literal
 * expected values within tight tolerances.
 */
#include "geodesy.h"
#include "map_camera.h"
#include "test_suite.h"
#include "map_util.h"
#include "marker_util.h"
#include "polyline_geometry.h"
#include "track_model.h"
#include "web_mercator.h"

#include <GeographicLib/Geodesic.hpp>
#include <QRandomGenerator>
#include <QTest>
#include <cmath>

using nimbrel::map::WorldPoint;

namespace {

// A camera at the equator whose bounds are set by hand, for the fit and visibility rules.
MapCamera cameraWithBounds(double zoom, double latitude, const GeoBounds &bounds)
{
    // The constructor derives bounds from centre, zoom and the 400 x 300 size; they are then
    // replaced by the row's box.
    MapCamera camera(nimbrel::map::project(latitude, 0), zoom, QSizeF(400, 300));
    camera.bounds = bounds;
    return camera;
}

QGeoCoordinate pointAtDistance(const QGeoCoordinate &from, double metres)
{
    double latitude = 0, longitude = 0;
    // Solves the direct geodesic problem from the start along azimuth 90, due east, writing the
    // end point into latitude and longitude.
    GeographicLib::Geodesic::WGS84().Direct(from.latitude(), from.longitude(), 90, metres, latitude, longitude);
    return {latitude, longitude};
}

double distanceToSegment(const WorldPoint &p, const WorldPoint &a, const WorldPoint &b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    // t is p's projection onto the line through a and b, as a fraction of ab, clamped to [0, 1] so
    // the nearest point lies on the segment; a zero-length segment falls back to a. For p (2, 1),
    // a (0, 0), b (1, 0), t is 2, clamped to 1, giving distance 1.
    const double t = lengthSquared > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0) : 0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace

class TestProjection : public QObject
{
    Q_OBJECT

private slots:
    // World x grows east from -180 and y grows south from the northern limit, both from 0 to 1;
    // the poles clamp to y 0 or 1 while their longitudes still map, 90 to 0.75. 179.999999 lands
    // within 1e-8 of x = 1, since 1e-6 degrees is under 3e-9 of the world width.
    void projectsAndUnprojects_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("origin") << 0.0 << 0.0 << 0.5 << 0.5;
        QTest::newRow("north-west corner") << nimbrel::map::maxLatitude << -180.0 << 0.0 << 0.0;
        QTest::newRow("south-east corner") << -nimbrel::map::maxLatitude << 179.999999 << 1.0 << 1.0;
        QTest::newRow("pole clamps") << 90.0 << 90.0 << 0.75 << 0.0;
        QTest::newRow("south pole clamps") << -90.0 << -90.0 << 0.25 << 1.0;
    }
    void projectsAndUnprojects()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, x);
        QFETCH(double, y);
        const WorldPoint point = nimbrel::map::project(latitude, longitude);
        QVERIFY(std::abs(point.x - x) < 1e-8);
        QVERIFY(std::abs(point.y - y) < 1e-8);
        const QGeoCoordinate back = nimbrel::map::unproject(point);
        QVERIFY(back.isValid());
        // Compared against the clamped latitude, since a pole comes back as maxLatitude.
        QVERIFY(std::abs(back.latitude() - nimbrel::map::clampLatitude(latitude)) < 1e-8);
    }

    void roundTripsEverywhere()
    {
        // A fixed seed makes the thousand points repeatable; latitudes stay within ±85 degrees,
        // where both axes must round-trip to 1e-9.
        QRandomGenerator random(7);
        for (int i = 0; i < 1000; ++i) {
            const double latitude = random.bounded(170.0) - 85.0, longitude = random.bounded(360.0) - 180.0;
            const QGeoCoordinate back = nimbrel::map::unproject(nimbrel::map::project(latitude, longitude));
            QVERIFY(std::abs(back.latitude() - latitude) < 1e-9);
            QVERIFY(std::abs(back.longitude() - longitude) < 1e-9);
        }
    }

    // A tile index is the world point scaled by 2^zoom and floored: at zoom 1 the origin's 0.5
    // becomes tile 1 in both axes. Points past the latitude limit land in the edge row, 0 or 7 of
    // the eight rows at zoom 3.
    void findsTiles_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("Beijing z15") << 39.9042 << 116.4074 << 15 << 26979 << 12416;
        QTest::newRow("origin z1") << 0.0 << 0.0 << 1 << 1 << 1;
        QTest::newRow("Greenwich z18") << 51.4778 << -0.0015 << 18 << 131070 << 87204;
        QTest::newRow("Sydney z10") << -33.8688 << 151.2093 << 10 << 942 << 614;
        QTest::newRow("beyond the north edge") << 85.1 << 179.99 << 3 << 7 << 0;
        QTest::newRow("beyond the south edge") << -85.1 << -180.0 << 3 << 0 << 7;
    }
    void findsTiles()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(int, zoom);
        QFETCH(int, x);
        QFETCH(int, y);
        QCOMPARE(nimbrel::map::tileXY(latitude, longitude, zoom), (nimbrel::map::TileIndex{x, y}));
    }

    // Ground resolution halves per zoom level and shrinks with the cosine of latitude: 156543.034
    // / 2 × cos 60° ≈ 39135.758 m; the check is relative, to a millionth.
    void scalesGround_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("metres");
        QTest::newRow("equator z0") << 0.0 << 0.0 << 156543.03392804097;
        QTest::newRow("60 degrees z1") << 60.0 << 1.0 << 39135.758482010243;
        QTest::newRow("equator z16.5") << 0.0 << 16.5 << 156543.03392804097 / std::exp2(16.5);
    }
    void scalesGround()
    {
        QFETCH(double, latitude);
        QFETCH(double, zoom);
        QFETCH(double, metres);
        QVERIFY(std::abs(nimbrel::map::metresPerPixel(latitude, zoom) - metres) < 1e-6 * metres);
    }

    void cameraMapsScreenAndBounds()
    {
        // Zoom 1 is a 512-pixel world: a 512 x 512 view at the origin shows all of it.
        const MapCamera world(nimbrel::map::project(0, 0), 1, QSizeF(512, 512));
        QCOMPARE(world.geoToScreen(QGeoCoordinate(0, 0)), QPointF(256, 256));
        QVERIFY(std::abs(world.bounds.north - nimbrel::map::maxLatitude) < 1e-9);
        QVERIFY(std::abs(world.bounds.south + nimbrel::map::maxLatitude) < 1e-9);
        QCOMPARE(world.bounds.west, -180.0);
        QCOMPARE(world.bounds.east, 180.0);

        const MapCamera camera(nimbrel::map::project(39.9, 116.4), 15.3, QSizeF(640, 480));
        for (const QPointF &pixel : {QPointF(0, 0), QPointF(17.5, 400.25), QPointF(640, 480)}) {
            const QPointF back = camera.geoToScreen(camera.screenToGeo(pixel));
            QVERIFY(std::hypot(back.x() - pixel.x(), back.y() - pixel.y()) < 1e-6);
        }
    }

    void boundsUnwrapAcrossTheAntimeridian()
    {
        // 512 pixels of a 2048-pixel world are 90 degrees of longitude.
        const MapCamera camera(nimbrel::map::project(0, 179), 3, QSizeF(512, 256));
        // Centred on 179 with 45 degrees either side, the east bound is 224 rather than wrapping
        // to -136, so west stays below east.
        QVERIFY(std::abs(camera.bounds.west - 134) < 1e-9);
        QVERIFY(std::abs(camera.bounds.east - 224) < 1e-9);
        QVERIFY(camera.bounds.north > camera.bounds.south);
    }

    // Rows give GeoBounds as north, south, east, west, so the box covers latitude 0 to 10 and
    // longitude 0 to 20. Only an inner box inset by a tenth of each span counts, 1 degree of
    // latitude and 2 of longitude here, so 1, 9 and 18 are the last visible values. Bounds from
    // 170 to 190 take -175 as 185.
    void testsVisibilityWithMargins_data()
    {
        QTest::addColumn<GeoBounds>("bounds");
        QTest::addColumn<QGeoCoordinate>("point");
        QTest::addColumn<bool>("visible");
        const GeoBounds box{10, 0, 20, 0};
        QTest::newRow("middle") << box << QGeoCoordinate(5, 10) << true;
        QTest::newRow("inner south-west corner counts") << box << QGeoCoordinate(1, 2) << true;
        QTest::newRow("inner north-east corner counts") << box << QGeoCoordinate(9, 18) << true;
        QTest::newRow("in the south margin") << box << QGeoCoordinate(0.99, 10) << false;
        QTest::newRow("in the north margin") << box << QGeoCoordinate(9.01, 10) << false;
        QTest::newRow("in the east margin") << box << QGeoCoordinate(5, 18.01) << false;
        QTest::newRow("outside") << box << QGeoCoordinate(-5, 30) << false;
        QTest::newRow("no point") << box << QGeoCoordinate() << false;
        QTest::newRow("across the antimeridian") << GeoBounds{10, 0, 190, 170} << QGeoCoordinate(5, -175) << true;
    }
    void testsVisibilityWithMargins()
    {
        QFETCH(GeoBounds, bounds);
        QFETCH(QGeoCoordinate, point);
        QFETCH(bool, visible);
        QCOMPARE(MapUtil::isPointVisibleOnMap(cameraWithBounds(10, 0, bounds), point), visible);
    }

    void noCameraMeansNotVisible()
    {
        QVERIFY(!MapUtil::isPointVisibleOnMap(std::optional<MapCamera>(), QGeoCoordinate(0, 0)));
        QVERIFY(!MapUtil::isPointVisibleOnMap(static_cast<MapCameraController *>(nullptr), QGeoCoordinate(0, 0)));
    }

    // Rows vary one input at a time from the 1000 m, aspect-2 baseline, crossing the distance
    // bands and aspect steps their names give; the zooms are exact to 1e-9, so moving a band edge,
    // offset or clamp changes these literals.
    void fitsZoom_data()
    {
        QTest::addColumn<GeoBounds>("bounds");
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("zoom");
        const GeoBounds wide{0.0025, -0.0025, 0.005, -0.005}; // 0.01 x 0.005 degrees, aspect 2
        QTest::newRow("1000 m, aspect 2") << wide << 1000.0 << 15.439668114546029;
        QTest::newRow("under 100 m: k 4, clamped to 18") << wide << 50.0 << 18.7;
        QTest::newRow("300 m: k 3.5") << wide << 300.0 << 16.784316285933475;
        QTest::newRow("1999 m: k just above 2") << wide << 1999.0 << 14.854946323527287;
        QTest::newRow("2000 m: k steps to 1.8") << wide << 2000.0 << 15.006708707269922;
        QTest::newRow("far: clamped to 5") << wide << 1e7 << 5.7;
        // Keeps a 0.01 degree height, so width / 0.01 is the aspect the row names.
        const auto aspect = [](double width) { return GeoBounds{0.005, -0.005, width / 2, -width / 2}; };
        QTest::newRow("aspect 0.7: no offset") << aspect(0.007) << 1000.0 << 14.225094941716272;
        QTest::newRow("aspect 0.69: offset jumps to -0.4") << aspect(0.0069) << 1000.0 << 13.789336381549475;
        QTest::newRow("aspect 1") << aspect(0.01) << 1000.0 << 14.88966811454603;
        QTest::newRow("aspect 1.75") << aspect(0.0175) << 1000.0 << 16.097023036603634;
        QTest::newRow("aspect 3") << aspect(0.03) << 1000.0 << 17.024630615267185;
        QTest::newRow("aspect 0.4") << aspect(0.004) << 1000.0 << 12.717740019658669;
    }
    void fitsZoom()
    {
        QFETCH(GeoBounds, bounds);
        QFETCH(double, distance);
        QFETCH(double, zoom);
        // The third argument is the fallback zoom, as fitFallsBack shows; with a valid camera and
        // distance it appears in no row.
        QVERIFY(std::abs(MapUtil::calculateOptimalZoom(cameraWithBounds(16, 0, bounds), distance, 3) - zoom) < 1e-9);
    }

    // The fallback is returned for an empty camera, a null controller and a NaN distance.
    void fitFallsBack()
    {
        QCOMPARE(MapUtil::calculateOptimalZoom(std::optional<MapCamera>(), 1000, 12.5), 12.5);
        QCOMPARE(MapUtil::calculateOptimalZoom(static_cast<MapCameraController *>(nullptr), 1000, 12.5), 12.5);
        const MapCamera camera = cameraWithBounds(16, 0, {0.0025, -0.0025, 0.005, -0.005});
        QCOMPARE(MapUtil::calculateOptimalZoom(camera, qQNaN(), 12.5), 12.5);
    }

    void measuresDistances()
    {
        // One degree of the equator on the 6 371 km sphere.
        QVERIFY(std::abs(MapUtil::calculateDistance({0, 0}, {0, 1}) - 111194.92664455873) < 1e-6);
        // GeographicLib's own example: JFK to LHR on WGS-84.
        QVERIFY(std::abs(nimbrel::geo::distanceMetres({40.6, -73.8}, {51.6, -0.5}) - 5551759.400) < 1e-3);
        // A default-constructed coordinate is invalid and yields NaN rather than a distance.
        QVERIFY(std::isnan(nimbrel::geo::distanceMetres({}, {0, 0})));
    }

    // Below 10 km the text has two decimals and from 10 km one; the choice is made on the
    // unrounded metres, so 9999 m reads 10.00 while 10000 m reads 10.0.
    void formatsKilometres_data()
    {
        QTest::addColumn<double>("metres");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0.0 << "0.00";
        QTest::newRow("350 m") << 350.0 << "0.35";
        QTest::newRow("just under 10 km") << 9999.0 << "10.00";
        QTest::newRow("10 km") << 10000.0 << "10.0";
        QTest::newRow("12.4 km") << 12400.0 << "12.4";
    }
    void formatsKilometres()
    {
        QFETCH(double, metres);
        QFETCH(QString, text);
        QCOMPARE(MapUtil::_formatKilometers(metres), text);
    }

    void keepsTrackLengthAsItGrows()
    {
        const QGeoCoordinate start(30, 104);
        TrackModel track;
        QCOMPARE(MapUtil::calculateTotalDistance(track), QStringLiteral("0.00"));
        track.append(start);
        QCOMPARE(MapUtil::calculateTotalDistance(track), QStringLiteral("0.00"));
        // Each segment is rounded to whole metres before the sum: 2 x 0.6 m make 2 m.
        track.append(pointAtDistance(start, 0.6));
        track.append(pointAtDistance(track.at(1), 0.6));
        QCOMPARE(track.lengthMetres(), 2.0);
        track.clear();
        track.append(start);
        // 9999.2 m rounds to 9999 m, under 10 km, so two decimals; the 0.9 m leg then rounds to 1
        // m, bringing the total to 10000 m and one decimal. The model and its list form must
        // agree.
        track.append(pointAtDistance(start, 9999.2));
        QCOMPARE(MapUtil::calculateTotalDistance(track), QStringLiteral("10.00"));
        QCOMPARE(MapUtil::calculateTotalDistance(track.toList()), QStringLiteral("10.00"));
        track.append(pointAtDistance(track.at(1), 0.9));
        QCOMPARE(MapUtil::calculateTotalDistance(track), QStringLiteral("10.0"));
        QCOMPARE(MapUtil::calculateTotalDistance(track.toList()), QStringLiteral("10.0"));
    }

    // Lookups are case-sensitive: "Thin" gets the width 3.0, and an unknown style falls to style3;
    // each icon path must also load as a Qt resource under ":/".
    void mapsMarkerSettings()
    {
        QCOMPARE(MarkerUtil::trackLineWidth(QStringLiteral("thick")), 5.0);
        QCOMPARE(MarkerUtil::trackLineWidth(QStringLiteral("medium")), 3.0);
        QCOMPARE(MarkerUtil::trackLineWidth(QStringLiteral("thin")), 1.5);
        QCOMPARE(MarkerUtil::trackLineWidth(QStringLiteral("Thin")), 3.0);
        QCOMPARE(MarkerUtil::aircraftIconStyle(QStringLiteral("style1")), AircraftIconStyle::style1);
        QCOMPARE(MarkerUtil::aircraftIconStyle(QStringLiteral("style2")), AircraftIconStyle::style2);
        QCOMPARE(MarkerUtil::aircraftIconStyle(QStringLiteral("style9")), AircraftIconStyle::style3);
        QCOMPARE(MarkerUtil::_buildAircraftIcon(AircraftIconStyle::style1), QStringLiteral("assets/icon/plane.png"));
        QCOMPARE(MarkerUtil::_buildAircraftIcon(AircraftIconStyle::style2), QStringLiteral("assets/icon/plane2.png"));
        QCOMPARE(MarkerUtil::_buildAircraftIcon(AircraftIconStyle::style3), QStringLiteral("assets/icon/plane3.png"));
        for (const auto style : {AircraftIconStyle::style1, AircraftIconStyle::style2, AircraftIconStyle::style3})
            QVERIFY(!QImage(QStringLiteral(":/") + MarkerUtil::_buildAircraftIcon(style)).isNull());
    }

    void simplifiesWithinHalfAPixel()
    {
        // A wandering track of 20 000 points, 2 m apart near 40 degrees north.
        PolylineGeometry geometry;
        std::vector<WorldPoint> points;
        // A seeded random walk turning up to 10 degrees either way per step, simplified at three
        // zoom levels over the whole world square.
        QRandomGenerator random(3);
        QGeoCoordinate at(40, 116);
        double bearing = 0;
        for (int i = 0; i < 20000; ++i) {
            bearing += random.bounded(20.0) - 10.0;
            at = at.atDistanceAndAzimuth(2, bearing);
            points.push_back(nimbrel::map::project(at));
            geometry.append(points.back());
        }
        for (int level : {12, 16, 19}) {
            std::vector<std::pair<WorldPoint, WorldPoint>> segments;
            geometry.forEachSegment(level, QRectF(0, 0, 1, 1), [&](const WorldPoint &a, const WorldPoint &b) {
                segments.emplace_back(a, b);
            });
            QVERIFY(segments.size() < points.size());
            // Every point lies near the drawn path; the walk keeps to the path's order.
            const double tolerance = 2 * PolylineGeometry::tolerancePixels / nimbrel::map::worldSize(level);
            std::size_t segment = 0;
            for (const WorldPoint &point : points) {
                // segment only moves forward, so each point must lie near the current or a later
                // segment; if none is near, the index runs off the end and the check fails naming
                // the level.
                while (segment < segments.size() &&
                       distanceToSegment(point, segments[segment].first, segments[segment].second) > tolerance)
                    ++segment;
                QVERIFY2(segment < segments.size(), qPrintable(QStringLiteral("level %1").arg(level)));
            }
        }
    }

    void straightLinesCollapseAndTurnsStay()
    {
        PolylineGeometry geometry;
        for (int i = 0; i <= 1000; ++i)
            geometry.append({0.5 + i * 1e-6, 0.5});
        // 1001 collinear points keep only their two ends.
        QCOMPARE(geometry.simplifiedSize(16), std::size_t(2));
        // Back along the same line: the turning point must stay.
        for (int i = 999; i >= 500; --i)
            geometry.append({0.5 + i * 1e-6, 0.5});
        // The way back lies on the same line, so every point has zero offset from it, yet the turn
        // at the far end must stay: start, turn and end make three.
        QCOMPARE(geometry.simplifiedSize(16), std::size_t(3));
    }

    void skipsSegmentsOutsideTheRegion()
    {
        PolylineGeometry geometry;
        for (int i = 0; i < 2000; ++i)
            geometry.append({0.1 + i * 1e-4, 0.3 + (i % 2) * 1e-4}); // a zig-zag from x 0.1 to 0.3
        int visited = 0;
        // The region spans x 0.25 to 0.26, 100 steps of 1e-4, so about 100 segments lie inside;
        // each visited segment must reach within 256 steps of it in x.
        geometry.forEachSegment(22, QRectF(0.25, 0.29, 0.01, 0.02), [&](const WorldPoint &a, const WorldPoint &b) {
            ++visited;
            QVERIFY(std::max(a.x, b.x) >= 0.25 - 256 * 1e-4 && std::min(a.x, b.x) <= 0.26 + 256 * 1e-4);
        });
        // The 100 segments inside, plus at most the rest of the chunks they lie in.
        QVERIFY(visited >= 100);
        QVERIFY(visited <= 100 + 2 * int(PolylineGeometry::chunkSize));
    }
};

NIMBREL_TEST_CLASS(TestProjection)
#include "tst_projection.moc"
