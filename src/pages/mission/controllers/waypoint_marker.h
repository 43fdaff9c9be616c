#pragma once

#include "waypoint.h"
#include "waypoint_pin.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

class MissionPlanningController;

// A plan item on the map: its number over a pin, 40 x 50, in the theme's primary colour. A
// tap focuses the item, a pan drags it (the map stays). Items the map does not draw (a
// return to launch, an item without a position) have a marker of no size, which shows
// nothing and takes no input. Made in C++ whole, with no bindings to evaluate: a layer
// makes hundreds of them in one turn.
class WaypointMarker : public WaypointPin
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int sourceIndex READ sourceIndex WRITE setSourceIndex NOTIFY sourceIndexChanged REQUIRED)
    Q_PROPERTY(Waypoint waypoint READ waypoint WRITE setWaypoint NOTIFY waypointChanged REQUIRED)
    Q_PROPERTY(MissionPlanningController *controller READ controller WRITE setController NOTIFY controllerChanged)

public:
    static constexpr QSize drawnSize{40, 50};

    explicit WaypointMarker(QQuickItem *parent = nullptr);

    int sourceIndex() const { return m_sourceIndex; }
    void setSourceIndex(int index);
    const Waypoint &waypoint() const { return m_waypoint; }
    void setWaypoint(const Waypoint &waypoint);
    MissionPlanningController *controller() const { return m_controller; }
    void setController(MissionPlanningController *controller);

signals:
    void sourceIndexChanged();
    void waypointChanged();
    void controllerChanged();

private:
    void _applyTheme();

    int m_sourceIndex = -1;
    Waypoint m_waypoint;
    QPointer<MissionPlanningController> m_controller;
};
