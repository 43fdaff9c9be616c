#pragma once

#include "location_util.h"
#include "map_camera_controller.h"
#include "map_scene.h"
#include "mission_planning_binding.h"
#include "mission_planning_controller.h"
#include "registry.h"
#include "scripted_position_source.h"
#include "slippy_map.h"
#include "test_environment.h"
#include "translator.h"
#include "ui_util.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <memory>

namespace fixtures {

// An 800 x 600 map on the controller's camera, where the page would put it.
inline const QByteArray kPlannerMap = R"(
import QtQuick
import QtPositioning
import Nimbrel.Core
Item {
    SlippyMap {
        objectName: "map"
        anchors.fill: parent
        minZoom: 1
        maxZoom: 20
        initialCenter: QtPositioning.coordinate(39.9042, 116.4074)
        initialZoom: 16
    }
}
)";

// The planning controller as the page's binding registers it, its camera on a real map
// in an offscreen window, the ground station's position scripted, and the operator's
// feedback recorded.
struct Planner
{
    static constexpr int pageOwner = 23;

    TestEnvironment env;
    QSignalSpy toasts{UiUtil::instance(), &UiUtil::toastRequested};
    QSignalSpy titledSnackBars{UiUtil::instance(), &UiUtil::titledSnackBarRequested};
    QSignalSpy confirmations{UiUtil::instance(), &UiUtil::dialogRequested};
    MissionPlanningController *controller = nullptr;
    std::unique_ptr<MapScene> scene;

    // `beforePage` runs on the fresh registry before the page's binding: the services the
    // page finds there.
    explicit Planner(LocationUtil::SourceFactory location = ScriptedPositionSource::factory(),
                     const std::function<void()> &beforePage = {})
    {
        env.useLocale(QStringLiteral("en_US"));
        if (beforePage)
            beforePage();
        LocationUtil::setSourceFactory(std::move(location));
        nimbrel::Registry::setCurrentOwner(pageOwner);
        MissionPlanningBinding::dependencies();
        controller = nimbrel::Registry::find<MissionPlanningController>();
        nimbrel::Registry::setCurrentOwner(0);
        scene = std::make_unique<MapScene>(kPlannerMap, QSize(800, 600));
        scene->map()->setController(controller->mapController());
    }
    ~Planner() { scene.reset(); }

    // Leaves the page and opens it again, as the operator does with its back arrow.
    void reopen()
    {
        nimbrel::Registry::releaseOwner(pageOwner);
        nimbrel::Registry::setCurrentOwner(pageOwner);
        MissionPlanningBinding::dependencies();
        controller = nimbrel::Registry::find<MissionPlanningController>();
        nimbrel::Registry::setCurrentOwner(0);
        scene->map()->setController(controller->mapController());
    }

    QWindow *window() { return &scene->view(); }
    MapCamera camera() const { return *controller->mapController()->camera(); }
    const QList<Waypoint> &plan() const { return controller->waypoints(); }
    ScriptedPositionSource *location() const { return ScriptedPositionSource::latest(); }

    // A tap in adding mode, answered in the kind dialog with `command`.
    bool add(const QGeoCoordinate &where, int command)
    {
        if (!controller->isAddingMode())
            controller->toggleAddingMode();
        QSignalSpy asked(controller, &MissionPlanningController::waypointTypeDialogRequested);
        controller->onMapTap(where);
        if (asked.count() != 1 || asked.first().at(0).value<QGeoCoordinate>() != where)
            return false;
        controller->_addWaypoint(where, command);
        return true;
    }
    // The last confirmation asked for, answered.
    void answer(bool confirmed)
    {
        UiUtil::instance()->answerDialog(confirmations.last().at(0).toInt(), confirmed);
    }

    QStringList toastMessages() const
    {
        QStringList messages;
        for (const QList<QVariant> &toast : toasts)
            messages << toast.at(2).toString();
        return messages;
    }

    // The operator drags the map by `delta` with the mouse, slowly enough not to fling.
    void dragMap(const QPoint &delta)
    {
        const QPoint from(400, 300);
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window(), from + delta / 2);
        QTest::mouseMove(window(), from + delta);
        scene->clock().advance(300);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, from + delta);
        scene->clock().advance(1000);
    }
    // One notch of the mouse wheel at `at`.
    void wheel(const QPointF &at, int delta)
    {
        QWheelEvent event(at, window()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window(), &event);
    }
};

inline bool near(const QGeoCoordinate &a, const QGeoCoordinate &b, double metres = 0.01)
{
    return a.isValid() && b.isValid() && a.distanceTo(b) < metres;
}

inline QString text(const char *key)
{
    return nimbrel::tr(QString::fromLatin1(key));
}

} // namespace fixtures
