/*
 * Runs the TCP and UDP transports against real loopback sockets. Each slot builds a connection,
 * opens and closes it through the connectNow and disconnectNow helpers, and lets the event loop
 * deliver. It then checks the bytes, the connection state, the signals and the info messages that
 * were logged. TcpPeer plays the remote side of a TCP link, and Collector gathers what the data
 * callback hands over. Every QTest::ignoreMessage is set before the action that logs, because
 * QtTest fails a test whose expected message never arrives.
 */
#include "link_fixtures.h"
#include "link_tests.h"
#include "state_wait.h"
#include "tcp_connection.h"
#include "udp_connection.h"

#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <chrono>
#include <memory>

class TestNetworkTransports : public QObject
{
    Q_OBJECT

private slots:
    void tcpCarriesBothWaysInOrder()
    {
        TcpPeer peer;
        TcpConnection connection(QStringLiteral("127.0.0.1"), peer.port());
        Collector received;
        connection.setOnDataReceived(received.callback());
        QVERIFY(connectNow(connection));
        QVERIFY(connection.isConnected());

        const QByteArray inbound = patternBytes(200000, 1);
        // 997 does not divide 200000: that is 200 full chunks plus a last one of 600 bytes, 201
        // writes in all. Chunk edges on the wire therefore never line up with any fixed frame
        // size.
        for (qsizetype at = 0; at < inbound.size(); at += 997)
            peer.client()->write(inbound.mid(at, 997));
        // The test first waits for the full count and only then compares contents. A mismatch then
        // shows up as reordered or altered bytes, not as a short read.
        QTRY_COMPARE_WITH_TIMEOUT(received.bytes.size(), inbound.size(), nimbrel::test::kStateWaitMs);
        QCOMPARE(received.bytes, inbound);

        const QByteArray outbound = patternBytes(30000, 2);
        // 30000 bytes in 263-byte sends is 114 full sends plus one of 18 bytes. Each send must
        // report success on its own.
        for (qsizetype at = 0; at < outbound.size(); at += 263)
            QVERIFY(connection.sendData(outbound.mid(at, 263)).ok());
        QCOMPARE(peer.read(outbound.size()), outbound);
    }

    void tcpRefusedConnect_data()
    {
        QTest::addColumn<int>("port");
        // Three ways to be refused: a port with nothing behind it, a port number no socket can
        // carry, and a negative one.
        QTest::newRow("nothing listens") << int(closedTcpPort());
        QTest::newRow("port above 65535") << 70000;
        QTest::newRow("negative port") << -1;
    }
    void tcpRefusedConnect()
    {
        QFETCH(int, port);
        TcpConnection connection(QStringLiteral("127.0.0.1"), port);
        // The pattern anchors only the prefix, so the reason that follows may differ from row to
        // row.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^TCP连接失败：")));
        QVERIFY(!connectNow(connection));
        QVERIFY(!connection.isConnected());
    }

    // A host that never answers ends the attempt at the deadline, as timed out (the
    // system's own wait would run to minutes), and leaves no link.
    void tcpConnectToASilentHostTimesOut()
    {
        SilentTcpListener silent;
        // A zero port would mean the silent listener could not bind, and the test below would then
        // prove nothing.
        QVERIFY(silent.port() != 0);
        TcpConnection connection(QStringLiteral("127.0.0.1"), silent.port());
        // The deadline is cut to 200 ms so the test ends quickly. The same figure appears in the
        // expected message.
        connection.setConnectDeadline(std::chrono::milliseconds(200));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^TCP connection to 127.0.0.1:\\d+ failed: "
                                                                          "no answer within 200 ms$")));
        QVERIFY(!connectNow(connection));
        // A timeout is reported under its own failure key, apart from a refusal.
        QCOMPARE(connection.failureKey(), QStringLiteral("connection.reason.timed_out"));
        QVERIFY(!connection.isConnected());
        // A failed first connect does not start the retry cycle, unlike a link that was up and
        // then dropped.
        QVERIFY(!connection.isRetrying());
    }

    void tcpPeerCloseEndsTheLinkAfterTheLastBytes()
    {
        TcpPeer peer;
        TcpConnection connection(QStringLiteral("127.0.0.1"), peer.port());
        Collector received;
        connection.setOnDataReceived(received.callback());
        QVERIFY(connectNow(connection));
        // The spy is attached after the connect, so it counts only the change caused by the peer
        // closing.
        QSignalSpy changes(&connection, &ConnectionInterface::isConnectedChanged);

        const QByteArray last = patternBytes(5000, 3);
        peer.client()->write(last);
        // Flushing before disconnectFromHost puts the 5000 bytes on the wire ahead of the close.
        // The test then checks that all of them reach the callback before the link is marked down.
        peer.client()->flush();
        peer.client()->disconnectFromHost();
        QTest::ignoreMessage(QtInfoMsg, "TCP连接已关闭");
        QTRY_VERIFY_WITH_TIMEOUT(!connection.isConnected(), nimbrel::test::kStateWaitMs);
        QCOMPARE(received.bytes, last);
        // A single change: the close turns the link off once, with no extra toggles.
        QCOMPARE(changes.count(), 1);

        QTest::ignoreMessage(QtInfoMsg, "未连接，无法发送数据");
        // After the close, sending only logs that there is no link and still returns a successful
        // result.
        QVERIFY(connection.sendData("x").ok());
    }

    // An aircraft that goes and comes back on the same port is taken back by itself, as
    // often as it takes; the operator's disconnect ends the tries.
    void tcpTakesALostLinkBack()
    {
        // The peer is held by pointer so it can be destroyed partway through, leaving the port
        // with nothing listening.
        auto peer = std::make_unique<TcpPeer>();
        const quint16 port = peer->port();
        TcpConnection connection(QStringLiteral("127.0.0.1"), port);
        // A 50 ms retry interval makes several refused attempts fit into the 200 ms wait below.
        connection.setRetryInterval(std::chrono::milliseconds(50));
        Collector received;
        connection.setOnDataReceived(received.callback());
        QVERIFY(connectNow(connection));

        QTest::ignoreMessage(QtInfoMsg, "TCP连接已关闭");
        peer->client()->disconnectFromHost();
        QTRY_VERIFY_WITH_TIMEOUT(!connection.isConnected(), nimbrel::test::kStateWaitMs);
        peer.reset(); // nothing listens: the tries are refused
        // Unlike the silent-host case, losing a link that was up starts retrying by itself.
        QVERIFY(connection.isRetrying());
        // 200 ms is about four retry intervals, each refused, and the link must still be down
        // afterwards.
        QTest::qWait(200);
        QVERIFY(!connection.isConnected());

        QTcpServer back;
        // Listening again on the same port number lets the next retry succeed without any call on
        // the connection.
        QVERIFY(back.listen(QHostAddress::LocalHost, port));
        QTRY_VERIFY_WITH_TIMEOUT(connection.isConnected(), nimbrel::test::kStateWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(back.hasPendingConnections(), nimbrel::test::kStateWaitMs);
        QTcpSocket *client = back.nextPendingConnection();
        client->write("again");
        QTRY_COMPARE_WITH_TIMEOUT(received.bytes, QByteArray("again"), nimbrel::test::kStateWaitMs);

        // The operator's disconnect must both close the link and end the retry cycle.
        QVERIFY(disconnectNow(connection));
        QVERIFY(!connection.isRetrying());
        QTest::qWait(200);
        // Another 200 ms with no pending connection shows that no retry fired after the
        // disconnect.
        QVERIFY(!back.hasPendingConnections());
        QVERIFY(!connection.isConnected());
    }

    void failingCallbackKeepsTheLink()
    {
        TcpPeer peer;
        TcpConnection connection(QStringLiteral("127.0.0.1"), peer.port());
        QByteArray accepted;
        int calls = 0;
        // The callback fails only on its first call. It then shows whether later chunks are still
        // delivered after a parse error.
        connection.setOnDataReceived([&](const QByteArray &chunk) -> nimbrel::Result<void> {
            if (calls++ == 0)
                return nimbrel::Error{QStringLiteral("坏帧")};
            accepted += chunk;
            return nimbrel::success();
        });
        QVERIFY(connectNow(connection));

        QTest::ignoreMessage(QtInfoMsg, "数据解析错误：坏帧");
        peer.client()->write("first");
        QTRY_COMPARE(calls, 1);
        peer.client()->write("second");
        QTRY_COMPARE(accepted, QByteArray("second"));
        // A failing callback is logged but does not close the link.
        QVERIFY(connection.isConnected());
    }

    void closeIsRepeatableAndReopens_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("tcp") << QStringLiteral("tcp");
        QTest::newRow("udp") << QStringLiteral("udp");
    }
    void closeIsRepeatableAndReopens()
    {
        QFETCH(QString, kind);
        TcpPeer peer;
        std::unique_ptr<ConnectionInterface> connection;
        if (kind == QLatin1String("tcp"))
            connection = std::make_unique<TcpConnection>(QStringLiteral("127.0.0.1"), peer.port());
        else
            connection = std::make_unique<UdpConnection>(QStringLiteral("127.0.0.2"), freeUdpPort());
        QVERIFY(connectNow(*connection));
        int closes = 0;
        // Closing twice is allowed: both completion callbacks run and both report success, so the
        // count is 2.
        connection->disconnect([&](const nimbrel::Result<void> &result) { closes += result.ok(); });
        connection->disconnect([&](const nimbrel::Result<void> &result) { closes += result.ok(); });
        QCOMPARE(closes, 2);
        QVERIFY(!connection->isConnected());

        // The same object must open again after being closed.
        QVERIFY(connectNow(*connection));
        QVERIFY(connection->isConnected());
        if (kind == QLatin1String("tcp")) {
            QVERIFY(peer.client());
            // For TCP the test also proves the reopened link carries data: five bytes sent arrive
            // at the peer.
            QVERIFY(connection->sendData("again").ok());
            QCOMPARE(peer.read(5), QByteArray("again"));
        }
    }

    void udpHearsOnlyTheConfiguredPeer()
    {
        const quint16 port = freeUdpPort();
        UdpConnection connection(QStringLiteral("127.0.0.2"), port);
        Collector received;
        connection.setOnDataReceived(received.callback());
        QVERIFY(connectNow(connection));

        // The vehicle's side: bound at the configured address, so it hears the station.
        QUdpSocket vehicle;
        QVERIFY(vehicle.bind(QHostAddress(QStringLiteral("127.0.0.2")), port, QUdpSocket::ShareAddress));
        QUdpSocket stranger;
        QVERIFY(stranger.bind(QHostAddress::LocalHost, 0));

        stranger.writeDatagram("spoofed", QHostAddress::LocalHost, port);
        QList<QByteArray> datagrams;
        // Sizes run from 100 to 149 bytes, 6225 bytes in total, each with its own pattern seed.
        for (int i = 0; i < 50; ++i)
            datagrams << patternBytes(100 + i, i);
        for (const QByteArray &datagram : datagrams)
            vehicle.writeDatagram(datagram, QHostAddress::LocalHost, port);
        QByteArray expected;
        for (const QByteArray &datagram : datagrams)
            expected += datagram;
        QTRY_COMPARE(received.bytes.size(), expected.size());
        QCOMPARE(received.bytes, expected);
        // One callback per datagram, 50 in all, so datagrams are neither merged nor split.
        QCOMPARE(received.chunks, datagrams.size());

        QVERIFY(connection.sendData("to the vehicle").ok());
        QTRY_VERIFY(vehicle.hasPendingDatagrams());
        const QNetworkDatagram sent = vehicle.receiveDatagram();
        QCOMPARE(sent.data(), QByteArray("to the vehicle"));
        // The station's answer leaves from the configured port, not from an ephemeral one.
        QCOMPARE(sent.senderPort(), int(port));
    }

    // An autopilot sends from a port of its own: the station answers there, and to the
    // configured port only until the aircraft has spoken. A stranger's datagram neither
    // arrives nor takes the answers; a new connect starts at the configured port again.
    void udpAnswersTheSendersPort()
    {
        const quint16 port = freeUdpPort();
        UdpConnection connection(QStringLiteral("127.0.0.2"), port);
        Collector received;
        connection.setOnDataReceived(received.callback());
        QVERIFY(connectNow(connection));
        QUdpSocket configured;
        QVERIFY(configured.bind(QHostAddress(QStringLiteral("127.0.0.2")), port, QUdpSocket::ShareAddress));
        QUdpSocket aircraft;
        QVERIFY(aircraft.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        QVERIFY(aircraft.localPort() != port);
        QUdpSocket stranger;
        QVERIFY(stranger.bind(QHostAddress::LocalHost, 0));
        // Returns an empty array on timeout, so the QCOMPARE that follows fails with a visible
        // mismatch instead of blocking.
        const auto nextAt = [](QUdpSocket &socket) -> QByteArray {
            if (!QTest::qWaitFor([&] { return socket.hasPendingDatagrams(); }, nimbrel::test::kStateWaitMs))
                return {};
            return socket.receiveDatagram().data();
        };

        QVERIFY(connection.sendData("before").ok());
        // Before any datagram from the aircraft, answers go to the configured address and port.
        QCOMPARE(nextAt(configured), QByteArray("before"));

        // The aircraft's datagram carries its own port as sender, and from here on answers go to
        // that port.
        aircraft.writeDatagram("telemetry", QHostAddress::LocalHost, port);
        QTRY_COMPARE(received.bytes, QByteArray("telemetry"));
        QVERIFY(connection.sendData("answer").ok());
        QCOMPARE(nextAt(aircraft), QByteArray("answer"));

        // The spoofed datagram comes first, yet it is neither delivered nor allowed to redirect
        // the answers. The next answer still reaches the aircraft.
        stranger.writeDatagram("spoofed", QHostAddress::LocalHost, port);
        aircraft.writeDatagram("more", QHostAddress::LocalHost, port);
        QTRY_COMPARE(received.bytes, QByteArray("telemetrymore"));
        QVERIFY(connection.sendData("still").ok());
        QCOMPARE(nextAt(aircraft), QByteArray("still"));
        QVERIFY(!configured.hasPendingDatagrams());
        QVERIFY(!stranger.hasPendingDatagrams());

        // A fresh connect forgets the learned sender port and answers the configured port again.
        connection.disconnect();
        QVERIFY(connectNow(connection));
        QVERIFY(connection.sendData("again").ok());
        QCOMPARE(nextAt(configured), QByteArray("again"));
    }

    void udpRefusesABadEndpoint_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // A host name is refused even when it resolves locally; only a literal address is
        // accepted. An empty host is refused too.
        QTest::newRow("host name") << QStringLiteral("localhost") << int(freeUdpPort());
        QTest::newRow("empty host") << QString() << int(freeUdpPort());
        // 65536 is one past the largest UDP port.
        QTest::newRow("port above 65535") << QStringLiteral("127.0.0.2") << 65536;
    }
    void udpRefusesABadEndpoint()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        UdpConnection connection(host, port);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^UDP连接失败：")));
        QVERIFY(!connectNow(connection));
        QVERIFY(!connection.isConnected());
    }

    void sendOnAClosedTransportOnlyPrints_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("tcp") << QStringLiteral("tcp");
        QTest::newRow("udp") << QStringLiteral("udp");
    }
    void sendOnAClosedTransportOnlyPrints()
    {
        QFETCH(QString, kind);
        std::unique_ptr<ConnectionInterface> connection;
        if (kind == QLatin1String("tcp"))
            connection = std::make_unique<TcpConnection>(QStringLiteral("127.0.0.1"), 1);
        else
            connection = std::make_unique<UdpConnection>(QStringLiteral("127.0.0.2"), 1);
        QTest::ignoreMessage(QtInfoMsg, "未连接，无法发送数据");
        QVERIFY(connection->sendData("frame").ok());
        QVERIFY(!connection->isConnected());
    }

    void disposeClosesAndReleases()
    {
        TcpPeer peer;
        // Allocated with new and no owner, because dispose ends the object's life itself. The
        // QPointer turns null once it is deleted.
        auto *connection = new TcpConnection(QStringLiteral("127.0.0.1"), peer.port());
        QPointer<TcpConnection> watch(connection);
        QVERIFY(connectNow(*connection));
        QTcpSocket *client = peer.client();
        connection->dispose();
        // QTRY because the deletion may be carried out later on the event loop, not inside
        // dispose.
        QTRY_VERIFY(watch.isNull());
        // Releasing the connection closes its socket, which the peer sees as its client socket
        // becoming unconnected.
        QTRY_COMPARE(client->state(), QAbstractSocket::UnconnectedState);
    }
};

NIMBREL_LINK_TEST(TestNetworkTransports)
#include "tst_network_transports.moc"
