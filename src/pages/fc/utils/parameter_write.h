#pragma once

#include "protocol_adapter.h"

#include <QObject>
#include <QString>
#include <functional>

class ConnectionState;
class TelemetryService;

// A settings tab's write of one parameter through the selected protocol adapter: PARAM_SET,
// the adapter's pause, then the read that brings the aircraft's answer into the cache.
// Refused, and printed after `failurePrefix`, while the link is down (nothing would reach
// the aircraft) and on a CRSF link (which carries no parameters). `written` runs once the
// write has finished, and only while `tab` lives; `done` runs in every case, with the outcome.
struct ParameterWrite
{
    TelemetryService *service = nullptr;
    const ConnectionState *link = nullptr;
    QString failurePrefix;

    void run(const QString &name, double value, QObject *tab, std::function<void()> written,
             ProtocolAdapter::Done done = {}) const;
};
