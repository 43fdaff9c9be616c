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
    // Where the home marker stands: the aircraft's home (its HOME_POSITION, or where Set
    // Home put it), else the ground station's position from the location service; an
    // invalid coordinate, and no marker, while neither is known.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QGeoCoordinate, homePosition, setHomePosition)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, bool, hasInitialPosition, setHasInitialPosition, false)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, bool, isFollowingAircraft, setIsFollowingAircraft, false)
    // The aircraft's last valid position and heading, kept over a lost link; invalid until
    // the first. Stale while the link is not live or the position not valid.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QGeoCoordinate, aircraftPosition, setAircraftPosition)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, aircraftHeading, setAircraftHeading, 0.0)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, bool, isAircraftStale, setIsAircraftStale, true)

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
