#pragma once

#include "connection_interface.h"
#include "telemetry_service.h"

#include <QByteArray>
#include <QtGlobal>
#include <chrono>

// The telemetry service as a link that has brought data leaves it: its record holds
// readings from now on, until the link drops. For tests that write the record directly:
// no data follows, so the link must not be taken for a silent one.
inline void makeLinkLive(TelemetryService &service)
{
    TelemetryService::Timings timings = service.timings();
    timings.silence = std::chrono::hours(1);
    service.setTimings(timings);
    service.protocolAdapter();
    if (!service.handleRawData(QByteArray(1, '\0')))
        qFatal("the telemetry service refused a chunk");
}

// An open transport whose far end never answers: it keeps what the station writes. Given
// to a service's link, commands go out (and, unanswered, time out).
class StillTransport : public ConnectionInterface
{
public:
    StillTransport() { setIsConnected(true); }
    void connect(ConnectDone done) override
    {
        if (done)
            done(true);
    }
    void disconnect(DisconnectDone done) override
    {
        if (done)
            done(nimbrel::success());
    }
    nimbrel::Result<void> sendData(const QByteArray &data) override
    {
        written << data;
        return nimbrel::success();
    }

    QList<QByteArray> written;
};
