/*
 * Loads the stored OpenIPC channel and bandwidth into the dialog's observable properties, lets the
 * picker change them, and writes them back on save. The view holds the bandwidth as a translation
 * key, while storage holds it as the number 20 or 40. Load and save convert between the two, and
 * anything that is not exactly 20 or the 20 key becomes 40. Save writes the channel first and
 * writes the bandwidth only after that succeeds.
 */
#include "openipc_settings_controller.h"

#include "console.h"
#include "storage_util.h"
#include "ui_util.h"

namespace {

const QString kChannelKey = QStringLiteral("openipc_channel");
const QString kBandwidthKey = QStringLiteral("openipc_bandwidth");

// StorageUtil::setInt can fail in two ways. It can return an error, whose text is passed on, or it
// can return false, which becomes an error naming the key. Only true counts as success.
nimbrel::Result<void> store(const QString &key, int value)
{
    const auto written = StorageUtil::setInt(key, value);
    if (!written)
        return nimbrel::Error{written.error()};
    if (!*written)
        return nimbrel::Error{QStringLiteral("无法写入 ") + key};
    return nimbrel::success();
}

} // namespace

OpenipcSettingsController::OpenipcSettingsController(QObject *parent) : QObject(parent) {}

const QList<int> &OpenipcSettingsController::channels()
{
    static const QList<int> list{36,  40,  44,  48,  52,  56,  60,  64,  100, 104, 108, 112, 116,
                                 120, 124, 128, 132, 136, 140, 144, 149, 153, 157, 161, 165};
    return list;
}

const QStringList &OpenipcSettingsController::bandwidthKeys()
{
    static const QStringList keys{QString::fromLatin1(bandwidth20Key), QString::fromLatin1(bandwidth40Key)};
    return keys;
}

void OpenipcSettingsController::load()
{
    UiUtil::clearSnackBars();
    setChannel(int(StorageUtil::getInt(kChannelKey, 140)));
    // Any stored value other than 20, such as 40 or 80, shows the 40 key.
    setBandwidthKey(QString::fromLatin1(StorageUtil::getInt(kBandwidthKey, 20) == 20 ? bandwidth20Key : bandwidth40Key));
}

QVariant OpenipcSettingsController::save()
{
    // This is the inverse of load: any key other than the 20 key is stored as 40.
    const int bandwidth = bandwidthKey() == QLatin1String(bandwidth20Key) ? 20 : 40;
    auto stored = store(kChannelKey, channel());
    // If the channel fails to store, the bandwidth is not written, so the stored bandwidth stays
    // as it was.
    if (stored)
        stored = store(kBandwidthKey, bandwidth);
    if (!stored) {
        nimbrel::print(QStringLiteral("Failed to show OpenIPC settings dialog: ") + stored.error());
        // A null QVariant is how the caller learns that storing failed.
        return {};
    }
    return QVariantMap{{QStringLiteral("channel"), channel()}, {QStringLiteral("bandwidth"), bandwidth}};
}
