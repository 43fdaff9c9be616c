/*
 * Tests the attitude ball at two levels. First come the painter's static functions and its
 * drawing: a 150-pixel image is rendered and its pixels are sorted by colour into sky, ground,
 * chevron orange and north-label red, then counted inside fixed rectangles. Then come the item's
 * drag and size helpers. Last comes the live item in a shown window, fed through
 * `fixtures::Instruments` by updating the telemetry record and the service. `fromHome` builds
 * aircraft positions at a known bearing and distance from `kBallHome`, so the expected symbol
 * offsets can be worked out by hand. The window tests must show the window and wait for exposure
 * before the view is created.
 */
#include "attitude_ball.h"
#include "attitude_ball_painter.h"
#include "instrument_fixtures.h"
#include "test_suite.h"

#include <QPainter>
#include <QSignalSpy>
#include <cmath>

namespace {

// A fixed home, so every `fromHome` position and the offsets expected from it are reproducible.
const QGeoCoordinate kBallHome(22.543096, 113.95134);

// A position `metres` from home along `bearing` (degrees), on the ball's sphere of 6 378 137 m.
QGeoCoordinate fromHome(double metres, double bearing)
{
    // Angular distance in radians along the sphere; 75 m gives about 1.18e-5 rad.
    const double d = metres / 6378137.0;
    const double theta = qDegreesToRadians(bearing);
    const double phi1 = qDegreesToRadians(kBallHome.latitude());
    // Spherical destination formula: the latitude reached after moving `d` along bearing `theta`
    // from the home latitude.
    const double phi2 = std::asin(std::sin(phi1) * std::cos(d) + std::cos(phi1) * std::sin(d) * std::cos(theta));
    // The longitude change; at bearing 0, `sin(theta)` is 0, so the position moves straight north
    // with no longitude change.
    const double dLambda = std::atan2(std::sin(theta) * std::sin(d) * std::cos(phi1), std::cos(d) - std::sin(phi1) * std::sin(phi2));
    return {qRadiansToDegrees(phi2), kBallHome.longitude() + qRadiansToDegrees(dLambda)};
}

// Paints with the painter alone on a transparent image, so untouched pixels stay transparent and
// are classed as neither sky nor ground nor any label colour.
QImage render(const AttitudeInputs &inputs)
{
    QImage image(150, 150, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    AttitudeBallPainter ball;
    ball.paint(painter, 150, inputs);
    return image;
}

bool isSky(QRgb p)
{
    // A colour counts as sky only when blue clearly dominates; a transparent pixel (all channels
    // 0) fails both this test and `isGround`.
    return qBlue(p) > qRed(p) + 50;
}
bool isGround(QRgb p)
{
    return qRed(p) > qBlue(p) + 20;
}
// The chevron's orange, the "N" label's red.
bool isOrange(QRgb p)
{
    // A band of red, mid-green and low blue that the chevron and the "E" label fall into.
    return qRed(p) > 220 && qGreen(p) > 120 && qGreen(p) < 215 && qBlue(p) < 130;
}
bool isNorthRed(QRgb p)
{
    // Red with green and blue close to each other; an orange whose green stands far above its blue
    // fails the last test.
    return qRed(p) > 200 && qGreen(p) < 140 && std::abs(qGreen(p) - qBlue(p)) < 30;
}

// The loops include `bottom()` and `right()`, so `QRect(55, 4, 40, 24)` covers exactly 40 by 24
// pixels; the function pointer lets one loop count any colour class.
int countIn(const QImage &image, const QRect &area, bool (*test)(QRgb))
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixel(x, y));
    return count;
}

// The ball's view over the whole window, shown.
QObject *showBallView(fixtures::Instruments &home)
{
    // The view is made only in an exposed window; a null return makes the caller's `QVERIFY(view)`
    // fail instead of testing an unshown item.
    home.window()->show();
    if (!QTest::qWaitForWindowExposed(home.window(), nimbrel::test::kStateWaitMs))
        return nullptr;
    // The snippet declares `service` and `settings` because `create` passes both as properties,
    // but only the telemetry service is bound.
    return home.create(R"qml(
        AttitudeBallView {
            property var service
            property var settings
            anchors.fill: parent
            telemetryService: service
        })qml");
}

} // namespace

// The attitude ball: horizon, roll, rose and aircraft symbol where they belong, repaints
// only on visible changes, and the drag that keeps it inside the map area.
class TestAttitudeBall : public QObject
{
    Q_OBJECT

private slots:
    // Expected y is 75 + pitch × 150/180: mid-side when level, the bottom edge at 90 and the top
    // at -90. "Nose up 10" gives 75 + 8.33 = 83.33. Pitch past the vertical folds back: 100 is
    // drawn as -80 (y 8.33), 270 as 90, and NaN as level.
    void theHorizonMovesWithPitch_data()
    {
        QTest::addColumn<double>("pitch");
        QTest::addColumn<double>("y");
        QTest::newRow("level") << 0.0 << 75.0;
        QTest::newRow("nose up 10") << 10.0 << 75 + 10 * 150 / 180.0;
        QTest::newRow("nose down 10") << -10.0 << 75 - 10 * 150 / 180.0;
        QTest::newRow("straight up") << 90.0 << 150.0;
        QTest::newRow("straight down") << -90.0 << 0.0;
        QTest::newRow("100 as -80") << 100.0 << 75 - 80 * 150 / 180.0;
        QTest::newRow("270 as 90") << 270.0 << 150.0;
        QTest::newRow("not a number as level") << std::nan("") << 75.0;
    }
    void theHorizonMovesWithPitch()
    {
        QFETCH(double, pitch);
        QFETCH(double, y);
        // `QCOMPARE` on doubles is fuzzy, so the fractional rows match without an explicit
        // tolerance.
        QCOMPARE(AttitudeBallPainter::horizonY(pitch, 150), y);
    }

    // Both sample points lie 25 px from the centre horizontally and 11 px vertically; a 60-degree
    // horizon rises or falls 25 × tan 60 ≈ 43 px there, enough to carry it past each point.
    void skyAboveGroundBelow_data()
    {
        QTest::addColumn<double>("roll");
        QTest::addColumn<double>("pitch");
        QTest::addColumn<QString>("upperRight"); // at (100, 64)
        QTest::addColumn<QString>("lowerLeft");  // at (50, 86)
        QTest::newRow("level") << 0.0 << 0.0 << "sky" << "ground";
        QTest::newRow("only sky at pitch 90") << 0.0 << 90.0 << "sky" << "sky";
        QTest::newRow("only ground at pitch -90") << 0.0 << -90.0 << "ground" << "ground";
        // Roll 60 turns the horizon anticlockwise: its right side rises above the point.
        QTest::newRow("roll 60") << 60.0 << 0.0 << "ground" << "sky";
        QTest::newRow("roll -60") << -60.0 << 0.0 << "sky" << "ground";
    }
    void skyAboveGroundBelow()
    {
        QFETCH(double, roll);
        QFETCH(double, pitch);
        QFETCH(QString, upperRight);
        QFETCH(QString, lowerLeft);
        // Inputs left out of the designated initialiser keep their defaults, so this row varies
        // only roll and pitch.
        const QImage image = render({.roll = roll, .pitch = pitch});
        const auto kind = [&](int x, int y) {
            const QRgb p = image.pixel(x, y);
            return isSky(p) ? "sky" : isGround(p) ? "ground" : "neither";
        };
        QCOMPARE(kind(100, 64), upperRight);
        QCOMPARE(kind(50, 86), lowerLeft);
    }

    void pitchBeyondTheVerticalIsDrawnFromTheOtherSide()
    {
        // Whole images compared pixel by pixel: folded pitch must give the identical drawing, not
        // just the same horizon height.
        QCOMPARE(render({.pitch = 100}), render({.pitch = -80}));
    }

    void theRoseTurnsWithTheCompassAndNotWithRoll()
    {
        // Two 40-by-24 boxes centred on the middle of the top and left edges, where the "N" label
        // sits at compass 0 and 90.
        const QRect top(55, 4, 40, 24);
        const QRect left(4, 55, 24, 40);
        const QImage level = render({});
        QVERIFY(countIn(level, top, isNorthRed) > 10);
        QCOMPARE(countIn(level, left, isNorthRed), 0);
        // Roll and pitch must leave the rose in place; the allowance of 4 pixels absorbs small
        // differences in edge blending.
        QVERIFY(std::abs(countIn(render({.roll = 30, .pitch = 20}), top, isNorthRed) - countIn(level, top, isNorthRed)) < 4);
        // The ground station turned to the east: north is on the left.
        const QImage east = render({.compassHeading = 90});
        QVERIFY(countIn(east, left, isNorthRed) > 10);
        QCOMPARE(countIn(east, top, isNorthRed), 0);
        // In a window taller than wide, a further 90 degrees clockwise: north is up again.
        QVERIFY(countIn(render({.compassHeading = 90, .deviceRotation = 90}), top, isNorthRed) > 10);
    }

    void theAircraftSitsByBearingAndDistanceFromHome_data()
    {
        QTest::addColumn<double>("metres");
        QTest::addColumn<double>("bearing");
        QTest::addColumn<QPointF>("offset");
        // k = 0.4 w / 150 units a metre: 150 m lie at 0.8 r.
        QTest::newRow("75 m north") << 75.0 << 0.0 << QPointF(0, -30);
        QTest::newRow("75 m east") << 75.0 << 90.0 << QPointF(30, 0);
        QTest::newRow("300 m north stays at 150 m") << 300.0 << 0.0 << QPointF(0, -60);
        // 40 km is capped at 60 px, which bearing 225 splits into -60/√2 and +60/√2, about ±42.43;
        // screen y grows downward, so south is positive.
        QTest::newRow("far away to the south-west") << 40000.0 << 225.0 << QPointF(-60 / std::sqrt(2), 60 / std::sqrt(2));
        QTest::newRow("at home") << 0.0 << 0.0 << QPointF(0, 0);
    }
    void theAircraftSitsByBearingAndDistanceFromHome()
    {
        QFETCH(double, metres);
        QFETCH(double, bearing);
        QFETCH(QPointF, offset);
        // The result is optional; a tolerance of 0.05 px absorbs rounding between `fromHome`'s
        // sphere and the painter's own distance calculation.
        const auto found = AttitudeBallPainter::planeOffsetFor({.aircraft = fromHome(metres, bearing), .home = kBallHome}, 150);
        QVERIFY(found);
        QVERIFY2(std::abs(found->x() - offset.x()) < 0.05 && std::abs(found->y() - offset.y()) < 0.05,
                 qPrintable(QStringLiteral("(%1, %2)").arg(found->x()).arg(found->y())));
    }

    void theSymbolIsDrawnOnlyWithBothPositions()
    {
        // 75 m north is offset (0, -30) from the centre (75, 75), so the symbol is centred on (75,
        // 45).
        const QRect around(65, 35, 21, 21); // 75 m north: centred on (75, 45)
        AttitudeBallPainter painter;
        QImage image(150, 150, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            painter.paint(p, 150, {.aircraft = fromHome(75, 0), .home = kBallHome});
        }
        QVERIFY(countIn(image, around, isOrange) > 20);
        // `planeOffset()` keeps the offset from the last paint, here (0, -30).
        QVERIFY(std::abs(painter.planeOffset().y() + 30) < 0.05);
        const QRect insideTheRose(30, 30, 90, 90); // the "E" is orange too
        // With only one of the two positions no symbol appears; the box stops at 30..119 so the
        // orange "E" on the rim stays outside it.
        QCOMPARE(countIn(render({.aircraft = fromHome(75, 0)}), insideTheRose, isOrange), 0);
        QCOMPARE(countIn(render({.home = kBallHome}), insideTheRose, isOrange), 0);
        // The rose turns the symbol with it: the compass at 90 puts north on the left.
        QVERIFY(countIn(render({.compassHeading = 90, .aircraft = fromHome(75, 0), .home = kBallHome}),
                        QRect(35, 65, 21, 21), isOrange) > 20);
    }

    // From the rows: roll changes of 0.4 are ignored and 0.6 repaint; pitch up to 0.5 is ignored;
    // any listed yaw change repaints; compass needs more than 1; NaN, a new aircraft or home
    // position, and a new device rotation always repaint.
    void repaintsOnlyForVisibleChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("repaint");
        QTest::newRow("roll 0.4") << "roll 0.4" << false;
        QTest::newRow("roll 0.6") << "roll 0.6" << true;
        QTest::newRow("pitch -0.5") << "pitch -0.5" << false;
        QTest::newRow("pitch -0.51") << "pitch -0.51" << true;
        QTest::newRow("yaw 0.7") << "yaw 0.7" << true;
        QTest::newRow("compass 0.9") << "compass 0.9" << false;
        QTest::newRow("compass 1.1") << "compass 1.1" << true;
        QTest::newRow("roll not a number") << "roll nan" << true;
        QTest::newRow("aircraft appears") << "aircraft" << true;
        QTest::newRow("home moves") << "home" << true;
        QTest::newRow("window turned") << "rotation" << true;
    }
    void repaintsOnlyForVisibleChanges()
    {
        QFETCH(QString, change);
        // The painted state has a home but no aircraft, so the "aircraft" row tests a symbol
        // appearing.
        const AttitudeInputs painted{.roll = 10, .pitch = 5, .yaw = 90, .compassHeading = 0, .home = kBallHome};
        AttitudeInputs next = painted;
        // The first word picks the input and the second is the step; for "aircraft", "home" and
        // "rotation" the step is empty and unused.
        const QString what = change.section(' ', 0, 0);
        const double by = change.section(' ', 1).toDouble();
        if (what == "roll")
            next.roll += change.endsWith("nan") ? std::nan("") : by;
        else if (what == "pitch")
            next.pitch += by;
        else if (what == "yaw")
            next.yaw += by;
        else if (what == "compass")
            next.compassHeading += by;
        else if (what == "aircraft")
            next.aircraft = fromHome(10, 0);
        else if (what == "home")
            next.home = fromHome(1, 0);
        else
            next.deviceRotation = 90;
        QTEST(AttitudeBallPainter::shouldRepaint(painted, next), "repaint");
    }

    void theDragKeepsTheBallInsideTheMap_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QPointF>("result");
        // With side 150 and a 16 px margin, offsets are kept in 16..634 by 16..434 for 800 × 600.
        // An area under 150 + 2 × 16 = 182 on either side leaves the offset untouched, and 182 is
        // just enough.
        const QSizeF map(800, 600);
        QTest::newRow("the first drag snaps off the corner") << QPointF(0, 0) << QPointF(1, 2) << map << QPointF(16, 16);
        QTest::newRow("inside") << QPointF(100, 100) << QPointF(40, -30) << map << QPointF(140, 70);
        QTest::newRow("past the right and bottom") << QPointF(600, 400) << QPointF(500, 500) << map
                                                   << QPointF(800 - 150 - 16, 600 - 150 - 16);
        QTest::newRow("past the left and top") << QPointF(50, 50) << QPointF(-500, -500) << map << QPointF(16, 16);
        QTest::newRow("an area too narrow") << QPointF(0, 0) << QPointF(20, 20) << QSizeF(180, 600) << QPointF(0, 0);
        QTest::newRow("an area too low") << QPointF(30, 30) << QPointF(20, 20) << QSizeF(800, 181) << QPointF(30, 30);
        QTest::newRow("just large enough") << QPointF(0, 0) << QPointF(20, 20) << QSizeF(182, 182) << QPointF(16, 16);
    }
    void theDragKeepsTheBallInsideTheMap()
    {
        QFETCH(QPointF, offset);
        QFETCH(QPointF, delta);
        QFETCH(QSizeF, area);
        QTEST(AttitudeBall::dragged(offset, delta, area, 150), "result");
    }

    void theSideFollowsTheSizeSetting()
    {
        // Any name other than "large" or "small" falls back to the medium side of 150.
        QCOMPARE(AttitudeBall::sideFor("large"), 180.0);
        QCOMPARE(AttitudeBall::sideFor("small"), 120.0);
        QCOMPARE(AttitudeBall::sideFor("medium"), 150.0);
        QCOMPARE(AttitudeBall::sideFor("huge"), 150.0);
    }

    // The item in the window: it follows slow changes, ignores tiny ones, and takes the
    // device rotation from the window.
    void theBallInTheWindowRepaintsAsThePainterSays()
    {
        fixtures::Instruments home;
        QObject *view = showBallView(home);
        QVERIFY(view);
        auto *ball = qobject_cast<AttitudeBall *>(home.item("attitudeBall"));
        QVERIFY(ball);
        // Waits for the first paint so later counts start from a drawn state.
        QTRY_VERIFY(ball->paintCount() > 0);

        // A slow roll, 0.3 degrees a message, is followed rather than left behind.
        for (int step = 1; step <= 6; ++step) {
            // Each 0.3 step is under the roll threshold, yet the painted roll must stay within 0.5
            // of the input, so the drift must be painted once it adds up.
            home.record()->updateRoll(0.3 * step);
            QTRY_VERIFY(std::abs(ball->paintedInputs().roll - 0.3 * step) <= 0.5);
        }
        const int paints = ball->paintCount();
        // A 0.2 change is below the threshold; a forced frame followed by `frameSwapped` shows
        // that a paint would already have happened, so the unchanged count is meaningful.
        home.record()->updateRoll(ball->paintedInputs().roll + 0.2);
        QSignalSpy frames(home.window(), &QQuickWindow::frameSwapped);
        home.window()->update();
        QVERIFY(frames.wait(nimbrel::test::kStateWaitMs));
        QCOMPARE(ball->paintCount(), paints);

        // Taller than wide, the window must report a device rotation of 90.
        home.window()->resize(600, 900);
        QTRY_COMPARE(ball->paintedInputs().deviceRotation, 90);

        // The symbol needs a valid fix.
        view->setProperty("homePosition", QVariant::fromValue(kBallHome));
        home.record()->updatePosition(fromHome(75, 0));
        // The aircraft input follows the service's position validity, not merely the presence of a
        // position.
        home.service->setIsPositionValid(true);
        QTRY_VERIFY(ball->paintedInputs().aircraft.has_value());
        home.service->setIsPositionValid(false);
        QTRY_VERIFY(!ball->paintedInputs().aircraft.has_value());
    }

    // Hidden (a page over the home page), the ball draws nothing, whatever changes; shown
    // again, it draws what changed meanwhile.
    void aHiddenBallRepaintsOnceShown()
    {
        fixtures::Instruments home;
        QVERIFY(showBallView(home));
        auto *ball = qobject_cast<AttitudeBall *>(home.item("attitudeBall"));
        QVERIFY(ball);
        QTRY_VERIFY(ball->paintCount() > 0);
        // Hidden before the pitch change; the forced frame below proves that no paint followed it.
        ball->setVisible(false);
        const int paints = ball->paintCount();
        home.record()->updatePitch(12);
        QSignalSpy frames(home.window(), &QQuickWindow::frameSwapped);
        home.window()->update();
        QVERIFY(frames.wait(nimbrel::test::kStateWaitMs));
        QCOMPARE(ball->paintCount(), paints);
        ball->setVisible(true);
        // The pitch changed while hidden must be painted after showing, without any new message.
        QTRY_COMPARE(ball->paintedInputs().pitch, 12.0);
    }

    void theBallIsDraggedOnlyByItsOwnSquare()
    {
        fixtures::Instruments home;
        QObject *view = showBallView(home);
        QVERIFY(view);
        // Ten moves with 10 ms delays give the item a real motion sequence, not a single jump.
        const auto drag = [&](QPoint from, QPoint by) {
            QTest::mousePress(home.window(), Qt::LeftButton, {}, from);
            for (int i = 1; i <= 10; ++i)
                QTest::mouseMove(home.window(), from + by * i / 10, 10);
            QTest::mouseRelease(home.window(), Qt::LeftButton, {}, from + by, 10);
        };
        // (400, 400) lies outside the ball's 150 px square at the top left, so the map, not the
        // ball, gets this drag.
        drag({400, 400}, {60, 40}); // beside the ball: the map's
        QCOMPARE(view->property("dragOffset").toPointF(), QPointF(0, 0));
        drag({75, 75}, {100, 60});
        // From (75, 75) the drag lands at (100, 60), already within the margins, so no snapping
        // changes it.
        QTRY_COMPARE(view->property("dragOffset").toPointF(), QPointF(100, 60));
        // A new side starts again at the top left corner.
        view->setProperty("side", 180);
        QCOMPARE(view->property("dragOffset").toPointF(), QPointF(0, 0));
    }
};

NIMBREL_TEST_CLASS(TestAttitudeBall)
#include "tst_attitude_ball.moc"
