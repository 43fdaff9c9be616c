/*
 * Gives the adapter base its defaults: a mission upload that ends at once as noLink, a finish that
 * runs `done` only when one was given, and the not_implemented error for operations a protocol
 * cannot carry.
 */
#include "protocol_adapter.h"

#include "console.h"

ProtocolAdapter::ProtocolAdapter(TelemetryData *telemetryData, QObject *parent)
    : QObject(parent), m_telemetryData(telemetryData)
{
}

void ProtocolAdapter::uploadMission(UploadDone done)
{
    nimbrel::print(QStringLiteral("The protocol carries no missions"));
    if (done)
        done({.outcome = MissionUploadResult::Outcome::noLink});
}

void ProtocolAdapter::finish(const Done &done, nimbrel::Result<void> result)
{
    if (done)
        done(std::move(result));
}

nimbrel::Error ProtocolAdapter::notImplemented(const QString &operation)
{
    return {QStringLiteral("%1: 当前协议未实现该操作").arg(operation), QStringLiteral("not_implemented")};
}
