#pragma once

#include "location_stream.h"
#include "map_state.h"
#include "telemetry_service.h"

#include <QGeoCoordinate>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AnimationClock;

// Steers the home page's map. It centres the map on the aircraft's first valid position
// of each link (or, before one, on the ground station's first location fix); in follow
// mode it keeps the aircraft and the home marker in view (moving only when one of them
// leaves the inner 80 % of the view). The home marker stands on the aircraft's home once
// the record has one, else on the ground station. It keeps the aircraft's last position
// for the marker, stale while the link is not live; keeps wheel zooms in the map state,
// and turns a long press into a go-to for an armed aircraft with a fix. Registered by the
// main controller for the life of the home page; its close step drops every listener it
// installed, so a home page that leaves never hears the aircraft again.
class MapViewController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home page's controller")
    Q_PROPERTY(MapState *mapState READ mapState CONSTANT)
    Q_PROPERTY(TelemetryService *telemetryService READ telemetryService CONSTANT)
    // Whether the Set Home button acts: a valid position seen by more than 6 satellites.
    Q_PROPERTY(bool canSetHome READ canSetHome NOTIFY canSetHomeChanged)

public:
    static constexpr double locateZoom = 15;
    static constexpr int goToMinSatellites = 6;   // armed, and at least this many
    static constexpr int setHomeMinSatellites = 7; // more than 6

    explicit MapViewController(TelemetryService *telemetry, QObject *parent = nullptr);

    MapState *mapState() const { return m_mapState; }
    TelemetryService *telemetryService() const { return m_telemetryService; }

    // The clock of the camera moves it starts: its own frame clock unless a test hands in
    // another (which must outlive the moves).
    AnimationClock *animationClock() const { return m_clock; }
    void setAnimationClock(AnimationClock *clock) { m_clock = clock; }

    void onInit();
    void onClose();

    // The map view is laid out: wheel zooms and the location stream are followed from
    // now on (once per controller, however many views come and go).
    Q_INVOKABLE void onMapReady();
    Q_INVOKABLE void onMapLongPress(const QPointF &point, const QGeoCoordinate &coordinate);
    Q_INVOKABLE void toggleFollowAircraft(const QGeoCoordinate &aircraft, bool positionValid);
    Q_INVOKABLE void updateInitialPosition(const QGeoCoordinate &position);
    Q_INVOKABLE void moveToCurrentPosition();
    void updateAircraftPosition(const QGeoCoordinate &aircraft, bool positionValid);

    // The locate button: back to the ground station at zoom 15, follow mode off.
    Q_INVOKABLE void locateGroundStation();
    bool canSetHome() const;
    // The Set Home button: the record's home and its marker go to the aircraft, the map
    // centres there, and the operator is told. Nothing while canSetHome() is false.
    Q_INVOKABLE void setHomeAtAircraft();

signals:
    void canSetHomeChanged();

private:
    void _initializeController();
    void _initTelemetryListeners();
    void _onAircraftPosition();
    void _updateAircraftStale();
    void _onRecordHome();
    void _initMapListeners();
    void _initLocation();
    void _onLocation(const QGeoCoordinate &position);
    void _onLocationError(LocationStream::Failure failure, const QString &message);
    void _moveTo(const QGeoCoordinate &target, double zoom);

    MapState *const m_mapState;
    QPointer<TelemetryService> m_telemetryService;
    AnimationClock *m_clock;
    QList<QMetaObject::Connection> m_listeners;
    LocationStream *m_location = nullptr;
    bool m_mapFollowed = false;
    bool m_locationNoticeShown = false;
    bool m_aircraftCentred = false; // on this link
};
