/*
 * Tests the connection service directly, without the page. ServiceRig supplies the service, state,
 * telemetry and router; the tests call its connect and disconnect helpers. They check state flags,
 * stored settings, the router stack, toasts, and bytes moving both ways over real TCP and UDP
 * sockets and a pseudo-terminal serial port. Failure cases check the toast, built from a failure
 * key and an optional reason key, and that no connection, state or page change remains. Other
 * cases cover a lost TCP peer, reconnection, switching kinds while up, and a connect whose page
 * the operator has left.
 */
#include "link_fixtures.h"
#include "link_tests.h"
#include "pty_serial_backend.h"
#include "serial_connection.h"
#include "tcp_connection.h"
#include "service_rig.h"
#include "translator.h"

#include <QNetworkDatagram>
#include <QTest>

class TestConnectionService : public QObject
{
    Q_OBJECT

private slots:
    void tcpLinkEndToEnd()
    {
        ServiceRig rig;
        TcpPeer peer;
        ToastRecorder toasts;
        // The page id is passed to connectTcp, so on success the service closes that page and
        // /home is left.
        const int pageId = rig.openConnectionPage();
        rig.service->updateTcpHost(QStringLiteral("127.0.0.1"));
        rig.service->updateTcpPort(QString::number(peer.port()));

        QVERIFY(rig.connectTcp(pageId));
        QVERIFY(rig.state->isConnected());
        QCOMPARE(rig.state->connectionType(), ConnectionType::tcp);
        QVERIFY(!rig.state->isConnecting());
        QCOMPARE(nimbrel::Router::instance()->stack(), QStringList{QStringLiteral("/home")});
        const QVariantMap stored = rig.env.storedEntries();
        QCOMPARE(stored.value(QStringLiteral("connection_tcp_host")).toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(stored.value(QStringLiteral("connection_tcp_port")).toString(), QString::number(peer.port()));

        // Returns a buffer collecting every byte the service delivers, compared with what was
        // sent.
        QByteArray *delivered = rig.tapReceivedData();
        const QByteArray inbound = patternBytes(50000, 8);
        // 50000 bytes go out in 513-byte slices: 97 full slices cover 49761 bytes and a 98th
        // carries 239, and the receiver must keep them in order.
        for (qsizetype at = 0; at < inbound.size(); at += 513)
            peer.client()->write(inbound.mid(at, 513));
        QTRY_COMPARE(rig.telemetry->receivedByteCount(), qint64(inbound.size()));
        QCOMPARE(*delivered, inbound);

        QVERIFY(rig.service->connection()->sendData("COMMAND_LONG").ok());
        // Twelve bytes, the length of "COMMAND_LONG".
        QCOMPARE(peer.read(12), QByteArray("COMMAND_LONG"));

        // Kept before disconnecting, so the peer's side can be checked after the link is gone.
        QTcpSocket *client = peer.client();
        QVERIFY(rig.disconnect());
        // Disconnecting drops the connection object, not only the state flags.
        QVERIFY(!rig.service->connection());
        QVERIFY(!rig.state->isConnected());
        QCOMPARE(rig.state->connectionType(), ConnectionType::none);
        // Our close reaches the peer socket asynchronously, hence the polling.
        QTRY_COMPARE(client->state(), QAbstractSocket::UnconnectedState);
        QVERIFY(toasts.messages().isEmpty());
    }

    void udpLinkEndToEnd()
    {
        ServiceRig rig;
        ToastRecorder toasts;
        const quint16 port = freeUdpPort();
        rig.service->updateUdpHost(QStringLiteral("127.0.0.2"));
        rig.service->updateUdpPort(QString::number(port));
        QUdpSocket vehicle;
        // The vehicle listens on the same address and port the service was given.
        QVERIFY(vehicle.bind(QHostAddress(QStringLiteral("127.0.0.2")), port, QUdpSocket::ShareAddress));

        QVERIFY(rig.connectUdp());
        QVERIFY(rig.state->isConnected());
        QCOMPARE(rig.state->connectionType(), ConnectionType::udp);
        const QVariantMap stored = rig.env.storedEntries();
        QCOMPARE(stored.value(QStringLiteral("connection_udp_host")).toString(), QStringLiteral("127.0.0.2"));
        QCOMPARE(stored.value(QStringLiteral("connection_udp_port")).toString(), QString::number(port));

        QByteArray *delivered = rig.tapReceivedData();
        QByteArray inbound;
        // 40 datagrams of 200 to 239 bytes, 8780 in all; the delivered stream must be their
        // concatenation in send order.
        for (int i = 0; i < 40; ++i) {
            const QByteArray datagram = patternBytes(200 + i, i);
            vehicle.writeDatagram(datagram, QHostAddress::LocalHost, port);
            inbound += datagram;
        }
        QTRY_COMPARE(rig.telemetry->receivedByteCount(), qint64(inbound.size()));
        QCOMPARE(*delivered, inbound);

        QVERIFY(rig.service->connection()->sendData("PARAM_SET").ok());
        // The datagram can arrive after sendData returns.
        QTRY_VERIFY(vehicle.hasPendingDatagrams());
        QCOMPARE(vehicle.receiveDatagram().data(), QByteArray("PARAM_SET"));

        QVERIFY(rig.disconnect());
        QVERIFY(!rig.state->isConnected());
        QCOMPARE(rig.state->connectionType(), ConnectionType::none);
        QVERIFY(toasts.messages().isEmpty());
    }

    void serialLinkEndToEnd()
    {
        ServiceRig rig;
        PtyPair pty;
        PtySerialBackend backend;
        backend.addPort(pty.slavePath());
        SerialBackend::setCurrent(&backend);
        // Clears the global backend even when a QVERIFY returns early.
        const auto restore = qScopeGuard([] { SerialBackend::setCurrent(nullptr); });
        rig.service->updateSerialPort(pty.slavePath());
        // A rate other than the page's default 115200, so the checks below show it was applied.
        rig.service->updateSerialBaudRate(57600);

        QVERIFY(rig.connectSerial());
        QVERIFY(rig.state->isConnected());
        QCOMPARE(rig.state->connectionType(), ConnectionType::serial);
        // The backend's probe shows the rate was configured on the port, not only stored.
        QCOMPARE(backend.probe(pty.slavePath()).configuredBaudRate, 57600);
        QCOMPARE(rig.env.storedEntries().value(QStringLiteral("connection_serial_baudrate")).toInt(), 57600);

        QByteArray *delivered = rig.tapReceivedData();
        const QByteArray inbound = patternBytes(20000, 9);
        pty.write(inbound);
        QTRY_COMPARE(rig.telemetry->receivedByteCount(), qint64(inbound.size()));
        QCOMPARE(*delivered, inbound);
        QVERIFY(rig.service->connection()->sendData("MISSION_COUNT").ok());
        // Thirteen bytes, the length of "MISSION_COUNT".
        QCOMPARE(pty.read(13), QByteArray("MISSION_COUNT"));

        QVERIFY(rig.disconnect());
        QVERIFY(!rig.state->isConnected());
        // The port is free again for the next program.
        SerialConnection next(pty.slavePath(), 57600, backend);
        QVERIFY(connectNow(next));
    }

    // The reasons a TCP connect fails for, in the operator's words in both languages.
    void tcpFailuresSayWhy_data()
    {
        // Stored as an int and cast back below.
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("refused") << int(QAbstractSocket::ConnectionRefusedError) << "Connection refused" << "连接被拒绝";
        QTest::newRow("host not found") << int(QAbstractSocket::HostNotFoundError) << "Host not found" << "找不到主机";
        QTest::newRow("timed out") << int(QAbstractSocket::SocketTimeoutError) << "Timed out" << "连接超时";
        QTest::newRow("network") << int(QAbstractSocket::NetworkError) << "Network unreachable" << "网络不可达";
        // UnknownSocketError stands for any error without its own text and gives the general one.
        QTest::newRow("anything else") << int(QAbstractSocket::UnknownSocketError) << "Network error" << "网络错误";
    }
    void tcpFailuresSayWhy()
    {
        QFETCH(int, error);
        // The key is looked up once and translated under each locale.
        const QString key = TcpConnection::failureKeyOf(QAbstractSocket::SocketError(error));
        TestEnvironment env;
        env.useLocale(QStringLiteral("en_US"));
        QTEST(nimbrel::tr(key), "english");
        env.useLocale(QStringLiteral("zh_CN"));
        QTEST(nimbrel::tr(key), "chinese");
        // Back to en_US, so later tests see English texts.
        env.useLocale(QStringLiteral("en_US"));
    }

    void failedConnectLeavesNoLink_data()
    {
        QTest::addColumn<ConnectionType>("kind");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("toastKey");
        QTest::addColumn<QString>("reasonKey"); // "" when the toast gives none
        const QString tcpFailed = QStringLiteral("connection.tcp.connect_failed");
        const QString udpFailed = QStringLiteral("connection.udp.connect_failed");
        // closedTcpPort has no listener, so the connect is refused.
        QTest::newRow("tcp refused") << ConnectionType::tcp << "127.0.0.1" << QString::number(closedTcpPort())
                                     << tcpFailed << "connection.reason.refused";
        QTest::newRow("tcp port is no number") << ConnectionType::tcp << "127.0.0.1" << "abc" << tcpFailed << "";
        // 70000 is above 65535, the highest TCP port.
        QTest::newRow("tcp port out of range") << ConnectionType::tcp << "127.0.0.1" << "70000" << tcpFailed
                                               << "connection.reason.port_range";
        QTest::newRow("udp port is no number") << ConnectionType::udp << "127.0.0.2" << "14x50" << udpFailed << "";
        // "localhost" is a name, not a numeric address, and the UDP connect fails on it without a
        // reason.
        QTest::newRow("udp host is no address") << ConnectionType::udp << "localhost"
                                                << QString::number(freeUdpPort()) << udpFailed << "";
        // For serial the port column holds the path, which the empty backend does not list.
        QTest::newRow("serial port not listed") << ConnectionType::serial << "" << "/dev/ttyNOPE0"
                                                << "connection.serial.connect_failed" << "";
    }
    void failedConnectLeavesNoLink()
    {
        QFETCH(ConnectionType, kind);
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, toastKey);
        QFETCH(QString, reasonKey);
        ServiceRig rig;
        PtySerialBackend noPorts;
        SerialBackend::setCurrent(&noPorts);
        const auto restore = qScopeGuard([] { SerialBackend::setCurrent(nullptr); });
        const int pageId = rig.openConnectionPage();
        ToastRecorder toasts;
        bool ok = false;
        // Absorbs one info message, whichever one the case logs.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(".")));
        switch (kind) {
        case ConnectionType::tcp:
            rig.service->updateTcpHost(host);
            rig.service->updateTcpPort(port);
            ok = rig.connectTcp(pageId);
            break;
        case ConnectionType::udp:
            rig.service->updateUdpHost(host);
            rig.service->updateUdpPort(port);
            ok = rig.connectUdp(pageId);
            break;
        default:
            rig.service->updateSerialPort(port);
            ok = rig.connectSerial(pageId);
            break;
        }
        // The helper must return even when the connect fails; the outcome is judged below.
        QVERIFY(ok);
        const QString failure = nimbrel::tr(toastKey);
        // The failure text alone, or the failure text, ": " and the reason, for example "TCP
        // connection failed: Connection refused".
        QCOMPARE(toasts.messages(), QStringList{reasonKey.isEmpty() ? failure : failure + QStringLiteral(": ") + nimbrel::tr(reasonKey)});
        QVERIFY(!rig.service->connection());
        QVERIFY(!rig.state->isConnected());
        QVERIFY(!rig.state->isConnecting());
        QCOMPARE(rig.state->connectionType(), ConnectionType::none);
        // The connection page stays on top after a failure.
        QCOMPARE(nimbrel::Router::instance()->topPageId(), pageId);
    }

    // The link goes down without a toast; TCP keeps its kind while it tries again.
    void lostPeerTurnsTheLinkDownWithoutToast()
    {
        ServiceRig rig;
        TcpPeer peer;
        ToastRecorder toasts;
        rig.service->updateTcpHost(QStringLiteral("127.0.0.1"));
        rig.service->updateTcpPort(QString::number(peer.port()));
        QVERIFY(rig.connectTcp());

        // The info message logged when the peer closes.
        QTest::ignoreMessage(QtInfoMsg, "TCP连接已关闭");
        peer.client()->disconnectFromHost();
        QTRY_VERIFY(!rig.state->isConnected());
        // The link is down yet retrying: the kind stays tcp and the connection object is kept for
        // the tries.
        QVERIFY(rig.state->isReconnecting());
        QCOMPARE(rig.state->connectionType(), ConnectionType::tcp);
        QVERIFY(rig.service->connection());
        QVERIFY(toasts.messages().isEmpty());
        QTest::ignoreMessage(QtInfoMsg, "未连接，无法发送数据");
        // Sending while down logs the declared info message yet still reports ok.
        QVERIFY(rig.service->connection()->sendData("frame").ok());
    }

    void reconnectReplacesTheClosedTransport()
    {
        ServiceRig rig;
        TcpPeer peer;
        rig.service->updateTcpHost(QStringLiteral("127.0.0.1"));
        rig.service->updateTcpPort(QString::number(peer.port()));
        QVERIFY(rig.connectTcp());
        QTest::ignoreMessage(QtInfoMsg, "TCP连接已关闭");
        peer.client()->disconnectFromHost();
        QTRY_VERIFY(!rig.state->isConnected());

        // Watches the closed transport; a new connect must delete it.
        QPointer<ConnectionInterface> closed = rig.service->connection();
        QVERIFY(rig.connectTcp());
        QTRY_VERIFY(closed.isNull());
        QVERIFY(rig.state->isConnected());
        QCOMPARE(rig.state->connectionType(), ConnectionType::tcp);
        // The same TcpPeer accepts the new link, and the bytes below show data flows over it.
        QVERIFY(peer.client());
        QVERIFY(rig.service->connection()->sendData("new link").ok());
        QCOMPARE(peer.read(8), QByteArray("new link"));
    }

    void connectWhileUpDropsTheOldLinkFirst()
    {
        ServiceRig rig;
        TcpPeer peer;
        rig.service->updateTcpHost(QStringLiteral("127.0.0.1"));
        rig.service->updateTcpPort(QString::number(peer.port()));
        QVERIFY(rig.connectTcp());
        QTcpSocket *tcpClient = peer.client();
        // Kept so the TCP side can be checked after the switch.
        QPointer<ConnectionInterface> tcp = rig.service->connection();

        const quint16 port = freeUdpPort();
        rig.service->updateUdpHost(QStringLiteral("127.0.0.2"));
        rig.service->updateUdpPort(QString::number(port));
        // Connecting UDP while TCP is up replaces the TCP link instead of running both.
        QVERIFY(rig.connectUdp());
        QVERIFY(rig.state->isConnected());
        QCOMPARE(rig.state->connectionType(), ConnectionType::udp);
        QVERIFY(!rig.state->isConnecting());
        // The old transport is deleted and its peer socket ends up closed.
        QTRY_VERIFY(tcp.isNull());
        QTRY_COMPARE(tcpClient->state(), QAbstractSocket::UnconnectedState);
    }

    void disconnectWithoutTransportResetsTheState()
    {
        ServiceRig rig;
        ToastRecorder toasts;
        // State set by hand with no transport; disconnect still resets it without a toast.
        rig.state->setIsConnected(true);
        rig.state->setConnectionType(ConnectionType::tcp);
        QVERIFY(rig.disconnect());
        QVERIFY(!rig.state->isConnected());
        QCOMPARE(rig.state->connectionType(), ConnectionType::none);
        QVERIFY(toasts.messages().isEmpty());
    }

    void connectClosesOnlyItsOwnPage()
    {
        ServiceRig rig;
        TcpPeer peer;
        const int pageId = rig.openConnectionPage();
        rig.service->updateTcpHost(QStringLiteral("127.0.0.1"));
        rig.service->updateTcpPort(QString::number(peer.port()));
        bool finished = false;
        // The callback flags the end of the connect attempt.
        rig.service->connectTcp(pageId, [&] { finished = true; });
        // The operator moved on before the link came up.
        auto *router = nimbrel::Router::instance();
        // Another page is pushed before the link comes up.
        router->push(QStringLiteral("/settings/voice"));
        const QStringList stack = router->stack();
        QTRY_VERIFY(finished);
        QVERIFY(rig.state->isConnected());
        // The stack equals its state after the push, so no page was removed once another covered
        // the connect's own.
        QCOMPARE(router->stack(), stack);
    }
};

NIMBREL_LINK_TEST(TestConnectionService)
#include "tst_connection_service.moc"
