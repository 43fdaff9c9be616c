/*
 * Forwards each Qt Quick paint of a transparent, antialiased layer to the function its owner
 * supplied.
 */
#include "attitude_ball_layer.h"

AttitudeBallLayer::AttitudeBallLayer(QQuickItem *parent, Paint paint)
    : QQuickPaintedItem(parent), m_paint(std::move(paint))
{
    setOpaquePainting(false);
    setAntialiasing(true);
    setSmooth(true);
}

void AttitudeBallLayer::paint(QPainter *painter)
{
    m_paint(*painter);
}
