#pragma once

#include "map_raster_layer.h"

#include <QColor>
#include <QGeoCoordinate>
#include <QtQml/qqmlregistration.h>

// A circle of a radius in metres on the ground around a geographic centre, filled and
// bordered. A negative radius (a counter-clockwise loiter) is drawn by its size; a
// radius of 0 draws nothing.
class MapCircle : public MapRasterLayer
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QGeoCoordinate center READ center WRITE setCenter NOTIFY centerChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY borderColorChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)

public:
    explicit MapCircle(QQuickItem *parent = nullptr);

    QGeoCoordinate center() const { return m_center; }
    void setCenter(const QGeoCoordinate &center);
    double radius() const { return m_radius; }
    void setRadius(double metres);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);

    // The radius on screen at `zoom`, in logical pixels.
    double pixelRadius(double zoom) const;

signals:
    void centerChanged();
    void radiusChanged();
    void colorChanged();
    void borderColorChanged();
    void borderWidthChanged();

protected:
    QRectF contentBounds() const override;
    double paintMargin() const override { return m_borderWidth / 2 + 1; }
    int paintContent(const TilePainter &painter, const Frame &frame) const override;

private:
    double worldRadius() const;

    QGeoCoordinate m_center;
    double m_radius = 0;
    QColor m_color = Qt::transparent;
    QColor m_borderColor = Qt::black;
    double m_borderWidth = 2;
};
