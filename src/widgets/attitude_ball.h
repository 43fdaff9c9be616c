#pragma once

#include "attitude_ball_painter.h"

#include <QGeoCoordinate>
#include <QMetaObject>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The attitude ball as an item of its own layer: it repaints only when an input changes
// visibly (AttitudeBallPainter::shouldRepaint against what it last painted), so map and
// page repaints never repaint it. Its side is its width.
class AttitudeBall : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(double roll READ roll WRITE setRoll NOTIFY inputsChanged)
    Q_PROPERTY(double pitch READ pitch WRITE setPitch NOTIFY inputsChanged)
    Q_PROPERTY(double yaw READ yaw WRITE setYaw NOTIFY inputsChanged)
    Q_PROPERTY(double compassHeading READ compassHeading WRITE setCompassHeading NOTIFY inputsChanged)
    Q_PROPERTY(QGeoCoordinate aircraftPosition READ aircraftPosition WRITE setAircraftPosition NOTIFY inputsChanged)
    Q_PROPERTY(QGeoCoordinate homePosition READ homePosition WRITE setHomePosition NOTIFY inputsChanged)
    // Both positions count only while the position fix is valid.
    Q_PROPERTY(bool positionValid READ positionValid WRITE setPositionValid NOTIFY inputsChanged)

public:
    explicit AttitudeBall(QQuickItem *parent = nullptr);

    double roll() const { return m_roll; }
    void setRoll(double value) { assign(m_roll, value); }
    double pitch() const { return m_pitch; }
    void setPitch(double value) { assign(m_pitch, value); }
    double yaw() const { return m_yaw; }
    void setYaw(double value) { assign(m_yaw, value); }
    double compassHeading() const { return m_compassHeading; }
    void setCompassHeading(double value) { assign(m_compassHeading, value); }
    QGeoCoordinate aircraftPosition() const { return m_aircraft; }
    void setAircraftPosition(const QGeoCoordinate &value) { assign(m_aircraft, value); }
    QGeoCoordinate homePosition() const { return m_home; }
    void setHomePosition(const QGeoCoordinate &value) { assign(m_home, value); }
    bool positionValid() const { return m_positionValid; }
    void setPositionValid(bool value) { assign(m_positionValid, value); }

    // What the ball shows now, and what it showed at its last painting.
    AttitudeInputs inputs() const;
    const AttitudeInputs &paintedInputs() const { return m_painted; }
    // Paintings so far.
    int paintCount() const { return m_paintCount; }

    void paint(QPainter *painter) override;

    // The ball's side for the "attitudeBallSize" setting: large 180, small 120, else 150.
    Q_INVOKABLE static double sideFor(const QString &sizeSetting);
    // A drag by `delta` of a ball of side `side` at `offset` in an area of `area`: the new
    // top-left corner, kept 16 units from every edge; the old one when the area is too
    // small for that.
    Q_INVOKABLE static QPointF dragged(QPointF offset, QPointF delta, QSizeF area, double side);

signals:
    void inputsChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    template <typename T>
    void assign(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        emit inputsChanged();
        _repaintIfChanged();
    }
    void _repaintIfChanged();
    int _getDeviceRotation() const;

    double m_roll = 0, m_pitch = 0, m_yaw = 0, m_compassHeading = 0;
    QGeoCoordinate m_aircraft, m_home;
    bool m_positionValid = false;
    AttitudeBallPainter m_painter;
    AttitudeInputs m_painted;
    bool m_hasPainted = false;
    int m_paintCount = 0;
    QMetaObject::Connection m_windowWidth, m_windowHeight;
};
