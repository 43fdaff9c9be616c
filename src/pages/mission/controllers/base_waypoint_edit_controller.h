#pragma once

#include "base_waypoint.h"
#include "observable.h"

#include <QGeoCoordinate>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

using WaypointPtr = std::shared_ptr<const BaseWaypoint>;

// The waypoint editor's page controller: holds the item being edited, a copy the planner
// made for this editing, so leaving without Save changes nothing. Every edit replaces the
// held item with a new copy and always tells the listeners, even of an equal copy. The
// kind controllers add one update per editable field of their kind; a change of kind
// registers the controller of the new kind in this one's place.
class BaseWaypointEditController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the waypoint editor's binding registers it")

    NIMBREL_OBSERVABLE_RO_P(Always, WaypointPtr, waypoint, setWaypoint)
    // What the page reads of the held item.
    Q_PROPERTY(int cmd READ cmd NOTIFY waypointChanged)
    Q_PROPERTY(QGeoCoordinate position READ position NOTIFY waypointChanged)
    Q_PROPERTY(QString description READ getWaypointTypeDescription NOTIFY waypointChanged)

public:
    explicit BaseWaypointEditController(WaypointPtr waypoint, QObject *parent = nullptr);

    void onInit() {}

    int cmd() const { return waypoint()->cmd(); }
    QGeoCoordinate position() const { return waypoint()->position(); }
    QString getWaypointTypeDescription() const { return waypoint()->getDescription(); }

    Q_INVOKABLE void updateAltitude(double altitude);
    // Holds `waypoint` (another kind) and hands the editing on to a controller of its kind.
    void updateWaypointType(WaypointPtr waypoint);
    // Closes the editor page with the held item as its result.
    Q_INVOKABLE void saveWaypoint();

protected:
    // The held item as `Kind`; null when it is of another kind.
    template <typename Kind>
    std::shared_ptr<const Kind> held() const
    {
        return std::dynamic_pointer_cast<const Kind>(waypoint());
    }
    // Replaces the held item by its copy with `value` in the field that `copy` writes; an
    // item of another kind stays as it is.
    template <typename Kind>
    void edit(std::shared_ptr<const Kind> (Kind::*copy)(double) const, double value)
    {
        if (auto item = held<Kind>())
            setWaypoint(((*item).*copy)(value));
    }

private:
    void _registerControllerForNewType();
};
