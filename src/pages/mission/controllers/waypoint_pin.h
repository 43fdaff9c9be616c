#pragma once

#include "map_marker.h"

#include <QColor>
#include <QFont>
#include <QtQml/qqmlregistration.h>

// A map marker drawn as a round badge over a pin, in one colour, with a number in the
// badge. Marker and picture are one item, and pin and number one image: a plan of hundreds
// makes them quickly. The images of all markers share the window's texture atlas, so
// hundreds of overlapping markers are one texture and one material, which the GL renderer
// draws in a single batch instead of alternating an image and a glyph run per marker. Each
// image is made once and dropped when no marker shows it.
class WaypointPin : public MapMarker
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY lookChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY lookChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY lookChanged)

public:
    static constexpr int badgeSize = 24;
    static constexpr int pinSize = 26;

    // What a picture shows; equal looks share one texture.
    struct Look
    {
        QSize size;
        QColor color;
        QString text;
        QColor textColor;
        QFont font;

        QString key(double devicePixelRatio) const;
    };

    explicit WaypointPin(QQuickItem *parent = nullptr);

    QColor color() const { return m_look.color; }
    void setColor(const QColor &color);
    QString text() const { return m_look.text; }
    void setText(const QString &text);
    QColor textColor() const { return m_look.textColor; }
    void setTextColor(const QColor &color);
    QFont font() const { return m_look.font; }
    void setFont(const QFont &font);

    // The picture at `devicePixelRatio`, as the texture is made from it.
    static QImage picture(const Look &look, double devicePixelRatio);

signals:
    void lookChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;

private:
    template <typename T> void change(T &field, const T &value);

    Look m_look; // the size is the item's
};
