#pragma once

#include "connection_interface.h"
#include "connection_service.h"
#include "connection_state.h"
#include "mavlink_adapter.h"
#include "mavlink_messages.h"
#include "mavlink_test_frames.h"
#include "registry.h"
#include "sent_frames.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "test_environment.h"

#include <QByteArray>
#include <QList>
#include <chrono>
#include <optional>

// A transport whose far end is the test: it keeps every block the station writes and
// hands the test's bytes to the station as received chunks. No sockets, so what the
// station sends and when can be checked exactly.
class LoopbackLink : public ConnectionInterface
{
public:
    using ConnectionInterface::ConnectionInterface;

    void connect(ConnectDone done) override
    {
        setIsConnected(true);
        if (done)
            done(true);
    }
    void disconnect(DisconnectDone done) override
    {
        setIsConnected(false);
        if (done)
            done(nimbrel::success());
    }
    nimbrel::Result<void> sendData(const QByteArray &data) override
    {
        written << data;
        if (failure)
            return nimbrel::Error{*failure};
        return nimbrel::success();
    }

    // Open from the start, with no change for the connection service to see.
    void openQuietly() { setIsConnected(true); }

    // Bytes from the aircraft, as one chunk.
    void deliver(const QByteArray &chunk) { handleData(chunk); }

    // The messages of one type among the blocks written, in order.
    template <typename Record>
    QList<Record> sentOf() const
    {
        return messagesOf<Record>(written);
    }

    QList<QByteArray> written;
    std::optional<QString> failure; // the outcome of every write from now on
};

// The station's services on a loopback link, with the waits of the exchanges given by
// the test. The link is installed open, but without the change a connect brings, so no
// protocol detection runs until a test closes it and brings it up again.
struct LoopbackRig
{
    TestEnvironment env;
    ConnectionState *state = nullptr;
    TelemetryService *service = nullptr;
    ConnectionService *connection = nullptr;
    LoopbackLink *link = nullptr;

    explicit LoopbackRig(const MavlinkAdapter::Timings &timings = {})
    {
        env.openStore();
        using nimbrel::Registry;
        state = Registry::put(new ConnectionState, {.permanent = true});
        service = Registry::put(new TelemetryService, {.permanent = true});
        service->setTimings({.detection = std::chrono::minutes(10), .mavlink = timings});
        connection = Registry::put(new ConnectionService(state, service), {.permanent = true});
        link = new LoopbackLink(connection);
        link->openQuietly();
        connection->setConnection(link);
    }

    TelemetryData *record() const { return service->telemetryData(); }
    // Selects a MAVLink adapter, as a detection does.
    MavlinkAdapter *selectMavlink()
    {
        if (const auto selected = service->setAdapter(QStringLiteral("mavlink")); !selected)
            qWarning("%s", qPrintable(selected.error()));
        return qobject_cast<MavlinkAdapter *>(service->selectedAdapter());
    }

    // A frame of the aircraft (system `sysid`, component `compid`), as ArduPilot sends it.
    template <typename Record>
    void aircraft(const Record &record, uint8_t sysid = 1, uint8_t compid = 1)
    {
        link->deliver(frameOf(record, sysid, compid));
    }
    template <typename Record>
    static QByteArray frameOf(const Record &record, uint8_t sysid = 1, uint8_t compid = 1)
    {
        const auto bytes = nimbrel::mavlink::test::buildFrame(record, {0, sysid, compid}, {.trimmed = true});
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    }
};
