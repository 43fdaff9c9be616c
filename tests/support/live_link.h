#pragma once

#include "telemetry_service.h"

#include <QByteArray>
#include <QtGlobal>

// The telemetry service as a link that has brought data leaves it: its record holds
// readings from now on, until the link drops. For tests that write the record directly.
inline void makeLinkLive(TelemetryService &service)
{
    service.protocolAdapter();
    if (!service.handleRawData(QByteArray(1, '\0')))
        qFatal("the telemetry service refused a chunk");
}
