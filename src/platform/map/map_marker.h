#pragma once

#include "slippy_map.h"

#include <QGeoCoordinate>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A box of QML content centred on a geographic position, inside a MapLayer. The box
// follows the camera (only its x and y change) and never turns with the map. The marker
// keeps its own visibility: it shows only while its box has a size, a valid position and
// overlaps the map, so that a plan of hundreds of markers draws only those in view; to
// hide one, give it no valid position. An interactive marker takes its own taps and
// pans, so that the map under it neither taps nor pans; pans report logical-pixel steps
// since the previous update.
class MapMarker : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QGeoCoordinate coordinate READ coordinate WRITE setCoordinate NOTIFY coordinateChanged)
    Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY interactiveChanged)

public:
    explicit MapMarker(QQuickItem *parent = nullptr);

    QGeoCoordinate coordinate() const { return m_coordinate; }
    void setCoordinate(const QGeoCoordinate &coordinate);
    bool interactive() const { return m_interactive; }
    void setInteractive(bool interactive);

signals:
    void coordinateChanged();
    void interactiveChanged();
    void tapped();
    void panStarted();
    void panUpdated(qreal dx, qreal dy);
    void panEnded();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;

private:
    void findMap();
    void place();
    void press(const QPointF &scenePosition, bool touch);
    void move(const QPointF &scenePosition);
    void release();
    void cancel();

    QPointer<SlippyMap> m_map;
    QMetaObject::Connection m_cameraConnection;
    QGeoCoordinate m_coordinate;
    bool m_interactive = false;

    bool m_pressed = false;
    bool m_panning = false;
    bool m_touch = false;
    QPointF m_pressScenePosition;
    QPointF m_lastScenePosition;
};
