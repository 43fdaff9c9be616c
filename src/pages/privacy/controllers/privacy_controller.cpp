/*
 * Drives the privacy-consent page. It picks the language from the device, stores the agreement and
 * opens home, or quits.
 */
#include "privacy_controller.h"

#include "device_locale.h"
#include "router.h"
#include "storage_util.h"
#include "translator.h"
#include "ui_util.h"

#include <QCoreApplication>

PrivacyController::PrivacyController(QObject *parent) : QObject(parent) {}

void PrivacyController::applyDeviceLanguage()
{
    const bool chinese = nimbrel::deviceLocale().language() == QLocale::Chinese;
    nimbrel::Translator::instance().setLocale(chinese ? QLocale(QLocale::Chinese, QLocale::China)
                                                      : QLocale(QLocale::English, QLocale::UnitedStates));
}

void PrivacyController::agree()
{
    if (busy())
        return;
    // busy turns away a second tap while storing. It is cleared before the result is checked, so a
    // failed store leaves the page usable.
    setBusy(true);
    const auto stored = StorageUtil::setBool(QStringLiteral("privacy_is_agreed"), true);
    setBusy(false);
    if (!stored) {
        // On a failed store the page stays where it is, and the snackbar appends the storage
        // error.
        UiUtil::showErrorSnackBar(QStringLiteral("初始化失败: ") + stored.error());
        return;
    }
    nimbrel::Router::instance()->replaceAll(QStringLiteral("/home"));
}

void PrivacyController::exitApplication()
{
    QCoreApplication::quit();
}
