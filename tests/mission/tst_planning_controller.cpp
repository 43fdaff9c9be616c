#include "planner_fixture.h"
#include "test_suite.h"

#include <cmath>

using namespace fixtures;

namespace {

const QGeoCoordinate kStation(39.9100, 116.4000);
const QGeoCoordinate kA(39.9050, 116.4080);
const QGeoCoordinate kB(39.9060, 116.4100);
const QGeoCoordinate kC(39.9070, 116.4120);
const QGeoCoordinate kD(39.9080, 116.4140);

QList<int> commandsOf(const QList<Waypoint> &plan)
{
    QList<int> commands;
    for (const Waypoint &item : plan)
        commands << item.command();
    return commands;
}

QList<int> seqsOf(const QList<Waypoint> &plan)
{
    QList<int> seqs;
    for (const Waypoint &item : plan)
        seqs << item.seq();
    return seqs;
}

} // namespace

class TestPlanningController : public QObject
{
    Q_OBJECT

private slots:
    // The kind dialog offers the seven kinds in order; each choice adds one item at the
    // tapped place with its kind's defaults (the values its editor shows: 0, but the
    // loiters' smallest radius of 10 m), 120 m up, or on the ground for a landing.
    void eachKindIsAddedFromTheDialog_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<double>("altitude");
        QTest::addColumn<QList<double>>("params");
        const QList<double> zero{0, 0, 0, 0};
        QTest::newRow("waypoint") << 16 << 120.0 << zero;
        QTest::newRow("loiter") << 19 << 120.0 << QList<double>{0, 0, 10, 0};
        QTest::newRow("loiter to altitude") << 31 << 120.0 << QList<double>{0, 10, 0, 0};
        QTest::newRow("land") << 21 << 0.0 << zero;
        QTest::newRow("return to launch") << 20 << 120.0 << zero;
        QTest::newRow("vtol takeoff") << 84 << 120.0 << zero;
        QTest::newRow("vtol land") << 85 << 0.0 << zero;
    }
    void eachKindIsAddedFromTheDialog()
    {
        QFETCH(int, command);
        QFETCH(double, altitude);
        QFETCH(QList<double>, params);
        Planner p;
        QVariantList types = p.controller->waypointTypes();
        QStringList offered;
        for (const QVariant &type : types)
            offered << QStringLiteral("%1 %2").arg(type.toMap().value(QStringLiteral("type")).toInt())
                           .arg(type.toMap().value(QStringLiteral("name")).toString());
        QCOMPARE(offered, (QStringList{"16 Waypoint", "19 Loiter", "31 Loiter to Alt", "21 Land", "20 RTL",
                                       "84 VTOL Takeoff", "85 VTOL Land"}));

        QSignalSpy announced(p.controller, &MissionPlanningController::waypointsChanged);
        QVERIFY(p.add(kA, command));
        QCOMPARE(p.plan(), (QList<Waypoint>{Waypoint(0, kA, altitude, command, params[0], params[1], params[2],
                                                     params[3], false, false)}));
        QCOMPARE(announced.count(), 1);
        QVERIFY(p.controller->isAddingMode());
        QCOMPARE(p.toastMessages(),
                 command == 20 ? QStringList{text("mission.land.waypoint.added")} : QStringList{});
    }

    // Nothing follows a return to launch: a tap turns adding mode off with a toast instead
    // of the dialog, and a choice made in a dialog already open is refused with the titled bar.
    void aReturnToLaunchEndsThePlan()
    {
        Planner p;
        QVERIFY(p.add(kA, 16));
        QVERIFY(p.add(kB, 20));
        p.toasts.clear();

        QSignalSpy asked(p.controller, &MissionPlanningController::waypointTypeDialogRequested);
        p.controller->onMapTap(kC);
        QCOMPARE(asked.count(), 0);
        QVERIFY(!p.controller->isAddingMode());
        QCOMPARE(p.toastMessages(), QStringList{text("mission.land.waypoint.error")});
        QCOMPARE(p.toasts.last().at(0).value<UiUtil::ToastKind>(), UiUtil::ToastKind::error);

        p.controller->_addWaypoint(kC, 16);
        QCOMPARE(p.plan().size(), 2);
        QCOMPARE(p.titledSnackBars.count(), 1);
        QCOMPARE(p.titledSnackBars.first().at(0).toString(), QStringLiteral("Error"));
        QCOMPARE(p.titledSnackBars.first().at(1).toString(), text("mission.land.waypoint.error"));

        p.controller->onMapTap(kC); // adding mode is off: a plain tap does nothing
        QCOMPARE(asked.count(), 0);
        QCOMPARE(p.toasts.count(), 1);
    }

    // After every add and delete each item's seq is its index; the delete asks first, and
    // the plan is announced once per operation, its rows told once together.
    void seqFollowsTheIndexThroughAddsAndDeletes()
    {
        Planner p;
        for (const auto &[where, command] : {std::pair{kA, 16}, {kB, 19}, {kC, 21}, {kD, 31}})
            QVERIFY(p.add(where, command));
        QCOMPARE(seqsOf(p.plan()), (QList<int>{0, 1, 2, 3}));

        QSignalSpy announced(p.controller, &MissionPlanningController::waypointsChanged);
        QSignalSpy removed(p.controller->plan(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy renumbered(p.controller->plan(), &QAbstractItemModel::dataChanged);
        p.controller->removeWaypoint(1);
        QCOMPARE(p.confirmations.count(), 1);
        const QList<QVariant> asked = p.confirmations.first();
        QCOMPARE(asked.mid(1), (QVariantList{"Delete Waypoint", "Are you sure you want to delete this waypoint?",
                                             "Delete", "Cancel"}));
        QCOMPARE(p.plan().size(), 4);

        p.answer(false);
        QCOMPARE(p.plan().size(), 4);
        QCOMPARE(announced.count(), 0);

        p.controller->removeWaypoint(1);
        p.answer(true);
        QCOMPARE(commandsOf(p.plan()), (QList<int>{16, 21, 31}));
        QCOMPARE(seqsOf(p.plan()), (QList<int>{0, 1, 2}));
        QCOMPARE(p.plan().at(1).position(), kC);
        QCOMPARE(announced.count(), 1);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(renumbered.count(), 1);
        QCOMPARE(renumbered.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(renumbered.first().at(1).toModelIndex().row(), 2);
        QVERIFY(p.toasts.isEmpty());

        p.controller->removeWaypoint(3);
        p.controller->removeWaypoint(-1);
        QCOMPARE(p.confirmations.count(), 2);
    }

    void aReturnToLaunchCannotBeFocused()
    {
        Planner p;
        QVERIFY(p.add(kA, 16));
        QVERIFY(p.add(kB, 20));
        const MapCamera before = p.camera();
        for (int index : {1, 2, -1}) {
            p.controller->focusWaypoint(index);
            QVERIFY(!p.controller->isEditingPosition());
            QCOMPARE(p.controller->editingIndex(), -1);
        }
        QCOMPARE(p.camera(), before);
    }

    // Focusing zooms to the item at 18; from then on the item follows every camera move
    // (a drag, a wheel zoom about the pointer) and loses its current and autocontinue flags.
    void theFocusedItemFollowsTheMap()
    {
        Planner p;
        QVERIFY(p.add(kA, 16));
        QVERIFY(p.add(kB, 19));
        QVERIFY(p.add(kC, 31));
        const Waypoint flagged = p.plan().at(1).copyWith({.current = true, .autocontinue = true});
        p.controller->replaceWaypoint(1, flagged);
        p.toasts.clear();

        p.controller->focusWaypoint(1);
        QVERIFY(p.controller->isEditingPosition());
        QCOMPARE(p.controller->editingIndex(), 1);
        QCOMPARE(p.controller->zoom(), 18.0);
        QCOMPARE(p.controller->mapCenter(), kB);
        QCOMPARE(p.camera().zoom, 18.0);
        QVERIFY(near(p.camera().center(), kB));
        QCOMPARE(p.toastMessages(), QStringList{text("mission.edit.message")});
        QCOMPARE(p.toasts.last().at(0).value<UiUtil::ToastKind>(), UiUtil::ToastKind::info);

        p.dragMap(QPoint(-120, 80));
        const Waypoint moved = p.plan().at(1);
        QVERIFY(!near(moved.position(), kB, 10));
        QVERIFY(near(moved.position(), p.camera().center()));
        QCOMPARE(moved, Waypoint(1, moved.position(), 120, 19, 0, 0, 10, 0, false, false));
        QCOMPARE(p.plan().at(0).position(), kA);
        QCOMPARE(p.plan().at(2).position(), kC);

        p.wheel(QPointF(100, 100), 120);
        QCOMPARE(p.camera().zoom, 18.5);
        QVERIFY(!near(p.plan().at(1).position(), moved.position(), 10));
        QVERIFY(near(p.plan().at(1).position(), p.camera().center()));

        p.controller->confirmWaypointEdit();
        QVERIFY(!p.controller->isEditingPosition());
        QCOMPARE(p.controller->editingIndex(), -1);
        QCOMPARE(p.toastMessages().last(), text("mission.edit.updated"));
        const QGeoCoordinate confirmed = p.plan().at(1).position();
        p.dragMap(QPoint(50, 50));
        QCOMPARE(p.plan().at(1).position(), confirmed);

        p.controller->confirmWaypointEdit(); // not in focus mode: nothing
        QCOMPARE(p.toasts.count(), 2);
    }

    // A second focus takes over: the first item stays where the map left it. Cancel puts
    // the focused item back where it stood, flags and all, without a toast.
    void switchingFocusAndCancelling()
    {
        Planner p;
        QVERIFY(p.add(kA, 16));
        QVERIFY(p.add(kB, 16));
        p.controller->focusWaypoint(0);
        p.dragMap(QPoint(100, 0));
        const QGeoCoordinate left = p.plan().at(0).position();
        QVERIFY(!near(left, kA, 10));

        p.controller->focusWaypoint(1);
        QCOMPARE(p.controller->editingIndex(), 1);
        QCOMPARE(p.plan().at(0).position(), left);
        QVERIFY(near(p.plan().at(1).position(), kB));

        p.dragMap(QPoint(0, 100));
        QVERIFY(!near(p.plan().at(1).position(), kB, 10));
        const qsizetype toasts = p.toasts.count();
        p.controller->cancelWaypointEdit();
        QVERIFY(!p.controller->isEditingPosition());
        QCOMPARE(p.controller->editingIndex(), -1);
        QCOMPARE(p.plan().at(1), Waypoint(1, kB, 120, 16, 0, 0, 0, 0, false, false));
        QCOMPARE(p.plan().at(0).position(), left);
        QCOMPARE(p.toasts.count(), toasts);
    }

    // The focused index follows the plan: a delete below shifts it, a delete of the item
    // itself or a new plan ends focus mode, a delete above leaves it. The map then moves
    // the right item, or none.
    void focusFollowsThePlan_data()
    {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("focusedAfter");
        QTest::addColumn<QGeoCoordinate>("follower");
        QTest::newRow("below the focused item") << 0 << 1 << kC;
        QTest::newRow("the focused item") << 2 << -1 << QGeoCoordinate();
        QTest::newRow("above the focused item") << 3 << 2 << kC;
        QTest::newRow("a new plan") << -1 << -1 << QGeoCoordinate();
    }
    void focusFollowsThePlan()
    {
        QFETCH(int, deleted);
        QFETCH(int, focusedAfter);
        QFETCH(QGeoCoordinate, follower);
        Planner p;
        for (const QGeoCoordinate &where : {kA, kB, kC, kD})
            QVERIFY(p.add(where, 16));
        p.controller->focusWaypoint(2);

        if (deleted >= 0) {
            p.controller->removeWaypoint(deleted);
            p.answer(true);
        } else {
            p.controller->replaceWaypoints({Waypoint(7, kD, 80, 21, 0, 0, 0, 0, false, true),
                                            Waypoint(8, kA, 90, 16, 0, 0, 0, 0, false, true)});
            QCOMPARE(seqsOf(p.plan()), (QList<int>{0, 1}));
        }
        QCOMPARE(p.controller->editingIndex(), focusedAfter);
        QCOMPARE(p.controller->isEditingPosition(), focusedAfter >= 0);

        const QList<Waypoint> before = p.plan();
        p.dragMap(QPoint(150, 150));
        for (int i = 0; i < before.size(); ++i) {
            if (i == focusedAfter) {
                QVERIFY(near(before.at(i).position(), follower, 1));
                QVERIFY(near(p.plan().at(i).position(), p.camera().center()));
            } else {
                QCOMPARE(p.plan().at(i), before.at(i));
            }
        }
    }

    // A marker dragged by (dx, dy) pixels moves its item by the metres those pixels cover at
    // the item's latitude and the camera's zoom, 111 111 m to a degree; the latitude stays
    // within the map's projection and the longitude comes round at the antimeridian.
    void draggingAMarker_data()
    {
        QTest::addColumn<QGeoCoordinate>("start");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("movement");
        QTest::addColumn<QGeoCoordinate>("expected");
        QTest::newRow("100 px east at the equator, zoom 10")
            << QGeoCoordinate(0, 0) << 10.0 << QPointF(100, 0) << QGeoCoordinate(0, 0.1375868);
        QTest::newRow("50 px down at 60 N, zoom 15")
            << QGeoCoordinate(60, 10) << 15.0 << QPointF(0, 50) << QGeoCoordinate(59.9989251, 10);
        QTest::newRow("40 px west at 60 N, zoom 15")
            << QGeoCoordinate(60, 10) << 15.0 << QPointF(-40, 0) << QGeoCoordinate(60, 9.9982802);
        QTest::newRow("up past the projection's edge")
            << QGeoCoordinate(85.05, 0) << 3.0 << QPointF(0, -500) << QGeoCoordinate(85.0511288, 0);
        QTest::newRow("east across the antimeridian")
            << QGeoCoordinate(0, 179.95) << 10.0 << QPointF(100, 0) << QGeoCoordinate(0, -179.9124132);
    }
    void draggingAMarker()
    {
        QFETCH(QGeoCoordinate, start);
        QFETCH(double, zoom);
        QFETCH(QPointF, movement);
        QFETCH(QGeoCoordinate, expected);
        Planner p;
        QVERIFY(p.add(kA, 16));
        QVERIFY(p.add(start, 19));
        p.controller->replaceWaypoint(1, p.plan().at(1).copyWith({.current = true}));
        p.controller->mapController()->moveTo(kA, zoom);
        const MapCamera camera = p.camera();
        const Waypoint before = p.plan().at(1);
        p.toasts.clear();

        p.controller->startDraggingWaypoint(1);
        QVERIFY(p.controller->isDragging());
        QCOMPARE(p.controller->draggingIndex(), 1);
        p.controller->updateDraggingWaypoint(movement, 1);
        const Waypoint dragged = p.plan().at(1);
        QVERIFY2(std::abs(dragged.position().latitude() - expected.latitude()) < 1e-7,
                 qPrintable(QString::number(dragged.position().latitude(), 'f', 9)));
        QVERIFY2(std::abs(dragged.position().longitude() - expected.longitude()) < 1e-7,
                 qPrintable(QString::number(dragged.position().longitude(), 'f', 9)));
        QCOMPARE(dragged, before.copyWith({.position = dragged.position()}));
        QVERIFY(dragged.current());
        QCOMPARE(p.camera(), camera);

        p.controller->endDraggingWaypoint();
        QVERIFY(!p.controller->isDragging());
        QCOMPARE(p.controller->draggingIndex(), -1);
        QCOMPARE(p.toastMessages(), QStringList{text("mission.waypoint.moved")});
    }

    // Only the item whose drag began moves, and only between the start and the end.
    void dragUpdatesNeedTheirStart()
    {
        Planner p;
        QVERIFY(p.add(kA, 16));
        QVERIFY(p.add(kB, 16));
        const QList<Waypoint> before = p.plan();
        p.controller->updateDraggingWaypoint(QPointF(30, 30), 0);
        p.controller->endDraggingWaypoint();
        p.controller->startDraggingWaypoint(5);
        QVERIFY(!p.controller->isDragging());
        p.controller->startDraggingWaypoint(0);
        p.controller->updateDraggingWaypoint(QPointF(30, 30), 1);
        QCOMPARE(p.plan(), before);

        // The dragged item deleted meanwhile: the drag lets go, nothing else moves.
        p.controller->removeWaypoint(0);
        p.answer(true);
        QVERIFY(!p.controller->isDragging());
        p.controller->updateDraggingWaypoint(QPointF(30, 30), 0);
        QCOMPARE(p.plan().at(0).position(), kB);
        p.controller->endDraggingWaypoint();
        QVERIFY(p.toasts.isEmpty());
    }

    // The first fix centres the map at zoom 16; later fixes only update the position.
    void theFirstFixCentresTheMap()
    {
        Planner p;
        QVERIFY(p.location() && p.location()->isStarted());
        QVERIFY(!p.controller->currentLocation().isValid());
        p.location()->deliver(kStation);
        QCOMPARE(p.controller->currentLocation(), kStation);
        QVERIFY(p.controller->hasCenteredOnLocation());
        QCOMPARE(p.controller->mapCenter(), kStation);
        QCOMPARE(p.controller->zoom(), 16.0);
        QVERIFY(near(p.camera().center(), kStation));

        p.dragMap(QPoint(200, 0));
        const MapCamera panned = p.camera();
        const QGeoCoordinate moved = kStation.atDistanceAndAzimuth(300, 90);
        p.location()->deliver(moved);
        QCOMPARE(p.controller->currentLocation(), moved);
        QCOMPARE(p.camera(), panned);

        p.location()->fail(QGeoPositionInfoSource::ClosedError); // later errors are not told
        QVERIFY(p.toasts.isEmpty());

        p.controller->moveToCurrentPosition();
        QVERIFY(near(p.camera().center(), moved));
        QCOMPARE(p.camera().zoom, 16.0);
        QCOMPARE(p.controller->mapCenter(), moved);
    }

    // Without a fix the map stays on its start and the operator is told once why.
    void withoutAFix_data()
    {
        QTest::addColumn<LocationUtil::SourceFactory>("location");
        QTest::addColumn<QString>("notice");
        QTest::newRow("permission refused") << ScriptedPositionSource::factory(QGeoPositionInfoSource::AccessError)
                                            << text("mission.location.permission.message");
        QTest::newRow("source closed") << ScriptedPositionSource::factory(QGeoPositionInfoSource::ClosedError)
                                       << text("mission.location.invalid");
        QTest::newRow("no fix in time") << ScriptedPositionSource::factory(QGeoPositionInfoSource::UpdateTimeoutError)
                                        << text("mission.location.invalid");
        QTest::newRow("no source at all") << LocationUtil::SourceFactory([](QObject *) { return nullptr; })
                                          << text("mission.location.invalid");
    }
    void withoutAFix()
    {
        QFETCH(LocationUtil::SourceFactory, location);
        QFETCH(QString, notice);
        Planner p(location);
        QCOMPARE(p.toastMessages(), QStringList{notice});
        QCOMPARE(p.toasts.first().at(0).value<UiUtil::ToastKind>(), UiUtil::ToastKind::error);
        QVERIFY(!p.controller->currentLocation().isValid());
        QVERIFY(!p.controller->hasCenteredOnLocation());
        QCOMPARE(p.controller->mapCenter(), QGeoCoordinate(39.9042, 116.4074));
        QVERIFY(near(p.camera().center(), QGeoCoordinate(39.9042, 116.4074)));

        p.controller->moveToCurrentPosition();
        QCOMPARE(p.toastMessages(), (QStringList{notice, text("mission.location.invalid")}));
    }

    // A first fix that comes while an item is focused is kept, but does not move the map
    // (and with it the item) to the ground station.
    void aLateFirstFixLeavesTheFocusedItem()
    {
        Planner p;
        QVERIFY(p.add(kA, 16));
        p.controller->focusWaypoint(0);
        const MapCamera focused = p.camera();
        p.location()->deliver(kStation);
        QCOMPARE(p.controller->currentLocation(), kStation);
        QVERIFY(p.controller->hasCenteredOnLocation());
        QCOMPARE(p.camera(), focused);
        QVERIFY(near(p.plan().at(0).position(), kA));
        QCOMPARE(p.controller->zoom(), 18.0);

        // Asked for, the ground station's position does carry it: focus mode follows the map.
        p.controller->moveToCurrentPosition();
        QVERIFY(near(p.plan().at(0).position(), kStation));
    }

    // The close step ends the position stream and the map listener.
    void theCloseStepLetsGo()
    {
        Planner p;
        QVERIFY(p.add(kA, 16));
        p.controller->focusWaypoint(0);
        ScriptedPositionSource *source = p.location();
        QVERIFY(source->isStarted());
        p.controller->onClose();
        QVERIFY(!p.location() || !source->isStarted());
        p.dragMap(QPoint(100, 100));
        QVERIFY(near(p.plan().at(0).position(), kA));
    }

    void togglesFlipTheirFlags()
    {
        Planner p;
        QVERIFY(!p.controller->isVectorMap());
        p.controller->toggleMapType();
        QVERIFY(p.controller->isVectorMap());
        p.controller->toggleAddingMode();
        p.controller->toggleAddingMode();
        QVERIFY(!p.controller->isAddingMode());
    }
};

NIMBREL_TEST_CLASS(TestPlanningController)
#include "tst_planning_controller.moc"
