/*
 * Controls the home page. On init it keeps the screen awake, registers itself with the main menu
 * dialog, checks the settings store and link services, applies the chosen language, publishes the
 * telemetry service and marks the page ready; it then listens to the link and checks for updates.
 * On close it undoes the wake lock and the menu registration and drops the link listeners. A newer
 * build found on the server is stored in versionInfo, and its dialog is held back while the
 * aircraft is armed.
 */
#include "main_controller.h"

#include "app_info.h"
#include "log_util.h"
#include "main_menu_dialog.h"
#include "storage_util.h"
#include "telemetry_data.h"
#include "translator.h"
#include "ui_util.h"
#include "update_check.h"
#include "url_launcher.h"
#include "wake_lock.h"

#include <QJSEngine>

MainController::MainController(Services services, QObject *parent)
    : QObject(parent), m_mapController(services.map), m_floatingWindow(std::move(services.floatingWindow)),
      m_telemetry(services.telemetry), m_connectionState(services.link), m_appState(services.appState),
      m_flightStore(services.flightStore)
{
}

void MainController::onInit()
{
    nimbrel::WakeLock::enable();
    MainMenuDialog::instance()->setHomePage(this, m_telemetry, m_connectionState);
    // On failure the listeners and the update check are skipped, and the page is not marked ready.
    if (const auto ready = _initServices(); !ready) {
        LogUtil::e(QStringLiteral("服务初始化失败: ") + ready.error());
        return;
    }
    _initConnectionListener();
    checkForUpdates();
}

void MainController::onClose()
{
    nimbrel::WakeLock::disable();
    MainMenuDialog::instance()->setHomePage(nullptr, nullptr, nullptr);
    // Only the link listeners are kept in this list and dropped here.
    for (const QMetaObject::Connection &listener : std::as_const(m_linkListeners))
        disconnect(listener);
    m_linkListeners.clear();
}

nimbrel::Result<void> MainController::_initServices()
{
    LogUtil::i(QStringLiteral("正在初始化服务..."));
    if (!StorageUtil::isOpen())
        return nimbrel::Error{QStringLiteral("the settings store is not open")};
    m_appState->init();
    // Loading happens once per process; a later entry of the home page (after the consent
    // page, which speaks the device's language) speaks the chosen language again.
    m_appState->applyLanguage();
    TelemetryService *telemetry = m_telemetry;
    if (!telemetry || !m_connectionState)
        return nimbrel::Error{QStringLiteral("the link services are not registered")};
    // This is the only write of the member, so a second successful init trips the assert in debug
    // builds.
    Q_ASSERT_X(!m_telemetryService, "MainController", "telemetryService is written once");
    m_telemetryService = telemetry;
    emit telemetryServiceChanged();
    setIsReady(true);
    setIsMapReady(true);
    LogUtil::i(QStringLiteral("所有服务初始化完成"));
    return nimbrel::success();
}

void MainController::_initConnectionListener()
{
    // Reads the member set in _initServices, so this must run after that succeeds.
    TelemetryService *telemetry = m_telemetryService;
    // Only a lost link acts: the telemetry service is told to end the link, and a new connection
    // does nothing here.
    m_linkListeners << connect(m_connectionState, &ConnectionState::isConnectedChanged, this, [this, telemetry] {
        if (!m_connectionState->isConnected())
            telemetry->endLink();
    });
    TelemetryData *record = telemetry->telemetryData();
    // The signal fires on every change, so the work runs only when the list becomes complete. The
    // attitude interval and home position requests are then sent with a logging callback.
    m_linkListeners << connect(record, &TelemetryData::parameterListCompleteChanged, this, [telemetry, record] {
        if (!record->parameterListComplete())
            return;
        // Asked for, not waited on by anyone: a refusal is the developer's to read.
        const auto logged = [](const CommandResult &result) {
            if (!result.accepted())
                LogUtil::w(QStringLiteral("Command %1 not accepted (outcome %2): %3")
                               .arg(result.command)
                               .arg(int(result.outcome))
                               .arg(result.reason));
        };
        telemetry->setAttitudeInterval(logged);
        telemetry->requestHomePosition(logged);
    });
}

// Maps a size name to a side length: "large" gives 180, "small" gives 120, and anything else,
// including empty, gives 150.
int MainController::attitudeBallSide(const QString &size)
{
    if (size == QLatin1String("large"))
        return 180;
    if (size == QLatin1String("small"))
        return 120;
    return 150;
}

std::optional<VersionInfo> MainController::_versionInfo() const
{
    // versionInfo holds a VersionInfo only after a newer build was found, so until then this
    // returns nothing.
    if (versionInfo().metaType() != QMetaType::fromType<VersionInfo>())
        return std::nullopt;
    return versionInfo().value<VersionInfo>();
}

void MainController::checkForUpdates(std::function<void()> done)
{
    // Nothing is asked of the server before the operator has agreed to the privacy policy.
    if (!StorageUtil::getBool(QStringLiteral("privacy_is_agreed"))) {
        if (done)
            done();
        return;
    }
    const qint64 running = VersionInfo::parseBuildNumber(nimbrel::AppInfo::buildNumber());
    UpdateCheck::fetchManifest(this, [this, running, done = std::move(done)](const UpdateCheck::Outcome &outcome) {
        if (!outcome) {
            LogUtil::e(QStringLiteral("版本检测失败: ") + outcome.error());
        } else if (const auto &offered = *outcome; offered && running < VersionInfo::parseBuildNumber(offered->buildNumber)) {
            setVersionInfo(QVariant::fromValue(*offered));
            _showUpdateDialog();
        }
        if (done)
            done();
    });
}

void MainController::_showUpdateDialog()
{
    if (!_versionInfo())
        return;
    // A modal dialog over the flight display waits until the aircraft is disarmed.
    TelemetryData *record = m_telemetry ? m_telemetry->telemetryData() : nullptr;
    // Drops any earlier wait, so at most one armed-state listener is pending.
    disconnect(m_heldUpdateDialog);
    if (record && record->armed()) {
        // On disarming, this runs again; the rerun disconnects this listener before it emits the
        // request.
        m_heldUpdateDialog = connect(record, &TelemetryData::armedChanged, this, [this, record] {
            if (!record->armed())
                _showUpdateDialog();
        });
        return;
    }
    emit updateDialogRequested();
}

void MainController::_doUpdate()
{
    if (!_versionInfo())
        return;
    // Whether anything can be opened is judged by the Chinese page, whatever the language.
    const QUrl chinesePage = UpdateCheck::chineseDownloadPage();
    // English picks the international page; every other language gets the Chinese one.
    const QUrl page = m_appState->language() == Language::english ? UpdateCheck::internationalDownloadPage()
                                                                    : chinesePage;
    // A page that may be opened can still find no browser to open it.
    if (!nimbrel::UrlLauncher::canLaunch(chinesePage) || !nimbrel::UrlLauncher::launch(page)) {
        LogUtil::e(QStringLiteral("无法打开链接: ") + chinesePage.toString());
        UiUtil::showErrorSnackBar(nimbrel::tr(QStringLiteral("update.open_failed")));
    }
    emit updateDialogCloseRequested();
}

void MainController::toggleVectorMap()
{
    // Flips the stored map choice through the app state's own update call.
    m_appState->updateUseVectorMap(!m_appState->useVectorMap());
}

void MainController::toggleOpenIpcWindow()
{
    setShowOpenIpcWindow(!showOpenIpcWindow());
}

OpenipcFloatingController *MainController::openIpcFloatingController() const
{
    // The binding's lookup function may be missing or return null; both give null.
    OpenipcFloatingController *controller = m_floatingWindow ? m_floatingWindow() : nullptr;
    if (!controller)
        return nullptr;
    // The page's binding owns it; QML would otherwise collect an object an invokable hands it.
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    // UniqueConnection keeps repeated calls from stacking handlers. A close request flips the show
    // flag.
    connect(controller, &OpenipcFloatingController::closeRequested, this, &MainController::toggleOpenIpcWindow,
            Qt::UniqueConnection);
    return controller;
}
