#pragma once

#include "base_waypoint_edit_controller.h"
#include "base_waypoint_settings.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQmlEngine;
class QJSEngine;

// The waypoint editor: the page that edits one plan item, and what its view asks of C++.
// The view finds the page's controller here each time it acts, so that after a change of
// kind it works with the controller of the new kind.
class WaypointEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(BaseWaypointEditController *controller READ controller NOTIFY controllerChanged)
    // The kind tiles in order: "cmd", "label" and "icon".
    Q_PROPERTY(QVariantList waypointTypes READ waypointTypes CONSTANT)

public:
    static WaypointEditor *instance();
    static WaypointEditor *create(QQmlEngine *, QJSEngine *);

    // Opens the editor on `waypoint`; `onClosed` runs when the page closes, with the item
    // Save returned or null when the page was left otherwise. While an editor is open
    // another is refused, and its `onClosed` runs with null at once.
    static void openEditor(WaypointPtr waypoint, std::function<void(WaypointPtr)> onClosed);

    BaseWaypointEditController *controller() const;
    QVariantList waypointTypes() const;

    // A kind tile's tap: another kind than the held one becomes a new item of that kind.
    Q_INVOKABLE void _onWaypointTypeChanged(int cmd);
    // The settings panel of `controller`'s kind; it goes with the controller.
    Q_INVOKABLE BaseWaypointSettings *createSettings(BaseWaypointEditController *controller) const;
    // A position read-out: degrees with six decimals and the degree sign.
    Q_INVOKABLE QString degrees(double value) const;
    // The back arrow: leaves at once when nothing was changed, else only after the
    // operator agrees to drop the changes.
    Q_INVOKABLE void leave();
    // The held item differs from the one the editor opened on.
    bool hasChanges() const;

    // The new item of the kind `cmd`: the held item's seq, position, altitude and flags,
    // every field of the kind its default.
    static WaypointPtr _createNewTypeWaypoint(const BaseWaypoint &waypoint, int cmd);

signals:
    void controllerChanged();

private:
    explicit WaypointEditor(QObject *parent = nullptr);

    void _hold(BaseWaypointEditController *controller);
    void _closed(int page);

    WaypointPtr m_opened; // the item of the open editor, as it came
    int m_page = 0;       // the open editor's page; 0 for none
    QPointer<BaseWaypointEditController> m_controller;
};
