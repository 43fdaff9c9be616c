/*
 * Checks the settings hub view through the SettingsHub fixture: the connection card's badge and
 * detail come from the connection state, the map, voice and language cards' subtitles follow their
 * app-state values, each card opens its page through the router, and the hub's SettingsController
 * lives only while the hub is open. Each test builds its own hub, sets state through the fixture's
 * accessors, then reads named items with hub.text or hub.item, or taps them with hub.tap. Each
 * data function declares columns that its test reads back by name with QFETCH.
 */
#include "app_info.h"
#include "connection_summary.h"
#include "fake_vehicle.h"
#include "settings_controller.h"
#include "settings_fixture.h"
#include "settings_pages.h"
#include "test_suite.h"
#include "write_property.h"

#include <QPointer>
#include <optional>

using fixtures::SettingsHub;
using Page = SettingsPages::Page;


class TestSettingsHub : public QObject
{
    Q_OBJECT

private slots:
    void connectionSubtitle_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<AppEnums::ConnectionType>("kind");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("detail");
        using Kind = AppEnums::ConnectionType;
        // A kind set without a link still reads "Not Connected"; on this path only the card
        // subtitle is checked, so the empty detail is not used.
        QTest::newRow("not connected, a kind left over") << false << Kind::tcp << "Not Connected" << "";
        QTest::newRow("tcp") << true << Kind::tcp << "TCP Connected" << "192.168.1.1:14550";
        QTest::newRow("udp") << true << Kind::udp << "UDP Connected" << "10.0.0.2:14551";
        QTest::newRow("serial") << true << Kind::serial << "Serial Connected" << "/dev/ttyUSB0 (57600)";
        QTest::newRow("bluetooth") << true << Kind::bluetooth << "Bluetooth Connected" << "";
        // Connected with no kind goes down the connected path: the badge item exists and reads
        // "Not Connected", and its detail is empty and so hidden.
        QTest::newRow("connected, no kind") << true << Kind::none << "Not Connected" << "";
    }
    // The hub's connection card as shown: a badge and the peer while the link is up.
    void connectionSubtitle()
    {
        QFETCH(bool, connected);
        QFETCH(AppEnums::ConnectionType, kind);
        QFETCH(QString, badge);
        QFETCH(QString, detail);
        SettingsHub hub;
        ConnectionState *state = hub.connectionState();
        // Every peer is filled in before the kind is chosen, so each row's detail shows which one
        // the card picked: host and port joined by a colon for tcp and udp, the port and the baud
        // rate in parentheses for serial.
        state->setTcpHost(QStringLiteral("192.168.1.1"));
        state->setTcpPort(QStringLiteral("14550"));
        state->setUdpHost(QStringLiteral("10.0.0.2"));
        state->setUdpPort(QStringLiteral("14551"));
        state->setSerialPort(QStringLiteral("/dev/ttyUSB0"));
        state->setSerialBaudRate(57600);
        state->setConnectionType(kind);
        state->setIsConnected(connected);

        // Without a link there is no badge item, so the expected badge text is compared with the
        // card's own subtitle and the test ends here.
        if (!connected) {
            QCOMPARE(hub.text(QStringLiteral("settingsCard_connection"), QStringLiteral("cardSubtitle")), badge);
            QVERIFY(!hub.item(QStringLiteral("connectionBadge")));
            return;
        }
        QCOMPARE(hub.text(QStringLiteral("connectionBadge")), badge);
        QQuickItem *detailText = hub.item(QStringLiteral("connectionDetail"));
        QVERIFY(detailText);
        QCOMPARE(detailText->property("text").toString(), detail);
        // An empty detail (the bluetooth and no-kind rows) must leave the item present but not
        // visible.
        QCOMPARE(detailText->isVisible(), !detail.isEmpty());
    }

    // The card follows a real link: it comes up from the fake vehicle and drops with it.
    void connectionSubtitleFollowsTheLink()
    {
        SettingsHub hub;
        // The vehicle is made before connecting; the value listenTcp returns becomes the TCP port
        // the hub connects to.
        auto vehicle = std::make_unique<FakeVehicle>();
        QCOMPARE(hub.text(QStringLiteral("settingsCard_connection"), QStringLiteral("cardSubtitle")),
                 QStringLiteral("Not Connected"));

        hub.connection()->updateTcpHost(QStringLiteral("127.0.0.1"));
        hub.connection()->updateTcpPort(QString::number(vehicle->listenTcp()));
        hub.connection()->connectTcp(0, nullptr);
        // Connecting is asynchronous, so QTRY_COMPARE polls until the badge changes or its timeout
        // fails the test.
        QTRY_COMPARE(hub.text(QStringLiteral("connectionBadge")), QStringLiteral("TCP Connected"));
        QCOMPARE(hub.text(QStringLiteral("connectionDetail")),
                 QStringLiteral("127.0.0.1:") + hub.connectionState()->tcpPort());

        // Destroying the fake vehicle ends the link, and the card has to fall back to its subtitle
        // with the badge removed.
        vehicle.reset();
        QTRY_COMPARE(hub.text(QStringLiteral("settingsCard_connection"), QStringLiteral("cardSubtitle")),
                     QStringLiteral("Not Connected"));
        QVERIFY(!hub.item(QStringLiteral("connectionBadge")));
    }

    void subtitlesFollowTheirValues_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("vector map") << "map" << QByteArray("useVectorMap") << QVariant(true) << "Vector Map";
        QTest::newRow("satellite map") << "map" << QByteArray("useVectorMap") << QVariant(false) << "Satellite Map";
        QTest::newRow("voice on") << "voice" << QByteArray("isTtsEnabled") << QVariant(true) << "Enabled";
        QTest::newRow("voice off") << "voice" << QByteArray("isTtsEnabled") << QVariant(false) << "Disabled";
        QTest::newRow("chinese") << "language" << QByteArray("language")
                                 << QVariant::fromValue(AppEnums::Language::chinese) << "简体中文";
        QTest::newRow("english") << "language" << QByteArray("language")
                                 << QVariant::fromValue(AppEnums::Language::english) << "English";
    }
    // Each subtitle follows its value while the hub is shown, from either side.
    void subtitlesFollowTheirValues()
    {
        QFETCH(QString, card);
        QFETCH(QByteArray, setting);
        QFETCH(QVariant, value);
        QFETCH(QString, subtitle);
        SettingsHub hub;
        AppState *state = hub.appState();
        // The opposite of the row's value: negated for the bool rows, and the other language for
        // the language rows (chinese gives english, anything else gives chinese).
        const QVariant other = value.typeId() == QMetaType::Bool ? QVariant(!value.toBool())
                               : value.value<AppEnums::Language>() == AppEnums::Language::chinese
                                   ? QVariant::fromValue(AppEnums::Language::english)
                                   : QVariant::fromValue(AppEnums::Language::chinese);
        const QString name = QStringLiteral("settingsCard_") + card;
        // Writing the opposite value first makes the second write a real change, so the subtitle
        // has to update and cannot merely start at the expected text.
        QVERIFY(nimbrel::writeProperty(state, setting.constData(), other));
        QVERIFY(hub.text(name, QStringLiteral("cardSubtitle")) != subtitle);
        QVERIFY(nimbrel::writeProperty(state, setting.constData(), value));
        QCOMPARE(hub.text(name, QStringLiteral("cardSubtitle")), subtitle);
    }

    void everyCardOpensItsPage_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("route");
        QTest::newRow("connection") << "connection" << Page::connectionPage << "/settings/connection";
        // The map and interface rows have no route, so only the card tap and the back arrow are
        // checked for them.
        QTest::newRow("map") << "map" << Page::mapPage << "";
        QTest::newRow("interface") << "interface" << Page::interfacePage << "";
        QTest::newRow("voice") << "voice" << Page::voicePage << "/settings/voice";
        QTest::newRow("language") << "language" << Page::languagePage << "/settings/language";
        QTest::newRow("about") << "about" << Page::aboutPage << "/settings/about";
    }
    // A card pushes its page without a name and the back arrow returns to the hub; the
    // child route of the same page builds the same view.
    void everyCardOpensItsPage()
    {
        QFETCH(QString, card);
        QFETCH(Page, page);
        QFETCH(QString, route);
        SettingsHub hub;
        auto *router = hub.router();
        QVERIFY(hub.tap(QStringLiteral("settingsCard_") + card));
        // The tap pushes an unnamed entry, which is why the stack ends with an empty string after
        // /home and /settings.
        QCOMPARE(router->stack(), (QStringList{QStringLiteral("/home"), QStringLiteral("/settings"), QString()}));
        QCOMPARE(router->currentView(), SettingsPages::view(page));
        QQuickItem *shown = hub.page();
        QVERIFY(shown);
        // A title still equal to the raw key would mean the translation lookup failed.
        QVERIFY2(shown->property("pageTitle").toString() != QLatin1String("settings.title"), "a translated title");

        QQuickItem *backArrow = nullptr;
        // Every descendant is scanned, and the last visible one carrying the arrow_back icon is
        // kept.
        for (QQuickItem *child : shown->findChildren<QQuickItem *>())
            if (child->property("iconName").toString() == QLatin1String("arrow_back") && child->isVisible())
                backArrow = child;
        QVERIFY(backArrow);
        // The clicked signal is invoked directly rather than sending a mouse event.
        QVERIFY(QMetaObject::invokeMethod(backArrow, "clicked"));
        QCOMPARE(router->current(), QStringLiteral("/settings"));

        if (route.isEmpty())
            return;
        // Pushed from /settings after going back; the route must resolve to the same view the card
        // opened.
        QVERIFY(router->push(route));
        QCOMPARE(router->currentView(), SettingsPages::view(page));
    }

    // The hub's controller lives while the hub is open, its pages on top included, and is
    // made anew on the next opening.
    void theControllerGoesWithTheHub()
    {
        SettingsHub hub;
        auto *router = hub.router();
        // A QPointer lets the test see when the controller object is deleted.
        QPointer<SettingsController> first = nimbrel::Registry::find<SettingsController>();
        QVERIFY(first);
        QVERIFY(hub.tap(QStringLiteral("settingsCard_about")));
        QCOMPARE(nimbrel::Registry::find<SettingsController>(), first.data());
        // Two steps back: the about page back to the hub, then the hub back to /home.
        QVERIFY(router->back());
        QVERIFY(router->back());
        // The registry drops the controller as soon as the hub closes, but the object itself may
        // be deleted later, hence QTRY_VERIFY on the pointer.
        QVERIFY(!nimbrel::Registry::isRegistered<SettingsController>());
        QTRY_VERIFY(first.isNull());

        QVERIFY(router->push(QStringLiteral("/settings")));
        QPointer<SettingsController> second = nimbrel::Registry::find<SettingsController>();
        QVERIFY(second);
        // The fresh controller must still report the version from AppInfo.
        QCOMPARE(second->appVersion(), nimbrel::AppInfo::version());
    }
};

NIMBREL_TEST_CLASS(TestSettingsHub)
#include "tst_settings_hub.moc"
