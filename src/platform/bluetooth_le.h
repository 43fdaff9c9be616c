#pragma once

#include "result.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace nimbrel {

// The platform's Bluetooth LE central. This desktop platform has none: every operation
// fails with a "not supported" error, so a Bluetooth link never comes up.
class BluetoothLe
{
public:
    using Done = std::function<void(Result<void>)>;
    using DataHandler = std::function<void(const QByteArray &chunk)>;

    BluetoothLe() = delete;

    static void setLogLevelNone() {}
    // Connects to the device and opens its data path; received notifications go to `onData`.
    static void connect(const QString &remoteId, DataHandler onData, Done done);
    static void disconnect(const QString &remoteId, Done done);
    static void write(const QString &remoteId, const QByteArray &data, Done done);
};

} // namespace nimbrel
