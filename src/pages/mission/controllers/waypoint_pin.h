#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The picture of a plan item's marker: a round badge over a pin, in one colour. Every pin of
// a window and colour draws the same texture, made once, so that hundreds of markers cost
// one small image blit each rather than a rounded shape and an icon glyph to rasterize.
class WaypointPin : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    static constexpr int badgeSize = 24;
    static constexpr int pinSize = 26;

    explicit WaypointPin(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // The picture at `devicePixelRatio`, as the texture is made from it.
    static QImage picture(const QSize &size, const QColor &color, double devicePixelRatio);

signals:
    void colorChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;

private:
    QColor m_color; // set by the view from the theme
};
