#pragma once

#include "map_raster_layer.h"
#include "polyline_geometry.h"
#include "track_model.h"

#include <QColor>
#include <QGeoCoordinate>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A solid line through geographic points, with round caps and joins, in one colour (its
// alpha applies to the line as a whole). The points come from `path`, or, for a line
// that grows, from a TrackModel, whose appended points extend the line in place.
class MapPolyline : public MapRasterLayer
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(TrackModel *track READ track WRITE setTrack NOTIFY trackChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)

public:
    explicit MapPolyline(QQuickItem *parent = nullptr);

    QVariantList path() const;
    void setPath(const QVariantList &path);
    void setCoordinates(const QList<QGeoCoordinate> &coordinates);
    TrackModel *track() const { return m_track; }
    void setTrack(TrackModel *track);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double width);

    // The points kept for drawing at the camera's zoom (after simplification).
    std::size_t drawnPoints() const;

signals:
    void pathChanged();
    void trackChanged();
    void colorChanged();
    void strokeWidthChanged();

protected:
    QRectF contentBounds() const override;
    double paintMargin() const override;
    int paintContent(const TilePainter &painter, const Frame &frame) const override;
    double rasterOpacity() const override { return m_color.alphaF(); }

private:
    void rebuildFromTrack();
    void onTrackAppended(int first, int count);
    QPen pen() const;
    static int levelFor(double zoom);

    QList<QGeoCoordinate> m_path;
    QPointer<TrackModel> m_track;
    QList<QMetaObject::Connection> m_trackConnections;
    PolylineGeometry m_geometry;
    QColor m_color = Qt::black;
    double m_strokeWidth = 3;
};
