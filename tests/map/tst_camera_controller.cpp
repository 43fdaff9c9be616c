/*
 * Tests MapCameraController with SlippyMap items built from inline QML inside a MapScene. It
 * covers waiting for the first layout, moves requested before a view exists, clamping to the zoom
 * limits and to the square world's latitude band, and events delivered through listen().
 * Animations run on a ManualAnimationClock that the test advances by hand, so their timing is
 * deterministic. EventLog records what the controller reports, and near compares coordinates. The
 * last tests drive the MapUtil helpers through the controller.
 */
#include "map_camera_controller.h"
#include "map_scene.h"
#include "test_suite.h"
#include "map_util.h"
#include "slippy_map.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>

namespace {

// Zoom limits 3 to 18, starting at zoom 10 with no initial centre.
const QByteArray plainMap = R"(
import QtQuick
import Nimbrel.Core
Item {
    SlippyMap {
        objectName: "map"
        anchors.fill: parent
        minZoom: 3
        maxZoom: 18
        initialZoom: 10
    }
}
)";

// Collects the events of a controller while it lives.
struct EventLog
{
    explicit EventLog(MapCameraController &controller)
    {
        // The listener is tied to this log's own context object, so it goes away when the log is
        // destroyed.
        controller.listen(&context, [this](const MapEvent &event) { events.append(event); });
    }
    QList<MapEvent> of(MapEvent::Kind kind) const
    {
        QList<MapEvent> found;
        for (const MapEvent &event : events)
            if (event.kind == kind)
                found.append(event);
        return found;
    }
    QObject context;
    QList<MapEvent> events;
};

// Compares latitude and longitude separately with an absolute tolerance in degrees. The default is
// tight enough to demand exact landings.
bool near(const QGeoCoordinate &a, const QGeoCoordinate &b, double tolerance = 1e-9)
{
    return std::abs(a.latitude() - b.latitude()) < tolerance && std::abs(a.longitude() - b.longitude()) < tolerance;
}

} // namespace

class TestCameraController : public QObject
{
    Q_OBJECT

private slots:
    void cameraWaitsForTheFirstLayout()
    {
        MapCameraController controller;
        QSignalSpy ready(&controller, &MapCameraController::ready);
        // A zero size means no layout yet, so the view holds no camera.
        MapScene scene(plainMap, QSize(0, 0));
        scene.map()->setController(&controller);
        QVERIFY(!controller.camera());
        scene.root()->setSize(QSizeF(400, 300));
        // The camera appears synchronously on the first real resize, already sized.
        QVERIFY(controller.camera());
        QCOMPARE(controller.camera()->size, QSizeF(400, 300));
        // Told on the event loop, never from inside the layout.
        QCOMPARE(ready.count(), 0);
        QTRY_COMPARE(ready.count(), 1);
        scene.root()->setSize(QSizeF(500, 300));
        QCoreApplication::processEvents();
        // A later resize does not emit ready again.
        QCOMPARE(ready.count(), 1);
    }

    void readyOncePerViewAndViewsComeAndGo()
    {
        MapCameraController controller;
        QSignalSpy ready(&controller, &MapCameraController::ready);
        {
            MapScene first(plainMap);
            first.map()->setController(&controller);
            QTRY_COMPARE(ready.count(), 1);
            QCOMPARE(controller.view(), first.map());
        }
        // The view is gone: no camera, and a move waits for the next view.
        QVERIFY(!controller.camera());
        QVERIFY(!controller.view());
        // With no view, the move is kept pending and applied, here at zoom 12, once the next view
        // attaches.
        controller.moveTo(QGeoCoordinate(30, 104), 12);
        MapScene second(plainMap);
        second.map()->setController(&controller);
        QTRY_COMPARE(ready.count(), 2);
        QVERIFY(near(controller.camera()->center(), QGeoCoordinate(30, 104)));
        QCOMPARE(controller.camera()->zoom, 12.0);
    }

    void moveBeforeTheViewReplacesTheInitialCamera()
    {
        MapCameraController controller;
        controller.moveTo(QGeoCoordinate(10, 20), 25); // beyond the view's maximum
        MapScene scene(R"(
import QtQuick
import QtPositioning
import Nimbrel.Core
Item {
    property alias controller: map.controller
    SlippyMap {
        id: map
        objectName: "map"
        anchors.fill: parent
        maxZoom: 18
        initialCenter: QtPositioning.coordinate(50, 8)
        initialZoom: 5
    }
}
)");
        scene.map()->setController(&controller);
        QVERIFY(near(controller.camera()->center(), QGeoCoordinate(10, 20)));
        // The requested zoom of 25 is clamped to the view's maximum of 18 when the pending move is
        // applied.
        QCOMPARE(controller.camera()->zoom, 18.0);
        // Applying the pending camera clears it.
        QVERIFY(!controller.pendingCamera());
    }

    void initialCameraIsReadOnce()
    {
        MapScene scene(R"(
import QtQuick
import QtPositioning
import Nimbrel.Core
Item {
    property var start: QtPositioning.coordinate(39.9042, 116.4074)
    SlippyMap {
        objectName: "map"
        anchors.fill: parent
        minZoom: 1
        maxZoom: 15
        initialCenter: parent.start
        initialZoom: 16
    }
}
)");
        QVERIFY(near(scene.map()->camera()->center(), QGeoCoordinate(39.9042, 116.4074)));
        // The requested 16 becomes the maximum, 15.
        QCOMPARE(scene.map()->camera()->zoom, 15.0); // clamped into the limits
        scene.root()->setProperty("start", QVariant::fromValue(QGeoCoordinate(0, 0)));
        // Changing the bound property after creation does not move the camera.
        QVERIFY(near(scene.map()->camera()->center(), QGeoCoordinate(39.9042, 116.4074)));
    }

    void movesClampAndReport()
    {
        MapCameraController controller;
        MapScene scene(plainMap);
        scene.map()->setController(&controller);
        EventLog log(controller);
        controller.moveTo(QGeoCoordinate(-33.87, 151.21), 30);
        // Exactly one Move event, tagged with the controller as source, with zoom 30 clamped to
        // 18.
        QCOMPARE(log.events.size(), 1);
        const MapEvent &move = log.events.first();
        QCOMPARE(move.kind, MapEvent::Kind::Move);
        QCOMPARE(move.source, MapEvent::Source::controller);
        QCOMPARE(move.camera.zoom, 18.0);
        QVERIFY(near(move.camera.center(), QGeoCoordinate(-33.87, 151.21)));
        // The same camera again changes nothing and tells nothing.
        controller.moveTo(QGeoCoordinate(-33.87, 151.21), 18);
        QCOMPARE(log.events.size(), 1);
        // The centre stays inside the square world.
        controller.moveTo(QGeoCoordinate(89.9, 0), 5);
        // 85.0511287798066° is atan(sinh(π)), where Web Mercator's square ends. A latitude of 89.9
        // is pulled down to it.
        QVERIFY(std::abs(controller.camera()->center().latitude() - 85.0511287798066) < 1e-9);
    }

    void zoomLimitsApplyLive()
    {
        MapCameraController controller;
        MapScene scene(plainMap);
        scene.map()->setController(&controller);
        controller.moveTo(QGeoCoordinate(1, 2), 17);
        EventLog log(controller);
        // Lowering the maximum below the current 17 clamps the live camera at once.
        scene.map()->setMaxZoom(15); // google to opentopomap
        QCOMPARE(controller.camera()->zoom, 15.0);
        // The clamp is reported as a single event whose source is the zoom limits, so listeners
        // can tell it from a requested move.
        QCOMPARE(log.events.size(), 1);
        QCOMPARE(log.events.first().source, MapEvent::Source::zoomLimits);
        QVERIFY(near(controller.camera()->center(), QGeoCoordinate(1, 2)));
        scene.map()->setMinZoom(3);
        controller.moveTo(QGeoCoordinate(1, 2), 1);
        // A request for zoom 1 is raised to the new minimum of 3.
        QCOMPARE(controller.camera()->zoom, 3.0);
    }

    void resizeKeepsTheCentre()
    {
        MapCameraController controller;
        MapScene scene(plainMap);
        scene.map()->setController(&controller);
        controller.moveTo(QGeoCoordinate(48.85, 2.35), 12);
        EventLog log(controller);
        scene.root()->setSize(QSizeF(250, 300)); // a side panel slides in
        const QList<MapEvent> resized = log.of(MapEvent::Kind::SizeChanged);
        QCOMPARE(resized.size(), 1);
        // The new size arrives in the event's camera, and the centre is kept while the width
        // shrinks.
        QCOMPARE(resized.first().camera.size, QSizeF(250, 300));
        QVERIFY(near(controller.camera()->center(), QGeoCoordinate(48.85, 2.35)));
    }

    void animatesOverEightHundredMilliseconds()
    {
        MapCameraController controller;
        MapScene scene(plainMap);
        scene.map()->setController(&controller);
        controller.moveTo(QGeoCoordinate(0, 0), 10);
        EventLog log(controller);
        QVERIFY(controller.animateTo(QGeoCoordinate(10, 20), 12, &scene.clock()));
        // Starting an animation emits nothing until the clock advances.
        QVERIFY(log.events.isEmpty());

        // The curve is symmetric: half the time is half the way, in degrees and zoom levels.
        scene.clock().advance(400);
        // 400 of the 800 ms lands halfway between the start and the target: (0,0) to (10,20) gives
        // (5,10), and zoom 10 to 12 gives 11.
        QVERIFY(near(controller.camera()->center(), QGeoCoordinate(5, 10), 1e-3));
        QVERIFY(std::abs(controller.camera()->zoom - 11) < 1e-3);
        scene.clock().advance(400);
        QVERIFY(near(controller.camera()->center(), QGeoCoordinate(10, 20)));
        QCOMPARE(controller.camera()->zoom, 12.0);
        const qsizetype frames = log.events.size();
        // At least 40 Move events over 800 ms, one every 20 ms or more often, all tagged with the
        // controller as source.
        QVERIFY(frames >= 40);
        for (const MapEvent &event : log.events) {
            QCOMPARE(event.kind, MapEvent::Kind::Move);
            QCOMPARE(event.source, MapEvent::Source::controller);
        }
        scene.clock().advance(400);
        // Advancing after the end adds no events, and the animation no longer holds the clock's
        // frames.
        QCOMPARE(log.events.size(), frames);
        QVERIFY(!scene.clock().framesHeld());
    }

    void easesIn()
    {
        MapCameraController controller;
        MapScene scene(plainMap);
        scene.map()->setController(&controller);
        controller.moveTo(QGeoCoordinate(0, 0), 10);
        QVERIFY(controller.animateTo(QGeoCoordinate(0, 40), 10, &scene.clock()));
        // 208 of 800 ms is 26 % of the time. An ease-in curve has covered less distance than that,
        // so the test demands between 5 % and 20 % of the 40° run.
        scene.clock().advance(208); // 26 % of the time
        const double travelled = controller.camera()->center().longitude() / 40;
        QVERIFY(travelled > 0.05 && travelled < 0.2);
    }

    void overlappingAnimationsEachEndAtTheirTarget()
    {
        MapCameraController controller;
        MapScene scene(plainMap);
        scene.map()->setController(&controller);
        controller.moveTo(QGeoCoordinate(0, 0), 10);
        QVERIFY(controller.animateTo(QGeoCoordinate(10, 10), 12, &scene.clock()));
        scene.clock().advance(400);
        // Started at 400 ms, this one ends at 1200 ms, after the first one ends at 800 ms.
        QVERIFY(controller.animateTo(QGeoCoordinate(-10, -10), 8, &scene.clock()));
        scene.clock().advance(400); // the first ends here, at its own target...
        scene.clock().advance(400); // ...and the second after it, at its own.
        QVERIFY(near(controller.camera()->center(), QGeoCoordinate(-10, -10)));
        QCOMPARE(controller.camera()->zoom, 8.0);

        // Replacing: the earlier one stops where it is and never jumps to its target.
        controller.moveTo(QGeoCoordinate(0, 0), 10);
        QVERIFY(controller.animateTo(QGeoCoordinate(20, 20), 12, &scene.clock()));
        scene.clock().advance(400);
        // replaceEarlier stops the first animation where it stands, at about latitude 10, halfway
        // to 20.
        QVERIFY(controller.animateTo(QGeoCoordinate(0, 0), 10, &scene.clock(),
                                     MapCameraController::Overlap::replaceEarlier));
        EventLog log(controller);
        scene.clock().advance(1000);
        QVERIFY(near(controller.camera()->center(), QGeoCoordinate(0, 0)));
        for (const MapEvent &event : log.events)
            QVERIFY(event.camera.center().latitude() < 11);
    }

    void animationWithoutACameraMovesAtOnce()
    {
        MapCameraController controller;
        ManualAnimationClock clock;
        // With no view there is no camera to animate, so the helper logs the failure and the move
        // is stored as pending instead.
        QTest::ignoreMessage(QtInfoMsg, "地图动画错误: the map camera is not ready");
        MapUtil::moveToPosition(&controller, QGeoCoordinate(39.9, 116.4), &clock, 15);
        QVERIFY(controller.pendingCamera());
        QVERIFY(near(controller.pendingCamera()->centre, QGeoCoordinate(39.9, 116.4)));
        QCOMPARE(controller.pendingCamera()->zoom, 15.0);
        // A null controller is ignored without any message.
        MapUtil::moveToPosition(nullptr, QGeoCoordinate(1, 1), &clock, 15); // does nothing
    }

    void moveToPositionAnimatesOnTheGivenClock()
    {
        MapCameraController controller;
        MapScene scene(plainMap);
        scene.map()->setController(&controller);
        controller.moveTo(QGeoCoordinate(0, 0), 10);
        MapUtil::moveToPosition(&controller, QGeoCoordinate(2, 2), &scene.clock(), 14);
        // The move is animated, so the camera has not moved before the clock advances.
        QVERIFY(near(controller.camera()->center(), QGeoCoordinate(0, 0)));
        // One full animation duration lands the camera exactly on the target.
        scene.clock().advance(MapCameraController::animationDurationMs);
        QVERIFY(near(controller.camera()->center(), QGeoCoordinate(2, 2)));
        QCOMPARE(controller.camera()->zoom, 14.0);
    }

    void animationDiesWithItsClock()
    {
        MapCameraController controller;
        MapScene scene(plainMap);
        scene.map()->setController(&controller);
        controller.moveTo(QGeoCoordinate(0, 0), 10);
        auto clock = std::make_unique<ManualAnimationClock>();
        QVERIFY(controller.animateTo(QGeoCoordinate(5, 5), 12, clock.get()));
        clock->advance(100);
        clock.reset(); // the page that owned the clock is closed
        QCoreApplication::processEvents();
        // Once its clock is destroyed the animation stops partway; the camera never reaches
        // latitude 5.
        QVERIFY(controller.camera()->center().latitude() < 5);
    }

    void listenersGoWithTheirContext()
    {
        auto controller = std::make_unique<MapCameraController>();
        MapScene scene(plainMap);
        scene.map()->setController(controller.get());
        int heard = 0;
        {
            QObject page; // a page entered and left
            controller->listen(&page, [&](const MapEvent &) { ++heard; });
            controller->moveTo(QGeoCoordinate(1, 1), 5);
            // The listener hears the move while its context is alive; once the context is
            // destroyed, the next move goes unheard.
            QCOMPARE(heard, 1);
        }
        controller->moveTo(QGeoCoordinate(2, 2), 5);
        QCOMPARE(heard, 1);
        // Without a context nothing is connected.
        QVERIFY(!controller->listen(nullptr, [&](const MapEvent &) { ++heard; }));
        // The controller going first leaves the view working.
        controller.reset();
        // Destroying the controller first detaches it from the view, and the view can still move
        // its own camera afterwards.
        QVERIFY(!scene.map()->controller());
        scene.map()->moveCamera(QGeoCoordinate(3, 3), 6, MapEvent::Source::controller);
    }

    void adjustsToKeepAircraftAndHomeInView()
    {
        MapCameraController controller;
        MapScene scene(plainMap, QSize(400, 400));
        scene.map()->setController(&controller);
        controller.moveTo(QGeoCoordinate(30, 104), 14);
        const QGeoCoordinate home(30, 104);

        const MapUtil::MapAdjustment stay =
            MapUtil::calculateMapAdjustment(&controller, QGeoCoordinate(30.001, 104.001), home, 14);
        // A point about 0.001° from home at zoom 14 is already in view, so no adjustment is needed
        // and the zoom stays 14.
        QVERIFY(!stay.needsAdjustment);
        QCOMPARE(stay.zoom, 14.0);

        const QGeoCoordinate far(30.2, 104.2);
        const MapUtil::MapAdjustment move = MapUtil::calculateMapAdjustment(&controller, far, home, 14);
        QVERIFY(move.needsAdjustment);
        // The new centre is the midpoint of aircraft and home: (30.2,104.2) and (30,104) give
        // (30.1,104.1).
        QVERIFY(near(move.centerPoint, QGeoCoordinate(30.1, 104.1)));
        // The zoom is whatever calculateOptimalZoom picks for the aircraft-to-home distance, with
        // 14 as its preferred value.
        QCOMPARE(move.zoom, MapUtil::calculateOptimalZoom(controller.camera(), MapUtil::calculateDistance(far, home), 14));

        MapCameraController detached;
        // A controller with no view has no camera, so it asks for an adjustment and keeps the
        // requested zoom of 14.
        const MapUtil::MapAdjustment blind = MapUtil::calculateMapAdjustment(&detached, far, home, 14);
        QVERIFY(blind.needsAdjustment);
        QCOMPARE(blind.zoom, 14.0);
    }
};

NIMBREL_TEST_CLASS(TestCameraController)
#include "tst_camera_controller.moc"
