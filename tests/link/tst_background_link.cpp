/*
 * Tests how the link is handed to a background service when the application pauses, and how that
 * service's task rebuilds a transport. RecordingForegroundTask installs itself as the current
 * ForegroundTask for its lifetime and answers every request synchronously. Each hand-over
 * therefore finishes inside the call under test, and the test reads the calls list right after.
 * Handing over saves a JSON record under connection_info, with a type and a data object, and then
 * starts or restarts the service. ConnectionTaskHandler reads that record back from the same
 * in-memory store. The tests use loopback TCP and UDP ports from the link fixtures, and a
 * ServiceRig where the connection state is needed.
 */
#include "bluetooth_connection.h"
#include "connection_foreground_service.h"
#include "connection_info.h"
#include "connection_task_handler.h"
#include "foreground_task.h"
#include "link_fixtures.h"
#include "link_tests.h"
#include "service_rig.h"
#include "tcp_connection.h"
#include "udp_connection.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QTest>

using nimbrel::ForegroundTask;
using nimbrel::Result;

namespace {

// A background task facility that grants, records every call and keeps its data store in
// memory; installed for one test.
class RecordingForegroundTask final : public ForegroundTask
{
public:
    // Installed at construction and removed at destruction, so it covers exactly the test that
    // declares it.
    RecordingForegroundTask() { ForegroundTask::setCurrent(this); }
    ~RecordingForegroundTask() override { ForegroundTask::setCurrent(nullptr); }

    QStringList calls;
    QMap<QString, QString> store;
    bool running = false;
    QStringList notifications;

    void initCommunicationPort() override { calls << QStringLiteral("initCommunicationPort"); }
    void init(const Options &options) override { calls << QStringLiteral("init ") + options.channelId; }
    // Answers granted at once, so the hand-over continues straight to starting the service.
    void checkNotificationPermission(std::function<void(Result<bool>)> done) override
    {
        calls << QStringLiteral("checkNotificationPermission");
        done(true);
    }
    void requestNotificationPermission(Done done) override
    {
        calls << QStringLiteral("requestNotificationPermission");
        done(nimbrel::success());
    }
    // With running set, starting a service goes to restartService instead of startService, as
    // startingARunningServiceRestartsIt checks.
    void isRunningService(std::function<void(bool)> done) override { done(running); }
    void startService(const QString &title, const QString &text, HandlerFactory, Done done) override
    {
        calls << QStringLiteral("startService ") + title + QLatin1Char('/') + text;
        done(nimbrel::success());
    }
    void restartService(Done done) override
    {
        calls << QStringLiteral("restartService");
        done(nimbrel::success());
    }
    void stopService(Done done) override
    {
        calls << QStringLiteral("stopService");
        // Always answers an error. The reset test shows the connection state is reset despite it.
        done(nimbrel::Error{QStringLiteral("not running")});
    }
    void updateService(const QString &text) override { notifications << text; }
    void saveData(const QString &key, const QString &value, Done done) override
    {
        calls << QStringLiteral("saveData ") + key;
        store.insert(key, value);
        done(nimbrel::success());
    }
    void getData(const QString &key, std::function<void(std::optional<QString>)> done) override
    {
        // An absent key answers nullopt, which the task handler takes as no record.
        done(store.contains(key) ? std::optional<QString>(store.value(key)) : std::nullopt);
    }

    // Parses the saved connection_info. A missing or malformed record gives an empty object.
    QJsonObject record() const { return QJsonDocument::fromJson(store.value(QStringLiteral("connection_info")).toUtf8()).object(); }
    // Both ways of starting count, so every test can expect exactly one start.
    QStringList starts() const { return calls.filter(QRegularExpression(QStringLiteral("^(startService|restartService)"))); }
};

// Builds the record in the same shape the service saves, for example {"type":
// "ConnectionType.udp", "data": {"host": ..., "port": ...}}.
QString recordText(const QString &type, const QJsonObject &data)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("type"), type}, {QStringLiteral("data"), data}}).toJson());
}

} // namespace

class TestBackgroundLink : public QObject
{
    Q_OBJECT

private slots:
    void pauseHandsTheLinkOver_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<ConnectionType>("kind");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("expectedStart");
        // Expected entries follow startService's recording format: startService, the title, a
        // slash, then the text.
        QTest::newRow("tcp link") << true << ConnectionType::tcp << "5760" << "startService TCP服务运行中/正在连接设备...";
        QTest::newRow("udp link") << true << ConnectionType::udp << "14550" << "startService UDP服务运行中/正在连接设备...";
        // A port that is not a number, like a serial link, stops the hand-over after the
        // permission check, so nothing is started.
        QTest::newRow("port is no number") << true << ConnectionType::tcp << "abc" << "";
        QTest::newRow("serial link") << true << ConnectionType::serial << "5760" << "";
    }
    void pauseHandsTheLinkOver()
    {
        QFETCH(bool, connected);
        QFETCH(ConnectionType, kind);
        QFETCH(QString, port);
        QFETCH(QString, expectedStart);
        ServiceRig rig;
        RecordingForegroundTask facility;
        rig.state->setTcpHost(QStringLiteral("10.1.2.3"));
        rig.state->setTcpPort(port);
        rig.state->setUdpPort(port);
        rig.state->setConnectionType(kind);
        rig.state->setIsConnected(connected);

        rig.state->didChangeAppLifecycleState(nimbrel::AppLifecycleState::paused);
        // The permission check runs in every row, including those that start nothing.
        QVERIFY(facility.calls.contains(QStringLiteral("checkNotificationPermission")));
        QCOMPARE(facility.starts(), expectedStart.isEmpty() ? QStringList() : QStringList{expectedStart});
        if (expectedStart.isEmpty())
            return;
        const QJsonObject record = facility.record();
        const bool tcp = kind == ConnectionType::tcp;
        QCOMPARE(record.value(QStringLiteral("type")).toString(),
                 tcp ? QStringLiteral("ConnectionType.tcp") : QStringLiteral("ConnectionType.udp"));
        const QJsonObject data = record.value(QStringLiteral("data")).toObject();
        QCOMPARE(data.value(QStringLiteral("host")).toString(), tcp ? QStringLiteral("10.1.2.3") : QStringLiteral("192.168.1.1"));
        // The port is saved as a number: "5760" becomes 5760.
        QCOMPARE(data.value(QStringLiteral("port")).toInt(), port.toInt());
        // The application's own link is left as it was.
        QVERIFY(rig.state->isConnected());
    }

    void onlyPauseActs_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("state");
        // Both conditions are needed: a suspend without a link, and a link with any state other
        // than suspended, each leave the facility untouched.
        QTest::newRow("paused while not connected") << false << int(Qt::ApplicationSuspended);
        QTest::newRow("hidden") << true << int(Qt::ApplicationHidden);
        QTest::newRow("inactive") << true << int(Qt::ApplicationInactive);
        QTest::newRow("resumed") << true << int(Qt::ApplicationActive);
    }
    void onlyPauseActs()
    {
        QFETCH(bool, connected);
        QFETCH(int, state);
        ServiceRig rig;
        RecordingForegroundTask facility;
        rig.state->setConnectionType(ConnectionType::tcp);
        rig.state->setIsConnected(connected);
        // Through the application's own signal, as the platform reports it.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationState(state));
        QVERIFY(facility.calls.isEmpty());
    }

    void suspendedApplicationHandsOver()
    {
        ServiceRig rig;
        RecordingForegroundTask facility;
        rig.state->setConnectionType(ConnectionType::udp);
        rig.state->setIsConnected(true);
        // ApplicationSuspended leads to the same hand-over as the paused lifecycle state above.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationSuspended);
        QCOMPARE(facility.starts().size(), 1);
    }

    void withoutTheFacilityTheHandOverStopsAtThePermission()
    {
        ServiceRig rig;
        rig.state->setConnectionType(ConnectionType::tcp);
        rig.state->setIsConnected(true);
        // No facility is installed, so the permission request fails and logs this critical
        // message. ignoreMessage also makes the test fail if the message never comes.
        QTest::ignoreMessage(QtCriticalMsg, "请求前台服务权限失败: 当前平台不支持前台服务");
        rig.state->didChangeAppLifecycleState(nimbrel::AppLifecycleState::paused);
    }

    void resetStopsTheBackgroundServiceAndKeepsTheSettings()
    {
        ServiceRig rig;
        RecordingForegroundTask facility;
        rig.state->setTcpHost(QStringLiteral("10.0.0.9"));
        rig.state->setIsConnected(true);
        rig.state->setConnectionType(ConnectionType::tcp);
        // Reset only stops the service; the stored TCP host survives both in the state and in the
        // store.
        rig.state->reset();
        QCOMPARE(facility.calls, QStringList{QStringLiteral("stopService")});
        QVERIFY(!rig.state->isConnected());
        QCOMPARE(rig.state->connectionType(), ConnectionType::none);
        QCOMPARE(rig.state->tcpHost(), QStringLiteral("10.0.0.9"));
        QCOMPARE(rig.env.storedEntries().value(QStringLiteral("connection_tcp_host")).toString(), QStringLiteral("10.0.0.9"));
    }

    void startingARunningServiceRestartsIt()
    {
        RecordingForegroundTask facility;
        facility.running = true;
        std::optional<bool> started;
        // Called without a rig: the static start needs only the facility.
        ConnectionForegroundService::startUdpService(QStringLiteral("192.168.1.1"), 14550,
                                                     [&](const Result<void> &result) { started = result.ok(); });
        QCOMPARE(started, std::optional<bool>(true));
        // The record is saved before the restart, so the restarted service reads the new record.
        QCOMPARE(facility.calls, (QStringList{QStringLiteral("saveData connection_info"), QStringLiteral("restartService")}));
        QCOMPARE(facility.record().value(QStringLiteral("type")).toString(), QStringLiteral("ConnectionType.udp"));
    }

    void taskBuildsItsTransportFromTheRecord_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("transport");
        // A currently free UDP port on this machine, so the UDP row has a usable port.
        const quint16 port = freeUdpPort();
        const QJsonObject udp{{QStringLiteral("host"), QStringLiteral("127.0.0.2")}, {QStringLiteral("port"), port}};
        QTest::newRow("udp record") << recordText(QStringLiteral("ConnectionType.udp"), udp) << "UdpConnection";
        // An unknown type is treated as Bluetooth, which fails here without an address; the port
        // must also be a JSON number, not text.
        QTest::newRow("unknown type is bluetooth, which needs an address")
            << recordText(QStringLiteral("ConnectionType.carrier_pigeon"), udp) << "";
        QTest::newRow("tcp port as text")
            << recordText(QStringLiteral("ConnectionType.tcp"),
                          {{QStringLiteral("host"), QStringLiteral("127.0.0.1")}, {QStringLiteral("port"), QStringLiteral("5760")}})
            << "";
        QTest::newRow("data is no object") << QStringLiteral(R"({"type": "ConnectionType.tcp", "data": 3})") << "";
        QTest::newRow("not json") << QStringLiteral("{nope") << "";
    }
    void taskBuildsItsTransportFromTheRecord()
    {
        QFETCH(QString, record);
        QFETCH(QString, transport);
        RecordingForegroundTask facility;
        facility.store.insert(QStringLiteral("connection_info"), record);
        ConnectionTaskHandler handler;
        // Every failing row logs an info message starting with this prefix, and ignoreMessage
        // expects it.
        if (transport.isEmpty())
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^前台服务启动错误: ")));
        handler.onStart();
        if (transport.isEmpty()) {
            QVERIFY(!handler.connection());
            // Without a transport, a repeated event posts no notification.
            handler.onRepeatEvent();
            QVERIFY(facility.notifications.isEmpty());
            return;
        }
        QVERIFY(handler.connection());
        QCOMPARE(handler.connection()->metaObject()->className(), transport.toLatin1());
        auto *udp = qobject_cast<UdpConnection *>(handler.connection());
        // The transport takes its host from the record's data object.
        QCOMPARE(udp->host(), QStringLiteral("127.0.0.2"));
        QVERIFY(handler.connection()->isConnected());
        // The handler installs no data callback on the transport.
        QVERIFY(!handler.connection()->onDataReceived());
        QCOMPARE(facility.notifications, QStringList{QStringLiteral("设备已连接")});
    }

    void oneReconnectAtATime()
    {
        RecordingForegroundTask facility;
        TcpPeer peer;
        facility.store.insert(QStringLiteral("connection_info"),
                              recordText(QStringLiteral("ConnectionType.tcp"),
                                         {{QStringLiteral("host"), QStringLiteral("127.0.0.1")}, {QStringLiteral("port"), peer.port()}}));
        ConnectionTaskHandler handler;
        handler.onStart();
        // onStart begins a reconnect at once. The repeated event and the reconnect action that
        // follow while it runs must not start another.
        QVERIFY(handler.isReconnecting());
        handler.onRepeatEvent();
        handler.onReceiveData(QVariantMap{{QStringLiteral("action"), QStringLiteral("reconnect")}});
        QTRY_VERIFY(!handler.isReconnecting());
        QCOMPARE(facility.notifications, QStringList{QStringLiteral("设备已连接")});
        QVERIFY(peer.client());
        // The server has no further connection waiting, so exactly one client connected.
        QCOMPARE(peer.pendingConnections(), 0);

        // The link drops; the next repeated event reconnects.
        QTest::ignoreMessage(QtInfoMsg, "TCP连接已关闭");
        peer.client()->disconnectFromHost();
        QTRY_VERIFY(!handler.connection()->isConnected());
        handler.onRepeatEvent();
        // The second notification marks the reconnect made by the repeated event.
        QTRY_COMPARE(facility.notifications.size(), 2);
        QVERIFY(handler.connection()->isConnected());

        bool destroyed = false;
        // onDestroy calls its callback synchronously and releases the transport.
        handler.onDestroy([&] { destroyed = true; });
        QVERIFY(destroyed);
        QVERIFY(!handler.connection());
    }

    void bluetoothNeverComesUpHere()
    {
        BluetoothConnection connection(QStringLiteral("AA:BB:CC:DD:EE:FF"));
        QTest::ignoreMessage(QtInfoMsg, "蓝牙连接失败: 当前平台不支持蓝牙");
        // On this platform Bluetooth connects to nothing: connect reports false and logs this
        // reason.
        QVERIFY(!connectNow(connection));
        QVERIFY(!connection.isConnected());
        std::optional<QString> error;
        connection.disconnect([&](const Result<void> &result) { error = result.ok() ? QString() : result.error(); });
        // Disconnecting also answers with the platform's unsupported error, synchronously.
        QCOMPARE(error, std::optional<QString>(QStringLiteral("当前平台不支持蓝牙")));
        QVERIFY(!connection.isConnected());
    }
};

NIMBREL_LINK_TEST(TestBackgroundLink)
#include "tst_background_link.moc"
