#pragma once

#include "mission_transfer_result.h"
#include "result.h"

#include <QByteArrayView>
#include <QGeoCoordinate>
#include <QObject>
#include <functional>

class TelemetryData;

// A protocol decoder and command carrier bound to one telemetry record. The telemetry
// service hands it every received chunk, then calls flush(): decoders that queue what a
// chunk decoded handle it there, so that the service sees the record as it was before
// the chunk when it looks right after handleRawData. Asynchronous operations complete
// through `done`, exactly once, possibly before they return; `done` may be empty.
class ProtocolAdapter : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(nimbrel::Result<void>)>;
    using UploadDone = std::function<void(const MissionUploadResult &result)>;

    explicit ProtocolAdapter(TelemetryData *telemetryData, QObject *parent = nullptr);

    TelemetryData *telemetryData() const { return m_telemetryData; }

    // Prepares the decoder; called once, right after construction.
    virtual nimbrel::Result<void> init() = 0;
    // Decodes one received chunk into the record (or queues it for flush()).
    virtual void handleRawData(QByteArrayView chunk) = 0;
    // Handles what earlier chunks queued, in arrival order.
    virtual void flush() {}

    virtual void requestParameter(const QString &name, Done done) = 0;
    virtual void goLocation(const QGeoCoordinate &target, Done done) = 0;
    // Uploads the mission the adapter holds; ends in how the aircraft answered. By
    // default the protocol carries no missions: printed, no link.
    virtual void uploadMission(UploadDone done);

protected:
    static void finish(const Done &done, nimbrel::Result<void> result);
    // The error of an operation the protocol cannot carry.
    static nimbrel::Error notImplemented(const QString &operation);

private:
    TelemetryData *const m_telemetryData;
};
