/*
 * Builds the station's three permanent registry objects over a fresh test store, then links them
 * to a FakeVehicle over TCP or UDP on 127.0.0.1. Each connect call points the connection service
 * at the vehicle and starts the link with a completion callback. It then waits up to kStateWaitMs
 * for that callback and checks the link state.
 */
#include "state_wait.h"
#include "station.h"

#include "registry.h"

#include <QTest>
#include <QUdpSocket>

Station::Station(const TelemetryService::Timings &timings)
{
    env.openStore();
    using nimbrel::Registry;
    // The link state and the telemetry service are made first because the connection service takes
    // both in its constructor.
    state = Registry::put(new ConnectionState, {.permanent = true});
    service = Registry::put(new TelemetryService, {.permanent = true});
    service->setTimings(timings);
    connection = Registry::put(new ConnectionService(state, service), {.permanent = true});
}

bool Station::connectTo(FakeVehicle &vehicle)
{
    connection->updateTcpHost(QStringLiteral("127.0.0.1"));
    connection->updateTcpPort(QString::number(vehicle.listenTcp()));
    bool finished = false;
    // The callback only sets a flag; the wait below polls that flag, so `finished` must outlive
    // the wait, which it does as a local.
    connection->connectTcp(0, [&finished] { finished = true; });
    // Both ends must agree: the station's callback and link state, then the vehicle's own view
    // that a station is attached.
    return QTest::qWaitFor([&] { return finished; }, nimbrel::test::kStateWaitMs) && state->isConnected()
        && QTest::qWaitFor([&] { return vehicle.hasStation(); }, nimbrel::test::kStateWaitMs);
}

quint16 Station::connectUdpTo(FakeVehicle &vehicle)
{
    quint16 port = 0;
    {
        // Binding to port 0 lets the system pick a free local port; the probe closes at the end of
        // the block, freeing that port before it is handed to the station.
        QUdpSocket probe;
        if (!probe.bind(QHostAddress::LocalHost, 0))
            return 0;
        port = probe.localPort();
    }
    if (vehicle.bindUdp() == 0)
        return 0;
    vehicle.setUdpPeer(port);
    connection->updateUdpHost(QStringLiteral("127.0.0.1"));
    connection->updateUdpPort(QString::number(port));
    bool finished = false;
    connection->connectUdp(0, [&finished] { finished = true; });
    // Zero means failure, whether the callback never came or the link did not come up.
    return QTest::qWaitFor([&] { return finished; }, nimbrel::test::kStateWaitMs) && state->isConnected() ? port : 0;
}
