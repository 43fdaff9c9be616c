/*
 * Runs the home page's update flow and keeps the screen awake while the page is open. Init takes
 * the wake lock and starts the manifest check. A newer build is stored in versionInfo and raises
 * updateDialogRequested. The dialog's button opens a download page and then asks the view to close
 * the dialog. The constructor only registers a factory for the floating OpenIPC controller; the
 * window later fetches that controller from the registry.
 */
#include "main_controller.h"

#include "app_info.h"
#include "log_util.h"
#include "registry.h"
#include "translator.h"
#include "ui_util.h"
#include "update_check.h"
#include "url_launcher.h"
#include "wake_lock.h"

using nimbrel::Registry;

MainController::MainController(QObject *parent) : QObject(parent)
{
    m_appState = Registry::put(AppState::instance(), {.permanent = true, .ownership = Registry::Ownership::External});
    // Registered now, under the home page, so that it is released with the home page.
    Registry::lazyPut<OpenipcFloatingController>([] { return new OpenipcFloatingController; });
}

void MainController::onInit()
{
    // Paired with the disable in onClose, so the lock lasts exactly as long as the page.
    nimbrel::WakeLock::enable();
    checkForUpdates();
}

void MainController::onClose()
{
    nimbrel::WakeLock::disable();
}

std::optional<VersionInfo> MainController::_versionInfo() const
{
    // Anything but a VersionInfo reads as "no update", including the null QVariant held before a
    // newer build is found.
    if (versionInfo().metaType() != QMetaType::fromType<VersionInfo>())
        return std::nullopt;
    return versionInfo().value<VersionInfo>();
}

void MainController::checkForUpdates(std::function<void()> done)
{
    // Build numbers are compared as integers. For example, running 120 against an offered 121
    // stores the manifest and asks for the dialog; an offer of 120 or lower does nothing.
    const qint64 running = VersionInfo::parseBuildNumber(nimbrel::AppInfo::buildNumber());
    UpdateCheck::fetchManifest(this, [this, running, done = std::move(done)](const UpdateCheck::Outcome &outcome) {
        // A failed fetch is only logged, and versionInfo keeps whatever it held.
        if (!outcome) {
            LogUtil::e(QStringLiteral("版本检测失败: ") + outcome.error());
        } else if (const auto &offered = *outcome; offered && running < VersionInfo::parseBuildNumber(offered->buildNumber)) {
            setVersionInfo(QVariant::fromValue(*offered));
            _showUpdateDialog();
        }
        // `done` is reached on every branch: failure, no offer, an older offer, or a newer one.
        if (done)
            done();
    });
}

void MainController::_showUpdateDialog()
{
    if (_versionInfo())
        emit updateDialogRequested();
}

void MainController::_doUpdate()
{
    if (!_versionInfo())
        return;
    // Whether anything can be opened is judged by the Chinese page, whatever the language.
    const QUrl chinesePage = UpdateCheck::chineseDownloadPage();
    // The Chinese page decides whether anything is opened, even when the English page would be the
    // one launched.
    if (nimbrel::UrlLauncher::canLaunch(chinesePage)) {
        nimbrel::UrlLauncher::launch(m_appState->language() == Language::english
                                         ? UpdateCheck::internationalDownloadPage()
                                         : chinesePage);
    } else {
        LogUtil::e(QStringLiteral("无法打开链接: ") + chinesePage.toString());
        UiUtil::showErrorSnackBar(nimbrel::tr(QStringLiteral("update.open_failed")));
    }
    // Emitted on both branches, so the dialog closes even when no page could be opened.
    emit updateDialogCloseRequested();
}

void MainController::toggleOpenIpcWindow()
{
    setShowOpenIpcWindow(!showOpenIpcWindow());
}

OpenipcFloatingController *MainController::openIpcFloatingController() const
{
    return Registry::find<OpenipcFloatingController>();
}
