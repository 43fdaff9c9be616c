/*
 * Shows the attitude ball as four stacked child layers (sphere, horizon, dial, plane). Each layer
 * paints through a member of the ball that first lets the shared AttitudeBallPainter rebuild its
 * cached images for the current side and pixel ratio. Setters, window resizes and becoming visible
 * all lead to _repaintIfChanged, which compares the current inputs with m_shown and updates only
 * the layers whose picture differs. The paint members read m_shown, not the live properties.
 */
#include "attitude_ball.h"

#include "attitude_ball_layer.h"

#include <QPainter>
#include <QQuickWindow>
#include <cmath>
#include <utility>

// Layers created later stack above earlier ones, so this order puts the plane on top and the
// sphere at the back.
AttitudeBall::AttitudeBall(QQuickItem *parent)
    : QQuickItem(parent),
      m_sphereLayer(_addLayer(&AttitudeBall::_paintSphere)),
      m_horizonLayer(_addLayer(&AttitudeBall::_paintHorizon)),
      m_dialLayer(_addLayer(&AttitudeBall::_paintDial)),
      m_planeLayer(_addLayer(&AttitudeBall::_paintPlane))
{
}

AttitudeBallLayer *AttitudeBall::_addLayer(void (AttitudeBall::*paint)(QPainter &))
{
    return new AttitudeBallLayer(this, [this, paint](QPainter &p) { (this->*paint)(p); });
}

AttitudeInputs AttitudeBall::inputs() const
{
    // Positions are filled only with a valid fix and two valid coordinates; otherwise the plane
    // symbol is not drawn.
    AttitudeInputs in{m_roll, m_pitch, m_yaw, m_compassHeading, {}, {}, _getDeviceRotation()};
    if (m_positionValid && m_aircraft.isValid() && m_home.isValid()) {
        in.aircraft = m_aircraft;
        in.home = m_home;
    }
    return in;
}

int AttitudeBall::_getDeviceRotation() const
{
    const QQuickWindow *w = window();
    // Portrait or square windows give 90, which turns the rose a quarter turn; with no window the
    // ball counts as landscape.
    return !w || w->width() > w->height() ? 0 : 90;
}

// A hidden ball (a page over it) draws nothing; it catches up when shown again.
void AttitudeBall::_repaintIfChanged()
{
    if (!isVisible())
        return;
    const AttitudeInputs next = inputs();
    // Changes under shouldRepaint's thresholds leave m_shown as it was, so slow drift builds up
    // until it crosses one. Example: with roll 10.0 shown, 10.4 is ignored and 10.6 repaints.
    if (m_hasShown && !AttitudeBallPainter::shouldRepaint(m_shown, next))
        return;
    const bool first = !std::exchange(m_hasShown, true);
    const AttitudeInputs was = std::exchange(m_shown, next);
    // Roll turns the finished texture instead of repainting it; a non-finite roll shows level.
    m_horizonLayer->setRotation(std::isfinite(next.roll) ? -next.roll : 0);
    const bool turned = AttitudeBallPainter::roseTurn(was) != AttitudeBallPainter::roseTurn(next);
    if (first || was.pitch != next.pitch)
        m_horizonLayer->update();
    if (first || turned)
        m_dialLayer->update();
    if (first || turned || was.yaw != next.yaw || was.aircraft != next.aircraft || was.home != next.home)
        m_planeLayer->update();
}

void AttitudeBall::itemChange(ItemChange change, const ItemChangeData &data)
{
    // Size signals follow the current window, so a turn between portrait and landscape re-checks
    // the device rotation.
    if (change == ItemSceneChange) {
        disconnect(m_windowWidth);
        disconnect(m_windowHeight);
        if (data.window) {
            m_windowWidth = connect(data.window, &QWindow::widthChanged, this, &AttitudeBall::_repaintIfChanged);
            m_windowHeight = connect(data.window, &QWindow::heightChanged, this, &AttitudeBall::_repaintIfChanged);
        }
    }
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange || (change == ItemVisibleHasChanged && data.boolValue))
        _repaintIfChanged();
}

void AttitudeBall::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    const double side = std::min(width(), height());
    for (AttitudeBallLayer *layer : {m_sphereLayer, m_horizonLayer, m_dialLayer, m_planeLayer}) {
        layer->setSize(QSizeF(side, side));
        layer->update();
    }
}

void AttitudeBall::_prepare()
{
    ++m_paintCount;
    // prepare rebuilds only when the side or ratio changed, so only the first layer painted after
    // a change pays for it.
    m_painter.prepare(std::min(width(), height()), window() ? window()->effectiveDevicePixelRatio() : 1);
}

void AttitudeBall::_paintSphere(QPainter &p)
{
    _prepare();
    m_painter.paintSphere(p);
}

void AttitudeBall::_paintHorizon(QPainter &p)
{
    _prepare();
    m_painter.paintHorizon(p, m_shown.pitch);
}

void AttitudeBall::_paintDial(QPainter &p)
{
    _prepare();
    m_painter.paintDial(p, AttitudeBallPainter::roseTurn(m_shown));
}

void AttitudeBall::_paintPlane(QPainter &p)
{
    _prepare();
    m_painter.paintPlane(p, m_shown);
}

double AttitudeBall::sideFor(const QString &sizeSetting)
{
    if (sizeSetting == QLatin1String("large"))
        return 180;
    if (sizeSetting == QLatin1String("small"))
        return 120;
    return 150;
}

QPointF AttitudeBall::dragged(QPointF offset, QPointF delta, QSizeF area, double side)
{
    constexpr double margin = 16;
    // Example: an area of 400 x 300 with side 150 gives maxX 234 and maxY 134, so a drag to (250,
    // 150) stops at (234, 134). With less than 2 x 16 units of spare room on either axis, the ball
    // stays put.
    const double maxX = std::max(0.0, area.width() - side - margin);
    const double maxY = std::max(0.0, area.height() - side - margin);
    if (maxX < margin || maxY < margin)
        return offset;
    const QPointF next = offset + delta;
    return {std::clamp(next.x(), margin, maxX), std::clamp(next.y(), margin, maxY)};
}
