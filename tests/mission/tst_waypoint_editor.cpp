#include "editor_fixture.h"
#include "land_waypoint.h"
#include "loiter_alt_waypoint.h"
#include "loiter_time_waypoint.h"
#include "normal_waypoint.h"
#include "registry.h"
#include "router.h"
#include "rtl_waypoint.h"
#include "test_environment.h"
#include "test_suite.h"
#include "vtol_land_waypoint.h"
#include "vtol_takeoff_waypoint.h"

#include <QPointer>

using namespace fixtures;
using nimbrel::Registry;
using nimbrel::Router;

namespace {

const QList<int> kKinds{NormalWaypoint::command,      LoiterTimeWaypoint::command, LoiterToAltWaypoint::command,
                        LandWaypoint::command,        RTLWaypoint::command,        VTOLTakeoffWaypoint::command,
                        VTOLLandWaypoint::command};

const QString kEditorView = QStringLiteral("pages/mission/views/WaypointEditView.qml");

} // namespace

class TestWaypointEditor : public QObject
{
    Q_OBJECT

private slots:
    // From a row's edit button and back through Save without a change: the plan keeps its
    // very item, and the toast tells of the update.
    void savingUnchangedKeepsThePlansItem_data()
    {
        QTest::addColumn<Waypoint>("original");
        QTest::newRow("waypoint") << Waypoint(0, QGeoCoordinate(39.9, 116.4), 80, 16, 5, 2, 0, qQNaN(), false, true);
        QTest::newRow("waypoint above sea level")
            << Waypoint(0, QGeoCoordinate(39.9, 116.4), 684.5, 16, 5, 2, 0, qQNaN(), false, true, 0);
        QTest::newRow("return to launch") << Waypoint(0, QGeoCoordinate(39.9, 116.4), 0, 20, 0, 0, 0, 0, false, false);
    }

    // A command the planner has no kind for (a speed change, a take-off) has no editor: its
    // row offers no edit button, and asked anyway the planner opens nothing and keeps the
    // item as it came.
    void aCommandWithoutAKindOpensNoEditor_data()
    {
        QTest::addColumn<Waypoint>("original");
        QTest::newRow("speed change") << Waypoint(0, QGeoCoordinate(0, 0), 0, 178, 1, 18, -1, 0, false, true, 2);
        QTest::newRow("take-off") << Waypoint(0, QGeoCoordinate(39.9, 116.4), 30, 22, 15, 0, 0, 0, false, true);
    }
    void aCommandWithoutAKindOpensNoEditor()
    {
        QFETCH(Waypoint, original);
        PlanningPage page;
        page.controller->replaceWaypoints({original});
        const QList<Waypoint> plan = page.controller->waypoints();
        QQuickItem *edit =
            PlanningPage::named(page.item(QStringLiteral("waypointRow_0")), QStringLiteral("editWaypoint")).value(0);
        QTRY_VERIFY(edit);
        QVERIFY(!edit->isVisible());
        page.controller->editWaypoint(0);
        QCOMPARE(Router::instance()->currentView(), QStringLiteral("pages/mission/views/MissionPlanningView.qml"));
        QCOMPARE(page.controller->waypoints(), plan);
    }
    void savingUnchangedKeepsThePlansItem()
    {
        QFETCH(Waypoint, original);
        PlanningPage page;
        const Waypoint before(0, QGeoCoordinate(39.9, 116.41), 120, 16, 0, 0, 0, 0, false, false);
        page.controller->replaceWaypoints({before, original});
        const QList<Waypoint> plan = page.controller->waypoints();

        page.click(PlanningPage::named(page.item(QStringLiteral("waypointRow_1")), QStringLiteral("editWaypoint")).value(0));
        QTRY_COMPARE(Router::instance()->currentView(), kEditorView);
        QVERIFY(page.settle());
        page.click(page.item(QStringLiteral("saveWaypoint")));

        QTRY_COMPARE(Router::instance()->currentView(), QStringLiteral("pages/mission/views/MissionPlanningView.qml"));
        QCOMPARE(page.controller->waypoints(), plan);
        QCOMPARE(page.toastMessages(), QStringList{QStringLiteral("Waypoint updated")});
    }

    // Back after edits: nothing comes back and the plan item stays as it was.
    void backLeavesThePlanUntouched()
    {
        PlanningPage page;
        page.controller->replaceWaypoints({Waypoint(0, QGeoCoordinate(39.9, 116.4), 80, 21, 5, 1, 0, 0, false, false)});
        const QList<Waypoint> plan = page.controller->waypoints();
        page.controller->editWaypoint(0);
        QVERIFY(page.settle());
        auto *editor = WaypointEditor::instance()->controller();
        QVERIFY(editor);
        editor->updateAltitude(300);
        WaypointEditor::instance()->_onWaypointTypeChanged(LoiterTimeWaypoint::command);

        QVERIFY(Router::instance()->requestBack());
        QTRY_COMPARE(Router::instance()->currentView(), QStringLiteral("pages/mission/views/MissionPlanningView.qml"));
        QCOMPARE(page.controller->waypoints(), plan);
        QVERIFY(page.toastMessages().isEmpty());
        QVERIFY2(!Registry::isRegistered<BaseWaypointEditController>(), "the editor's controller closes with it");
    }

    // The back arrow, and Escape alike, drop an edit only once the operator agrees
    // ("Discard changes to waypoint 2?"); with nothing changed they leave at once. Either
    // way the plan stays.
    void theBackArrowAsksBeforeDroppingAnEdit_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("discard");
        QTest::addColumn<bool>("byEscape");
        for (bool byEscape : {false, true}) {
            const char *how = byEscape ? "Escape" : "back arrow";
            QTest::addRow("%s, nothing changed", how) << false << false << byEscape;
            QTest::addRow("%s, changed, kept", how) << true << false << byEscape;
            QTest::addRow("%s, changed, discarded", how) << true << true << byEscape;
        }
    }

    void theBackArrowAsksBeforeDroppingAnEdit()
    {
        QFETCH(bool, edit);
        QFETCH(bool, discard);
        QFETCH(bool, byEscape);
        PlanningPage page;
        QSignalSpy asked(UiUtil::instance(), &UiUtil::dialogRequested);
        page.controller->replaceWaypoints({Waypoint(0, QGeoCoordinate(39.9, 116.4), 80, 16, 0, 0, 0, 0, false, false),
                                           Waypoint(1, QGeoCoordinate(39.91, 116.4), 80, 21, 5, 1, 0, 0, false, false)});
        const QList<Waypoint> plan = page.controller->waypoints();
        page.controller->editWaypoint(1);
        QVERIFY(page.settle());
        if (edit)
            WaypointEditor::instance()->controller()->updateAltitude(300);
        const QString editorView = QStringLiteral("pages/mission/views/WaypointEditView.qml");
        QQuickItem *back = nullptr;
        for (QQuickItem *found : PlanningPage::named(page.item(QStringLiteral("waypointEditView")),
                                                     QStringLiteral("appBarBack")))
            back = found;
        QVERIFY(back);
        if (byEscape)
            QTest::keyClick(page.window(), Qt::Key_Escape);
        else
            page.click(back);
        if (!edit) {
            QVERIFY(asked.isEmpty());
            QTRY_VERIFY(Router::instance()->currentView() != editorView);
            QCOMPARE(page.controller->waypoints(), plan);
            return;
        }
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().at(2).toString(), QStringLiteral("Discard changes to waypoint 2?"));
        QCOMPARE(Router::instance()->currentView(), editorView);
        UiUtil::instance()->answerDialog(asked.first().at(0).toInt(), discard);
        if (discard)
            QTRY_COMPARE(Router::instance()->currentView(),
                         QStringLiteral("pages/mission/views/MissionPlanningView.qml"));
        else
            QCOMPARE(Router::instance()->currentView(), editorView);
        QCOMPARE(page.controller->waypoints(), plan);
    }

    // An edited item comes back in place of the one edited, with its seq, and the plan's
    // other items untouched; a second press of Save while the page leaves closes nothing
    // more (the planner stays).
    void anEditedItemLandsAtItsIndex()
    {
        PlanningPage page;
        const QGeoCoordinate where(39.91, 116.42);
        page.controller->replaceWaypoints({Waypoint(0, QGeoCoordinate(39.9, 116.4), 80, 16, 0, 0, 0, 0, false, false),
                                           Waypoint(0, where, 90, 21, 5, 1, 0, 0, true, true),
                                           Waypoint(0, QGeoCoordinate(39.92, 116.4), 70, 19, 0, 0, 50, 0, false, false)});
        const QList<Waypoint> plan = page.controller->waypoints();
        page.controller->editWaypoint(1);
        QVERIFY(page.settle());
        auto *editor = WaypointEditor::instance();
        editor->_onWaypointTypeChanged(LoiterToAltWaypoint::command);
        editor->controller()->updateAltitude(150.5);
        QPointer<BaseWaypointEditController> saving = editor->controller();
        page.click(page.item(QStringLiteral("saveWaypoint")));
        QVERIFY(saving);
        saving->saveWaypoint();

        QTRY_COMPARE(Router::instance()->currentView(), QStringLiteral("pages/mission/views/MissionPlanningView.qml"));
        QCOMPARE(Router::instance()->stack().size(), 2);
        const QList<Waypoint> after = page.controller->waypoints();
        QCOMPARE(after.size(), 3);
        QCOMPARE(after.at(0), plan.at(0));
        QCOMPARE(after.at(2), plan.at(2));
        QCOMPARE(after.at(1), Waypoint(1, where, 150.5, 31, 0, 10, 0, 0, true, true));
        QCOMPARE(page.toastMessages(), QStringList{QStringLiteral("Waypoint updated")});
    }

    // Every change of kind, as a tile's tap makes it: a new item of the chosen kind with
    // its own fields at the kind's defaults (what the panel shows) and the common ones kept, held by a new controller that takes
    // the page's registration (it closes with the page); the one replaced goes after the
    // event loop's turn. The same kind changes nothing and makes no controller.
    void changingTheKind_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        for (int from : kKinds)
            for (int to : kKinds)
                QTest::addRow("%d to %d", from, to) << from << to;
    }
    void changingTheKind()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        TestEnvironment env;
        env.useLocale(QStringLiteral("en_US"));
        auto *router = Router::instance();
        nimbrel::RouteEntry home;
        home.path = QStringLiteral("/home");
        home.view = QStringLiteral("Home.qml");
        router->setRoutes({home});
        router->push(QStringLiteral("/home"));
        const Waypoint original(7, QGeoCoordinate(-33.5, 151.25), 87.5, from, 1, 2, 3, 4, true, true);
        const WaypointPtr passed = WaypointAdapter::fromLegacyWaypoint(original);
        WaypointPtr result;
        WaypointEditor::openEditor(passed, [&](WaypointPtr returned) { result = std::move(returned); });
        const int editorPage = router->topPageId();
        QPointer<BaseWaypointEditController> first = WaypointEditor::instance()->controller();
        QVERIFY(first);
        QSignalSpy replaced(WaypointEditor::instance(), &WaypointEditor::controllerChanged);

        WaypointEditor::instance()->_onWaypointTypeChanged(to);

        BaseWaypointEditController *held = WaypointEditor::instance()->controller();
        QCOMPARE(Registry::ownerOf<BaseWaypointEditController>(), editorPage);
        if (from == to) {
            QCOMPARE(held, first.data());
            QCOMPARE(held->waypoint(), passed);
            QCOMPARE(replaced.count(), 0);
        } else {
            QVERIFY(held != first.data());
            QCOMPARE(held->cmd(), to);
            QCOMPARE(replaced.count(), 1);
            const Waypoint flatHeld = WaypointAdapter::toLegacyWaypoint(*held->waypoint());
            // The loiters start at their smallest radius, the least their slider shows.
            const double radius2 = to == LoiterToAltWaypoint::command ? 10 : 0;
            const double radius3 = to == LoiterTimeWaypoint::command ? 10 : 0;
            QCOMPARE(flatHeld,
                     Waypoint(7, QGeoCoordinate(-33.5, 151.25), 87.5, to, 0, radius2, radius3, 0, true, true));
            QVERIFY2(first, "the replaced controller lives to the end of the turn");
            QTRY_VERIFY2(!first, "and goes after it");
        }
        const WaypointPtr shown = held->waypoint();
        held->saveWaypoint();
        QCOMPARE(result, shown);
        QCOMPARE(router->stack(), QStringList{QStringLiteral("/home")});
        QVERIFY(!Registry::isRegistered<BaseWaypointEditController>());
    }

    // Two changes in a row, then the altitude, then Save, all through the page: the result
    // has the last kind with its default fields and the new altitude. The next editor, on another
    // item, opens on that item and not on anything the first one left behind.
    void theNextEditorOpensOnItsOwnItem()
    {
        EditorPage page(kind(flat(NormalWaypoint::command, 120, 5, 10, 20)));
        page.chooseKind(LandWaypoint::command);
        QTRY_COMPARE(page.controller()->cmd(), LandWaypoint::command);
        page.chooseKind(LoiterToAltWaypoint::command);
        QTRY_COMPARE(page.controller()->cmd(), LoiterToAltWaypoint::command);
        page.clickIn(QStringLiteral("mission.waypoint.altitude"), QStringLiteral("sliderPlus"));
        QTRY_COMPARE(page.held().altitude(), 120.5);
        page.save();
        QTRY_VERIFY(page.closed());
        QVERIFY(page.result());
        QCOMPARE(WaypointAdapter::toLegacyWaypoint(*page.result()),
                 Waypoint(4, QGeoCoordinate(-33.5, 151.25), 120.5, LoiterToAltWaypoint::command, 0, 10, 0, 0, true,
                          false));
        QVERIFY(page.settle());

        const WaypointPtr second = kind(flat(VTOLLandWaypoint::command, 40, 1, 0, 25, 90));
        page.open(second);
        QCOMPARE(page.controller()->waypoint(), second);
        QTRY_VERIFY(page.item(QStringLiteral("settingCard_mission.waypoint.land_behavior")));
        page.save();
        QTRY_VERIFY(page.closed());
        QCOMPARE(page.result(), second);
    }

    // While an editor is open, a second one is refused at once; the first stays.
    void oneEditorAtATime()
    {
        EditorPage page(kind(flat(LandWaypoint::command)));
        const int editorPage = Router::instance()->topPageId();
        bool refused = false;
        WaypointEditor::openEditor(kind(flat(RTLWaypoint::command)), [&](WaypointPtr returned) {
            refused = !returned;
        });
        QVERIFY(refused);
        QCOMPARE(Router::instance()->topPageId(), editorPage);
        QCOMPARE(page.controller()->cmd(), LandWaypoint::command);
    }

    // The kind card marks exactly the tile of the held kind and shows its description; a
    // tap on another tile moves the mark, the description and the panel to that kind. Land
    // and VTOL land share their icon and differ by label.
    void theTilesFollowTheKind_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("panelCard");
        QTest::newRow("waypoint to loiter") << 16 << 19 << "mission.waypoint.hover_time";
        QTest::newRow("loiter to land") << 19 << 21 << "mission.waypoint.abort_altitude";
        QTest::newRow("land to VTOL land") << 21 << 85 << "mission.waypoint.land_behavior";
        QTest::newRow("VTOL land to return") << 85 << 20 << "mission.waypoint.rtl.info";
        QTest::newRow("return to VTOL takeoff") << 20 << 84 << "mission.waypoint.transition_heading";
        QTest::newRow("VTOL takeoff to loiter to alt") << 84 << 31 << "mission.waypoint.heading_required";
        QTest::newRow("loiter to alt to waypoint") << 31 << 16 << "mission.waypoint.hold_time";
    }
    void theTilesFollowTheKind()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, panelCard);
        EditorPage page(kind(flat(from)));
        const auto selectedTiles = [&] {
            QList<int> selected;
            for (int cmd : kKinds)
                if (page.item(QStringLiteral("kindTile_") + QString::number(cmd))->property("selected").toBool())
                    selected << cmd;
            return selected;
        };
        const auto description = [&] { return EditorPage::textOf(page.item(QStringLiteral("kindDescription"))); };
        QCOMPARE(selectedTiles(), QList<int>{from});
        QCOMPARE(description(), kind(flat(from))->getDescription());

        page.chooseKind(to);
        QTRY_COMPARE(selectedTiles(), QList<int>{to});
        QCOMPARE(description(), kind(flat(to))->getDescription());
        QTRY_VERIFY(page.card(panelCard) && page.card(panelCard)->isVisible());

        page.chooseKind(to);
        QCOMPARE(selectedTiles(), QList<int>{to});
    }

    void landAndVtolLandDifferByLabel_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << "en_US";
        QTest::newRow("Chinese") << "zh_CN";
    }
    void landAndVtolLandDifferByLabel()
    {
        QFETCH(QString, locale);
        EditorPage page(kind(flat(NormalWaypoint::command)), locale);
        QQuickItem *land = page.item(QStringLiteral("kindTile_21"));
        QQuickItem *vtolLand = page.item(QStringLiteral("kindTile_85"));
        const QString landLabel = EditorPage::textOf(EditorPage::in(land, QStringLiteral("kindLabel")));
        const QString vtolLabel = EditorPage::textOf(EditorPage::in(vtolLand, QStringLiteral("kindLabel")));
        QVERIFY(!landLabel.isEmpty());
        QVERIFY2(landLabel != vtolLabel, qPrintable(landLabel));
        QCOMPARE(landLabel, nimbrel::tr(QStringLiteral("mission.waypoint.type.land")));
        QCOMPARE(vtolLabel, nimbrel::tr(QStringLiteral("mission.waypoint.type.vtol_land")));
        QCOMPARE(EditorPage::textOf(EditorPage::in(land, QStringLiteral("kindIcon"))),
                 EditorPage::textOf(EditorPage::in(vtolLand, QStringLiteral("kindIcon"))));
    }

    // The position card: six decimals and the degree sign, a minus sign kept.
    void thePositionReadsInDegrees()
    {
        EditorPage page(kind(Waypoint(0, QGeoCoordinate(-33.5, 120), 10, 16, 0, 0, 0, 0, false, false)));
        QCOMPARE(EditorPage::textOf(EditorPage::in(page.item(QStringLiteral("latitude")), QStringLiteral("value"))),
                 QStringLiteral("-33.500000°"));
        QCOMPARE(EditorPage::textOf(EditorPage::in(page.item(QStringLiteral("longitude")), QStringLiteral("value"))),
                 QStringLiteral("120.000000°"));
    }
};

NIMBREL_TEST_CLASS(TestWaypointEditor)
#include "tst_waypoint_editor.moc"
