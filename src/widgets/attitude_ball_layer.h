#pragma once

#include <QQuickPaintedItem>
#include <functional>

// One layer of the attitude ball: a texture of its own, painted by the ball's function
// only when the ball asks, so that turning or moving it costs no painting.
class AttitudeBallLayer : public QQuickPaintedItem
{
    Q_OBJECT

public:
    using Paint = std::function<void(QPainter &)>;

    AttitudeBallLayer(QQuickItem *parent, Paint paint);

    void paint(QPainter *painter) override;

private:
    Paint m_paint;
};
