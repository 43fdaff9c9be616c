#include "app_theme.h"
#include "colour_match.h"
#include "map_circle.h"
#include "map_marker.h"
#include "map_polyline.h"
#include "map_tile_layer.h"
#include "map_viewport_rows.h"
#include "mission_map_geometry.h"
#include "page_fixture.h"
#include "test_suite.h"
#include "waypoint_pin.h"

#include <QPainter>
#include <QSet>
#include <QtMath>
#include <QtQuickTest/quicktest.h>
#include <cmath>

using namespace fixtures;
using namespace nimbrel::mavlink;

namespace {

const QGeoCoordinate kCentre(39.9042, 116.4074);

// `metres` north of `from` on the sphere of the planner's distances.
QGeoCoordinate north(const QGeoCoordinate &from, double metres)
{
    return {from.latitude() + qRadiansToDegrees(metres / 6378137.0), from.longitude()};
}

Waypoint item(int command, const QGeoCoordinate &where, double p1 = 0, double p2 = 0, double p3 = 0,
              double p4 = 0)
{
    return Waypoint(0, where, 120, command, p1, p2, p3, p4, false, false);
}

QList<QGeoCoordinate> coordinatesOf(const QVariantList &path)
{
    QList<QGeoCoordinate> points;
    for (const QVariant &point : path)
        points << point.value<QGeoCoordinate>();
    return points;
}

bool samePoints(const QList<QGeoCoordinate> &a, const QList<QGeoCoordinate> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (std::abs(a[i].latitude() - b[i].latitude()) > 1e-9 || std::abs(a[i].longitude() - b[i].longitude()) > 1e-9)
            return false;
    return true;
}

// A marker's look as the page gives it: the theme's primary colour with a white number.
WaypointPin::Look markerLook(const QString &number)
{
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::Bold);
    return {QSize(40, 50), QColor(0x19, 0x76, 0xd2), number, Qt::white, font};
}

QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

} // namespace

class TestPlanningPage : public QObject
{
    Q_OBJECT

private slots:
    // The count, and the distance box while there is a plan: metres below 1000 (one
    // decimal), kilometres from there on (two); a return to launch counts at its stored
    // position, an item without a position not at all.
    void theSidePanelCountsAndMeasures_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QList<Waypoint>>("plan");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("distance");
        const QGeoCoordinate a = kCentre;
        QTest::newRow("empty") << "en_US" << QList<Waypoint>{} << "0 waypoints" << QString();
        QTest::newRow("empty, Chinese") << "zh_CN" << QList<Waypoint>{} << "0个航点" << QString();
        QTest::newRow("one item, singular") << "en_US" << QList<Waypoint>{item(16, a)} << "1 waypoint"
                                            << "Total Distance: 0.0m";
        QTest::newRow("one item, Chinese") << "zh_CN" << QList<Waypoint>{item(16, a)} << "1个航点"
                                           << "总距: 0.0米";
        QTest::newRow("1500 m") << "en_US" << QList<Waypoint>{item(16, a), item(19, north(a, 1500))}
                                << "2 waypoints" << "Total Distance: 1.50km";
        QTest::newRow("1500 m, Chinese") << "zh_CN" << QList<Waypoint>{item(16, a), item(19, north(a, 1500))}
                                         << "2个航点" << "总距: 1.50公里";
        QTest::newRow("999.96 m, still metres") << "en_US"
                                                << QList<Waypoint>{item(16, a), item(21, north(a, 999.96))}
                                                << "2 waypoints" << "Total Distance: 1000.0m";
        QTest::newRow("999.96 m, Chinese") << "zh_CN" << QList<Waypoint>{item(16, a), item(21, north(a, 999.96))}
                                           << "2个航点" << "总距: 1000.0米";
        QTest::newRow("return to launch at its stored position")
            << "en_US" << QList<Waypoint>{item(16, a), item(16, north(a, 400)), item(20, north(a, 900))}
            << "3 waypoints" << "Total Distance: 900.0m";
        QTest::newRow("an item without a position")
            << "en_US" << QList<Waypoint>{item(16, a), item(20, QGeoCoordinate(0, 0)), item(16, north(a, 300))}
            << "3 waypoints" << "Total Distance: 300.0m";
    }
    void theSidePanelCountsAndMeasures()
    {
        QFETCH(QString, locale);
        QFETCH(QList<Waypoint>, plan);
        QFETCH(QString, count);
        QFETCH(QString, distance);
        PlanningPage page(locale);
        page.controller->replaceWaypoints(plan);
        QCOMPARE(textOf(page.item(QStringLiteral("missionCount"))), count);
        QCOMPARE(page.shows(QStringLiteral("missionDistance")), !distance.isEmpty());
        if (!distance.isEmpty())
            QCOMPARE(textOf(page.item(QStringLiteral("missionDistanceText"))), distance);
    }

    // Every text the page makes itself follows a change of language at once.
    void textsFollowTheLanguage()
    {
        PlanningPage page;
        page.controller->replaceWaypoints({item(19, kCentre, 30, 0, 80), item(16, north(kCentre, 2000))});
        page.env.useLocale(QStringLiteral("zh_CN"));
        QTRY_COMPARE(textOf(page.item(QStringLiteral("missionCount"))), QStringLiteral("2个航点"));
        QCOMPARE(textOf(page.item(QStringLiteral("missionDistanceText"))), QStringLiteral("总距: 2.00公里"));
        QCOMPARE(textOf(page.item(QStringLiteral("rowKindName"))), QStringLiteral("盘旋"));
        QVERIFY(page.env.visibleTexts().contains(QStringLiteral("盘旋半径: 80.0米")));
    }

    // The markers take the theme's colours, and follow a change of theme at once.
    void markersFollowTheTheme()
    {
        PlanningPage page;
        page.controller->replaceWaypoints({item(16, kCentre)});
        auto *marker =
            qobject_cast<WaypointPin *>(PlanningPage::named(page.map(), QStringLiteral("waypointMarker_0")).value(0));
        QVERIFY(marker);
        for (const bool dark : {true, false}) {
            AppTheme::instance()->setDark(dark);
            const ThemeData &theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
            QCOMPARE(marker->color(), theme.primary);
            QCOMPARE(marker->textColor(), theme.onPrimary);
        }
    }

    // The map draws the plan: the route through every placed item but a return to launch,
    // a circle per loiter (param3 of a timed one, param2 of one to altitude), numbered
    // markers, none drawn for a return to launch or an item without a position. No icon is
    // left to show as a word.
    void theMapDrawsThePlan()
    {
        PlanningPage page;
        const QGeoCoordinate a = kCentre, b = north(a, 150), c = north(a, 250), d = north(a, 350), e = north(a, 450),
                             f = north(a, 550);
        page.controller->replaceWaypoints({item(16, a), item(19, b, 30, 0, -80), item(20, c), item(31, d, 0, 60, 7),
                                           item(21, e), item(16, QGeoCoordinate(0, 0)), item(84, f)});

        auto *route = qobject_cast<MapPolyline *>(page.item(QStringLiteral("routeLine")));
        QVERIFY(route && route->isVisible());
        QVERIFY(samePoints(coordinatesOf(route->path()), {a, b, d, e, f}));

        QList<double> radii;
        QList<QGeoCoordinate> centres;
        for (MapCircle *circle : PlanningPage::itemsOf<MapCircle>(page.map())) {
            radii << circle->radius();
            centres << circle->center();
        }
        QCOMPARE(radii, (QList<double>{-80, 60}));
        QCOMPARE(centres, (QList<QGeoCoordinate>{b, d}));

        // The item without a position lies nowhere near the view: it has no marker at all.
        const QList<QQuickItem *> markers = PlanningPage::named(page.map(), QStringLiteral("waypointMarker_"));
        QCOMPARE(markers.size(), 6);
        for (QQuickItem *marker : markers) {
            const int index = marker->objectName().section(QLatin1Char('_'), 1).toInt();
            QVERIFY(index != 5);
            const bool drawn = index != 2;
            QCOMPARE(marker->size(), drawn ? QSizeF(40, 50) : QSizeF(0, 0));
            QCOMPARE(marker->isVisible(), drawn);
            QCOMPARE(qobject_cast<MapMarker *>(marker)->interactive(), drawn);
            QCOMPARE(textOf(marker), QString::number(index + 1));
        }

        for (QQuickItem *icon : PlanningPage::named(page.window()->contentItem(), QString())) {
            if (icon->property("font").value<QFont>().family() != QLatin1String("Material Icons") || !icon->isVisible())
                continue;
            const double size = icon->property("font").value<QFont>().pixelSize();
            QVERIFY2(icon->implicitWidth() <= size * 1.5, qPrintable(textOf(icon)));
        }
    }

    // A plan of thousands of items has markers only for the items in or near the view: the
    // turn that takes the plan makes a few of them, the next turns the rest; a pan brings in the items it reaches
    // and lets go of those it leaves. Each marker shows its own item's number.
    void aLargePlanHasMarkersOnlyInView()
    {
        PlanningPage page;
        constexpr int count = 5000, perLine = 100;
        constexpr double spacing = 200; // m
        QList<Waypoint> plan;
        for (int i = 0; i < count; ++i) {
            const QGeoCoordinate line = north(kCentre, (i / perLine) * spacing - 2000);
            const double east = (i % perLine - perLine / 2) * spacing;
            plan << item(16, {line.latitude(), line.longitude() + qRadiansToDegrees(east / 6378137.0) /
                                                                      std::cos(qDegreesToRadians(line.latitude()))});
        }
        auto *rows = page.item(QStringLiteral("waypointMarkers"))->property("model").value<MapViewportRows *>();
        QVERIFY(rows);
        const auto markers = [&page] { return PlanningPage::named(page.map(), QStringLiteral("waypointMarker_")); };
        const auto shownIndices = [&markers] {
            QSet<int> shown;
            for (QQuickItem *marker : markers())
                shown << marker->objectName().section(QLatin1Char('_'), 1).toInt();
            return shown;
        };
        const auto expectInReach = [&] {
            const MapCamera camera = page.camera();
            const double margin = rows->margin();
            const QRectF reach = QRectF(QPointF(0, 0), camera.size).adjusted(-margin, -margin, margin, margin);
            QSet<int> wanted;
            for (int i = 0; i < count; ++i)
                if (reach.contains(camera.geoToScreen(plan.at(i).position())))
                    wanted << i;
            QVERIFY(wanted.size() > MapViewportRows::runSize);
            QVERIFY(wanted.size() < count / 10);
            QTRY_COMPARE(shownIndices(), wanted);
            for (QQuickItem *marker : markers()) {
                const int index = marker->objectName().section(QLatin1Char('_'), 1).toInt();
                QCOMPARE(qobject_cast<MapMarker *>(marker)->coordinate(), plan.at(index).position());
                QCOMPARE(textOf(marker), QString::number(index + 1));
            }
        };

        page.controller->replaceWaypoints(plan);
        QCOMPARE(markers().size(), MapViewportRows::runSize);
        // The turn that takes the plan may run on long after it: the next turn still waits
        // until that turn has ended, so that its frame comes first.
        QTest::qSleep(2 * MapViewportRows::batchIntervalMs);
        QCoreApplication::processEvents();
        QCOMPARE(markers().size(), MapViewportRows::runSize);
        expectInReach();
        if (QTest::currentTestFailed())
            return;
        page.controller->mapController()->moveTo(plan.at(45 * perLine + perLine / 2).position(), page.camera().zoom);
        expectInReach();
    }

    // Once the window has taken in the frame that shows a new plan, the rest of its markers
    // are made while that frame draws, not a turn's interval later, so that they come in the
    // very next frame: each frame redraws the whole window.
    void aPlansMarkersFollowItsFirstFrameAtOnce()
    {
        PlanningPage page;
        QList<Waypoint> plan;
        for (int i = 0; i < 4 * MapViewportRows::runSize; ++i)
            plan << item(16, north(kCentre, 2.0 * i));
        auto *rows = page.item(QStringLiteral("waypointMarkers"))->property("model").value<MapViewportRows *>();
        QVERIFY(rows);
        rows->setTurnBudgetMs(1000); // the rest in one turn, however loaded the machine
        const auto markers = [&page] { return PlanningPage::named(page.map(), QStringLiteral("waypointMarker_")); };

        QSignalSpy synced(page.window(), &QQuickWindow::afterSynchronizing);
        page.controller->replaceWaypoints(plan);
        QCOMPARE(markers().size(), MapViewportRows::runSize);
        QVERIFY(synced.wait());
        QCoreApplication::sendPostedEvents(); // no timer's turn
        QCOMPARE(markers().size(), plan.size());
    }

    // The marker's picture: a badge on top, the pin glyph under it and nothing beside the
    // pin (an icon name drawn as a word would run across the whole width).
    void theMarkerPicture_data()
    {
        QTest::addColumn<QRect>("probed");
        QTest::addColumn<bool>("painted");
        QTest::newRow("the badge") << QRect(12, 6, 16, 12) << true;
        QTest::newRow("the corner beside the badge") << QRect(0, 0, 4, 4) << false;
        QTest::newRow("the pin") << QRect(16, 26, 8, 20) << true;
        QTest::newRow("left of the pin") << QRect(0, 26, 4, 24) << false;
        QTest::newRow("right of the pin") << QRect(36, 26, 4, 24) << false;
    }

    void theMarkerPicture()
    {
        QFETCH(QRect, probed);
        QFETCH(bool, painted);
        const QImage picture = WaypointPin::picture(markerLook(QStringLiteral("88")), 1.0);
        int opaque = 0;
        for (int y = probed.top(); y <= probed.bottom(); ++y)
            for (int x = probed.left(); x <= probed.right(); ++x)
                opaque += qAlpha(picture.pixel(x, y)) > 200 ? 1 : 0;
        if (painted)
            QVERIFY2(opaque > probed.width() * probed.height() / 3, qPrintable(QString::number(opaque)));
        else
            QCOMPARE(opaque, 0);
    }

    // The number is drawn in its own colour inside the badge, and nowhere else: a picture
    // with a number differs from one without only where the badge is.
    void theMarkerNumberIsOnItsBadge()
    {
        const QImage blank = WaypointPin::picture(markerLook(QString()), 1.0);
        const QRect badge((40 - WaypointPin::badgeSize) / 2, 0, WaypointPin::badgeSize, WaypointPin::badgeSize);
        for (const QString &number : {QStringLiteral("7"), QStringLiteral("600")}) {
            const QImage picture = WaypointPin::picture(markerLook(number), 1.0);
            int light = 0, changedOutside = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    if (picture.pixel(x, y) == blank.pixel(x, y))
                        continue;
                    if (!badge.contains(x, y))
                        ++changedOutside;
                    else if (qGreen(picture.pixel(x, y)) > 200 && qRed(picture.pixel(x, y)) > 200)
                        ++light;
                }
            QCOMPARE(changedOutside, 0);
            QVERIFY2(light > 4 * number.size(), qPrintable(number + QStringLiteral(": ") + QString::number(light)));
        }
    }

    // On the map a marker draws its whole picture where it stands, every painted pixel of it
    // and nothing around it.
    void aMarkerDrawsItsWholePicture()
    {
        PlanningPage page;
        page.controller->replaceWaypoints({item(16, kCentre)});
        auto *marker =
            qobject_cast<WaypointPin *>(PlanningPage::named(page.map(), QStringLiteral("waypointMarker_0")).value(0));
        QVERIFY(marker && marker->isVisible());
        const QImage shown = page.window()->grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        marker->setOpacity(0);
        QImage expected = page.window()->grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const double ratio = page.window()->effectiveDevicePixelRatio();
        const QImage picture = WaypointPin::picture(
            {marker->size().toSize(), marker->color(), marker->text(), marker->textColor(), marker->font()}, ratio);
        const QPoint at = (marker->mapToScene(QPointF(0, 0)) * ratio).toPoint();
        QPainter(&expected).drawImage(at, picture);
        const QRect around = QRect(at, picture.size()).adjusted(-4, -4, 4, 4);
        int differing = 0;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                differing += !nimbrel::test::coloursMatch(shown.pixel(x, y), expected.pixel(x, y));
        QCOMPARE(differing, 0);
    }

    // A landing's corridor runs 300 m from the item away from the aircraft's heading, 40 m
    // wide, and turns with the aircraft.
    void theLandingCorridorTurnsWithTheAircraft_data()
    {
        QTest::addColumn<double>("heading");
        QTest::addColumn<QList<QGeoCoordinate>>("lines"); // centre, one side, the other side
        const double far = 300 / 111111.0, side = 20 / 111111.0;
        QTest::newRow("heading north: the corridor runs south")
            << 0.0
            << QList<QGeoCoordinate>{{0, 10}, {-far, 10}, {0, 10 + side}, {-far, 10 + side}, {0, 10 - side},
                                     {-far, 10 - side}};
        QTest::newRow("heading east: the corridor runs west")
            << 90.0
            << QList<QGeoCoordinate>{{0, 10}, {0, 10 - far}, {-side, 10}, {-side, 10 - far}, {side, 10},
                                     {side, 10 - far}};
    }
    void theLandingCorridorTurnsWithTheAircraft()
    {
        QFETCH(double, heading);
        QFETCH(QList<QGeoCoordinate>, lines);
        PlanningPage page;
        page.telemetry()->telemetryData()->updateHeading(heading);
        page.controller->replaceWaypoints({item(16, kCentre), item(21, QGeoCoordinate(0, 10))});
        // The corridor stands only while its landing is in or near the view.
        page.controller->mapController()->moveTo(QGeoCoordinate(0, 10), page.camera().zoom);
        QTRY_COMPARE(PlanningPage::itemsOf<MapPolyline>(page.map(), QStringLiteral("approachCentre")).size(), 1);
        QList<QGeoCoordinate> drawn;
        const QList<MapPolyline *> polylines = PlanningPage::itemsOf<MapPolyline>(page.map());
        for (MapPolyline *line : polylines)
            if (line->objectName() != QLatin1String("routeLine"))
                drawn << coordinatesOf(line->path());
        QVERIFY(samePoints(drawn, lines));

        page.telemetry()->telemetryData()->updateHeading(heading + 180);
        drawn.clear();
        for (MapPolyline *line : polylines)
            if (line->objectName() == QLatin1String("approachCentre"))
                drawn << coordinatesOf(line->path());
        const QGeoCoordinate landing(0, 10);
        QVERIFY(samePoints(drawn, {landing, {2 * landing.latitude() - lines[1].latitude(),
                                             2 * landing.longitude() - lines[1].longitude()}}));
    }

    // A tap on a marker focuses its item; a pan drags the item and leaves the camera and the
    // other markers as they were.
    void markersFocusAndDrag()
    {
        PlanningPage page;
        page.controller->replaceWaypoints({item(16, north(kCentre, -60)), item(19, north(kCentre, 60), 0, 0, 50)});
        const QList<QQuickItem *> markers = PlanningPage::named(page.map(), QStringLiteral("waypointMarker_"));
        QCOMPARE(markers.size(), 2);

        page.click(markers[1]);
        QTRY_VERIFY(page.controller->isEditingPosition());
        QCOMPARE(page.controller->editingIndex(), 1);
        QTRY_VERIFY(page.shows(QStringLiteral("focusBar")));
        page.click(page.item(QStringLiteral("focusCancel")));
        QTRY_VERIFY(!page.shows(QStringLiteral("focusBar")));

        const MapCamera camera = page.camera();
        const QGeoCoordinate other = page.controller->waypoints().at(1).position();
        const QPoint from = page.centreOf(markers[0]);
        QTest::mousePress(page.window(), Qt::LeftButton, {}, from);
        QTest::mouseMove(page.window(), from + QPoint(30, 0));
        QTest::mouseMove(page.window(), from + QPoint(60, 0));
        QTest::mouseRelease(page.window(), Qt::LeftButton, {}, from + QPoint(60, 0));
        const QGeoCoordinate moved = page.controller->waypoints().at(0).position();
        QVERIFY(std::abs(page.camera().geoToScreen(moved).x() - page.camera().geoToScreen(north(kCentre, -60)).x() - 60)
                < 1);
        QCOMPARE(page.camera(), camera);
        QCOMPARE(page.controller->waypoints().at(1).position(), other);
        QCOMPARE(PlanningPage::named(page.map(), QStringLiteral("waypointMarker_")), markers);
        QTRY_COMPARE(qobject_cast<MapMarker *>(markers[0])->coordinate(), moved);
        QCOMPARE(page.toastMessages().last(), nimbrel::tr(QStringLiteral("mission.waypoint.moved")));
    }

    // The zoom range follows the map source of the settings, also while the page is open;
    // the tiles follow the page's own road-map switch (OpenTopoMap has one kind only).
    void zoomAndTilesFollowTheSource_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("minZoom");
        QTest::addColumn<int>("maxZoom");
        QTest::addColumn<QStringList>("imagery");
        QTest::addColumn<QStringList>("roads");
        QTest::newRow("tianditu") << 0 << 1 << 18 << QStringList{"/img_w/", "/cia_w/"}
                                  << QStringList{"/vec_w/", "/cva_w/"};
        QTest::newRow("google") << 1 << 3 << 20 << QStringList{"lyrs=y"} << QStringList{"lyrs=m"};
        QTest::newRow("opentopomap") << 2 << 1 << 15 << QStringList{"/{z}/{x}/{y}.png"}
                                     << QStringList{"/{z}/{x}/{y}.png"};
    }
    void zoomAndTilesFollowTheSource()
    {
        QFETCH(int, source);
        QFETCH(int, minZoom);
        QFETCH(int, maxZoom);
        QFETCH(QStringList, imagery);
        QFETCH(QStringList, roads);
        PlanningPage page;
        AppState::instance()->updateMapSource(MapSource(source));
        QTRY_COMPARE(page.map()->minZoom(), double(minZoom));
        QCOMPARE(page.map()->maxZoom(), double(maxZoom));

        const auto templates = [&page] {
            QStringList found;
            for (MapTileLayer *layer : PlanningPage::itemsOf<MapTileLayer>(page.map()))
                found << layer->options().urlTemplate;
            return found;
        };
        const auto matches = [](const QStringList &urls, const QStringList &parts) {
            if (urls.size() != parts.size())
                return false;
            for (qsizetype i = 0; i < urls.size(); ++i)
                if (!urls[i].contains(parts[i]))
                    return false;
            return true;
        };
        QVERIFY2(matches(templates(), imagery), qPrintable(templates().join(QLatin1Char(' '))));
        QQuickItem *mapType = page.item(QStringLiteral("missionMapType"));
        QCOMPARE(mapType->property("iconName").toString(), QStringLiteral("satellite"));
        page.click(mapType);
        QVERIFY(page.controller->isVectorMap());
        QCOMPARE(mapType->property("iconName").toString(), QStringLiteral("map"));
        QTRY_VERIFY2(matches(templates(), roads), qPrintable(templates().join(QLatin1Char(' '))));
        QVERIFY(!AppState::instance()->useVectorMap());
    }

    // The aircraft is drawn while the telemetry service has a valid position.
    void theAircraftWhileItsPositionIsValid()
    {
        PlanningPage page;
        FakeVehicle vehicle;
        vehicle.sendEvery(5, Heartbeat{.type = 1, .autopilot = 3, .base_mode = 0x81, .custom_mode = 10,
                                       .system_status = 4, .mavlink_version = 3});
        vehicle.sendSysStatusEvery(5);
        const int fix = vehicle.sendEvery(
            10, GpsRawInt{.fix_type = 3, .lat = 399050000, .lon = 1164080000, .satellites_visible = 12});
        vehicle.sendEvery(10, GlobalPositionInt{.lat = 399050000, .lon = 1164080000, .relative_alt = 100000,
                                                .hdg = 9000});
        auto *connection = nimbrel::Registry::find<ConnectionService>();
        connection->updateTcpHost(QStringLiteral("127.0.0.1"));
        connection->updateTcpPort(QString::number(vehicle.listenTcp()));
        connection->connectTcp(0, [] {});
        QVERIFY(!page.shows(QStringLiteral("plannerAircraft")));
        QTRY_VERIFY_WITH_TIMEOUT(page.shows(QStringLiteral("plannerAircraft")), nimbrel::test::kStateWaitMs);
        auto *aircraft = qobject_cast<MapMarker *>(page.item(QStringLiteral("plannerAircraft")));
        QTRY_VERIFY(aircraft->coordinate().distanceTo(QGeoCoordinate(39.905, 116.408)) < 1);

        vehicle.stopSending(fix);
        vehicle.sendEvery(10, GpsRawInt{.fix_type = 3, .lat = 399050000, .lon = 1164080000, .satellites_visible = 3});
        QTRY_VERIFY_WITH_TIMEOUT(!page.shows(QStringLiteral("plannerAircraft")), nimbrel::test::kStateWaitMs);
    }

    // A row's name and information fit their share of the row or wrap onto another line:
    // no text is cut, at either window size and in either language. A row with nothing to
    // list (the return to launch) shows no empty box.
    void theRowsInformationIsNeverCut_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QSize>("size");
        for (const char *locale : {"en_US", "zh_CN"})
            for (const QSize &size : {QSize(1280, 800), QSize(800, 600)})
                QTest::addRow("%s, %dx%d", locale, size.width(), size.height()) << locale << size;
    }
    void theRowsInformationIsNeverCut()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        PlanningPage page(locale);
        page.window()->resize(size);
        // 178 is DO_CHANGE_SPEED, which the planner has no kind for.
        page.controller->replaceWaypoints({item(19, kCentre, 30, 1, 80, 1), item(31, north(kCentre, 200), 1, 60),
                                           item(21, north(kCentre, 400), 15, 1.9), item(178, kCentre, 0, 22, -1),
                                           item(20, kCentre)});
        QTRY_VERIFY(page.item(QStringLiteral("waypointRow_4")));
        QVERIFY(QQuickTest::qWaitForPolish(page.window()));
        QQuickItem *returnRow = page.item(QStringLiteral("waypointRow_4"));
        QVERIFY(PlanningPage::named(returnRow, QStringLiteral("infoText")).isEmpty());
        QVERIFY(!PlanningPage::named(returnRow, QStringLiteral("rowInfo")).value(0)->isVisible());
        for (int row = 0; row < 4; ++row) {
            QQuickItem *card = page.item(QStringLiteral("waypointRow_%1").arg(row));
            QList<QQuickItem *> texts = PlanningPage::named(card, QStringLiteral("infoText"));
            QVERIFY(!texts.isEmpty());
            texts << PlanningPage::named(card, QStringLiteral("rowKindName"));
            for (QQuickItem *text : texts) {
                const QByteArray shown = text->property("text").toString().toUtf8();
                QVERIFY2(!text->property("truncated").toBool(), shown + " is cut");
                QVERIFY2(text->property("contentWidth").toDouble() <= text->width() + 0.5, shown + " runs over");
            }
        }
    }

    // A card shows its item as its row kind describes it; its buttons open the editor and
    // delete (after the confirmation), a tap elsewhere on it focuses the item.
    void theCardsActOnTheirItems()
    {
        PlanningPage page;
        page.controller->replaceWaypoints({item(21, kCentre, 15, 1.9), item(31, north(kCentre, 200), 1, 60)});
        QQuickItem *second = page.item(QStringLiteral("waypointRow_1"));
        QVERIFY(second);
        QCOMPARE(textOf(PlanningPage::named(second, QStringLiteral("rowNumber")).value(0)), QStringLiteral("2"));
        QCOMPARE(textOf(PlanningPage::named(second, QStringLiteral("rowKindName")).value(0)),
                 QStringLiteral("Loiter to Alt"));
        QCOMPARE(textOf(PlanningPage::named(second, QStringLiteral("rowLatitude")).value(0)),
                 QStringLiteral("Latitude: ") + QString::number(north(kCentre, 200).latitude(), 'f', 6));
        QStringList info;
        for (QQuickItem *text : PlanningPage::named(second, QStringLiteral("infoText")))
            info << textOf(text);
        QCOMPARE(info, (QStringList{"Altitude: 120.0m", "Radius: 60.0m", "Heading Required: Yes"}));

        page.click(PlanningPage::named(second, QStringLiteral("editWaypoint")).value(0));
        QTRY_COMPARE(nimbrel::Router::instance()->currentView(), QStringLiteral("pages/mission/views/WaypointEditView.qml"));
        QVERIFY(nimbrel::Router::instance()->requestBack());
        QVERIFY(page.settle());
        QCOMPARE(page.controller->waypoints().size(), 2);

        page.click(PlanningPage::named(page.item(QStringLiteral("waypointRow_0")), QStringLiteral("waypointRowTap"))
                       .value(0));
        QTRY_COMPARE(page.controller->editingIndex(), 0);
        page.controller->cancelWaypointEdit();

        page.click(PlanningPage::named(second, QStringLiteral("deleteWaypoint")).value(0));
        QTRY_VERIFY(page.popupOpened(QStringLiteral("confirmDialog")));
        QCOMPARE(page.controller->waypoints().size(), 2);
        page.click(page.item(QStringLiteral("confirmAccept")));
        QTRY_COMPARE(page.controller->waypoints().size(), 1);
        QCOMPARE(page.controller->waypoints().at(0).command(), 21);
    }

    // The add button toggles adding mode and its hint; a tap on the map then asks for the
    // kind, and the choice is added where the map was tapped. With a return to launch in the
    // plan the button refuses with the titled bar and toggles nothing.
    void addingThroughTheButtonAndTheDialog()
    {
        PlanningPage page;
        QQuickItem *add = page.item(QStringLiteral("missionAdd"));
        page.click(add);
        QVERIFY(page.controller->isAddingMode());
        QTRY_VERIFY(page.shows(QStringLiteral("addingHint")));

        const QPoint tap = page.centreOf(page.map()) + QPoint(-150, 100);
        const QGeoCoordinate tapped = page.camera().screenToGeo(page.map()->mapFromScene(tap));
        QTest::mouseClick(page.window(), Qt::LeftButton, {}, tap);
        QTRY_VERIFY(page.popupOpened(QStringLiteral("waypointTypeDialog")));
        // Open is not yet grown: the dialog takes its content's height a layout pass later,
        // and until then a click at the choice lands outside it and closes it.
        QQuickItem *choice = page.item(QStringLiteral("waypointType_19"));
        QTRY_VERIFY(page.popupHolds(QStringLiteral("waypointTypeDialog"), choice));
        page.click(choice);
        QTRY_VERIFY(!page.popupOpen(QStringLiteral("waypointTypeDialog")));
        QCOMPARE(page.controller->waypoints().size(), 1);
        QCOMPARE(page.controller->waypoints().at(0).command(), 19);
        QVERIFY(page.controller->waypoints().at(0).position().distanceTo(tapped) < 1);
        QVERIFY(page.controller->isAddingMode());

        page.controller->_addWaypoint(north(kCentre, 300), 20);
        QSignalSpy refused(UiUtil::instance(), &UiUtil::titledSnackBarRequested);
        page.click(add);
        QVERIFY(page.controller->isAddingMode());
        QCOMPARE(refused.count(), 1);
        QTRY_VERIFY(page.popupOpen(QStringLiteral("titledSnackBar")));
        QVERIFY(page.env.visibleTexts().contains(QStringLiteral("Error")));
        QVERIFY(page.env.visibleTexts().contains(nimbrel::tr(QStringLiteral("mission.land.waypoint.error"))));
        const QObject *bar = page.env.findObject(QStringLiteral("titledSnackBar"));
        QVERIFY(bar->property("y").toDouble() + bar->property("height").toDouble() > page.window()->height() - 20);
    }
};

NIMBREL_TEST_CLASS(TestPlanningPage)
#include "tst_planning_page.moc"
