/*
 * Places a MapMarker's box over its coordinate and turns input on it into taps or pans. place runs
 * when the coordinate, the size or the map's camera changes, and after a map is found. Mouse input
 * and the first touch point go through press, move, release and cancel, which share m_pressed,
 * m_panning, m_touch and the two scene positions. A press arms the gesture, and movement past the
 * slop starts a pan and reports steps. A release then ends the pan or emits tapped, while cancel
 * ends a pan without a tap.
 */
#include "map_marker.h"

#include "slippy_map.h"

#include <QMouseEvent>
#include <QQuickWindow>
#include <QTouchEvent>
#include <cmath>

MapMarker::MapMarker(QQuickItem *parent) : QQuickItem(parent) {}

void MapMarker::setCoordinate(const QGeoCoordinate &coordinate)
{
    if (m_coordinate == coordinate)
        return;
    m_coordinate = coordinate;
    place();
    emit coordinateChanged();
}

void MapMarker::setInteractive(bool interactive)
{
    if (m_interactive == interactive)
        return;
    m_interactive = interactive;
    // With no accepted buttons and no touch, presses pass through to the items below, such as the
    // map.
    setAcceptedMouseButtons(interactive ? Qt::LeftButton : Qt::NoButton);
    setAcceptTouchEvents(interactive);
    // Turning interaction off during a pan ends it, so that every panStarted is matched by a
    // panEnded.
    if (!interactive)
        cancel();
    emit interactiveChanged();
}

// QML gives an item its parent before that parent has its own, so the map is looked
// for again once the whole tree stands.
void MapMarker::componentComplete()
{
    QQuickItem::componentComplete();
    findMap();
}

void MapMarker::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged)
        findMap();
}

void MapMarker::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only a size change re-places the box, because it is centred by its own width and height;
    // position changes come from place itself.
    if (newGeometry.size() != oldGeometry.size())
        place();
}

void MapMarker::findMap()
{
    disconnect(m_cameraConnection);
    SlippyMap *found = nullptr;
    for (QQuickItem *item = parentItem(); item && !found; item = item->parentItem())
        found = qobject_cast<SlippyMap *>(item);
    m_map = found;
    if (m_map)
        m_cameraConnection = connect(m_map, &SlippyMap::cameraChanged, this, &MapMarker::place);
    place();
}

void MapMarker::place()
{
    // With no map or no valid coordinate the marker hides instead of keeping a stale position.
    if (!m_map || !m_coordinate.isValid()) {
        setVisible(false);
        return;
    }
    // The layers cover the map from its top left corner, so map pixels are layer pixels.
    // Whole device pixels keep the content as sharp as the tiles under it.
    const QPointF centre = m_map->currentCamera().geoToScreen(m_coordinate);
    // Example: with ratio 2, an x of 10.3 becomes round(20.6) / 2 = 10.5.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const auto snap = [ratio](double value) { return std::round(value * ratio) / ratio; };
    // Example: a 20 by 20 box on a point at (100, 50) goes to (90, 40).
    setPosition({snap(centre.x() - width() / 2), snap(centre.y() - height() / 2)});
    // An empty box intersects nothing, so a marker without a size stays hidden.
    setVisible(QRectF(position(), size()).intersects(QRectF(0, 0, m_map->width(), m_map->height())));
}

void MapMarker::mousePressEvent(QMouseEvent *event)
{
    press(event->scenePosition(), false);
}

void MapMarker::mouseMoveEvent(QMouseEvent *event)
{
    move(event->scenePosition());
}

void MapMarker::mouseReleaseEvent(QMouseEvent *)
{
    release();
}

// Losing the grab, for example to another item, ends the gesture as a cancel, so there is no tap.
void MapMarker::mouseUngrabEvent()
{
    cancel();
}

void MapMarker::touchEvent(QTouchEvent *event)
{
    if (event->type() == QEvent::TouchCancel || event->points().isEmpty()) {
        cancel();
        return;
    }
    // Only the first point is followed; further fingers do not change the gesture.
    const QEventPoint &point = event->points().constFirst();
    switch (point.state()) {
    case QEventPoint::Pressed:
        press(point.scenePosition(), true);
        break;
    case QEventPoint::Released:
        release();
        break;
    // Stationary points land here too; once panning, they report a step of zero.
    default:
        move(point.scenePosition());
        break;
    }
}

// Scene positions: the marker itself moves while it is panned.
void MapMarker::press(const QPointF &scenePosition, bool touch)
{
    // A new press replaces any earlier unfinished one without ending its pan.
    m_pressed = true;
    m_panning = false;
    m_touch = touch;
    m_pressScenePosition = m_lastScenePosition = scenePosition;
}

void MapMarker::move(const QPointF &scenePosition)
{
    // Movement without a press, such as hover, is ignored.
    if (!m_pressed)
        return;
    if (!m_panning) {
        const QPointF moved = scenePosition - m_pressScenePosition;
        const double slop = m_touch ? SlippyMap::touchSlop : SlippyMap::mouseSlop;
        // Example: a press at (0, 0) moved to (3, 4) is 5 pixels away; with a slop of 5 or more,
        // it is still treated as a possible tap.
        if (std::hypot(moved.x(), moved.y()) <= slop)
            return;
        m_panning = true;
        emit panStarted();
    }
    // The first step is measured from the press point, so it includes the distance travelled
    // within the slop. Example: crossing it at (6, 8) reports a step of (6, 8).
    const QPointF step = scenePosition - m_lastScenePosition;
    m_lastScenePosition = scenePosition;
    emit panUpdated(step.x(), step.y());
}

void MapMarker::release()
{
    if (!m_pressed)
        return;
    // The state is cleared before the signal, so handlers see the marker idle.
    const bool panned = m_panning;
    m_pressed = m_panning = false;
    if (panned)
        emit panEnded();
    else
        emit tapped();
}

void MapMarker::cancel()
{
    const bool panned = m_panning;
    m_pressed = m_panning = false;
    // A cancel without a pan emits nothing, so a cancelled press never counts as a tap.
    if (panned)
        emit panEnded();
}
