#pragma once

#include "result.h"

#include <QJsonObject>
#include <QString>

// The link that the background service keeps open, as handed over by the application
// and stored as JSON: {"type": "ConnectionType.tcp", "data": {"host": ..., "port": ...}}.
class ConnectionInfo
{
public:
    // The background service's own link kinds (the link state's enumeration has none besides).
    enum class ConnectionType { bluetooth, tcp, udp, serial };

    ConnectionType type = ConnectionType::bluetooth;
    // tcp, udp: "host" (text), "port" (integer); serial: "port" (text), "baudRate"
    // (integer); bluetooth: "address" (text).
    QJsonObject data;

    // "ConnectionType." followed by the value's name.
    static QString typeText(ConnectionType type);

    QJsonObject toJson() const;
    // An unknown type text reads as bluetooth; "data" must be an object.
    static nimbrel::Result<ConnectionInfo> fromJson(const QJsonObject &json);
};
