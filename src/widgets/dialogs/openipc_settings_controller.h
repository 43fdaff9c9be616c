#pragma once

#include "observable.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The OpenIPC settings dialog: the radio channel and bandwidth chosen from the stored
// ones ("openipc_channel", "openipc_bandwidth"), stored again on Save.
class OpenipcSettingsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, int, channel, setChannel, 140)
    // The translation key of the chosen bandwidth.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QString, bandwidthKey, setBandwidthKey, QString::fromLatin1(bandwidth20Key))
    Q_PROPERTY(QList<int> channels READ channels CONSTANT)
    Q_PROPERTY(QStringList bandwidthKeys READ bandwidthKeys CONSTANT)

public:
    static constexpr const char *bandwidth20Key = "dialog.openipc.bandwidth.20";
    static constexpr const char *bandwidth40Key = "dialog.openipc.bandwidth.40";

    explicit OpenipcSettingsController(QObject *parent = nullptr);

    // The 25 channels of the 5 GHz band offered by the picker.
    static const QList<int> &channels();
    static const QStringList &bandwidthKeys();

    // Closes every toast and starts from the stored values (140 and 20 when none).
    Q_INVOKABLE void load();
    // The operator's picks, kept until Save.
    Q_INVOKABLE void chooseChannel(int channel) { setChannel(channel); }
    Q_INVOKABLE void chooseBandwidth(const QString &key) { setBandwidthKey(key); }
    // Stores the choice and answers {"channel", "bandwidth"}; null when storing failed.
    Q_INVOKABLE QVariant save();
};
