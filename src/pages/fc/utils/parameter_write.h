#pragma once

#include "protocol_adapter.h"

#include <QObject>
#include <QString>
#include <functional>

class ConnectionState;
class TelemetryService;

// A settings tab's write of one parameter: PARAM_SET, the pause, then the read that brings
// the aircraft's answer into the cache. It goes through the selected protocol adapter
// (refused over CRSF, which carries no parameters) or through the telemetry service (which
// fails on a CRSF link by itself). Refused while the link is down, as nothing would reach
// the aircraft. A failure is handed to `report`; `written` runs once the write has finished,
// and only while `tab` lives; `done` runs in every case, with the outcome.
struct ParameterWrite
{
    enum class Route { adapter, service };

    TelemetryService *service = nullptr;
    const ConnectionState *link = nullptr;
    Route route = Route::adapter;
    std::function<void(const QString &error)> report;

    void run(const QString &name, double value, QObject *tab, std::function<void()> written,
             ProtocolAdapter::Done done = {}) const;
};
