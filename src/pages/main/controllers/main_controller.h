#pragma once

#include "app_state.h"
#include "connection_state.h"
#include "database_service.h"
#include "map_view_controller.h"
#include "observable.h"
#include "openipc_floating_controller.h"
#include "result.h"
#include "telemetry_service.h"
#include "version_info.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// The home page's controller, registered by the home page's binding for as long as the
// page lives. Its init step loads the settings, installs the two link listeners (a drop
// clears the record; a completed parameter list asks for fast ATTITUDE and for the
// aircraft's home) and runs the
// update check; its close step releases them, so exactly one set listens at a time.
class MainController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home page's binding registers it")

    Q_PROPERTY(MapViewController *mapController READ mapController CONSTANT)
    // Set once the settings are loaded; the views that read it are built after isReady.
    Q_PROPERTY(TelemetryService *telemetryService READ telemetryService NOTIFY telemetryServiceChanged)
    Q_PROPERTY(ConnectionState *connectionState READ connectionState CONSTANT)
    Q_PROPERTY(AppState *appState READ appState CONSTANT)
    // The flight store, whose failures the page tells at once; null in a page made without it.
    Q_PROPERTY(DatabaseService *flightStore READ flightStore CONSTANT)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, bool, isReady, setIsReady, false)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, bool, isMapReady, setIsMapReady, false)
    // The parameter-download card; its close icon hides it for this controller's life.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, bool, showParameterProgress, setShowParameterProgress, true)
    // The manifest of a newer build (a VersionInfo), or null while none was found.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QVariant, versionInfo, setVersionInfo)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, bool, showOpenIpcWindow, setShowOpenIpcWindow, false)

public:
    // The services the home page works on, handed in by its binding; any may be null in a
    // page made without them.
    struct Services
    {
        AppState *appState = nullptr;
        ConnectionState *link = nullptr;
        TelemetryService *telemetry = nullptr;
        DatabaseService *flightStore = nullptr;
        MapViewController *map = nullptr;
        // The floating video window's controller, made the first time it is asked for.
        std::function<OpenipcFloatingController *()> floatingWindow;
    };

    explicit MainController(Services services, QObject *parent = nullptr);

    void onInit();
    void onClose();
    // The home page asks before it is left; it may always be.
    Q_INVOKABLE bool onWillPop() const { return true; }
    // The attitude ball's side for the "attitudeBallSize" setting: large, small, or else medium.
    Q_INVOKABLE static int attitudeBallSide(const QString &size);

    MapViewController *mapController() const { return m_mapController; }
    TelemetryService *telemetryService() const { return m_telemetryService; }
    ConnectionState *connectionState() const { return m_connectionState; }
    AppState *appState() const { return m_appState; }
    DatabaseService *flightStore() const { return m_flightStore; }

    // Asks the download server for its manifest and shows the update dialog when it
    // offers a higher build than this one; nothing before the privacy consent. Failures are logged, never raised; `done`
    // runs when the check has ended, whatever its outcome.
    void checkForUpdates(std::function<void()> done = nullptr);
    // Asks the view for the update dialog; nothing while versionInfo is null, and held
    // while the aircraft is armed until it is disarmed.
    void _showUpdateDialog();
    // The dialog's "update.now": opens the download page of the interface language,
    // then closes the dialog, forced or not.
    Q_INVOKABLE void _doUpdate();

    // The close icon of the parameter-download card.
    Q_INVOKABLE void hideParameterProgress() { setShowParameterProgress(false); }
    // The map control that switches between the vector and the satellite map.
    Q_INVOKABLE void toggleVectorMap();

    // The floating window's close button: the window goes away.
    Q_INVOKABLE void toggleOpenIpcWindow();
    // The floating window's controller, made when the window is first built; it keeps
    // its place, size and radio settings as long as the home page lives.
    Q_INVOKABLE OpenipcFloatingController *openIpcFloatingController() const;

signals:
    void telemetryServiceChanged();
    void updateDialogRequested();
    void updateDialogCloseRequested();

private:
    nimbrel::Result<void> _initServices();
    void _initConnectionListener();
    std::optional<VersionInfo> _versionInfo() const;

    MapViewController *m_mapController = nullptr;
    std::function<OpenipcFloatingController *()> m_floatingWindow;
    // Handed in; published as telemetryService once the settings are loaded.
    TelemetryService *m_telemetry = nullptr;
    TelemetryService *m_telemetryService = nullptr;
    ConnectionState *m_connectionState = nullptr;
    AppState *m_appState = nullptr;
    DatabaseService *m_flightStore = nullptr;
    QList<QMetaObject::Connection> m_linkListeners;
    QMetaObject::Connection m_heldUpdateDialog;
};
