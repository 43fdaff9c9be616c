/*
 * Drives the planning page. It keeps the plan in a list model, writes it back to the plan service
 * on every waypointsChanged, and turns map taps, drags, focus edits and dialogs into plan edits
 * that end in a renumber. onInit picks the first camera view, starts the location stream and
 * listens to the map; onClose saves the view and stops the stream. Uploads put a home item from
 * telemetry in front, and downloads drop the aircraft's home item before replacing the plan.
 * Indices held for focus and dragging follow removals and resets.
 */
#include "mission_planning_controller.h"

#include "location_stream.h"
#include "location_util.h"
#include "map_util.h"
#include "mission_command.h"
#include "mission_download.h"
#include "mission_plan_service.h"
#include "mission_transfer_text.h"
#include "normal_waypoint.h"
#include "rtl_waypoint.h"
#include "telemetry_data.h"
#include "transfer_progress.h"
#include "translator.h"
#include "ui_util.h"
#include "waypoint_adapter.h"
#include "waypoint_editor.h"
#include "waypoint_factory.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

MissionPlanningController::MissionPlanningController(TelemetryService *telemetry, MissionPlanService *planService,
                                                     QObject *parent)
    : QObject(parent),
      m_mapController(MapUtil::createMapController(this)),
      m_plan(new MissionPlanModel(this)),
      m_telemetryService(telemetry),
      m_planService(planService),
      m_waypointTypes(_buildWaypointTypes())
{
    // Without a plan service, the plan starts empty and edits are saved nowhere.
    if (!m_planService)
        return;
    // The stored plan is loaded before the save hook is connected. reset does not emit
    // waypointsChanged, so loading writes nothing back.
    m_plan->reset(m_planService->plan());
    connect(this, &MissionPlanningController::waypointsChanged, this, [this] {
        if (m_planService)
            m_planService->setPlan(waypoints());
    });
}

QVariantList MissionPlanningController::_buildWaypointTypes()
{
    QVariantList types;
    // Kind names are translated once, when the controller is built.
    for (const WaypointKindRow &kind : WaypointKinds::all())
        types << QVariantMap{{QStringLiteral("type"), kind.command},
                             {QStringLiteral("name"), nimbrel::tr(kind.nameKey)},
                             {QStringLiteral("icon"), QString::fromLatin1(kind.icon)}};
    return types;
}

void MissionPlanningController::onInit()
{
    // m_keepFirstView is settled before the location stream starts, so any fix finds it already
    // set.
    _chooseFirstView();
    _initLocation();
    // The wheel zooms about the pointer and so moves the centre too: every camera change counts.
    m_mapListener = m_mapController->listen(this, [this](const MapEvent &event) {
        if (event.movesCamera() && isEditingPosition())
            updateEditingWaypointPosition();
    });
}

void MissionPlanningController::onClose()
{
    if (m_planService) {
        const std::optional<MapCamera> camera = m_mapController->camera();
        // The live camera is preferred; without one, the values last set through the properties
        // are saved.
        m_planService->setLastView(camera ? MissionPlanService::View{camera->center(), camera->zoom}
                                          : MissionPlanService::View{mapCenter(), zoom()});
    }
    disconnect(m_mapListener);
    // Deleting the stream also ends its connections to this controller.
    delete m_location;
    m_location = nullptr;
}

void MissionPlanningController::_initLocation()
{
    auto stream = LocationUtil::getLocationStream(this);
    if (!stream) {
        // A missing stream is reported like any unavailable location.
        _onLocationError(LocationStream::Failure::unavailable);
        return;
    }
    m_location = *stream;
    connect(m_location, &LocationStream::position, this, &MissionPlanningController::_onLocation);
    connect(m_location, &LocationStream::error, this,
            [this](LocationStream::Failure failure) { _onLocationError(failure); });
    m_location->start();
}

void MissionPlanningController::_onLocation(const QGeoCoordinate &position)
{
    setCurrentLocation(position);
    // Only the first fix can move the camera; later fixes only update currentLocation.
    if (hasCenteredOnLocation())
        return;
    setHasCenteredOnLocation(true);
    if (m_keepFirstView)
        return;
    // A late first fix must not carry the focused item off to the ground station.
    if (isEditingPosition())
        return;
    _moveCamera(position, locationZoom);
}

// Only a failure before the first fix is told; a refused permission ends the stream.
void MissionPlanningController::_onLocationError(LocationStream::Failure failure)
{
    const bool refused = failure == LocationStream::Failure::permissionDenied;
    if (refused && m_location) {
        // deleteLater rather than delete, since this may run inside the stream's own error signal.
        m_location->deleteLater();
        m_location = nullptr;
    }
    // The message appears at most once per controller, and never once a position has been
    // received.
    if (currentLocation().isValid() || m_locationFailureShown)
        return;
    m_locationFailureShown = true;
    UiUtil::showErrorSnackBar(nimbrel::tr(refused ? QStringLiteral("mission.location.permission.message")
                                                  : QStringLiteral("mission.location.invalid")));
}

void MissionPlanningController::_moveCamera(const QGeoCoordinate &centre, double zoom)
{
    // The properties are set as well as the map, so onClose has a view to save even without a
    // camera.
    setMapCenter(centre);
    setZoom(zoom);
    m_mapController->moveTo(centre, zoom);
}

void MissionPlanningController::toggleAddingMode()
{
    setIsAddingMode(!isAddingMode());
}

bool MissionPlanningController::_hasReturnToLaunch() const
{
    return std::ranges::any_of(waypoints(),
                               [](const Waypoint &item) { return item.command() == RTLWaypoint::command; });
}

void MissionPlanningController::onMapTap(const QGeoCoordinate &position)
{
    if (!isAddingMode())
        return;
    // With a return to launch in the plan, no item may follow it: the tap is refused and adding
    // mode is switched off.
    if (_hasReturnToLaunch()) {
        UiUtil::showErrorSnackBar(nimbrel::tr(QStringLiteral("mission.land.waypoint.error")));
        setIsAddingMode(false);
        return;
    }
    emit waypointTypeDialogRequested(position);
}

void MissionPlanningController::_refuseAfterReturnToLaunch()
{
    UiUtil::showTitledErrorSnackBar(nimbrel::tr(QStringLiteral("mission.error")),
                                    nimbrel::tr(QStringLiteral("mission.land.waypoint.error")));
}

void MissionPlanningController::onAddButtonTap()
{
    if (_hasReturnToLaunch())
        _refuseAfterReturnToLaunch();
    else
        toggleAddingMode();
}

void MissionPlanningController::_addWaypoint(const QGeoCoordinate &position, int command)
{
    // The same rule holds here as on the tap, whatever path leads here.
    if (_hasReturnToLaunch()) {
        _refuseAfterReturnToLaunch();
        return;
    }
    const WaypointKindRow *row = WaypointKinds::find(command);
    const bool landing = row && row->landsAtTheEnd;
    // The new item takes the current count as its seq. Kinds that land start at the landing
    // altitude instead of the default.
    const auto kind = WaypointFactory::createDefault(command, m_plan->count(), position,
                                                     landing ? landingAltitude : defaultAltitude, false, false);
    m_plan->append(WaypointAdapter::toLegacyWaypoint(*kind));
    if (command == RTLWaypoint::command)
        UiUtil::showSuccessSnackBar(nimbrel::tr(QStringLiteral("mission.land.waypoint.added")));
    // Renumbering also emits waypointsChanged, which saves the plan.
    _renumber();
}

void MissionPlanningController::_renumber()
{
    m_plan->renumber();
    emit waypointsChanged();
}

void MissionPlanningController::toggleMapType()
{
    setIsVectorMap(!isVectorMap());
}

// A desktop has no location of its own: the aircraft's stands in for it.
void MissionPlanningController::moveToCurrentPosition()
{
    const QGeoCoordinate where = currentLocation().isValid() ? currentLocation() : _aircraftPosition();
    if (!where.isValid()) {
        UiUtil::showErrorSnackBar(nimbrel::tr(QStringLiteral("mission.location.invalid")));
        return;
    }
    _moveCamera(where, locationZoom);
}

QGeoCoordinate MissionPlanningController::_aircraftPosition() const
{
    // An invalid coordinate means no usable aircraft position: no service, a position flagged
    // invalid, or a record without one.
    if (!m_telemetryService || !m_telemetryService->isPositionValid())
        return {};
    const TelemetryData *record = m_telemetryService->telemetryData();
    return record->hasPosition() ? record->position() : QGeoCoordinate();
}

QGeoCoordinate MissionPlanningController::_aircraftOrHome() const
{
    if (const QGeoCoordinate position = _aircraftPosition(); position.isValid())
        return position;
    // The home may itself be invalid; then no position is known at all.
    return m_telemetryService ? m_telemetryService->telemetryData()->home() : QGeoCoordinate();
}

// The plan first, then the aircraft, its home, the planner's last view, and only then
// the default: a plan tapped on a map far from the aircraft is a plan flown there.
void MissionPlanningController::_chooseFirstView()
{
    // A framed plan, or a known aircraft or home, sets m_keepFirstView, so the first location fix
    // leaves the camera where it is; the last view does not set it.
    if (_framePlan()) {
        m_keepFirstView = true;
        return;
    }
    if (const QGeoCoordinate aircraft = _aircraftOrHome(); aircraft.isValid()) {
        m_keepFirstView = true;
        _moveCamera(aircraft, locationZoom);
        return;
    }
    if (m_planService && m_planService->lastView())
        _moveCamera(m_planService->lastView()->centre, m_planService->lastView()->zoom);
}

bool MissionPlanningController::_framePlan()
{
    // The bounds start inverted, so the first placed item sets all four.
    double south = 90, north = -90, west = 180, east = -180;
    bool any = false;
    for (const Waypoint &item : waypoints()) {
        if (!MissionCommand::hasPosition(item.command()) || !item.position().isValid())
            continue;
        any = true;
        south = std::min(south, item.position().latitude());
        north = std::max(north, item.position().latitude());
        west = std::min(west, item.position().longitude());
        east = std::max(east, item.position().longitude());
    }
    if (!any)
        return false;
    const std::optional<MapCamera> camera = m_mapController->camera();
    const QSizeF view = camera ? camera->size : QSizeF(800, 600);
    // Web Mercator: 256 px span 360° of longitude at zoom 0; latitudes by their projection.
    const auto mercator = [](double latitude) {
        // Clamping to maxLatitude keeps tan and log finite near the poles.
        const double radians = std::clamp(latitude, -maxLatitude, maxLatitude) * std::numbers::pi / 180;
        return std::log(std::tan(std::numbers::pi / 4 + radians / 2)) / (2 * std::numbers::pi);
    };
    const double width = (east - west) / 360;
    const double height = mercator(north) - mercator(south);
    constexpr double margin = 0.7; // of the view the items take
    // For a box 0.01° wide in an 800 px view, width = 0.01 / 360 ≈ 2.78e-5, so fitX = log2(560 /
    // (256 × 2.78e-5)) ≈ 16.3. A zero extent, as with one item, falls back to focusZoom.
    const double fitX = width > 0 ? std::log2(view.width() * margin / (256 * width)) : focusZoom;
    const double fitY = height > 0 ? std::log2(view.height() * margin / (256 * height)) : focusZoom;
    // The smaller fit wins so both extents show; it is floored to a whole zoom and held between 2
    // and focusZoom.
    const double fit = std::clamp(std::floor(std::min(fitX, fitY)), 2.0, focusZoom);
    _moveCamera(QGeoCoordinate((south + north) / 2, (west + east) / 2), fit);
    return true;
}

void MissionPlanningController::focusWaypoint(int index)
{
    // Out-of-range indices and return-to-launch items are ignored. The copy saved next lets
    // cancelWaypointEdit restore the position.
    if (!m_plan->contains(index) || m_plan->at(index).command() == RTLWaypoint::command)
        return;
    // The index first: the move below reports synchronously and moves the focused item.
    m_beforeFocus = m_plan->at(index);
    setIsEditingPosition(true);
    setEditingIndex(index);
    _moveCamera(m_beforeFocus.position(), focusZoom);
    UiUtil::showInfoSnackBar(nimbrel::tr(QStringLiteral("mission.edit.message")));
}

void MissionPlanningController::updateEditingWaypointPosition()
{
    const std::optional<MapCamera> camera = m_mapController->camera();
    if (!isEditingPosition() || !camera || !m_plan->contains(editingIndex()))
        return;
    const Waypoint &item = m_plan->at(editingIndex());
    // The item is rebuilt at the camera centre with its altitude, command and params, with current
    // and autocontinue both false. cancelWaypointEdit restores those two flags along with the
    // position.
    m_plan->replace(editingIndex(), Waypoint(item.seq(), camera->center(), item.altitude(), item.command(),
                                             item.param1(), item.param2(), item.param3(), item.param4(), false, false));
    emit waypointsChanged();
}

void MissionPlanningController::confirmWaypointEdit()
{
    if (!isEditingPosition())
        return;
    // Confirming keeps the position reached; only the focus state is cleared.
    _leaveFocusMode();
    UiUtil::showSuccessSnackBar(nimbrel::tr(QStringLiteral("mission.edit.updated")));
}

void MissionPlanningController::cancelWaypointEdit()
{
    // An item removed while focused is not restored; focus is left either way.
    if (isEditingPosition() && m_plan->contains(editingIndex())) {
        const Waypoint &item = m_plan->at(editingIndex());
        m_plan->replace(editingIndex(), item.copyWith({.position = m_beforeFocus.position(),
                                                       .current = m_beforeFocus.current(),
                                                       .autocontinue = m_beforeFocus.autocontinue()}));
        emit waypointsChanged();
    }
    _leaveFocusMode();
}

void MissionPlanningController::_leaveFocusMode()
{
    setIsEditingPosition(false);
    setEditingIndex(-1);
}

void MissionPlanningController::startDraggingWaypoint(int index)
{
    if (!m_plan->contains(index))
        return;
    setIsDragging(true);
    setDraggingIndex(index);
}

void MissionPlanningController::updateDraggingWaypoint(const QPointF &movement, int index)
{
    const std::optional<MapCamera> camera = m_mapController->camera();
    if (!isDragging() || index != draggingIndex() || !m_plan->contains(index) || !camera)
        return;
    const Waypoint &item = m_plan->at(index);
    const double latitude = item.position().latitude();
    const double cosLatitude = std::cos(latitude * std::numbers::pi / 180);
    // The ground a pixel covers halves with each zoom level and shrinks with cos(latitude): at
    // zoom 16 on the equator, 156543.03392 / 65536 ≈ 2.39 m per pixel.
    const double metresPerPixel = 156543.03392 * cosLatitude / std::pow(2.0, camera->zoom);
    // Screen y grows downwards, so a drag down lowers the latitude.
    const double newLatitude =
        std::clamp(latitude - movement.y() * metresPerPixel / metresPerDegree, -maxLatitude, maxLatitude);
    // Across the antimeridian the item comes back on the other side.
    const double newLongitude = std::remainder(
        item.position().longitude() + movement.x() * metresPerPixel / (cosLatitude * metresPerDegree), 360.0);
    // remainder above maps 181° to -179°. Only the position changes; copyWith keeps the other
    // fields.
    m_plan->replace(index, item.copyWith({.position = QGeoCoordinate(newLatitude, newLongitude)}));
    emit waypointsChanged();
}

void MissionPlanningController::endDraggingWaypoint()
{
    if (!isDragging())
        return;
    // The message appears only if the dragged item still exists; the drag state is cleared either
    // way.
    if (m_plan->contains(draggingIndex()))
        UiUtil::showSuccessSnackBar(nimbrel::tr(QStringLiteral("mission.waypoint.moved")));
    setIsDragging(false);
    setDraggingIndex(-1);
}

void MissionPlanningController::removeWaypoint(int index)
{
    if (!m_plan->contains(index))
        return;
    UiUtil::showConfirmDialog(nimbrel::tr(QStringLiteral("mission.delete.confirm")),
                              nimbrel::tr(QStringLiteral("mission.delete.message")),
                              nimbrel::tr(QStringLiteral("delete")), nimbrel::tr(QStringLiteral("cancel")), this,
                              [this, index](bool confirmed) {
                                  // The plan may change while the dialog is open, so the index is
                                  // checked again.
                                  if (confirmed && m_plan->contains(index))
                                      _removeAt(index);
                              });
}

// Indices follow the plan: the focused or dragged item keeps its index or, gone, lets go.
void MissionPlanningController::_removeAt(int index)
{
    // Removing row 2: a held 1 stays 1, a held 2 becomes -1 and is released, and a held 5 becomes
    // 4.
    const auto follow = [index](int held) { return held < index ? held : held == index ? -1 : held - 1; };
    if (isEditingPosition()) {
        const int focused = follow(editingIndex());
        if (focused < 0)
            _leaveFocusMode();
        else
            setEditingIndex(focused);
    }
    if (isDragging()) {
        const int dragged = follow(draggingIndex());
        setIsDragging(dragged >= 0);
        setDraggingIndex(dragged);
    }
    // The held indices are already moved when the model announces the removal.
    m_plan->remove(index);
    _renumber();
}

// An item that comes back untouched (the very item handed over) keeps its flat record: an
// item of a command no kind carries would otherwise come back as a waypoint at 0°, 0°.
void MissionPlanningController::editWaypoint(int index)
{
    // Only kinds the planner offers open the editor.
    if (!m_plan->contains(index) || !MissionCommand::isPlannerKind(m_plan->at(index).command()))
        return;
    const Waypoint original = m_plan->at(index);
    const auto passed = WaypointAdapter::fromLegacyWaypoint(original);
    WaypointEditor::openEditor(passed, [self = QPointer(this), index, original, passed](WaypointPtr edited) {
        if (!self || !edited)
            return;
        // edited == passed compares pointers, so only the very object handed over counts as
        // untouched. An edited item keeps the original's frame, and the guarded self skips a
        // controller that has gone meanwhile.
        self->replaceWaypoint(index, edited == passed ? original
                                                      : WaypointAdapter::toLegacyWaypoint(*edited).copyWith(
                                                            {.frame = original.frame()}));
        UiUtil::showSuccessSnackBar(nimbrel::tr(QStringLiteral("mission.waypoint.updated")));
    });
}

void MissionPlanningController::uploadMission()
{
    // An empty plan is never sent.
    if (m_plan->count() == 0) {
        UiUtil::showWarningSnackBar(nimbrel::tr(QStringLiteral("mission.upload.no_waypoints")));
        return;
    }
    const QGeoCoordinate aircraft = _aircraftOrHome();
    double nearest = std::numeric_limits<double>::infinity();
    // Only placed items count, and only when the aircraft or home is known; otherwise nearest
    // stays infinite and no warning is asked for.
    for (const Waypoint &item : waypoints())
        if (MissionCommand::hasPosition(item.command()) && item.position().isValid() && aircraft.isValid())
            nearest = std::min(nearest, aircraft.distanceTo(item.position()));
    if (std::isfinite(nearest) && nearest > farFromAircraftMetres) {
        // Kilometres are rounded to whole numbers in English digits: 12 400 m gives "12".
        const QString distance = QLocale(QLocale::English).toString(std::round(nearest / 1000), 'f', 0);
        UiUtil::showConfirmDialog(
            nimbrel::tr(QStringLiteral("mission.upload.far.title")),
            nimbrel::tr(QStringLiteral("mission.upload.far.message")).replace(QStringLiteral("{distance}"), distance),
            nimbrel::tr(QStringLiteral("mission.upload.far.confirm")), nimbrel::tr(QStringLiteral("cancel")), this,
            [this](bool confirmed) {
                if (confirmed)
                    _startUpload();
            });
        return;
    }
    _startUpload();
}

void MissionPlanningController::_startUpload()
{
    // The dialog has no parent; the done callback deletes it.
    auto *progress = new TransferProgress(nimbrel::tr(QStringLiteral("mission.upload.loading")));
    // The result needs nothing of the controller: it is told even after the page has closed.
    const auto done = [progress](const MissionUploadResult &result) {
        delete progress;
        if (result.succeeded())
            UiUtil::showSuccessSnackBar(nimbrel::tr(QStringLiteral("mission.upload.success")));
        else
            UiUtil::showErrorSnackBar(nimbrel::tr(QStringLiteral("mission.upload.failed.reason"))
                                          .replace(QStringLiteral("{reason}"),
                                                   MissionTransferText::uploadFailure(result)));
    };
    // Without a service, the failure is told at once and the dialog deleted, through the same
    // callback.
    if (!m_telemetryService)
        return done({.outcome = MissionUploadResult::Outcome::noLink});
    // The connection ends when the dialog is deleted, as its receiver is gone.
    connect(m_telemetryService, &TelemetryService::missionUploadProgressed, progress, &TransferProgress::update);
    // _missionToUpload reads the service's telemetry record, so it runs only after the service is
    // known to exist.
    m_telemetryService->uploadMission(_missionToUpload(), done);
}

// The home item first: NAV_WAYPOINT while armed, NAV_TAKEOFF while disarmed, which the
// factory turns into a waypoint with an unset yaw. An aircraft that has not told its home
// yet gets 0, 0 at 0 m, which ArduPilot replaces with its own home.
QList<Waypoint> MissionPlanningController::_missionToUpload() const
{
    constexpr int disarmedHomeCommand = 22;
    const TelemetryData *record = m_telemetryService->telemetryData();
    const QGeoCoordinate home = record->home().isValid() ? record->home() : QGeoCoordinate(0, 0);
    const auto homeItem =
        WaypointFactory::createWaypoint(record->armed() ? NormalWaypoint::command : disarmedHomeCommand, 0, home,
                                        record->homeAltitude(), true, true);
    QList<Waypoint> mission{WaypointAdapter::toLegacyWaypoint(*homeItem)};
    // Plan items follow the home item with seqs from 1: a three-item plan goes up as seqs 0 to 3.
    for (const Waypoint &item : waypoints())
        mission << item.copyWith({.seq = int(mission.size())});
    return mission;
}

void MissionPlanningController::downloadMission()
{
    auto *progress = new TransferProgress(nimbrel::tr(QStringLiteral("mission.download.loading")));
    // The download is parented to the controller and owns the dialog. The callback schedules its
    // deletion, which also removes the dialog, before the result is taken.
    auto *download = new MissionDownload(m_telemetryService, progress, this);
    download->start([this, download](const nimbrel::Result<QList<Waypoint>> &mission) {
        download->deleteLater();
        _takeDownload(mission);
    });
}

// The aircraft's home item is not part of the plan; a mission of the home item alone
// leaves the plan as an empty one does.
void MissionPlanningController::_takeDownload(const nimbrel::Result<QList<Waypoint>> &mission)
{
    if (!mission) {
        UiUtil::showErrorSnackBar(mission.error());
        return;
    }
    // A single item is only the aircraft's home, so the plan is left as it was.
    if (mission->size() <= 1) {
        UiUtil::showWarningSnackBar(nimbrel::tr(QStringLiteral("mission.download.no_waypoints")));
        return;
    }
    // mid(1) drops the home item; the plan is then framed, whatever the first view was.
    replaceWaypoints(mission->mid(1));
    _framePlan();
    UiUtil::showSuccessSnackBar(nimbrel::tr(QStringLiteral("mission.download.success")));
}

void MissionPlanningController::replaceWaypoint(int index, const Waypoint &waypoint)
{
    if (!m_plan->contains(index))
        return;
    // Setting one row emits waypointsChanged, which saves the plan.
    m_plan->replace(index, waypoint);
    emit waypointsChanged();
}

void MissionPlanningController::replaceWaypoints(const QList<Waypoint> &waypoints)
{
    // Focus and dragging are dropped first, since their indices mean nothing in the new plan.
    _leaveFocusMode();
    setIsDragging(false);
    setDraggingIndex(-1);
    m_plan->reset(waypoints);
    _renumber();
}
