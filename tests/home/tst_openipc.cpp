/*
 * Drives the OpenIPC page, its floating window and its settings dialog in a real window on a
 * platform without a native video view. Tests either build controllers directly, or use the Home
 * fixture, which starts the home page with the floating window shown. UI steps find items by
 * object name, click them, and wait for state with QTRY macros, because QML updates arrive through
 * the event loop. Native calls go through a MethodChannel handler installed on kTestChannel. init
 * clears that handler before each test so no handler carries over between tests.
 */
#include "home_fixture.h"
#include "http_test_server.h"
#include "main_binding.h"
#include "message_log.h"
#include "method_channel.h"
#include "openipc_floating_controller.h"
#include "openipc_settings_controller.h"
#include "openipc_view_controller.h"
#include "openipc_view_state.h"
#include "registry.h"
#include "router.h"
#include "storage_util.h"
#include "system_chrome.h"
#include "test_environment.h"
#include "test_suite.h"

#include <QQuickWindow>
#include <QTest>

using fixtures::click;
using nimbrel::Registry;

namespace {

// Channel name that tests open on an OpenipcViewState so their MethodChannel handler receives its
// calls; init resets its handler to null before every test.
const QString kTestChannel = QStringLiteral("test/openipc_view");

} // namespace

// The OpenIPC page, floating window and settings dialog on a platform without the native
// video view.
class TestOpenipc : public QObject
{
    Q_OBJECT

    // The home page's controller with the floating window shown over the window.
    struct Home
    {
        HttpTestServer updates; // the home page's update check finds nothing new
        TestEnvironment env;
        MainController *main = nullptr;
        OpenipcFloatingController *floating = nullptr;

        // The order matters: the store is opened before the window starts, and the locale is set
        // before items are looked up, so card values such as "40 MHz" read in English.
        Home()
        {
            // Every request gets a 404 with no headers and no body. The URL goes into the
            // environment before the window opens the home page, so the check that page runs
            // reaches this server.
            updates.respond(404, {}, {});
            qputenv("NIMBREL_UPDATE_URL", updates.url().toUtf8());
            env.openStore();
            env.startWindow(QStringLiteral("/home"));
            env.useLocale(QStringLiteral("en_US"));
            // The home page shows the window while its controller says so.
            main = Registry::find<MainController>();
            main->setShowOpenIpcWindow(true);
            // Tests drive this controller directly, e.g. openSettings or startScale, and then
            // compare what the QML card shows.
            floating = main->openIpcFloatingController();
            // Waits until the window is active so that synthetic mouse and key events go to it.
            QVERIFY(QTest::qWaitForWindowActive(window(), nimbrel::test::kStateWaitMs));
        }
        QQuickItem *item(const QString &name) const { return env.findItem(name); }
        bool shows(const QString &name) const { return isShown(env, name); }
        // Null if the environment's window is not a QQuickWindow.
        QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(env.window()); }
    };

    // A name that finds no item counts as not shown, so tests can wait for an item to disappear
    // with the same call.
    static bool isShown(const TestEnvironment &env, const QString &name)
    {
        QQuickItem *item = env.findItem(name);
        return item && item->isVisible();
    }

    // Depth-first search for the first QQuickListView at or below item. A null item returns null
    // straight away.
    static QQuickItem *listIn(QQuickItem *item)
    {
        if (!item || item->inherits("QQuickListView"))
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *list = listIn(child))
                return list;
        return nullptr;
    }

    // Opens a dialog's picker and picks one of its rows as the operator does. The sheet
    // scrolls to the chosen row once it has opened, so the row is looked for from then on,
    // scrolled into view row by row, and tapped.
    static bool pick(TestEnvironment &env, const char *card, const QString &option)
    {
        // A card's picker sheet shares its name with "Card" replaced by "Sheet", e.g.
        // openipcChannelCard opens openipcChannelSheet.
        const QString cardName = QString::fromLatin1(card);
        if (!click(env.findItem(cardName)))
            return false;
        QObject *sheet = env.findObject(QString(cardName).replace(QStringLiteral("Card"), QStringLiteral("Sheet")));
        const auto opened = [sheet] { return sheet->property("opened").toBool(); };
        // The lambda only runs after the null check, so a missing sheet fails here without being
        // dereferenced.
        if (!sheet || !QTest::qWaitFor(opened, nimbrel::test::kStateWaitMs))
            return false;
        // The rows live in the sheet's contentItem. The first ListView under it is the list that
        // gets scrolled.
        QQuickItem *list = listIn(sheet->property("contentItem").value<QQuickItem *>());
        if (!list)
            return false;
        // Row names join the prefix and the option text, e.g. "openipcOption_36" or
        // "openipcOption_dialog.openipc.bandwidth.40".
        const QString row = QStringLiteral("openipcOption_") + option;
        auto *window = qobject_cast<QQuickWindow *>(env.window());
        // Counts a row as on screen only when its whole scene rectangle lies inside the window, so
        // a half-visible row is not tapped.
        const auto onScreen = [&] {
            QQuickItem *item = env.findItem(row);
            return item && item->isVisible()
                   && QRectF(0, 0, window->width(), window->height())
                          .contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
        };
        constexpr int kContain = 4; // ListView.Contain
        // A ListView only builds delegates near its visible area, so the row may not exist until
        // the list has been positioned near it. Each index is brought into view in turn until the
        // row appears or the count runs out.
        for (int index = 0; !onScreen() && index < list->property("count").toInt(); ++index)
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, kContain));
        return onScreen() && click(env.findItem(row));
    }

private slots:
    void init()
    {
        // A short USB-check delay keeps the 3x wait in thePageWorksWithoutANativeView brief.
        OpenipcVideoController::timing().usbCheckDelayMs = 10;
        nimbrel::MethodChannel::setHandler(kTestChannel, nullptr);
    }

    // Defaults are channel 140 and 20 MHz. Any stored bandwidth other than 20 maps to the 40 MHz
    // key. A stored channel that is missing from channels(), such as 13, is kept as it is.
    void settingsStartFromTheStore_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("bandwidthKey");
        QTest::newRow("nothing stored") << QVariantMap{} << 140 << "dialog.openipc.bandwidth.20";
        QTest::newRow("40 MHz") << QVariantMap{{"openipc_channel", 36}, {"openipc_bandwidth", 40}} << 36
                                << "dialog.openipc.bandwidth.40";
        QTest::newRow("any other width reads as 40") << QVariantMap{{"openipc_bandwidth", 80}} << 140
                                                     << "dialog.openipc.bandwidth.40";
        QTest::newRow("a channel outside the list") << QVariantMap{{"openipc_channel", 13}} << 13
                                                    << "dialog.openipc.bandwidth.20";
    }
    void settingsStartFromTheStore()
    {
        QFETCH(QVariantMap, stored);
        TestEnvironment env;
        env.openStore();
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QVERIFY(StorageUtil::setInt(it.key(), it.value().toInt()));
        OpenipcSettingsController settings;
        settings.load();
        QTEST(settings.channel(), "channel");
        QTEST(settings.bandwidthKey(), "bandwidthKey");
    }

    // The list holds 25 channels from 36 to 165 in ascending order. It includes 140 and 149 and
    // leaves out 68.
    void theChannelPickerOffersTheFiveGigahertzBand()
    {
        const QList<int> &channels = OpenipcSettingsController::channels();
        QCOMPARE(channels.size(), 25);
        QCOMPARE(channels.first(), 36);
        QCOMPARE(channels.last(), 165);
        QVERIFY(std::is_sorted(channels.begin(), channels.end()));
        QVERIFY(channels.contains(140) && channels.contains(149) && !channels.contains(68));
    }

    void savingFromThePageStoresTheChoice()
    {
        TestEnvironment env;
        env.openStore();
        env.startWindow(QStringLiteral("/home"));
        // Opens the page on top of the home page through the router, the same way navigation in
        // the app does.
        QVERIFY(nimbrel::Router::instance()->push(QStringLiteral("/openipc_view")));
        QTRY_VERIFY(env.findItem(QStringLiteral("openipcSettings")));
        QVERIFY(click(env.findItem(QStringLiteral("openipcSettings"))));
        QTRY_VERIFY(isShown(env, QStringLiteral("openipcSettingsSave")));

        QVERIFY(pick(env, "openipcChannelCard", QStringLiteral("36")));
        QVERIFY(pick(env, "openipcBandwidthCard", QStringLiteral("dialog.openipc.bandwidth.40")));
        // The card's value only changes after the sheet has closed and applied the pick, so the
        // test waits for the text to change.
        QTRY_COMPARE(env.findItem(QStringLiteral("openipcBandwidthCard"))->property("value").toString(),
                     QStringLiteral("40 MHz"));
        QVERIFY(click(env.findItem(QStringLiteral("openipcSettingsSave"))));
        QTRY_VERIFY(!isShown(env, QStringLiteral("openipcSettingsSave")));
        // A default of 0 makes a missing key fail the comparison, so these checks prove the values
        // were written.
        QCOMPARE(StorageUtil::getInt(QStringLiteral("openipc_channel"), 0), 36);
        QCOMPARE(StorageUtil::getInt(QStringLiteral("openipc_bandwidth"), 0), 40);

        // Reopened, the dialog shows what was stored.
        QVERIFY(click(env.findItem(QStringLiteral("openipcSettings"))));
        QTRY_COMPARE(env.findItem(QStringLiteral("openipcBandwidthCard"))->property("value").toString(),
                     QStringLiteral("40 MHz"));
        QCOMPARE(env.findItem(QStringLiteral("openipcChannelCard"))->property("value").toString(), QStringLiteral("36"));
    }

    // Saving from the floating window's dialog updates that controller's channel and bandwidth.
    // The channel changes asynchronously, so the test waits for it with QTRY.
    void savingFromTheWindowRetunesTheRadio()
    {
        Home home;
        home.floating->openSettings();
        QTRY_VERIFY(home.shows(QStringLiteral("openipcSettingsSave")));
        QVERIFY(pick(home.env, "openipcChannelCard", QStringLiteral("149")));
        QVERIFY(pick(home.env, "openipcBandwidthCard", QStringLiteral("dialog.openipc.bandwidth.40")));
        QVERIFY(click(home.item(QStringLiteral("openipcSettingsSave"))));
        QTRY_COMPARE(home.floating->channel(), 149);
        QCOMPARE(home.floating->bandwidth(), 40);
    }

    // An empty "way" means tapping outside the dialog instead of clicking a named button.
    void leavingTheDialogOtherwiseChangesNothing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("cancel") << "openipcSettingsCancel";
        QTest::newRow("close icon") << "openipcSettingsClose";
        QTest::newRow("tap outside") << "";
    }
    void leavingTheDialogOtherwiseChangesNothing()
    {
        QFETCH(QString, way);
        Home home;
        home.floating->openSettings();
        QTRY_VERIFY(home.shows(QStringLiteral("openipcSettingsSave")));
        QVERIFY(pick(home.env, "openipcChannelCard", QStringLiteral("36")));
        QTRY_COMPARE(home.item(QStringLiteral("openipcChannelCard"))->property("value").toString(), QStringLiteral("36"));
        // Waits for the picker's rows to go away, so the next tap or click reaches the dialog and
        // not the closing sheet.
        QTRY_VERIFY(!home.shows(QStringLiteral("openipcOption_36")));
        if (way.isEmpty())
            QTest::mouseClick(home.window(), Qt::LeftButton, {}, QPoint(4, home.window()->height() - 4));
        else
            QVERIFY(click(home.item(way)));
        QTRY_VERIFY(!home.shows(QStringLiteral("openipcSettingsSave")));
        // The picked 36 is dropped and the defaults 140 and 20 remain. Nothing is written to the
        // store.
        QCOMPARE(home.floating->channel(), 140);
        QCOMPARE(home.floating->bandwidth(), 20);
        QVERIFY(!StorageUtil::contains(QStringLiteral("openipc_channel")));
        QVERIFY(!StorageUtil::contains(QStringLiteral("openipc_bandwidth")));
    }

    // Each pinch multiplies the current scale, and the result is clamped to [0.5, 3]. For example,
    // 2.0 then 1.25 gives 2.5, and 5.0 clamps to 3 before 0.5 brings it to 1.5.
    void pinchResizesWithinBounds_data()
    {
        QTest::addColumn<QList<double>>("gestures"); // the final scale of each pinch
        QTest::addColumn<double>("scale");
        QTest::newRow("one pinch") << QList<double>{1.5} << 1.5;
        QTest::newRow("too far out stops at 3") << QList<double>{10.0} << 3.0;
        QTest::newRow("too far in stops at 0.5") << QList<double>{0.1} << 0.5;
        QTest::newRow("a later pinch multiplies") << QList<double>{2.0, 1.25} << 2.5;
        QTest::newRow("from the bound reached") << QList<double>{5.0, 0.5} << 1.5;
    }
    void pinchResizesWithinBounds()
    {
        QFETCH(QList<double>, gestures);
        QFETCH(double, scale);
        OpenipcFloatingController window;
        for (double gesture : gestures) {
            // Each gesture starts with two pointers. The intermediate update at half the final
            // value must not compound, so only the last factor of a gesture counts, relative to
            // the scale the gesture started from.
            window.startScale(2);
            window.updateScale(gesture / 2, 2);
            window.updateScale(gesture, 2);
        }
        QCOMPARE(window.scale(), scale);
        QVERIFY(window.isCustomSize());
        // The size is the normal 240x180 times the scale, e.g. 2.5 gives 600x450. normalSize stays
        // unscaled.
        QCOMPARE(window.currentSize(), QSizeF(240 * scale, 180 * scale));
        QCOMPARE(window.normalSize(), QSizeF(240, 180));
    }

    // A gesture with one pointer neither starts a scale nor changes the size, so the window keeps
    // its normal size.
    void onePointerNeitherStartsNorResizes()
    {
        OpenipcFloatingController window;
        window.startScale(1);
        window.updateScale(2.0, 1);
        QVERIFY(!window.isCustomSize());
        QCOMPARE(window.currentSize(), QSizeF(240, 180));
    }

    // The card starts at (20,20) with size 240x180, and a 2.0 pinch makes it 480x360. The drag
    // starts at (120,120), inside the card, and moves in ten steps of (10,5) to (220,170). The
    // card's position therefore moves by (100,50) to (120,70).
    void theWindowFollowsItsControllerAndADrag()
    {
        Home home;
        QQuickItem *card = home.item(QStringLiteral("openipcWindowCard"));
        QVERIFY(card);
        QCOMPARE(card->position(), QPointF(20, 20));
        QCOMPARE(card->size(), QSizeF(240, 180));
        home.floating->startScale(2);
        home.floating->updateScale(2.0, 2);
        QCOMPARE(card->size(), QSizeF(480, 360));

        QQuickWindow *window = home.window();
        const QPoint start(120, 120);
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window, start + QPoint(step * 10, step * 5));
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(100, 50));
        QTRY_COMPARE(home.floating->position(), QPointF(120, 70));
        QCOMPARE(card->position(), QPointF(120, 70));
    }

    // Full screen hides the card, sets the system chrome to full screen, and shows a popup with an
    // exit button. The same mode is left by that button, and later by Escape.
    void fullScreenAndBack()
    {
        Home home;
        QQuickItem *card = home.item(QStringLiteral("openipcWindowCard"));
        QVERIFY(click(home.item(QStringLiteral("openipcWindowFullScreen"))));
        QVERIFY(home.floating->isFullScreen());
        QVERIFY(nimbrel::SystemChrome::fullScreen());
        QVERIFY(!card->isVisible());
        QTRY_VERIFY(home.shows(QStringLiteral("openipcExitFullScreen")));

        QVERIFY(click(home.item(QStringLiteral("openipcExitFullScreen"))));
        QVERIFY(!home.floating->isFullScreen());
        QVERIFY(card->isVisible());
        QTRY_VERIFY(!home.shows(QStringLiteral("openipcExitFullScreen")));

        home.floating->toggleFullScreen();
        // Escape reaches the popup once it has opened and taken the focus.
        QObject *popup = home.env.findObject(QStringLiteral("openipcFullScreen"));
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        // The key is only sent after the popup reports opened, because Escape reaches it only once
        // it holds the focus.
        QTest::keyClick(home.window(), Qt::Key_Escape);
        QTRY_VERIFY(!home.floating->isFullScreen());
    }

    // The window's close button clears the home controller's flag, and toggleOpenIpcWindow sets it
    // again.
    void closingTheWindowTurnsTheHomeFlagOff()
    {
        Home home;
        QVERIFY(click(home.item(QStringLiteral("openipcWindowClose"))));
        QVERIFY(!home.main->showOpenIpcWindow());
        home.main->toggleOpenIpcWindow();
        QVERIFY(home.main->showOpenIpcWindow());
    }

    void theWindowControllerLivesWithTheHomePage()
    {
        HttpTestServer updates;
        updates.respond(404, {}, {});
        qputenv("NIMBREL_UPDATE_URL", updates.url().toUtf8());
        TestEnvironment env;
        env.openStore();
        // Builds the home controller directly, with no window or page, and registers it so that
        // the floating controller's lifetime can be checked through the Registry.
        auto *main = Registry::put(new MainController(MainBinding::services()));
        OpenipcFloatingController *floating = main->openIpcFloatingController();
        QVERIFY(floating && floating->hasVideoView());
        floating->updatePosition(QPointF(300, 40));
        // A second call returns the same controller, and the position set earlier is kept.
        QCOMPARE(main->openIpcFloatingController(), floating);
        QCOMPARE(floating->position(), QPointF(300, 40));

        // Its close step stops the video of its view, then drops the view.
        QStringList calls;
        // A view state registered under the floating controller's view key, whose calls go to the
        // recording handler below.
        OpenipcViewState state;
        state.setViewKey(floating->viewKey());
        state.openMethodChannel(kTestChannel);
        nimbrel::MethodChannel::setHandler(kTestChannel, [&](const QString &method, const QVariant &) {
            calls << method;
            return nimbrel::MethodChannel::Answer(QVariant());
        });
        // Removing the floating controller from the Registry must send exactly one stopVideo
        // through the view's channel, and nothing else.
        Registry::remove<OpenipcFloatingController>();
        QCOMPARE(calls, QStringList{QStringLiteral("stopVideo")});
    }

    void thePageWorksWithoutANativeView()
    {
        TestEnvironment env;
        env.openStore();
        env.startWindow(QStringLiteral("/home"));
        MessageLog console("nimbrel.console");
        auto *router = nimbrel::Router::instance();
        QVERIFY(router->push(QStringLiteral("/openipc_view")));
        auto *controller = Registry::find<OpenipcViewController>();
        QVERIFY(controller);
        QTRY_VERIFY(env.findItem(QStringLiteral("openipcStart")));
        // The page's view state exists under the controller's key but has no method channel,
        // because there is no native view to talk to.
        QVERIFY(OpenipcViewState::forKey(controller->viewKey()));
        QVERIFY(!OpenipcViewState::forKey(controller->viewKey())->hasMethodChannel());

        QQuickItem *start = env.findItem(QStringLiteral("openipcStart"));
        QQuickItem *stop = env.findItem(QStringLiteral("openipcStop"));
        // Start and Stop swap their enabled state with isPlaying, so only one of them can be
        // clicked at a time.
        QVERIFY(start->isEnabled() && !stop->isEnabled());
        QVERIFY(click(start));
        QVERIFY(controller->isPlaying());
        QVERIFY(!start->isEnabled() && stop->isEnabled());
        QVERIFY(click(stop));
        QVERIFY(!controller->isPlaying());
        QVERIFY(click(env.findItem(QStringLiteral("openipcCheckUsb"))));
        // Waits three USB-check delays so a delayed check has run. Without a native view, none of
        // these actions may print to the console log.
        QTest::qWait(3 * OpenipcVideoController::timing().usbCheckDelayMs);
        QVERIFY2(console.messages().isEmpty(), qPrintable(console.messages().join('\n')));

        // Going back pops the page, and its controller is unregistered with it.
        QVERIFY(router->back());
        QVERIFY(!Registry::isRegistered<OpenipcViewController>());
    }

    void thePageViewSaysVideoIsNotSupported()
    {
        TestEnvironment env;
        env.openStore();
        env.startWindow(QStringLiteral("/home"));
        QVERIFY(nimbrel::Router::instance()->push(QStringLiteral("/openipc_view")));
        QQuickItem *view = nullptr;
        QTRY_VERIFY((view = env.findItem(QStringLiteral("openipcPageView"))));
        // Without a native view, the page shows a black rectangle that holds the
        // unsupported-platform text in one of its child items.
        QCOMPARE(view->property("color").value<QColor>(), QColor(Qt::black));
        const auto texts = view->findChildren<QQuickItem *>();
        QVERIFY(std::any_of(texts.begin(), texts.end(), [](QQuickItem *item) {
            return item->property("text").toString() == QStringLiteral("当前平台不支持OpenIPC视图");
        }));
    }

    // Each native method's failure is printed as that method's prefix followed by the native
    // error's message.
    void nativeFailuresArePrintedAfterTheirPrefix_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("check") << "checkUsbDevices" << "检查USB设备失败: ";
        QTest::newRow("start") << "startVideo" << "启动视频失败: ";
        QTest::newRow("stop") << "stopVideo" << "停止视频失败: ";
        QTest::newRow("wfb") << "startWfbWithSettings" << "应用WFB设置失败: ";
    }
    void nativeFailuresArePrintedAfterTheirPrefix()
    {
        QFETCH(QString, method);
        QFETCH(QString, prefix);
        QVariant arguments;
        nimbrel::MethodChannel::setHandler(kTestChannel, [&](const QString &called, const QVariant &args) {
            if (called == method)
                arguments = args;
            // Every call fails with error code "E" and message "no receiver". That message is what
            // must follow the prefix in the log.
            return nimbrel::MethodChannel::Answer(nimbrel::MethodChannel::NativeError{"E", "no receiver"});
        });
        MessageLog console("nimbrel.console");
        OpenipcViewState state;
        state.openMethodChannel(kTestChannel);
        bool answered = false;
        if (method == QLatin1String("checkUsbDevices"))
            state.checkUsbDevices();
        else if (method == QLatin1String("startVideo"))
            state.startVideo();
        else if (method == QLatin1String("stopVideo"))
            state.stopVideo();
        else
            state.startWfbWithSettings(149, 40, [&] { answered = true; });
        QTRY_COMPARE(console.messages(), QStringList{prefix + QStringLiteral("no receiver")});
        if (method == QLatin1String("startWfbWithSettings")) {
            QVERIFY(answered);
            QCOMPARE(arguments.toMap(), (QVariantMap{{"channel", 149}, {"bandwidth", 40}}));
        }
    }

    // Two states claim the same key. Deleting the first must leave the key pointing at the newer
    // one, not at nothing.
    void aViewKeyMovesToTheNewestView()
    {
        const QString key = OpenipcViewState::newKey();
        auto *first = new OpenipcViewState;
        first->setViewKey(key);
        OpenipcViewState second;
        second.setViewKey(key);
        delete first;
        QCOMPARE(OpenipcViewState::forKey(key), &second);
    }
};

// Registers the class with the suite. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
NIMBREL_TEST_CLASS(TestOpenipc)
#include "tst_openipc.moc"
