/*
 * Drives the home page map from telemetry, from the ground station's location and from the
 * operator's actions. It writes its results into its MapState and moves the camera through MapUtil
 * with its own animation clock. onInit creates the camera controller and connects to record and
 * service signals. onMapReady then adds the scroll-wheel listener and the location stream, both
 * guarded by m_mapFollowed. onClose disconnects the kept listeners and deletes the location
 * stream. An aircraft position counts only while the service reports a valid fix, and the home
 * marker uses the record's home when valid, else the station's location.
 */
#include "map_view_controller.h"

#include "animation_clock.h"
#include "command_feedback.h"
#include "console.h"
#include "location_util.h"
#include "map_util.h"
#include "telemetry_data.h"
#include "translator.h"
#include "ui_util.h"

MapViewController::MapViewController(TelemetryService *telemetry, QObject *parent)
    : QObject(parent),
      m_mapState(new MapState(this)),
      m_telemetryService(telemetry),
      m_clock(new AnimationClock(this))
{
}

void MapViewController::onInit()
{
    // The controller is created first because _onAircraftPosition centres the map only when a
    // controller exists.
    _initializeController();
    _initTelemetryListeners();
}

void MapViewController::onClose()
{
    for (const QMetaObject::Connection &listener : std::as_const(m_listeners))
        disconnect(listener);
    m_listeners.clear();
    delete m_location;
    m_location = nullptr;
}

void MapViewController::_initializeController()
{
    m_mapState->setMapController(MapUtil::createMapController(this));
}

void MapViewController::_initTelemetryListeners()
{
    // Without a service no listeners are connected. The handlers below rely on that, since they
    // use the service unchecked.
    if (!m_telemetryService)
        return;
    TelemetryData *data = m_telemetryService->telemetryData();
    m_listeners << connect(data, &TelemetryData::positionChanged, this, &MapViewController::_onAircraftPosition);
    m_listeners << connect(data, &TelemetryData::headingChanged, this, [this, data] {
        // A heading received without a valid fix leaves the marker's heading as it was.
        if (m_telemetryService->isPositionValid())
            m_mapState->setAircraftHeading(data->heading());
    });
    m_listeners << connect(data, &TelemetryData::homeChanged, this, &MapViewController::_onRecordHome);
    // canSetHome depends on the satellite count, so each change of the count notifies it again.
    m_listeners << connect(data, &TelemetryData::satelliteCountChanged, this, &MapViewController::canSetHomeChanged);
    // The position may have come before its fix: it counts from the moment the fix is valid.
    m_listeners << connect(m_telemetryService, &TelemetryService::isPositionValidChanged, this, [this] {
        _onAircraftPosition();
        _updateAircraftStale();
        emit canSetHomeChanged();
    });
    m_listeners << connect(m_telemetryService, &TelemetryService::linkStatusChanged, this, [this] {
        if (m_telemetryService->linkStatus() != TelemetryService::LinkStatus::live)
            m_aircraftCentred = false; // the next link's first position centres the map again
        _updateAircraftStale();
    });
}

// A valid position is the aircraft's last known one; the first of a link centres the map
// on it, the later ones are followed in follow mode.
void MapViewController::_onAircraftPosition()
{
    const TelemetryData *data = m_telemetryService->telemetryData();
    // Both conditions must hold: the service's fix must be valid and the record must hold a
    // position.
    const bool valid = m_telemetryService->isPositionValid() && data->hasPosition();
    if (valid) {
        m_mapState->setAircraftPosition(data->position());
        m_mapState->setAircraftHeading(data->heading());
        _updateAircraftStale();
    }
    // This branch runs for the first valid position of a link, once a controller exists. It
    // centres the map at the current zoom and returns, skipping follow handling for that update.
    // Without a controller, m_aircraftCentred stays false, so a later position centres the map
    // instead.
    if (valid && !m_aircraftCentred && m_mapState->mapController()) {
        m_aircraftCentred = true;
        m_mapState->setCenter(data->position());
        m_mapState->setHasInitialPosition(true);
        _moveTo(data->position(), m_mapState->zoom());
        return;
    }
    // Invalid positions also reach this call, but updateAircraftPosition ignores them at once.
    updateAircraftPosition(data->position(), valid);
}

void MapViewController::_updateAircraftStale()
{
    // The aircraft is stale if either the link is not live or the fix is invalid.
    m_mapState->setIsAircraftStale(m_telemetryService->linkStatus() != TelemetryService::LinkStatus::live
                                   || !m_telemetryService->isPositionValid());
}

// The aircraft's home, once known, is what the home marker shows; a cleared record keeps
// the marker where it was.
void MapViewController::_onRecordHome()
{
    const QGeoCoordinate home = m_telemetryService->telemetryData()->home();
    // An invalid home is ignored, so the marker stays where it was.
    if (home.isValid())
        m_mapState->setHomePosition(home);
}

void MapViewController::onMapReady()
{
    // Both helpers return early once m_mapFollowed is set. Setting the flag only after them makes
    // the first call do the work and makes later calls just resync centre and zoom.
    _initMapListeners();
    _initLocation();
    m_mapFollowed = true;
    if (MapCameraController *controller = m_mapState->mapController())
        if (const auto camera = controller->camera()) {
            // The state is copied from the camera as it currently stands.
            m_mapState->setCenter(camera->center());
            m_mapState->setZoom(camera->zoom);
        }
}

void MapViewController::_initMapListeners()
{
    MapCameraController *controller = m_mapState->mapController();
    if (m_mapFollowed || !controller)
        return;
    m_listeners << controller->listen(this, [this](const MapEvent &event) {
        // Only a scroll-wheel zoom updates the stored centre and zoom. Drags and pinches leave
        // them unchanged.
        if (event.kind != MapEvent::Kind::ScrollWheelZoom)
            return;
        m_mapState->setCenter(event.camera.center());
        m_mapState->setZoom(event.camera.zoom);
    });
}

void MapViewController::_initLocation()
{
    if (m_mapFollowed)
        return;
    auto stream = LocationUtil::getLocationStream(this);
    // A failed subscription is reported like an unavailable location, so the operator sees at most
    // one warning.
    if (!stream) {
        nimbrel::print(QStringLiteral("订阅定位失败: ") + stream.error());
        _onLocationError(LocationStream::Failure::unavailable, stream.error());
        return;
    }
    m_location = *stream;
    connect(m_location, &LocationStream::position, this, &MapViewController::_onLocation);
    connect(m_location, &LocationStream::error, this, [this](LocationStream::Failure failure, const QString &message) {
        nimbrel::print(QStringLiteral("定位错误: ") + message);
        _onLocationError(failure, message);
    });
    m_location->start();
}

// The ground station stands in for home only while the aircraft has none.
void MapViewController::_onLocation(const QGeoCoordinate &position)
{
    // A valid home in the record takes precedence over the ground station's location.
    if (m_telemetryService && m_telemetryService->telemetryData()->home().isValid())
        return;
    m_mapState->setHomePosition(position);
    // Only the first fix, before anything has set an initial position, moves the camera.
    if (!m_mapState->hasInitialPosition())
        updateInitialPosition(position);
}

// The operator hears once why the ground station's marker does not follow the station.
void MapViewController::_onLocationError(LocationStream::Failure failure, const QString &)
{
    // Timeouts never show a warning. Only the first other failure shows one, and a denied
    // permission gets its own text.
    if (failure == LocationStream::Failure::timeout || m_locationNoticeShown)
        return;
    m_locationNoticeShown = true;
    UiUtil::showWarningSnackBar(nimbrel::tr(failure == LocationStream::Failure::permissionDenied
                                                ? QStringLiteral("location.permission_denied")
                                                : QStringLiteral("location.get_failed")));
}

void MapViewController::_moveTo(const QGeoCoordinate &target, double zoom)
{
    MapUtil::moveToPosition(m_mapState->mapController(), target, m_clock, zoom);
}

// With a home marker both are framed; without one, the aircraft alone is kept in view.
void MapViewController::updateAircraftPosition(const QGeoCoordinate &aircraft, bool positionValid)
{
    // Positions are followed only in follow mode and with a valid fix.
    if (!m_mapState->isFollowingAircraft() || !positionValid)
        return;
    MapCameraController *controller = m_mapState->mapController();
    // Without a home, the map recentres on the aircraft at the same zoom only once the aircraft
    // leaves the visible area.
    if (!m_mapState->homePosition().isValid()) {
        if (!MapUtil::isPointVisibleOnMap(controller, aircraft)) {
            m_mapState->setCenter(aircraft);
            _moveTo(aircraft, m_mapState->zoom());
        }
        return;
    }
    // With a home, MapUtil decides whether the centre and zoom must change to frame both the
    // aircraft and home. Nothing moves when it answers no.
    const MapUtil::MapAdjustment adjustment =
        MapUtil::calculateMapAdjustment(controller, aircraft, m_mapState->homePosition(), m_mapState->zoom());
    if (!adjustment.needsAdjustment)
        return;
    m_mapState->setCenter(adjustment.centerPoint);
    _moveTo(adjustment.centerPoint, adjustment.zoom);
    m_mapState->setZoom(adjustment.zoom);
}

// The camera only: the home marker is its callers' (the location fix, Set Home).
void MapViewController::updateInitialPosition(const QGeoCoordinate &position)
{
    // Without a controller hasInitialPosition stays false, so a later location fix tries again.
    if (!m_mapState->mapController())
        return;
    m_mapState->setCenter(position);
    m_mapState->setZoom(locateZoom);
    m_mapState->setHasInitialPosition(true);
    _moveTo(position, locateZoom);
}

void MapViewController::moveToCurrentPosition()
{
    if (!m_mapState->mapController())
        return;
    // Locating home ends follow mode, and the camera keeps its current zoom.
    m_mapState->setIsFollowingAircraft(false);
    _moveTo(m_mapState->homePosition(), m_mapState->zoom());
}

void MapViewController::locateGroundStation()
{
    // The zoom is set first so that moveToCurrentPosition moves at locateZoom.
    m_mapState->setZoom(locateZoom);
    moveToCurrentPosition();
}

void MapViewController::toggleFollowAircraft(const QGeoCoordinate &aircraft, bool positionValid)
{
    // Follow mode cannot be turned on or off without a valid aircraft position.
    if (!positionValid) {
        UiUtil::showWarningSnackBar(nimbrel::tr(QStringLiteral("map.wait_for_aircraft")));
        return;
    }
    m_mapState->setIsFollowingAircraft(!m_mapState->isFollowingAircraft());
    // Entering follow mode jumps to the aircraft. Leaving it moves nothing.
    if (m_mapState->isFollowingAircraft())
        _moveTo(aircraft, m_mapState->zoom());
}

void MapViewController::onMapLongPress(const QPointF &, const QGeoCoordinate &coordinate)
{
    if (!m_telemetryService)
        return;
    const TelemetryData *data = m_telemetryService->telemetryData();
    // A go-to is sent only when the aircraft is armed and has at least goToMinSatellites
    // satellites.
    if (!data->armed() || data->satelliteCount() < goToMinSatellites) {
        UiUtil::showWarningSnackBar(nimbrel::tr(QStringLiteral("mission.waypoint.nofix")));
        return;
    }
    // The callback reports the command's outcome: success gets its own snackbar, and any refusal
    // goes to CommandFeedback.
    m_telemetryService->goLocation(coordinate, [](const CommandResult &result) {
        if (result.accepted())
            UiUtil::showSuccessSnackBar(nimbrel::tr(QStringLiteral("map.goto_sent")));
        else
            CommandFeedback::report(CommandFeedback::Action::goTo, result);
    });
}

bool MapViewController::canSetHome() const
{
    // Setting home requires a service, a valid fix and at least setHomeMinSatellites satellites.
    return m_telemetryService && m_telemetryService->isPositionValid()
           && m_telemetryService->telemetryData()->satelliteCount() >= setHomeMinSatellites;
}

void MapViewController::setHomeAtAircraft()
{
    if (!canSetHome())
        return;
    TelemetryData *data = m_telemetryService->telemetryData();
    const QGeoCoordinate aircraft = data->position();
    // Home is set at the aircraft's current position and absolute altitude. updateInitialPosition
    // then moves only the camera, to the aircraft at locateZoom.
    data->updateHome(aircraft, data->absoluteAltitude());
    updateInitialPosition(aircraft);
    UiUtil::showSuccessSnackBar(nimbrel::tr(QStringLiteral("home_position_set")));
}
