/*
 * Runs the start-up chain: the system chrome first, then the store, the map cache, the refresh
 * rate and the stored interface locale. Each _init step returns at its first failure.
 * initBasicServices logs that failure once and passes it on. The language is applied last, after
 * StorageUtil::init has run.
 */
#include "startup.h"

#include "device_locale.h"
#include "display_mode.h"
#include "log_util.h"
#include "map_cache_util.h"
#include "storage_util.h"
#include "system_chrome.h"
#include "translator.h"

using nimbrel::Result;

namespace {

void applyStoredLanguage()
{
    const QString stored = StorageUtil::getString(QStringLiteral("language"));
    if (stored.isEmpty()) {
        nimbrel::Translator::instance().setLocale(nimbrel::deviceLocale());
        return;
    }
    // A stored value such as "en_US" splits into exactly two parts. Any other shape leaves the
    // translator's locale as it is, with no fallback to the device.
    const QStringList parts = stored.split(QLatin1Char('_'));
    if (parts.size() != 2)
        return;
    const QLocale locale(parts.at(0) + QLatin1Char('_') + parts.at(1));
    // QLocale gives the C locale for a name it cannot parse, so that case counts as a bad value
    // and the device locale is used instead.
    if (locale == QLocale::c()) {
        LogUtil::e(QStringLiteral("语言初始化失败: ") + stored);
        nimbrel::Translator::instance().setLocale(nimbrel::deviceLocale());
        return;
    }
    nimbrel::Translator::instance().setLocale(locale);
}

} // namespace

Result<void> _initSystemConfig()
{
    if (auto result = nimbrel::SystemChrome::setLandscapeOnly(); !result)
        return result;
    if (auto result = nimbrel::SystemChrome::setImmersiveSticky(); !result)
        return result;
    nimbrel::SystemChrome::setTransparentBars();
    return nimbrel::success();
}

Result<void> _initBasicUtils()
{
    if (auto result = StorageUtil::init(); !result)
        return result;
    if (auto result = MapCacheUtil::init(); !result)
        return result;
    // A refresh-rate failure is only logged; start-up goes on.
    if (auto result = nimbrel::DisplayMode::setHighRefreshRate(); !result)
        LogUtil::e(QStringLiteral("设置刷新率失败: ") + result.error());
    applyStoredLanguage();
    return nimbrel::success();
}

Result<void> initBasicServices()
{
    auto result = _initSystemConfig();
    if (result)
        result = _initBasicUtils();
    if (!result)
        LogUtil::e(QStringLiteral("基础服务初始化失败: ") + result.error());
    return result;
}

QString initialRoute()
{
    return StorageUtil::getBool(QStringLiteral("privacy_is_agreed")) ? QStringLiteral("/home")
                                                                     : QStringLiteral("/privacy");
}
