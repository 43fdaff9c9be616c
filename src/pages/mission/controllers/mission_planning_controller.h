#pragma once

#include "clock.h"
#include "location_stream.h"
#include "map_camera_controller.h"
#include "mission_plan_model.h"
#include "observable.h"
#include "result.h"
#include "telemetry_service.h"
#include "waypoint.h"

#include <QGeoCoordinate>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <chrono>

class MissionPlanService;

// The mission plan of the planning page and every action on it: items added where the map
// is tapped, moved by dragging their marker or by focus mode (the focused item follows
// the map's centre), deleted after a confirmation; the plan goes to the aircraft behind a
// home item (asked first when it lies far from the aircraft), and the aircraft's mission
// replaces it on download. The map opens on the plan, else on the aircraft, its home, the
// last view, the ground station's position. The plan itself lives in MissionPlanService,
// so that it outlives the page. After every add, delete and download each item's seq is
// its index. Registered by the page's binding for as long as the page is open; its close
// step keeps the view and ends the position stream and the map listener.

class MissionPlanningController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the mission planning page's binding registers it")

    Q_PROPERTY(MapCameraController *mapController READ mapController CONSTANT)
    // The map's initial centre and zoom; also set whenever the controller moves the map.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, QGeoCoordinate, mapCenter, setMapCenter, 39.9042, 116.4074)
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, double, zoom, setZoom, 16.0)
    // The plan, row by row; waypointsChanged() tells of each operation once.
    Q_PROPERTY(MissionPlanModel *waypoints READ plan CONSTANT)
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, isAddingMode, setIsAddingMode, false)
    // The page's own choice of road-map (true) or imagery tiles.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, isVectorMap, setIsVectorMap, false)
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, hasCenteredOnLocation, setHasCenteredOnLocation, false)
    // The ground station's position; invalid while none is known.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, QGeoCoordinate, currentLocation, setCurrentLocation)
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, isEditingPosition, setIsEditingPosition, false)
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, int, editingIndex, setEditingIndex, -1)
    Q_PROPERTY(TelemetryService *telemetryService READ telemetryService CONSTANT)
    // The choices of the kind dialog: "type" (the command), "name" and "icon".
    Q_PROPERTY(QVariantList waypointTypes READ waypointTypes CONSTANT)
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, isDragging, setIsDragging, false)
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, int, draggingIndex, setDraggingIndex, -1)

public:
    static constexpr double focusZoom = 18;
    static constexpr double locationZoom = 16;
    static constexpr double defaultAltitude = 120; // m above home
    static constexpr double landingAltitude = 0;   // a landing item touches down at its altitude
    static constexpr double metresPerDegree = 111111;
    static constexpr double maxLatitude = 85.0511287798; // the map's projection ends here
    // A plan whose nearest item lies farther than this from the aircraft is asked about
    // before it is uploaded: most likely it was drawn where the map happened to be.
    static constexpr double farFromAircraftMetres = 50000;

    // Either service may be null in a page made without it: no aircraft, or no plan kept.
    MissionPlanningController(TelemetryService *telemetry, MissionPlanService *planService, QObject *parent = nullptr);

    void onInit();
    void onClose();

    MapCameraController *mapController() const { return m_mapController; }
    MissionPlanModel *plan() const { return m_plan; }
    const QList<Waypoint> &waypoints() const { return m_plan->waypoints(); }
    TelemetryService *telemetryService() const { return m_telemetryService; }
    QVariantList waypointTypes() const { return m_waypointTypes; }

    Q_INVOKABLE void toggleAddingMode();
    // The add button: toggles adding mode, refused once the plan holds a return to launch.
    Q_INVOKABLE void onAddButtonTap();
    // The map's tap: in adding mode, asks for the kind of the new item at `position`.
    Q_INVOKABLE void onMapTap(const QGeoCoordinate &position);
    // Adds an item of `command` at `position`, unless the plan ends with a return to launch.
    Q_INVOKABLE void _addWaypoint(const QGeoCoordinate &position, int command);
    Q_INVOKABLE void toggleMapType();
    Q_INVOKABLE void moveToCurrentPosition();

    // Focus mode: the item follows the map's centre until confirmed; cancel puts it back.
    Q_INVOKABLE void focusWaypoint(int index);
    void updateEditingWaypointPosition();
    Q_INVOKABLE void confirmWaypointEdit();
    Q_INVOKABLE void cancelWaypointEdit();

    // A marker's pan: `movement` in logical pixels since the previous update.
    Q_INVOKABLE void startDraggingWaypoint(int index);
    Q_INVOKABLE void updateDraggingWaypoint(const QPointF &movement, int index);
    Q_INVOKABLE void endDraggingWaypoint();

    // Asks for a confirmation, then removes the item.
    Q_INVOKABLE void removeWaypoint(int index);

    // The waypoint editor, and the exchange of the plan with the aircraft.
    Q_INVOKABLE void editWaypoint(int index);
    // Under a progress dialog; the outcome is told in a toast.
    Q_INVOKABLE void uploadMission();
    Q_INVOKABLE void downloadMission();
    // Puts `waypoint` in place of the item at `index`, keeping its seq as given (an edited item).
    void replaceWaypoint(int index, const Waypoint &waypoint);
    // The plan becomes `waypoints`, renumbered from 0 (a downloaded mission); focus mode ends.
    void replaceWaypoints(const QList<Waypoint> &waypoints);

signals:
    // After every operation that changed the plan, once.
    void waypointsChanged();
    // A tap in adding mode: the page offers waypointTypes and calls _addWaypoint with the choice.
    void waypointTypeDialogRequested(const QGeoCoordinate &position);

private:
    static QVariantList _buildWaypointTypes();
    void _initLocation();
    void _onLocation(const QGeoCoordinate &position);
    void _onLocationError(LocationStream::Failure failure);
    void _moveCamera(const QGeoCoordinate &centre, double zoom);
    bool _hasReturnToLaunch() const;
    void _refuseAfterReturnToLaunch();
    void _renumber();
    void _removeAt(int index);
    void _leaveFocusMode();
    QList<Waypoint> _missionToUpload() const;
    void _takeDownload(const nimbrel::Result<QList<Waypoint>> &mission);
    void _chooseFirstView();
    // Centres the map on the plan's items with a zoom that shows them all; false when no
    // item has a position.
    bool _framePlan();
    // Where the aircraft is while that is known, else its home; invalid otherwise.
    QGeoCoordinate _aircraftPosition() const;
    QGeoCoordinate _aircraftOrHome() const;
    void _startUpload();

    MapCameraController *const m_mapController;
    MissionPlanModel *const m_plan;
    QPointer<TelemetryService> m_telemetryService;
    QPointer<MissionPlanService> m_planService;
    // The first view came from the plan or the aircraft: the station's first fix leaves it.
    bool m_keepFirstView = false;
    const QVariantList m_waypointTypes;
    QMetaObject::Connection m_mapListener;
    LocationStream *m_location = nullptr;
    bool m_locationFailureShown = false;
    // Where the focused item stood when focus mode began, for cancel.
    Waypoint m_beforeFocus;
};
