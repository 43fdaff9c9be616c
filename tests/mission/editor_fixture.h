#pragma once

#include "base_waypoint_edit_controller.h"
#include "page_fixture.h"
#include "state_wait.h"
#include "waypoint_adapter.h"
#include "waypoint_editor.h"
#include "waypoint_factory.h"

#include <QQuickItem>
#include <QtQuickTest/quicktest.h>
#include <QTest>
#include <QtNumeric>
#include <algorithm>

namespace fixtures {

// The flat item of `command` with the given parameters at a point off Sydney.
inline Waypoint flat(int command, double altitude = 120, double p1 = 0, double p2 = 0, double p3 = 0, double p4 = 0)
{
    return Waypoint(4, QGeoCoordinate(-33.5, 151.25), altitude, command, p1, p2, p3, p4, true, false);
}

inline WaypointPtr kind(const Waypoint &item)
{
    return WaypointAdapter::fromLegacyWaypoint(item);
}

// The waypoint editor in the real window, opened on an item over the home page as the
// planner opens it, with what it closed with recorded.
struct EditorPage
{
    TestEnvironment env;
    QSignalSpy toasts{UiUtil::instance(), &UiUtil::toastRequested};
    // What the editor closed with; shared with its callback, which may run after the page.
    struct Outcome
    {
        bool closed = false;
        WaypointPtr result;
    };
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();

    explicit EditorPage(const WaypointPtr &waypoint, const QString &locale = QStringLiteral("en_US"))
    {
        env.openStore();
        env.startWindow(QStringLiteral("/home"));
        env.useLocale(locale);
        if (!QTest::qWaitForWindowExposed(window(), nimbrel::test::kStateWaitMs))
            qWarning("the window was never shown");
        open(waypoint);
    }

    void open(const WaypointPtr &waypoint)
    {
        outcome = std::make_shared<Outcome>();
        WaypointEditor::openEditor(waypoint, [outcome = outcome](WaypointPtr returned) {
            outcome->closed = true;
            outcome->result = std::move(returned);
        });
        if (!settle())
            qWarning("the editor did not settle");
    }

    bool closed() const { return outcome->closed; }
    const WaypointPtr &result() const { return outcome->result; }

    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(env.window()); }
    BaseWaypointEditController *controller() const { return WaypointEditor::instance()->controller(); }
    // The held item in its flat form.
    Waypoint held() const { return WaypointAdapter::toLegacyWaypoint(*controller()->waypoint()); }

    bool settle() const
    {
        QObject *stack = nullptr;
        for (QObject *child : window()->findChildren<QObject *>())
            if (child->inherits("QQuickStackView"))
                stack = child;
        return stack && QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); },
                                        nimbrel::test::kStateWaitMs);
    }

    QQuickItem *item(const QString &name) const { return env.findItem(name); }
    // The settings card titled `titleKey`.
    QQuickItem *card(const QString &titleKey) const { return item(QStringLiteral("settingCard_") + titleKey); }
    // The first item named `name` below `parent`.
    static QQuickItem *in(QQuickItem *parent, const QString &name)
    {
        for (QQuickItem *found : PlanningPage::named(parent, name))
            if (found->objectName() == name)
                return found;
        return nullptr;
    }
    static QString textOf(QQuickItem *item) { return item ? item->property("text").toString() : QStringLiteral("<missing>"); }

    QPoint centreOf(QQuickItem *target) const
    {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    // Scrolls the column that holds `target` until the whole of it is in view, as the
    // operator would before touching it: a card low in a panel starts below the window.
    static void reveal(QQuickItem *target)
    {
        QQuickItem *column = target->parentItem();
        while (column && !column->inherits("QQuickFlickable"))
            column = column->parentItem();
        if (!column)
            return;
        auto *content = column->property("contentItem").value<QQuickItem *>();
        const double top = target->mapToItem(content, QPointF(0, 0)).y();
        const double view = column->height();
        double contentY = column->property("contentY").toDouble();
        if (top + target->height() > contentY + view)
            contentY = top + target->height() - view;
        if (top < contentY)
            contentY = top;
        const double most = std::max(0.0, column->property("contentHeight").toDouble() - view);
        column->setProperty("contentY", std::clamp(contentY, 0.0, most));
        reveal(column);
    }
    void click(QQuickItem *target) const
    {
        if (!target) {
            qWarning("nothing to click");
            return;
        }
        if (!QQuickTest::qWaitForPolish(window()))
            qWarning("the window was never laid out");
        reveal(target);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(target));
    }
    void clickIn(const QString &titleKey, const QString &name) const { click(in(card(titleKey), name)); }
    // The typed-input sheet's text field, and whether the sheet is open.
    QQuickItem *inputField() const { return in(item(QStringLiteral("typedInputPanel")), QStringLiteral("floatingField")); }
    bool sheetOpen() const
    {
        const QObject *sheet = env.findObject(QStringLiteral("typedInputSheet"));
        return sheet && sheet->property("visible").toBool();
    }
    void save() const { click(item(QStringLiteral("saveWaypoint"))); }
    void chooseKind(int cmd) const { click(item(QStringLiteral("kindTile_") + QString::number(cmd))); }
};

} // namespace fixtures
