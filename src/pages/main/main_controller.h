#pragma once

#include "app_state.h"
#include "observable.h"
#include "openipc_floating_controller.h"
#include "version_info.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// The home page's controller. It lives as long as the home page; its init step runs the
// update check, and the update dialog and the OpenIPC window follow its fields.
class MainController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home page's binding registers it")

    Q_PROPERTY(AppState *appState READ appState CONSTANT)
    // The manifest of a newer build (a VersionInfo), or null while none was found.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QVariant, versionInfo, setVersionInfo)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, bool, showOpenIpcWindow, setShowOpenIpcWindow, false)

public:
    explicit MainController(QObject *parent = nullptr);

    void onInit();
    void onClose();

    AppState *appState() const { return m_appState; }

    // Asks the download server for its manifest and shows the update dialog when it
    // offers a higher build than this one. Failures are logged, never raised; `done`
    // runs when the check has ended, whatever its outcome.
    void checkForUpdates(std::function<void()> done = nullptr);
    // Asks the view for the update dialog; nothing while versionInfo is null.
    void _showUpdateDialog();
    // The dialog's "update.now": opens the download page of the interface language,
    // then closes the dialog, forced or not.
    Q_INVOKABLE void _doUpdate();

    // The floating window's close button: the window goes away.
    Q_INVOKABLE void toggleOpenIpcWindow();
    // The floating window's controller, made when the window is first built; it keeps
    // its place, size and radio settings as long as the home page lives.
    Q_INVOKABLE OpenipcFloatingController *openIpcFloatingController() const;

signals:
    void updateDialogRequested();
    void updateDialogCloseRequested();

private:
    std::optional<VersionInfo> _versionInfo() const;

    AppState *m_appState = nullptr;
};
