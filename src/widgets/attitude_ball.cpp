#include "attitude_ball.h"

#include <QPainter>
#include <QQuickWindow>

AttitudeBall::AttitudeBall(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setOpaquePainting(false);
    setAntialiasing(true);
}

AttitudeInputs AttitudeBall::inputs() const
{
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
    return !w || w->width() > w->height() ? 0 : 90;
}

void AttitudeBall::_repaintIfChanged()
{
    if (!m_hasPainted || AttitudeBallPainter::shouldRepaint(m_painted, inputs()))
        update();
}

void AttitudeBall::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemSceneChange) {
        disconnect(m_windowWidth);
        disconnect(m_windowHeight);
        if (data.window) {
            m_windowWidth = connect(data.window, &QWindow::widthChanged, this, &AttitudeBall::_repaintIfChanged);
            m_windowHeight = connect(data.window, &QWindow::heightChanged, this, &AttitudeBall::_repaintIfChanged);
        }
    }
    QQuickPaintedItem::itemChange(change, data);
}

void AttitudeBall::paint(QPainter *painter)
{
    m_painted = inputs();
    m_hasPainted = true;
    ++m_paintCount;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1;
    m_painter.paint(*painter, std::min(width(), height()), m_painted, dpr);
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
    const double maxX = std::max(0.0, area.width() - side - margin);
    const double maxY = std::max(0.0, area.height() - side - margin);
    if (maxX < margin || maxY < margin)
        return offset;
    const QPointF next = offset + delta;
    return {std::clamp(next.x(), margin, maxX), std::clamp(next.y(), margin, maxY)};
}
