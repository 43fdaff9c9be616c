/*
 * Wires the station's status bar, status-messages and more-data controllers to its one telemetry
 * service, and connects the station to a flood peer over TCP or UDP, then waits for the connection
 * callback and checks the app state.
 */
#include "flooded_station.h"
#include "state_wait.h"

#include <QTest>
#include <QUdpSocket>

FloodedStation::FloodedStation()
{
    bar.setAppState(&settings);
    bar.setTelemetryService(station.service);
    messages.setTelemetryService(station.service);
    more.setTelemetryService(station.service);
}

bool FloodedStation::connectTo(FloodPeer &peer, FloodPeer::Transport transport)
{
    ConnectionService &connection = *station.connection;
    bool finished = false;
    if (transport == FloodPeer::Transport::tcp) {
        connection.updateTcpHost(QStringLiteral("127.0.0.1"));
        connection.updateTcpPort(QString::number(peer.tcpPort()));
        connection.connectTcp(0, [&finished] { finished = true; });
    } else {
        // Binds a throwaway socket to learn a free local port, closes it when the block ends, and
        // gives that port to both the peer and the station's UDP settings.
        quint16 port = 0;
        {
            QUdpSocket probe;
            if (!probe.bind(QHostAddress::LocalHost, 0))
                return false;
            port = probe.localPort();
        }
        peer.setUdpStation(port);
        connection.updateUdpHost(QStringLiteral("127.0.0.1"));
        connection.updateUdpPort(QString::number(port));
        connection.connectUdp(0, [&finished] { finished = true; });
    }
    // True only if the callback ran within kStateWaitMs and the state then reports connected; a
    // callback that ran on a failed attempt still gives false.
    return QTest::qWaitFor([&] { return finished; }, nimbrel::test::kStateWaitMs) && station.state->isConnected();
}
