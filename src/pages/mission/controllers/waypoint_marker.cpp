/*
 * Shows one plan item on the map as a numbered pin. The marker takes its font and theme colours
 * once, and takes the theme colours again on each theme change. Taps and pans go to the planning
 * controller with the item's index, and nothing is sent while no controller is set.
 */
#include "waypoint_marker.h"

#include "app_theme.h"
#include "mission_map_geometry.h"
#include "mission_planning_controller.h"
#include "type_scale.h"

WaypointMarker::WaypointMarker(QQuickItem *parent) : WaypointPin(parent)
{
    QFont font;
    font.setPixelSize(TypeScale{}.caption);
    font.setWeight(QFont::Bold);
    setFont(font);
    // Applied once now, then again on each theme change.
    _applyTheme();
    connect(AppTheme::instance(), &AppTheme::themeChanged, this, &WaypointMarker::_applyTheme);
    // Each gesture names the item by its source index.
    connect(this, &MapMarker::tapped, this, [this] {
        if (m_controller)
            m_controller->focusWaypoint(m_sourceIndex);
    });
    connect(this, &MapMarker::panStarted, this, [this] {
        if (m_controller)
            m_controller->startDraggingWaypoint(m_sourceIndex);
    });
    // The pan offsets reach the controller as one point.
    connect(this, &MapMarker::panUpdated, this, [this](qreal dx, qreal dy) {
        if (m_controller)
            m_controller->updateDraggingWaypoint(QPointF(dx, dy), m_sourceIndex);
    });
    connect(this, &MapMarker::panEnded, this, [this] {
        if (m_controller)
            m_controller->endDraggingWaypoint();
    });
}

void WaypointMarker::setSourceIndex(int index)
{
    if (m_sourceIndex == index)
        return;
    m_sourceIndex = index;
    // For example, index 4 gives the name "waypointMarker_4" and shows the number 5.
    setObjectName(QStringLiteral("waypointMarker_%1").arg(index));
    setText(QString::number(index + 1));
    emit sourceIndexChanged();
}

void WaypointMarker::setWaypoint(const Waypoint &waypoint)
{
    // An equal item changes nothing and emits nothing.
    if (m_waypoint == waypoint)
        return;
    m_waypoint = waypoint;
    const bool drawn = MissionMapGeometry::isDrawn(waypoint);
    // A size of zero makes the pin drop its scene node, so the marker draws nothing.
    setSize(drawn ? QSizeF(drawnSize) : QSizeF(0, 0));
    // The marker takes no input while it is not drawn.
    setInteractive(drawn);
    setCoordinate(waypoint.position());
    emit waypointChanged();
}

void WaypointMarker::setController(MissionPlanningController *controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    emit controllerChanged();
}

void WaypointMarker::_applyTheme()
{
    setColor(AppTheme::colors().primary);
    setTextColor(AppTheme::colors().onPrimary);
}
