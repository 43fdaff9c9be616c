#pragma once

#include "parameter_write_result.h"

#include <QObject>
#include <QString>
#include <functional>

class ConnectionState;
class TelemetryService;

// A settings tab's write of one parameter, through the telemetry service's one write: it
// ends in the aircraft's answer. Refused while the link is down, as nothing would reach
// the aircraft. Whatever does not end confirmed is handed to `report` in words; `ended`
// runs in every case, with the outcome, and only while `tab` lives.
struct ParameterWrite
{
    using Ended = std::function<void(const ParameterWriteResult &)>;

    TelemetryService *service = nullptr;
    const ConnectionState *link = nullptr;
    std::function<void(const QString &error)> report;

    void run(const QString &name, double value, QObject *tab, Ended ended = {}) const;

    // What the operator reads of an outcome that is not confirmed ("THR_MAX is 127 on the
    // aircraft, not 150"); "" for confirmed.
    static QString describe(const ParameterWriteResult &result);
    // A short tag of the outcome for callers that tell failures apart: "not_connected",
    // "not_implemented", "differs" or "timed_out"; "" for confirmed.
    static QString codeOf(const ParameterWriteResult &result);
};
