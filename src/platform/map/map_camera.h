#pragma once

#include "geo_bounds.h"
#include "web_mercator.h"

#include <QGeoCoordinate>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// One state of a map view's camera: where it looks, how close, and the viewport it
// fills. A value: it does not follow the view after it was taken.
struct MapCamera
{
    Q_GADGET
    QML_VALUE_TYPE(mapCamera)
    Q_PROPERTY(QGeoCoordinate center READ center CONSTANT)
    Q_PROPERTY(double zoom MEMBER zoom CONSTANT)
    Q_PROPERTY(QSizeF size MEMBER size CONSTANT)
    Q_PROPERTY(GeoBounds bounds MEMBER bounds CONSTANT)

public:
    MapCamera() = default;
    MapCamera(const nimbrel::map::WorldPoint &centre, double zoom, const QSizeF &size);

    nimbrel::map::WorldPoint centreWorld;
    double zoom = 0;
    QSizeF size;
    GeoBounds bounds;

    QGeoCoordinate center() const;
    const GeoBounds &visibleBounds() const { return bounds; }
    // World pixels across the world at this zoom.
    double worldSize() const { return nimbrel::map::worldSize(zoom); }

    // Logical pixels from the viewport's top left corner.
    Q_INVOKABLE QPointF geoToScreen(const QGeoCoordinate &point) const;
    Q_INVOKABLE QGeoCoordinate screenToGeo(const QPointF &point) const;
    QPointF worldToScreen(const nimbrel::map::WorldPoint &point) const;
    nimbrel::map::WorldPoint screenToWorld(const QPointF &point) const;

    friend bool operator==(const MapCamera &a, const MapCamera &b)
    {
        return a.centreWorld == b.centreWorld && a.zoom == b.zoom && a.size == b.size;
    }
};
