/*
 * Drives a SlippyMap, loaded from the inline QML scene above, with synthetic mouse, wheel, key and
 * touch input, and checks which gesture each input sequence becomes: single and double taps, drags
 * and flings, long presses, wheel and keyboard moves, pinches, double-tap-and-drag zoom, and taps
 * or pans taken by an interactive marker. Every test builds its own GestureFixture, which attaches
 * a MapCameraController to the map, logs each MapEvent it reports, and pins the two markers 100 px
 * either side of the view's centre. Gesture timing moves only through advance on the scene clock,
 * so timers fire exactly at the steps a test chooses. Results are read from QSignalSpy counts,
 * from the logged events and from camera snapshots compared through screenToGeo and geoToScreen.
 */
#include "map_camera_controller.h"
#include "map_marker.h"
#include "map_scene.h"
#include "test_suite.h"
#include "slippy_map.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

namespace {

// A 400 x 300 map at the origin, zoom 10, with an interactive marker right of the centre
// and a plain one left of it.
const QByteArray gestureScene = R"(
import QtQuick
import QtPositioning
import Nimbrel.Core
Item {
    property bool mapInteractive: true
    SlippyMap {
        id: map
        objectName: "map"
        anchors.fill: parent
        minZoom: 1
        maxZoom: 18
        initialCenter: QtPositioning.coordinate(0, 0)
        initialZoom: 10
        interactive: parent.mapInteractive
        MapLayer {
            MapMarker {
                objectName: "plain"
                width: 40; height: 40
            }
            MapMarker {
                objectName: "marker"
                width: 40; height: 40
                interactive: true
            }
        }
    }
}
)";

// Per-test state: the loaded scene, the controller driving its camera, and the log of controller
// events; a new fixture per test keeps events and camera positions from carrying over.
struct GestureFixture
{
    // Markers get their coordinates by converting screen points with the camera as first loaded,
    // so "plain" sits at (100, 150) and "marker" at (300, 150) around the 400 x 300 view's centre
    // (200, 150); later tests click these points to hit or miss them.
    GestureFixture() : scene(gestureScene)
    {
        scene.map()->setController(&controller);
        // context serves as the listener's context object; every reported event, of any kind or
        // source, is appended to events for count() and direct inspection.
        controller.listen(&context, [this](const MapEvent &event) { events.append(event); });
        scene.find<MapMarker>(QStringLiteral("plain"))->setCoordinate(camera().screenToGeo(QPointF(100, 150)));
        scene.find<MapMarker>(QStringLiteral("marker"))->setCoordinate(camera().screenToGeo(QPointF(300, 150)));
    }
    QWindow *window() { return &scene.view(); }
    SlippyMap *map() { return scene.map(); }
    // Returns the camera by value, so a snapshot such as before or held stays fixed while the map
    // moves and can be compared whole afterwards.
    MapCamera camera() { return *scene.map()->camera(); }
    void advance(int ms) { scene.clock().advance(ms); }
    void click(const QPointF &at) { QTest::mouseClick(window(), Qt::LeftButton, {}, at.toPoint()); }
    int count(MapEvent::Kind kind) const
    {
        return int(std::count_if(events.begin(), events.end(), [kind](const MapEvent &e) { return e.kind == kind; }));
    }

    MapScene scene;
    MapCameraController controller;
    QObject context;
    QList<MapEvent> events;
};

double distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// One touch screen for every test: devices live as long as the application.
QPointingDevice *touchScreen()
{
    static QPointingDevice *device = QTest::createTouchDevice();
    return device;
}

void sendWheel(QWindow *window, const QPointF &at, int delta)
{
    // Carries no pixel delta, only a vertical angle delta, where 120 is one wheel notch; sendEvent
    // delivers it synchronously, so the camera can be checked right after without advancing the
    // clock.
    QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &wheel);
}

} // namespace

class TestGestures : public QObject
{
    Q_OBJECT

private slots:
    // A lone tap is held back until the double-tap interval ends: one millisecond short nothing is
    // reported, and at exactly doubleTapIntervalMs the signal carries the screen point and its
    // coordinate, with one Tap and no Move logged.
    void tapWaitsForTheDoubleTapInterval()
    {
        GestureFixture f;
        QSignalSpy tapped(f.map(), &SlippyMap::tapped);
        const QGeoCoordinate expected = f.camera().screenToGeo(QPointF(200, 100));
        f.click(QPointF(200, 100));
        f.advance(SlippyMap::doubleTapIntervalMs - 1);
        QCOMPARE(tapped.count(), 0);
        f.advance(1);
        QCOMPARE(tapped.count(), 1);
        QCOMPARE(tapped.first().at(0).toPointF(), QPointF(200, 100));
        const QGeoCoordinate coordinate = tapped.first().at(1).value<QGeoCoordinate>();
        QVERIFY(std::abs(coordinate.latitude() - expected.latitude()) < 1e-9);
        QVERIFY(std::abs(coordinate.longitude() - expected.longitude()) < 1e-9);
        QCOMPARE(f.count(MapEvent::Kind::Tap), 1);
        QCOMPARE(f.count(MapEvent::Kind::Move), 0);
    }

    // A (5, 4) move is about 6.4 px, so the press still ends as a tap and the camera stays put.
    void smallMovesStillTap()
    {
        GestureFixture f;
        QSignalSpy tapped(f.map(), &SlippyMap::tapped);
        const MapCamera before = f.camera();
        QTest::mousePress(f.window(), Qt::LeftButton, {}, QPoint(200, 100));
        QTest::mouseMove(f.window(), QPoint(205, 104)); // within the 8 px of a mouse
        QTest::mouseRelease(f.window(), Qt::LeftButton, {}, QPoint(205, 104));
        f.advance(SlippyMap::doubleTapIntervalMs);
        QCOMPARE(tapped.count(), 1);
        QCOMPARE(f.camera(), before);
    }

    // Clicks 150 ms and about 7.2 px apart form a double tap: the map animates to exactly one
    // level more over doubleTapZoomMs, keeping the coordinate under the second click in place,
    // logs at least five Move events and one MoveEnd, and never reports a tap.
    void doubleTapZoomsInAboutThePointAndNeverTaps()
    {
        GestureFixture f;
        QSignalSpy tapped(f.map(), &SlippyMap::tapped);
        const QPointF first(120, 80), second(126, 84);
        const QGeoCoordinate under = f.camera().screenToGeo(second);
        f.click(first);
        f.advance(150);
        f.click(second);
        f.advance(SlippyMap::doubleTapZoomMs);
        QCOMPARE(f.camera().zoom, 11.0);
        QVERIFY(distance(f.camera().geoToScreen(under), second) < 1e-6);
        f.advance(1000);
        QCOMPARE(tapped.count(), 0);
        QCOMPARE(f.count(MapEvent::Kind::MoveEnd), 1);
        QVERIFY(f.count(MapEvent::Kind::Move) >= 5);
    }

    // QTest's double-click sequence must give the same result as two separate clicks: one level of
    // zoom and no tap.
    void doubleClickEventsZoomToo()
    {
        GestureFixture f;
        QSignalSpy tapped(f.map(), &SlippyMap::tapped);
        QTest::mouseDClick(f.window(), Qt::LeftButton, {}, QPoint(200, 150));
        f.advance(1000);
        QCOMPARE(f.camera().zoom, 11.0);
        QCOMPARE(tapped.count(), 0);
    }

    // A second click fails to pair with the first when it is too far away or comes after the
    // interval; each click then becomes its own tap and the zoom stays at 10.
    void tapsApartAreSingleTaps()
    {
        GestureFixture f;
        QSignalSpy tapped(f.map(), &SlippyMap::tapped);
        f.click(QPointF(60, 60));
        f.advance(100);
        f.click(QPointF(340, 240)); // too far for a double tap
        // The far second click rules out a double tap, so the first tap is reported at once, only
        // 100 ms in.
        QCOMPARE(tapped.count(), 1);
        f.advance(SlippyMap::doubleTapIntervalMs);
        QCOMPARE(tapped.count(), 2);
        QCOMPARE(tapped.at(1).at(0).toPointF(), QPointF(340, 240));
        f.advance(SlippyMap::doubleTapIntervalMs + 1);
        f.click(QPointF(60, 60)); // too late for a double tap
        f.advance(SlippyMap::doubleTapIntervalMs);
        QCOMPARE(tapped.count(), 3);
        QCOMPARE(f.camera().zoom, 10.0);
    }

    // The coordinate grabbed at the press must sit under the pointer at release; two moves give
    // exactly two Move events and one MoveEnd, all from the drag source.
    void dragFollowsThePointer()
    {
        GestureFixture f;
        QSignalSpy tapped(f.map(), &SlippyMap::tapped);
        const QGeoCoordinate grabbed = f.camera().screenToGeo(QPointF(200, 150));
        QTest::mousePress(f.window(), Qt::LeftButton, {}, QPoint(200, 150));
        QTest::mouseMove(f.window(), QPoint(230, 150));
        QTest::mouseMove(f.window(), QPoint(260, 170));
        QTest::mouseRelease(f.window(), Qt::LeftButton, {}, QPoint(260, 170));
        QVERIFY(distance(f.camera().geoToScreen(grabbed), QPointF(260, 170)) < 1e-6);
        // The clock runs on after release, yet the Move count stays at two, so this drag, whose
        // moves came with no time between them, adds no fling.
        f.advance(1000);
        QCOMPARE(tapped.count(), 0);
        QCOMPARE(f.count(MapEvent::Kind::Move), 2);
        QCOMPARE(f.count(MapEvent::Kind::MoveEnd), 1);
        QCOMPARE(f.events.first().source, MapEvent::Source::drag);
    }

    void flingCarriesOnAndSlowsDown()
    {
        GestureFixture f;
        QTest::mousePress(f.window(), Qt::LeftButton, {}, QPoint(100, 150));
        for (int x = 120; x <= 200; x += 20) {
            f.advance(16); // 20 px per 16 ms: 1250 px/s
            QTest::mouseMove(f.window(), QPoint(x, 150));
        }
        // Read at the release point before release, so its screen x minus 200 is how far the fling
        // has carried the map.
        const QGeoCoordinate grabbed = f.camera().screenToGeo(QPointF(200, 150));
        QTest::mouseRelease(f.window(), Qt::LeftButton, {}, QPoint(200, 150));
        // Drops the drag's own events, so the first event and the MoveEnd count describe only what
        // follows the release.
        f.events.clear();
        f.advance(100);
        const double early = f.camera().geoToScreen(grabbed).x() - 200;
        f.advance(3000);
        const double total = f.camera().geoToScreen(grabbed).x() - 200;
        QVERIFY(early > 50);
        // v * tau: 1250 px/s over 325 ms, less the slow tail.
        QVERIFY(total > 350 && total < 410);
        // At a constant 1250 px/s the first 100 ms would give 125 px and the next 3 s about 3750
        // px; bounding the later travel by three times the early travel shows the motion falls
        // off.
        QVERIFY(total - early < early * 3);
        QCOMPARE(f.count(MapEvent::Kind::MoveEnd), 1);
        QCOMPARE(f.events.first().source, MapEvent::Source::fling);
    }

    // A 40 px move followed by 300 ms at rest before release leaves no fling: the camera at
    // release is the camera a second later.
    void restingBeforeReleaseDoesNotFling()
    {
        GestureFixture f;
        QTest::mousePress(f.window(), Qt::LeftButton, {}, QPoint(100, 150));
        f.advance(16);
        QTest::mouseMove(f.window(), QPoint(140, 150));
        f.advance(300);
        QTest::mouseRelease(f.window(), Qt::LeftButton, {}, QPoint(140, 150));
        const MapCamera released = f.camera();
        f.advance(1000);
        QCOMPARE(f.camera(), released);
    }

    // The long press fires exactly at longPressMs, once, and takes over the rest of that press:
    // holding on, moving and releasing add no second long press, no drag and no tap.
    void longPressFiresOnceAndEndsThePress()
    {
        GestureFixture f;
        QSignalSpy pressed(f.map(), &SlippyMap::longPressed);
        QSignalSpy tapped(f.map(), &SlippyMap::tapped);
        const QGeoCoordinate expected = f.camera().screenToGeo(QPointF(150, 120));
        QTest::mousePress(f.window(), Qt::LeftButton, {}, QPoint(150, 120));
        f.advance(SlippyMap::longPressMs - 1);
        QCOMPARE(pressed.count(), 0);
        f.advance(1);
        QCOMPARE(pressed.count(), 1);
        const QGeoCoordinate coordinate = pressed.first().at(1).value<QGeoCoordinate>();
        QVERIFY(std::abs(coordinate.longitude() - expected.longitude()) < 1e-9);
        f.advance(2000);
        const MapCamera held = f.camera();
        QTest::mouseMove(f.window(), QPoint(220, 160)); // no drag follows
        QTest::mouseRelease(f.window(), Qt::LeftButton, {}, QPoint(220, 160));
        f.advance(1000);
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(tapped.count(), 0);
        QCOMPARE(f.camera(), held);
        QCOMPARE(f.count(MapEvent::Kind::LongPress), 1);
    }

    // A 20 px move, past the mouse slop, before the timer runs out cancels the long press for the
    // rest of that press.
    void movingCancelsTheLongPress()
    {
        GestureFixture f;
        QSignalSpy pressed(f.map(), &SlippyMap::longPressed);
        QTest::mousePress(f.window(), Qt::LeftButton, {}, QPoint(150, 120));
        QTest::mouseMove(f.window(), QPoint(170, 120));
        f.advance(1000);
        QTest::mouseRelease(f.window(), Qt::LeftButton, {}, QPoint(170, 120));
        QCOMPARE(pressed.count(), 0);
    }

    // Each wheel step zooms about the cursor: +120 goes from 10 to 10.5 and -240 from 10.5 to 9.5,
    // keeping the coordinate under (80, 220) there, and logs one ScrollWheelZoom event at once,
    // carrying the camera after the step.
    void wheelZoomsAboutTheCursor()
    {
        GestureFixture f;
        const QPointF at(80, 220);
        const QGeoCoordinate under = f.camera().screenToGeo(at);
        sendWheel(f.window(), at, 120);
        QCOMPARE(f.camera().zoom, 10.5);
        QVERIFY(distance(f.camera().geoToScreen(under), at) < 1e-6);
        QCOMPARE(f.events.size(), 1);
        QCOMPARE(f.events.first().kind, MapEvent::Kind::ScrollWheelZoom);
        QCOMPARE(f.events.first().camera.zoom, 10.5);
        sendWheel(f.window(), at, -240);
        QCOMPARE(f.camera().zoom, 9.5);
        QVERIFY(distance(f.camera().geoToScreen(under), at) < 1e-6);
    }

    // Keys only reach the map once it has active focus; the interval is waited out so the click's
    // tap is finished before the keys.
    void arrowKeysPan()
    {
        GestureFixture f;
        f.click(QPointF(200, 150)); // a click gives the map the focus
        f.advance(SlippyMap::doubleTapIntervalMs);
        QVERIFY(f.map()->hasActiveFocus());
        const QGeoCoordinate centre = f.camera().center();
        QTest::keyClick(f.window(), Qt::Key_Left);
        QVERIFY(distance(f.camera().geoToScreen(centre), QPointF(200 + SlippyMap::keyPanStep, 150)) < 1e-6);
        QTest::keyClick(f.window(), Qt::Key_Up);
        // The x of 280 must equal 200 + keyPanStep from the check before, so these two checks
        // together hold only while keyPanStep is 80.
        QVERIFY(distance(f.camera().geoToScreen(centre), QPointF(280, 150 + SlippyMap::keyPanStep)) < 1e-6);
        QCOMPARE(f.events.last().source, MapEvent::Source::keyboard);
    }

    // (305, 155) lies inside the interactive marker's 40 x 40 box around (300, 150), so the marker
    // reports the tap and the map does not.
    void markerTakesItsTapFromTheMap()
    {
        GestureFixture f;
        auto *marker = f.scene.find<MapMarker>(QStringLiteral("marker"));
        QSignalSpy markerTapped(marker, &MapMarker::tapped);
        QSignalSpy mapTapped(f.map(), &SlippyMap::tapped);
        f.click(QPointF(305, 155));
        f.advance(1000);
        QCOMPARE(markerTapped.count(), 1);
        QCOMPARE(mapTapped.count(), 0);
    }

    // A press on the interactive marker that moves past the slop becomes a marker pan and leaves
    // the camera untouched. The first update reports (20, 5), measured from the press at (300,
    // 150) rather than from the in-slop point (304, 151); the second reports (10, 5) from the
    // previous update. The pan ends without a marker tap.
    void markerPanMovesTheMarkerNotTheMap()
    {
        GestureFixture f;
        auto *marker = f.scene.find<MapMarker>(QStringLiteral("marker"));
        QSignalSpy started(marker, &MapMarker::panStarted);
        QSignalSpy updated(marker, &MapMarker::panUpdated);
        QSignalSpy ended(marker, &MapMarker::panEnded);
        QSignalSpy markerTapped(marker, &MapMarker::tapped);
        const MapCamera before = f.camera();
        QTest::mousePress(f.window(), Qt::LeftButton, {}, QPoint(300, 150));
        QTest::mouseMove(f.window(), QPoint(304, 151)); // inside the slop: nothing yet
        QTest::mouseMove(f.window(), QPoint(320, 155));
        QTest::mouseMove(f.window(), QPoint(330, 160));
        QTest::mouseRelease(f.window(), Qt::LeftButton, {}, QPoint(330, 160));
        QCOMPARE(started.count(), 1);
        QCOMPARE(updated.count(), 2);
        QCOMPARE(updated.at(0).at(0).toReal(), 20.0);
        QCOMPARE(updated.at(0).at(1).toReal(), 5.0);
        QCOMPARE(updated.at(1).at(0).toReal(), 10.0);
        QCOMPARE(updated.at(1).at(1).toReal(), 5.0);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(markerTapped.count(), 0);
        QCOMPARE(f.camera(), before);
    }

    // The "plain" marker at (100, 150) is not interactive, so a click on it still reaches the map
    // as a tap.
    void plainMarkersLetTheMapTap()
    {
        GestureFixture f;
        QSignalSpy mapTapped(f.map(), &SlippyMap::tapped);
        f.click(QPointF(100, 150));
        f.advance(SlippyMap::doubleTapIntervalMs);
        QCOMPARE(mapTapped.count(), 1);
    }

    // Centring the camera on the point under (250, 150) at the same zoom shifts everything 50 px
    // left, so the box's top-left goes from (280, 130) to (230, 130), and the same item is moved
    // rather than replaced.
    void markersFollowTheCamera()
    {
        GestureFixture f;
        auto *marker = f.scene.find<MapMarker>(QStringLiteral("marker"));
        QCOMPARE(marker->position(), QPointF(280, 130)); // the box is centred on the point
        QQuickItem *content = marker;
        f.controller.moveTo(f.camera().screenToGeo(QPointF(250, 150)), 10);
        QCOMPARE(marker->position(), QPointF(230, 130));
        QCOMPARE(static_cast<QQuickItem *>(marker), content);
    }

    // A marker shows while its box overlaps the map (400 x 300 here), so that markers out of
    // view cost nothing to draw; one of no size, or without a position, never shows.
    void markersShowOnlyOverTheMap_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("shown");
        QTest::newRow("inside") << QPointF(200, 150) << 40.0 << true;
        // A 40 px box centred at x = -19 spans -39 to 1, so one pixel overlaps the map; centred at
        // -21 it spans -41 to -1 and misses. The other edge rows apply the same arithmetic to 400
        // and 300.
        QTest::newRow("a pixel over the left edge") << QPointF(-19, 150) << 40.0 << true;
        QTest::newRow("past the left edge") << QPointF(-21, 150) << 40.0 << false;
        QTest::newRow("a pixel over the right edge") << QPointF(419, 150) << 40.0 << true;
        QTest::newRow("past the right edge") << QPointF(421, 150) << 40.0 << false;
        QTest::newRow("past the top edge") << QPointF(200, -21) << 40.0 << false;
        QTest::newRow("past the bottom edge") << QPointF(200, 321) << 40.0 << false;
        QTest::newRow("of no size") << QPointF(200, 150) << 0.0 << false;
    }

    // Sets the size first so the coordinate is judged with the row's box; centring the camera on
    // the marker then shows any box with a size, and an invalid coordinate hides it whatever the
    // size.
    void markersShowOnlyOverTheMap()
    {
        QFETCH(QPointF, at);
        QFETCH(double, size);
        QFETCH(bool, shown);
        GestureFixture f;
        auto *marker = f.scene.find<MapMarker>(QStringLiteral("plain"));
        marker->setSize({size, size});
        const QGeoCoordinate where = f.camera().screenToGeo(at);
        marker->setCoordinate(where);
        QCOMPARE(marker->isVisible(), shown);
        f.controller.moveTo(where, 10); // the camera on it
        QCOMPARE(marker->isVisible(), size > 0);
        marker->setCoordinate(QGeoCoordinate());
        QVERIFY(!marker->isVisible());
    }

    // The (12, 6) move is about 13.4 px: past the mouse slop of 8 px, but still a tap for touch.
    void touchTapsWithALargerSlop()
    {
        GestureFixture f;
        QSignalSpy tapped(f.map(), &SlippyMap::tapped);
        QPointingDevice *device = touchScreen();
        QTest::touchEvent(f.window(), device).press(0, QPoint(200, 100));
        QTest::touchEvent(f.window(), device).move(0, QPoint(212, 106)); // 13 px: within 18
        QTest::touchEvent(f.window(), device).release(0, QPoint(212, 106));
        f.advance(SlippyMap::doubleTapIntervalMs);
        QCOMPARE(tapped.count(), 1);
    }

    // The fingers start 100 px apart. A 120 px spread is a ratio of 1.2, about 0.26 of a level;
    // 180 px is 1.8, about 0.85 of a level; 360 px is twice 180, so exactly one level, with the
    // midpoint's coordinate kept at (200, 150).
    void pinchZoomsOnlyPastItsThreshold()
    {
        GestureFixture f;
        QPointingDevice *device = touchScreen();
        const QGeoCoordinate focal = f.camera().screenToGeo(QPointF(200, 150));
        QTest::touchEvent(f.window(), device).press(0, QPoint(150, 150)).press(1, QPoint(250, 150));
        QTest::touchEvent(f.window(), device).move(0, QPoint(140, 150)).move(1, QPoint(260, 150));
        QCOMPARE(f.camera().zoom, 10.0); // a spread of 1.2 is below half a zoom level
        QTest::touchEvent(f.window(), device).move(0, QPoint(110, 150)).move(1, QPoint(290, 150));
        QCOMPARE(f.camera().zoom, 10.0); // the threshold is passed here: measured from now on
        QTest::touchEvent(f.window(), device).move(0, QPoint(20, 150)).move(1, QPoint(380, 150));
        QVERIFY(std::abs(f.camera().zoom - 11) < 1e-9); // the spread doubled since
        QVERIFY(distance(f.camera().geoToScreen(focal), QPointF(200, 150)) < 1e-6);
        QTest::touchEvent(f.window(), device).release(0, QPoint(20, 150)).release(1, QPoint(380, 150));
        QCOMPARE(f.count(MapEvent::Kind::MoveEnd), 1);
        QCOMPARE(f.events.first().source, MapEvent::Source::pinch);
    }

    void pinchMovesWithTheFingers()
    {
        GestureFixture f;
        QPointingDevice *device = touchScreen();
        QTest::touchEvent(f.window(), device).press(0, QPoint(150, 150)).press(1, QPoint(250, 150));
        QTest::touchEvent(f.window(), device).move(0, QPoint(150, 200)).move(1, QPoint(250, 200)); // 50 px
        // Read after the first move, so the check covers only the later (30, 30) shift of the
        // unchanged 100 px spread: the point under the midpoint moves from (200, 200) to (230,
        // 230) with no zoom.
        const QGeoCoordinate held = f.camera().screenToGeo(QPointF(200, 200));
        QTest::touchEvent(f.window(), device).move(0, QPoint(180, 230)).move(1, QPoint(280, 230));
        QVERIFY(distance(f.camera().geoToScreen(held), QPointF(230, 230)) < 1e-6);
        QCOMPARE(f.camera().zoom, 10.0);
        QTest::touchEvent(f.window(), device).release(0, QPoint(180, 230)).release(1, QPoint(280, 230));
    }

    // A touch tap, then a second press within 100 ms that drags instead of lifting, zooms with the
    // drag: 100 px down from the slop point gives one level. No tap is reported, and the gesture
    // ends with a MoveEnd from the doubleTapDrag source.
    void doubleTapAndDragZooms()
    {
        GestureFixture f;
        QSignalSpy tapped(f.map(), &SlippyMap::tapped);
        QPointingDevice *device = touchScreen();
        QTest::touchEvent(f.window(), device).press(0, QPoint(200, 150));
        QTest::touchEvent(f.window(), device).release(0, QPoint(200, 150));
        f.advance(100);
        QTest::touchEvent(f.window(), device).press(0, QPoint(200, 150));
        QTest::touchEvent(f.window(), device).move(0, QPoint(200, 170)); // past the slop
        QTest::touchEvent(f.window(), device).move(0, QPoint(200, 270)); // 100 px down
        QVERIFY(std::abs(f.camera().zoom - 11) < 1e-9);
        QTest::touchEvent(f.window(), device).release(0, QPoint(200, 270));
        f.advance(1000);
        QCOMPARE(tapped.count(), 0);
        QCOMPARE(f.events.last().kind, MapEvent::Kind::MoveEnd);
        QCOMPARE(f.events.last().source, MapEvent::Source::doubleTapDrag);
    }

    // Clearing the root's mapInteractive property turns off the map's interactive binding, after
    // which a click and a wheel step neither tap nor move the camera.
    void aStillMapIgnoresGestures()
    {
        GestureFixture f;
        f.scene.root()->setProperty("mapInteractive", false);
        QSignalSpy tapped(f.map(), &SlippyMap::tapped);
        const MapCamera before = f.camera();
        f.click(QPointF(200, 150));
        sendWheel(f.window(), QPointF(200, 150), 120);
        f.advance(1000);
        QCOMPARE(tapped.count(), 0);
        QCOMPARE(f.camera(), before);
    }
};

NIMBREL_TEST_CLASS(TestGestures)
#include "tst_gestures.moc"
