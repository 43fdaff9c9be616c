#pragma once

#include "map_camera_controller.h"
#include "observable.h"

#include <QGeoCoordinate>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Where the home page's map stands as its controller last set or learned it. `center` and
// `zoom` are no live mirror of the camera: drags and pinches leave them as they were.
class MapState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the map view controller")
    // The camera controller of the map view; null until the controller's init step.
    Q_PROPERTY(MapCameraController *mapController READ mapController NOTIFY mapControllerChanged)

    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QGeoCoordinate, center, setCenter, initialCenter())
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, zoom, setZoom, 16.0)
    // The ground station's position from the location service (or where Set Home put it).
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QGeoCoordinate, homePosition, setHomePosition, initialCenter())
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, bool, hasInitialPosition, setHasInitialPosition, false)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, bool, isFollowingAircraft, setIsFollowingAircraft, false)

public:
    using QObject::QObject;

    // Where the map looks before anything has moved it.
    static QGeoCoordinate initialCenter() { return {39.9042, 116.4074}; }

    MapCameraController *mapController() const { return m_mapController; }
    void setMapController(MapCameraController *controller);

signals:
    void mapControllerChanged();

private:
    MapCameraController *m_mapController = nullptr;
};
