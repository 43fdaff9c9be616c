#include "telemetry_service.h"

TelemetryService::TelemetryService(QObject *parent) : QObject(parent) {}

nimbrel::Result<void> TelemetryService::handleRawData(const QByteArray &chunk)
{
    setReceivedByteCount(receivedByteCount() + chunk.size());
    return nimbrel::success();
}

void TelemetryService::startProtocolDetection() {}
