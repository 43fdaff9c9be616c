#include "settings_controller.h"

#include "app_info.h"
#include "maker_site.h"
#include "translator.h"
#include "ui_util.h"
#include "url_launcher.h"

SettingsController::SettingsController(QObject *parent) : QObject(parent) {}

void SettingsController::onInit()
{
    _loadAppInfo();
}

// The desktop build carries its version stamps; reading them cannot fail, so the page
// never waits for them.
void SettingsController::_loadAppInfo()
{
    m_appVersion = nimbrel::AppInfo::version();
    m_buildNumber = nimbrel::AppInfo::buildNumber();
}

QUrl SettingsController::websiteAddress()
{
    return QUrl(MakerSite::address(), QUrl::StrictMode);
}

void SettingsController::openWebsite() const
{
    const QUrl address = websiteAddress();
    if (!nimbrel::UrlLauncher::canLaunch(address) || !nimbrel::UrlLauncher::launch(address))
        UiUtil::showErrorSnackBar(nimbrel::tr(QStringLiteral("about.website.error")));
}
