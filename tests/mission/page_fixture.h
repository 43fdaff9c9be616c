#pragma once

#include "app_state.h"
#include "connection_service.h"
#include "fake_vehicle.h"
#include "location_util.h"
#include "map_camera_controller.h"
#include "mission_planning_controller.h"
#include "registry.h"
#include "router.h"
#include "scripted_position_source.h"
#include "slippy_map.h"
#include "state_wait.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "test_environment.h"
#include "translator.h"
#include "ui_util.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace fixtures {

// The real window: the home page registers the station's services, then the main menu's
// "/mission_planning" opens the planning page over it, its controller made by the route's
// binding.
struct PlanningPage
{
    TestEnvironment env;
    QSignalSpy toasts{UiUtil::instance(), &UiUtil::toastRequested};
    MissionPlanningController *controller = nullptr;

    explicit PlanningPage(const QString &locale = QStringLiteral("en_US"))
    {
        env.openStore();
        env.startWindow(QStringLiteral("/home"));
        env.useLocale(locale);
        if (!QTest::qWaitForWindowExposed(window(), nimbrel::test::kStateWaitMs))
            qWarning("the window was never shown");
        nimbrel::Router::instance()->push(QStringLiteral("/mission_planning"));
        controller = nimbrel::Registry::find<MissionPlanningController>();
        if (!settle())
            qWarning("the planning page did not settle");
    }

    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(env.window()); }
    QQuickItem *item(const QString &name) const { return env.findItem(name); }
    bool shows(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    bool popupOpen(const QString &name) const
    {
        const QObject *popup = env.findObject(name);
        return popup && popup->property("visible").toBool();
    }
    // Fully open: the enter transition is over, so its buttons take clicks where they stand.
    bool popupOpened(const QString &name) const
    {
        const QObject *popup = env.findObject(name);
        return popup && popup->property("opened").toBool();
    }
    // `target` lies inside the open popup's frame, where a click on it lands on it.
    bool popupHolds(const QString &name, QQuickItem *target) const
    {
        const QObject *popup = env.findObject(name);
        if (!popup || !target || !popup->property("opened").toBool())
            return false;
        const QRectF frame(popup->property("x").toDouble(), popup->property("y").toDouble(),
                           popup->property("width").toDouble(), popup->property("height").toDouble());
        return frame.contains(centreOf(target));
    }
    SlippyMap *map() const { return qobject_cast<SlippyMap *>(item(QStringLiteral("missionMap"))); }
    MapCamera camera() const { return *controller->mapController()->camera(); }
    TelemetryService *telemetry() const { return nimbrel::Registry::find<TelemetryService>(); }
    // The page transition has ended and the map has its camera.
    bool settle() const
    {
        QObject *stack = nullptr;
        for (QObject *child : window()->findChildren<QObject *>())
            if (child->inherits("QQuickStackView"))
                stack = child;
        return stack && QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); },
                                        nimbrel::test::kStateWaitMs)
               && QTest::qWaitFor([this] { return map() && controller->mapController()->camera(); },
                                  nimbrel::test::kStateWaitMs);
    }
    // Where an item of the window is drawn, in window coordinates.
    QPoint centreOf(QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void click(QQuickItem *target) const { QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(target)); }
    QStringList toastMessages() const
    {
        QStringList messages;
        for (const QList<QVariant> &toast : toasts)
            messages << toast.at(2).toString();
        return messages;
    }
    // The items below `parent` (in the visual tree, where Repeaters put their delegates)
    // that are a T and whose name starts with `prefix`, in drawing order.
    template <typename T = QQuickItem>
    static QList<T *> itemsOf(QQuickItem *parent, const QString &prefix = {})
    {
        QList<T *> found;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (auto *typed = qobject_cast<T *>(item); typed && item->objectName().startsWith(prefix))
                found << typed;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        if (parent)
            walk(parent);
        return found;
    }
    static QList<QQuickItem *> named(QQuickItem *parent, const QString &prefix) { return itemsOf(parent, prefix); }
};

} // namespace fixtures
