/*
 * Drives the connection settings page in the real window and services with simulated mouse and
 * keyboard input, then checks what the page shows and what the link does. PageRig installs a
 * pseudo-terminal serial backend, starts the window at /home and loads English texts. Its open()
 * pushes the page route and waits for two things: the stack transition must settle and the serial
 * port scan must finish, so no test reads a half-built page. Tests find items by object name, type
 * into fields and click buttons. They then compare labels, stored entries, the router stack,
 * toasts and link state. The backend must stay current until the rig's destructor clears it.
 */
#include "app_translations.h"
#include "link_fixtures.h"
#include "link_tests.h"
#include "pty_serial_backend.h"
#include "service_rig.h"
#include "state_wait.h"
#include "translator.h"

#include <QNetworkDatagram>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// The page's texts in English, as the translation tables will hold them.
void useEnglishTexts()
{
    // Starts from the existing tables so every other key stays, then overrides the en_US entries
    // the assertions compare against; "{name}" is filled in by the page, which is why the tests
    // expect texts such as "Connected to TCP".
    auto tables = AppTranslations::keys();
    tables[QStringLiteral("en_US")].insert({
        {QStringLiteral("connection.settings.connected"), QStringLiteral("Connected to {name}")},
        {QStringLiteral("connection.settings.disconnected"), QStringLiteral("Disconnected")},
        {QStringLiteral("connection.serial"), QStringLiteral("Serial")},
        {QStringLiteral("connection.tcp.connect"), QStringLiteral("Connect")},
        {QStringLiteral("connection.tcp.disconnect"), QStringLiteral("Disconnect")},
        {QStringLiteral("connection.udp.connect"), QStringLiteral("Connect")},
        {QStringLiteral("connection.udp.disconnect"), QStringLiteral("Disconnect")},
    });
    // Installs the merged tables for the rest of the test, so keys not listed above still come
    // from the shipped tables.
    nimbrel::Translator::instance().setTables(tables);
}

} // namespace

// The connection page loaded in the real window, on the real services.
class PageRig : public ServiceRig
{
public:
    // A member, so the backend lives exactly as long as the rig; the scan's workers reach it after
    // the page has opened.
    PtySerialBackend backend;

    PageRig()
    {
        // Made current before the window starts, so any port scan the window triggers already sees
        // this backend.
        SerialBackend::setCurrent(&backend);
        env.startWindow(QStringLiteral("/home"));
        useEnglishTexts();
    }
    // Clears the global pointer so nothing reaches the backend once the rig and its member are
    // destroyed.
    ~PageRig() { SerialBackend::setCurrent(nullptr); }

    // qobject_cast gives null if the environment's window is not a QQuickWindow.
    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(env.window()); }

    // Links over TCP to `peer`, then opens the page; null when either fails.
    QQuickItem *openLinkedTo(TcpPeer &peer)
    {
        // Host and port go straight to the service rather than through the page fields, so only
        // open() touches the UI.
        service->updateTcpHost(QStringLiteral("127.0.0.1"));
        service->updateTcpPort(QString::number(peer.port()));
        return connectTcp() ? open() : nullptr;
    }

    // The page on top once the page transition has ended.
    QQuickItem *currentPage() const
    {
        QObject *stack = findStack();
        // Polls the StackView's busy property so a page still in its transition is never returned;
        // a timeout gives null.
        if (!QTest::qWaitFor([&] { return !stack->property("busy").toBool(); }, nimbrel::test::kStateWaitMs))
            return nullptr;
        return stack->property("currentItem").value<QQuickItem *>();
    }

    // Opens the page and waits until it stands still with its port scan done, labels too
    // (the scan's workers use the backend, which a test outlives).
    QQuickItem *open()
    {
        // Snapshot taken before the push. The scan counts as done when the backend has answered
        // one more describe per listed port: for example, 3 answers before and 2 ports listed
        // means waiting for 5.
        const int described = backend.describesAnswered();
        nimbrel::Router::instance()->push(QStringLiteral("/settings/connection"));
        QQuickItem *page = currentPage();
        if (!page)
            return nullptr;
        const bool scanned = QTest::qWaitFor(
            [&] {
                // The refresh button showing again is the page's sign that listing ended, and the
                // describe count covers the labels; both are needed.
                return item(page, "serialRefreshButton")->isVisible()
                       && backend.describesAnswered() >= described + backend.listedCount();
            }, nimbrel::test::kStateWaitMs);
        return scanned ? page : nullptr;
    }

    static QQuickItem *item(QQuickItem *page, const char *name)
    {
        // Searches every descendant by objectName; a null page yields null, so chained lookups do
        // not crash.
        return page ? page->findChild<QQuickItem *>(QLatin1String(name)) : nullptr;
    }
    static QString text(QQuickItem *page, const char *name)
    {
        QQuickItem *found = item(page, name);
        // A missing item gives a marker naming it instead of null, so a QCOMPARE fails with a
        // readable message.
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }

    void click(QQuickItem *target)
    {
        // Maps the item's centre to scene coordinates, so the click lands on it wherever the
        // layout placed it.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Replaces a field's text the way the operator does: click, select all, type.
    void type(QQuickItem *field, const QString &text)
    {
        click(field);
        // Selecting everything first makes the typed text replace the field's content instead of
        // adding to it.
        QTest::keySequence(window(), QKeySequence::SelectAll);
        // Each character is sent as a Latin-1 key click, so the text must be Latin-1; the tests
        // type only addresses and digits.
        for (const QChar character : text)
            QTest::keyClick(window(), character.toLatin1());
    }

private:
    QObject *findStack() const
    {
        // Takes the first object in the window tree whose class inherits QQuickStackView; null
        // when there is none.
        const auto children = window()->findChildren<QObject *>();
        for (QObject *child : children)
            if (child->inherits("QQuickStackView"))
                return child;
        return nullptr;
    }
};

// Each test builds its own PageRig, so every case starts from a fresh window at /home.
class TestConnectionPage : public QObject
{
    Q_OBJECT

private slots:
    // The kind string also prefixes object names ("tcpHostField") and stored keys
    // ("connection_tcp_host").
    void networkLinkThroughThePage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("tcp") << QStringLiteral("tcp");
        QTest::newRow("udp") << QStringLiteral("udp");
    }
    void networkLinkThroughThePage()
    {
        QFETCH(QString, kind);
        const bool tcp = kind == QLatin1String("tcp");
        PageRig rig;
        ToastRecorder toasts;
        TcpPeer tcpPeer;
        const quint16 udpPort = freeUdpPort();
        QUdpSocket vehicle;
        QVERIFY(vehicle.bind(QHostAddress(QStringLiteral("127.0.0.2")), udpPort, QUdpSocket::ShareAddress));
        const QString host = tcp ? QStringLiteral("127.0.0.1") : QStringLiteral("127.0.0.2");
        const QString port = QString::number(tcp ? tcpPeer.port() : udpPort);
        // Latin-1 bytes, so they can be joined with suffixes into object names such as
        // "udpPortField".
        const QByteArray name = kind.toLatin1();

        QQuickItem *page = rig.open();
        QVERIFY(page);
        QCOMPARE(PageRig::text(page, "statusDetail"), QStringLiteral("Disconnected"));
        rig.type(PageRig::item(page, name + "HostField"), host);
        rig.type(PageRig::item(page, name + "PortField"), port);
        // Typing alone must persist both values; no connect has happened yet.
        const QVariantMap stored = rig.env.storedEntries();
        QCOMPARE(stored.value(QStringLiteral("connection_") + kind + QStringLiteral("_host")).toString(), host);
        QCOMPARE(stored.value(QStringLiteral("connection_") + kind + QStringLiteral("_port")).toString(), port);

        rig.click(PageRig::item(page, name + "ConnectButton"));
        // A successful connect also closes the page, leaving only /home on the router stack.
        QTRY_VERIFY(rig.state->isConnected());
        QTRY_COMPARE(nimbrel::Router::instance()->stack(), QStringList{QStringLiteral("/home")});

        // All 4000 bytes must be counted by telemetry, however the transport splits them.
        const QByteArray inbound = patternBytes(4000, 10);
        if (tcp)
            tcpPeer.client()->write(inbound);
        else
            vehicle.writeDatagram(inbound, QHostAddress::LocalHost, udpPort);
        QTRY_COMPARE(rig.telemetry->receivedByteCount(), qint64(inbound.size()));
        QVERIFY(rig.service->connection()->sendData("HEARTBEAT").ok());
        if (tcp) {
            // Nine bytes, the length of "HEARTBEAT".
            QCOMPARE(tcpPeer.read(9), QByteArray("HEARTBEAT"));
        } else {
            // A datagram can arrive after sendData returns, so the test waits for it.
            QTRY_VERIFY(vehicle.hasPendingDatagrams());
            QCOMPARE(vehicle.receiveDatagram().data(), QByteArray("HEARTBEAT"));
        }

        // Back on the page: it shows the link, and only its own button acts.
        page = rig.open();
        // open() pushes a new page instance; the earlier pointer is replaced, not reused.
        QVERIFY(page);
        // "{name}" becomes the upper-cased kind, for example "Connected to UDP".
        QCOMPARE(PageRig::text(page, "statusDetail"), QStringLiteral("Connected to ") + kind.toUpper());
        QQuickItem *own = PageRig::item(page, name + "ConnectButton");
        QCOMPARE(own->property("text").toString(), QStringLiteral("Disconnect"));
        QVERIFY(own->isEnabled());
        // While one link is up, the other network kind and serial cannot connect.
        QVERIFY(!PageRig::item(page, tcp ? "udpConnectButton" : "tcpConnectButton")->isEnabled());
        QVERIFY(!PageRig::item(page, "serialConnectButton")->isEnabled());

        rig.click(own);
        QTRY_VERIFY(!rig.state->isConnected());
        QTRY_COMPARE(PageRig::text(page, "statusDetail"), QStringLiteral("Disconnected"));
        // Disconnecting leaves the operator on the page, unlike a connect.
        QCOMPARE(nimbrel::Router::instance()->current(), QStringLiteral("/settings/connection"));
        // Neither an operator's connect nor their disconnect raises a toast.
        QVERIFY(toasts.messages().isEmpty());
    }

    void serialLinkThroughThePage()
    {
        PageRig rig;
        PtyPair pty;
        // The selector shows the path followed by the two describe fields in reverse order:
        // "<path> - ArduPilot fmuv3".
        rig.backend.addPort(pty.slavePath(), {QStringLiteral("fmuv3"), QStringLiteral("ArduPilot")});
        QQuickItem *page = rig.open();
        QVERIFY(page);
        QQuickItem *selector = PageRig::item(page, "portSelector");
        QTRY_COMPARE(selector->property("displayText").toString(), pty.slavePath() + QStringLiteral(" - ArduPilot fmuv3"));
        // 115200 is the baud rate the page shows by default.
        QCOMPARE(PageRig::item(page, "baudSelector")->property("displayText").toString(), QStringLiteral("115200"));

        rig.click(PageRig::item(page, "serialConnectButton"));
        QTRY_VERIFY(rig.state->isConnected());
        QCOMPARE(rig.state->connectionType(), ConnectionType::serial);
        QCOMPARE(rig.state->serialPort(), pty.slavePath());
        // The chosen path is persisted under connection_serial_port.
        QCOMPARE(rig.env.storedEntries().value(QStringLiteral("connection_serial_port")).toString(), pty.slavePath());
        QTRY_COMPARE(nimbrel::Router::instance()->stack(), QStringList{QStringLiteral("/home")});

        pty.write(patternBytes(3000, 11));
        QTRY_COMPARE(rig.telemetry->receivedByteCount(), qint64(3000));

        page = rig.open();
        QVERIFY(page);
        // For serial, "{name}" is the translated "Serial", not the upper-cased kind.
        QCOMPARE(PageRig::text(page, "statusDetail"), QStringLiteral("Connected to Serial"));
        // The port the live link holds is still offered under its name.
        QTRY_COMPARE(PageRig::item(page, "portSelector")->property("displayText").toString(),
                     pty.slavePath() + QStringLiteral(" - ArduPilot fmuv3"));
        // The same button now disconnects.
        rig.click(PageRig::item(page, "serialConnectButton"));
        QTRY_VERIFY(!rig.state->isConnected());
    }

    void failuresShowTheirToast_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        // closedTcpPort has no listener, so the connect is refused and the toast carries a reason;
        // a non-numeric port gives the bare failure text.
        QTest::newRow("refused") << QString::number(closedTcpPort()) << "TCP connection failed: Connection refused";
        QTest::newRow("port is no number") << QStringLiteral("abc") << "TCP connection failed";
    }
    void failuresShowTheirToast()
    {
        QFETCH(QString, port);
        PageRig rig;
        QQuickItem *page = rig.open();
        QVERIFY(page);
        ToastRecorder toasts;
        rig.type(PageRig::item(page, "tcpHostField"), QStringLiteral("127.0.0.1"));
        rig.type(PageRig::item(page, "tcpPortField"), port);
        // Matches any info message, absorbing the one a failed connect logs.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(".")));
        rig.click(PageRig::item(page, "tcpConnectButton"));
        QFETCH(QString, message);
        QTRY_COMPARE(toasts.messages(), QStringList{message});
        QVERIFY(!rig.state->isConnected());
        QVERIFY(!rig.state->isConnecting());
        QCOMPARE(nimbrel::Router::instance()->current(), QStringLiteral("/settings/connection"));
        // The button is enabled again, so the operator can retry.
        QVERIFY(PageRig::item(page, "tcpConnectButton")->isEnabled());
    }

    // A lost TCP link is tried again by the station: the page says so, without a toast,
    // and its Disconnect ends the tries.
    void aLostTcpLinkShowsItsTriesUntilTheOperatorStopsThem()
    {
        PageRig rig;
        // Held in a unique_ptr so the listener can be destroyed in the middle of the test.
        auto peer = std::make_unique<TcpPeer>();
        QQuickItem *page = rig.openLinkedTo(*peer);
        QVERIFY(page);
        QCOMPARE(PageRig::text(page, "statusDetail"), QStringLiteral("Connected to TCP"));
        ToastRecorder toasts;

        // The info message the transport logs when the peer closes; declaring it keeps it from
        // being reported.
        QTest::ignoreMessage(QtInfoMsg, "TCP连接已关闭");
        peer->client()->disconnectFromHost();
        QTRY_VERIFY(rig.state->isReconnecting());
        // With the peer gone, each retry is refused, which holds the state in reconnecting.
        peer.reset(); // nothing listens: the tries are refused
        QCOMPARE(PageRig::text(page, "statusTitle"), QStringLiteral("Reconnecting…"));
        // Texts not set in useEnglishTexts come from the shipped tables.
        QCOMPARE(PageRig::text(page, "statusDetail"), QStringLiteral("Link lost, trying again every 2 s"));
        // While reconnecting, the TCP button still offers Disconnect, the kind stays tcp, and UDP
        // remains enabled.
        QCOMPARE(PageRig::text(page, "tcpConnectButton"), QStringLiteral("Disconnect"));
        QCOMPARE(rig.state->connectionType(), AppEnums::ConnectionType::tcp);
        QVERIFY(PageRig::item(page, "udpConnectButton")->isEnabled());
        QVERIFY(toasts.messages().isEmpty());

        // The click ends the retries and resets the kind to none.
        rig.click(PageRig::item(page, "tcpConnectButton"));
        QTRY_COMPARE(PageRig::text(page, "statusTitle"), QStringLiteral("Disconnected"));
        QVERIFY(!rig.state->isReconnecting());
        QCOMPARE(rig.state->connectionType(), AppEnums::ConnectionType::none);
        QCOMPARE(PageRig::text(page, "tcpConnectButton"), QStringLiteral("Connect"));
    }

    // A link on which the aircraft says nothing is not shown as a working one, and its
    // long title is read whole in the smallest window.
    void aSilentAircraftShowsOnThePage()
    {
        PageRig rig;
        // Resized before opening; the title must fit untruncated at 800x600.
        rig.window()->resize(800, 600);
        TcpPeer peer;
        QQuickItem *page = rig.openLinkedTo(peer);
        QVERIFY(page);
        // The peer never sends, so the title reports no data even though the link is up.
        QCOMPARE(PageRig::text(page, "statusTitle"), QStringLiteral("Connected, no data from the aircraft"));
        QCOMPARE(PageRig::text(page, "statusDetail"), QStringLiteral("Connected to TCP"));
        // Polled, because truncated is only settled once layout has run.
        QTRY_VERIFY(!PageRig::item(page, "statusTitle")->property("truncated").toBool());
    }

    void noPortsShowsTheNotice()
    {
        PageRig rig;
        QQuickItem *page = rig.open();
        QVERIFY(page);
        // No ports were added to the backend, so the notice takes the selector's place.
        QTRY_VERIFY(PageRig::item(page, "noPortsNotice")->isVisible());
        QVERIFY(!PageRig::item(page, "portSelector")->isVisible());
        QVERIFY(!PageRig::item(page, "serialConnectButton")->isEnabled());
    }

    void aRunningOperationDisablesEveryButton()
    {
        PageRig rig;
        PtyPair pty;
        rig.backend.addPort(pty.slavePath());
        QQuickItem *page = rig.open();
        QVERIFY(page);
        QTRY_VERIFY(PageRig::item(page, "serialConnectButton")->isEnabled());
        // Setting the flag on the state, without a real connect, is enough to disable all three
        // buttons.
        rig.state->setIsConnecting(true);
        // QVERIFY2 names the button that stayed enabled.
        for (const char *name : {"serialConnectButton", "tcpConnectButton", "udpConnectButton"})
            QVERIFY2(!PageRig::item(page, name)->isEnabled(), name);
    }

    void storedBaudRateIsNotPreselected()
    {
        PageRig rig;
        // A stored 57600 is set before the page opens, yet the selector still shows 115200.
        rig.state->setSerialBaudRate(57600);
        PtyPair pty;
        rig.backend.addPort(pty.slavePath());
        QQuickItem *page = rig.open();
        QVERIFY(page);
        QTRY_VERIFY(PageRig::item(page, "baudSelector")->isVisible());
        QCOMPARE(PageRig::item(page, "baudSelector")->property("displayText").toString(), QStringLiteral("115200"));
    }

    void pageClosedDuringTheScanDropsItsResult()
    {
        PageRig rig;
        PtyPair pty;
        rig.backend.addPort(pty.slavePath());
        // Keeps the scan's worker blocked, so the page can be closed while it is still scanning.
        rig.backend.holdListing();
        auto *router = nimbrel::Router::instance();
        router->push(QStringLiteral("/settings/connection"));
        // A QPointer turns null once the page is destroyed.
        QPointer<QQuickItem> page = rig.currentPage();
        QVERIFY(page);
        // A hidden refresh button means the scan is still running.
        QTRY_VERIFY(PageRig::item(page, "portSelector") && !PageRig::item(page, "serialRefreshButton")->isVisible());
        router->back();
        QTRY_VERIFY(page.isNull());
        // The scan's worker finishes after its page is gone.
        rig.backend.release();
        // Gives the released worker 50 ms to deliver; the stack must stay at /home and no link may
        // start.
        QTest::qWait(50);
        QCOMPARE(router->stack(), QStringList{QStringLiteral("/home")});
        QVERIFY(!rig.state->isConnected());
    }
};

NIMBREL_LINK_TEST(TestConnectionPage)
#include "tst_connection_page.moc"
