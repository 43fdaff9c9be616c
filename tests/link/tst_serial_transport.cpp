/*
 * Tests SerialConnection on a pseudo-terminal through PtySerialBackend instead of a hardware port.
 * The backend's per-port probe sets how the port behaves (write cap, presence) and records what
 * the transport did to it (baud rate, opens, closes during a wait, calls while closed). SerialRig
 * ties a pty, the backend and a connection together. Each test writes to or reads from the pty's
 * other end to stand in for the device.
 */
#include "libserialport_backend.h"
#include "link_fixtures.h"
#include "link_tests.h"
#include "pty_serial_backend.h"
#include "serial_connection.h"

#include <QFileInfo>
#include <QTest>
#include <QThread>

// One pseudo-terminal behind the test backend, and a transport on it.
struct SerialRig
{
    // Members are destroyed in reverse order, so the connection goes first, then the backend, then
    // the pty.
    PtyPair pty;
    PtySerialBackend backend;
    std::unique_ptr<SerialConnection> connection;
    Collector received;

    explicit SerialRig(int baudRate = 115200)
    {
        // The port has to be listed in the backend before the connection looks it up at connect
        // time.
        backend.addPort(pty.slavePath());
        connection = std::make_unique<SerialConnection>(pty.slavePath(), baudRate, backend);
        connection->setOnDataReceived(received.callback());
    }
    PtyPortProbe &probe() { return backend.probe(pty.slavePath()); }
};

class TestSerialTransport : public QObject
{
    Q_OBJECT

private slots:
    void deliversEveryByteInOrder()
    {
        SerialRig rig;
        QVERIFY(rig.pty.isOpen());
        QVERIFY(connectNow(*rig.connection));
        QVERIFY(rig.connection->isConnected());
        QCOMPARE(rig.probe().configuredBaudRate, 115200);

        const QByteArray inbound = patternBytes(100000, 4);
        // 701-byte writes, 143 in all: 142 full ones plus a last one of 458 bytes. Every tenth
        // write (at multiples of 7010) runs the event loop for a moment, so reading overlaps with
        // writing.
        for (qsizetype at = 0; at < inbound.size(); at += 701) {
            rig.pty.write(inbound.mid(at, 701));
            if (at % 7010 == 0)
                QTest::qWait(1);
        }
        QTRY_COMPARE_WITH_TIMEOUT(rig.received.bytes.size(), inbound.size(), nimbrel::test::kStateWaitMs);
        QCOMPARE(rig.received.bytes, inbound);
    }

    void partialWritesKeepTheRestInOrder_data()
    {
        QTest::addColumn<qsizetype>("maxWrite");
        QTest::addColumn<int>("total");
        QTest::newRow("port takes 7 bytes a write") << qsizetype(7) << 20000;
        // With no cap on a single write, the limit becomes the pty's own buffer, which 60000
        // unread bytes overflow.
        QTest::newRow("line buffer fills up") << qsizetype(LLONG_MAX) << 60000;
    }
    void partialWritesKeepTheRestInOrder()
    {
        QFETCH(qsizetype, maxWrite);
        QFETCH(int, total);
        SerialRig rig;
        // The cap applies to every write the transport makes, forcing it to keep the unwritten
        // tail and send it later in order.
        rig.probe().maxWrite = maxWrite;
        QVERIFY(connectNow(*rig.connection));

        // Frame-sized blocks written faster than the line drains; nothing is read meanwhile.
        const QByteArray outbound = patternBytes(total, 5);
        // 280-byte blocks: 20000 bytes is 71 full blocks plus one of 120.
        for (qsizetype at = 0; at < outbound.size(); at += 280)
            QVERIFY(rig.connection->sendData(outbound.mid(at, 280)).ok());
        QCOMPARE(rig.pty.read(outbound.size()), outbound);
    }

    void stalledPortRefusesWholeBlocks()
    {
        SerialRig rig;
        // A cap of 0 means nothing drains, so every accepted block stays pending in the transport.
        rig.probe().maxWrite = 0;
        QVERIFY(connectNow(*rig.connection));
        const QByteArray block = patternBytes(1000, 6);
        int accepted = 0;
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^串口发送数据失败：")));
        // Sends until the first refusal, which is logged. The link stays up afterwards.
        while (rig.connection->sendData(block).ok())
            ++accepted;
        // Only whole blocks fit under the pending limit, hence the integer division. For instance,
        // a limit of 2500 bytes would take two 1000-byte blocks and refuse the third.
        QCOMPARE(qsizetype(accepted), SerialConnection::maxPendingBytes / block.size());
        QVERIFY(rig.connection->isConnected());

        // Once writes are allowed again, exactly the accepted blocks come out, in order, with no
        // part of the refused one.
        rig.probe().maxWrite = LLONG_MAX;
        QByteArray expected;
        for (int i = 0; i < accepted; ++i)
            expected += block;
        QCOMPARE(rig.pty.read(expected.size()), expected);
    }

    void disconnectStopsTheReaderFirst()
    {
        SerialRig rig;
        QVERIFY(connectNow(*rig.connection));
        rig.pty.write("before");
        QTRY_COMPARE(rig.received.bytes, QByteArray("before"));

        // The reader reads and posts these while the event loop stands still; once the
        // close has begun they never reach the callback.
        rig.pty.write(patternBytes(3000, 7));
        // Sleeping blocks the event loop for 50 ms, while the reader thread reads the 3000 bytes
        // and posts them. The disconnect below must drop those posts.
        QThread::msleep(50);
        int closes = 0;
        rig.connection->disconnect([&](const nimbrel::Result<void> &) { ++closes; });
        rig.connection->disconnect([&](const nimbrel::Result<void> &) { ++closes; });
        QTRY_COMPARE(closes, 2);
        QVERIFY(!rig.connection->isConnected());
        // None of the 3000 bytes reached the callback after the close began.
        QCOMPARE(rig.received.bytes, QByteArray("before"));
        // Both counters stay at zero: the port was not closed while a read was waiting, and the
        // handle was not used after it closed.
        QCOMPARE(rig.probe().closesDuringWait.load(), 0);
        QCOMPARE(rig.probe().callsWhileClosed.load(), 0);

        QTest::ignoreMessage(QtInfoMsg, "未连接，无法发送数据");
        QVERIFY(rig.connection->sendData("late").ok());
    }

    void reconnectOpensAFreshHandle()
    {
        SerialRig rig;
        QVERIFY(connectNow(*rig.connection));
        QVERIFY(disconnectNow(*rig.connection));
        QVERIFY(connectNow(*rig.connection));
        // Each connect opens the device anew, two opens for two connects.
        QCOMPARE(rig.probe().opens.load(), 2);
        rig.pty.write("again");
        QTRY_COMPARE(rig.received.bytes, QByteArray("again"));
    }

    void deviceGoneClosesTheLink_data()
    {
        QTest::addColumn<bool>("unplug");
        QTest::addColumn<QString>("printed");
        QTest::newRow("reader sees the hang-up") << true << QStringLiteral("^串口读取错误: ");
        QTest::newRow("monitor finds it gone") << false << QStringLiteral("^串口设备已断开: ");
    }
    void deviceGoneClosesTheLink()
    {
        QFETCH(bool, unplug);
        QFETCH(QString, printed);
        SerialRig rig;
        QVERIFY(connectNow(*rig.connection));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(printed));
        // One case closes the pty so the reader sees a hang-up; the other leaves it open but
        // reports the port as absent, which only the presence check can find.
        if (unplug)
            rig.pty.unplug();
        else
            rig.probe().present = false;
        QTRY_VERIFY(!rig.connection->isConnected());
        // The close that follows must still not close the port under a waiting read.
        QCOMPARE(rig.probe().closesDuringWait.load(), 0);
    }

    void refusedConnects_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("heldElsewhere");
        QTest::addColumn<QString>("printed");
        QTest::newRow("port not listed") << false << false << QStringLiteral("^指定的串口不存在: ");
        QTest::newRow("port held by another") << true << true << QStringLiteral("^无法打开串口设备: 串口已被其他程序占用");
    }
    void refusedConnects()
    {
        QFETCH(bool, listed);
        QFETCH(bool, heldElsewhere);
        QFETCH(QString, printed);
        // 57600 baud for both the rig's connection and the holder.
        SerialRig rig(57600);
        if (!listed)
            rig.backend.unlist(rig.pty.slavePath());
        // The holder is created in both rows but connects only when the port is meant to be taken.
        SerialConnection holder(rig.pty.slavePath(), 57600, rig.backend);
        if (heldElsewhere)
            QVERIFY(connectNow(holder));

        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(printed));
        // The second open on the same pty is refused whether the port is unlisted or held.
        QVERIFY(!connectNow(*rig.connection));
        QVERIFY(!rig.connection->isConnected());
        if (heldElsewhere) {
            // The holder's stream is whole: nothing was split off to the refused one.
            rig.pty.write("only mine");
            Collector held;
            holder.setOnDataReceived(held.callback());
            QTRY_COMPARE(held.bytes, QByteArray("only mine"));
        }
    }

    void refusedBaudRateKeepsThePortsSettings()
    {
        // 12345 baud is rejected by configure. The connect still succeeds, logs the failure and
        // the fallback, and keeps the port's current settings.
        SerialRig rig(12345);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^配置串口参数失败: ")));
        QTest::ignoreMessage(QtInfoMsg, "使用默认配置继续...");
        QVERIFY(connectNow(*rig.connection));
        rig.pty.write("still talks");
        QTRY_COMPARE(rig.received.bytes, QByteArray("still talks"));
    }

    // The real library on this machine: lists the ports and opens /dev/ttyS0 where it can.
    void libserialportSmoke()
    {
        LibserialportBackend system;
        const auto ports = system.listPorts();
        QVERIFY2(ports.ok(), qPrintable(ports.ok() ? QString() : ports.error()));
        const QString name = QStringLiteral("/dev/ttyS0");
        // Skipped, not failed, where the device file or its listing is missing.
        if (!QFileInfo::exists(name) || !ports->contains(name))
            QSKIP("no /dev/ttyS0 here");
        auto device = system.device(name);
        QVERIFY(device.ok());
        if (const auto opened = (*device)->open(); !opened)
            QSKIP(qPrintable(QStringLiteral("/dev/ttyS0 does not open: ") + opened.error()));
        QVERIFY((*device)->isOpen());
        QVERIFY((*device)->configure(115200).ok());
        QVERIFY((*device)->readSettings().ok());
        (*device)->close();
        QVERIFY(!(*device)->isOpen());
    }
};

NIMBREL_LINK_TEST(TestSerialTransport)
#include "state_wait.h"
#include "tst_serial_transport.moc"
