#include "connection_service.h"
#include "fc_settings_fixture.h"
#include "router.h"
#include "test_environment.h"
#include "test_suite.h"
#include "ui_util.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <algorithm>

using namespace fixtures;

namespace {

// The real window on "/home", whose binding registers the station's services; the
// settings screen is reached through the main menu as the operator does, its fade and
// gap scaled down.
struct ScreenWindow
{
    TestEnvironment env;
    const FcSettingsTimings saved = FcSettingsTimings::current();

    ScreenWindow()
    {
        FcSettingsTimings::current().fade = 80ms;
        FcSettingsTimings::current().readGap = 5ms;
        env.openStore();
        env.startWindow(QStringLiteral("/home"));
        env.useLocale(QStringLiteral("en_US"));
        if (!QTest::qWaitForWindowExposed(window(), nimbrel::test::kStateWaitMs))
            qWarning("the station's window was not shown");
        service()->setTimings(scaledTimings());
    }
    ~ScreenWindow() { FcSettingsTimings::current() = saved; }

    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(env.window()); }
    QQuickItem *item(const QString &name) const { return env.findItem(name); }
    bool shows(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    TelemetryService *service() const { return nimbrel::Registry::find<TelemetryService>(); }
    ConnectionService *connection() const { return nimbrel::Registry::find<ConnectionService>(); }
    template <typename T>
    static T *registered()
    {
        return nimbrel::Registry::isRegistered<T>() ? nimbrel::Registry::find<T>() : nullptr;
    }
    FcSettingsController *screen() const { return registered<FcSettingsController>(); }
    BasicSettingsController *basic() const { return registered<BasicSettingsController>(); }
    FailsafeSettingsController *failsafe() const { return registered<FailsafeSettingsController>(); }
    ThrowSettingsController *throwLaunch() const { return registered<ThrowSettingsController>(); }
    // The tab controllers the screen registers.
    QList<QPointer<QObject>> tabControllers() const
    {
        return {basic(), failsafe(), throwLaunch(), registered<ModeSettingsController>(),
                registered<SerialSettingsController>(), registered<ServoSettingsController>()};
    }
    QString current() const { return nimbrel::Router::instance()->current(); }

    // Connects to `vehicle` and waits for the whole parameter list.
    bool connectTo(FakeVehicle &vehicle) const
    {
        startTelemetry(vehicle);
        connection()->updateTcpHost(QStringLiteral("127.0.0.1"));
        connection()->updateTcpPort(QString::number(vehicle.listenTcp()));
        connection()->connectTcp(0, nullptr);
        return QTest::qWaitFor([&] { return service()->telemetryData()->parameterListComplete(); },
                               nimbrel::test::kStateWaitMs);
    }

    // Where most cases start: `vehicle` holds `parameters`, the whole list has arrived,
    // and the screen is open from the menu on its basic tab.
    bool load(FakeVehicle &vehicle, const QList<FakeVehicle::Parameter> &parameters = arduPlaneParameters())
    {
        vehicle.setParameters(parameters);
        return connectTo(vehicle) && openFromTheMenu();
    }

    // The main menu's FC Settings tile, as the operator taps it.
    bool openFromTheMenu()
    {
        return click(QStringLiteral("statusBarSettings"))
            && QTest::qWaitFor([this] { return shows(QStringLiteral("mainMenuGrid")); }, nimbrel::test::kStateWaitMs)
            && click(QStringLiteral("mainMenuTile_fc_settings"))
            && QTest::qWaitFor([this] { return current() == QStringLiteral("/fc_settings"); },
                               nimbrel::test::kStateWaitMs)
            && QTest::qWaitFor([this] { return shows(QStringLiteral("basicSettingsTab")); },
                               nimbrel::test::kStateWaitMs) && pagesSettled();
    }

    // The page stack stands still (no page transition under way).
    bool pagesSettled() const
    {
        QObject *stack = nullptr;
        for (QObject *child : window()->findChildren<QObject *>())
            if (child->inherits("QQuickStackView") && child->objectName().isEmpty())
                stack = child;
        return stack && QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); },
                                        nimbrel::test::kStateWaitMs);
    }

    // The tab shown, once the content area has finished fading.
    QString shownTab() const
    {
        QQuickItem *content = item(QStringLiteral("fcSettingsContent"));
        if (!content || !QTest::qWaitFor([content] { return !content->property("busy").toBool(); },
                                         nimbrel::test::kStateWaitMs))
            return {};
        auto *top = content->property("currentItem").value<QQuickItem *>();
        return top ? top->objectName() : QString();
    }

    bool click(const QString &name) const
    {
        QQuickItem *target = item(name);
        return target && QMetaObject::invokeMethod(target, "clicked");
    }

    void typeInto(const QString &name, const QString &text) const
    {
        QQuickItem *field = item(name);
        const QPointF centre = field->mapToScene(QPointF(field->width() / 2, field->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QTest::keySequence(window(), QKeySequence::SelectAll);
        QTest::keyClick(window(), Qt::Key_Backspace);
        for (const QChar character : text)
            QTest::keyClick(window(), character.toLatin1());
    }
};

} // namespace

class TestFcSettingsScreen : public QObject
{
    Q_OBJECT

private slots:
    // From the menu with a complete list: the basic tab shows the aircraft's values; a
    // value typed and submitted with Return is written and the field gives up the focus;
    // a value typed and left is not written.
    void theMenuOpensTheBasicTabWhichWritesOnReturn()
    {
        ScreenWindow window;
        FakeVehicle vehicle;
        QVERIFY(window.load(vehicle));
        QCOMPARE(window.screen()->selectedTab(), 0);
        QCOMPARE(window.shownTab(), QStringLiteral("basicSettingsTab"));
        const QString rtl = QStringLiteral("fcFieldInput_RTL_ALTITUDE");
        QCOMPARE(window.item(rtl)->property("text").toString(), QStringLiteral("100.0"));
        QCOMPARE(window.item(QStringLiteral("fcFieldInput_PTCH_LIM_MIN_DEG"))->property("text").toString(),
                 QStringLiteral("-25.0"));

        vehicle.clearReceived();
        window.typeInto(rtl, QStringLiteral("120"));
        QTest::keyClick(window.window(), Qt::Key_Return);
        QTRY_COMPARE(writes(vehicle), (QList<QPair<QString, float>>{{QStringLiteral("RTL_ALTITUDE"), 120.0f}}));
        QVERIFY(!window.item(rtl)->hasActiveFocus());
        QTRY_COMPARE(window.item(rtl)->property("text").toString(), QStringLiteral("120.0"));

        window.typeInto(rtl, QStringLiteral("130"));
        window.typeInto(QStringLiteral("fcFieldInput_WP_LOITER_RAD"), QStringLiteral("90"));
        QTest::qWait(100);
        QCOMPARE(writes(vehicle).size(), 1);
    }

    // Refused text on the real window: each says why in an error toast, sends nothing,
    // and the field shows the aircraft's value again, also when the aircraft then
    // reports the same value.
    void aRefusedEntrySaysWhyAndReturnsToTheAircraftsValue()
    {
        ScreenWindow window;
        FakeVehicle vehicle;
        QVERIFY(window.load(vehicle));
        vehicle.clearReceived();
        QSignalSpy toasts(UiUtil::instance(), &UiUtil::toastRequested);
        const QString rtl = QStringLiteral("fcFieldInput_RTL_ALTITUDE");
        const QString roll = QStringLiteral("fcFieldInput_ROLL_LIMIT_DEG");
        const QList<QPair<QString, QString>> entries{{rtl, QStringLiteral("abc")},
                                                     {rtl, QStringLiteral("nan")},
                                                     {rtl, QStringLiteral("-5")},
                                                     {rtl, QStringLiteral("1,500")},
                                                     {roll, QStringLiteral("450")}};
        for (const auto &[field, text] : entries) {
            window.typeInto(field, text);
            QCOMPARE(window.item(field)->property("text").toString(), text);
            QTest::keyClick(window.window(), Qt::Key_Return);
            QTRY_COMPARE(window.item(field)->property("text").toString(),
                         field == rtl ? QStringLiteral("100.0") : QStringLiteral("45.0"));
        }
        QStringList messages;
        for (const QList<QVariant> &toast : std::as_const(toasts))
            messages << toast.at(2).toString();
        QCOMPARE(messages, (QStringList{"Invalid value: abc", "Invalid value: nan", "Invalid value: -5",
                                        "Invalid value: 1,500", "ROLL_LIMIT_DEG must be between 0 and 90 degrees"}));
        // Drawn over the screen, where the operator reads it.
        QTRY_VERIFY(window.item(QStringLiteral("toastCard")) && window.item(QStringLiteral("toastCard"))->isVisible());
        window.service()->telemetryData()->updateParameter({.name = QStringLiteral("RTL_ALTITUDE"), .value = 100});
        QCOMPARE(window.item(rtl)->property("text").toString(), QStringLiteral("100.0"));
        // A write after them: once it has arrived, so has any before it.
        window.typeInto(rtl, QStringLiteral("120"));
        QTest::keyClick(window.window(), Qt::Key_Return);
        QTRY_VERIFY(!writes(vehicle).isEmpty());
        QCOMPARE(writes(vehicle), (QList<QPair<QString, float>>{{QStringLiteral("RTL_ALTITUDE"), 120.0f}}));
    }

    // The failsafe timeouts show the whole of a long value the aircraft holds, in both
    // languages and in a small window.
    void theFailsafeTimeoutsShowTheWholeValue_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QSize>("size");
        QTest::newRow("English, 1280x800") << "en_US" << QSize(1280, 800);
        QTest::newRow("English, 800x600") << "en_US" << QSize(800, 600);
        QTest::newRow("Chinese, 1280x800") << "zh_CN" << QSize(1280, 800);
        QTest::newRow("Chinese, 800x600") << "zh_CN" << QSize(800, 600);
    }
    void theFailsafeTimeoutsShowTheWholeValue()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        ScreenWindow window;
        window.window()->resize(size);
        FakeVehicle vehicle;
        QList<FakeVehicle::Parameter> table = arduPlaneParameters();
        for (FakeVehicle::Parameter &parameter : table)
            if (parameter.name == QStringLiteral("FS_LONG_TIMEOUT"))
                parameter.value = 1500;
        QVERIFY(window.load(vehicle, table));
        window.env.useLocale(locale);
        QVERIFY(window.click(QStringLiteral("fcSettingsTab_4")));
        QCOMPARE(window.shownTab(), QStringLiteral("failsafeSettingsTab"));
        QQuickItem *timeout = window.item(QStringLiteral("fcFieldInput_FS_LONG_TIMEOUT"));
        QCOMPARE(timeout->property("text").toString(), QStringLiteral("1500.0"));
        const double room = timeout->width() - timeout->property("leftPadding").toDouble()
                          - timeout->property("rightPadding").toDouble();
        QVERIFY2(timeout->property("contentWidth").toDouble() <= room,
                 qPrintable(QStringLiteral("%1 of text in %2").arg(timeout->property("contentWidth").toDouble()).arg(room)));
        const QPointF right = timeout->mapToItem(window.window()->contentItem(), QPointF(timeout->width(), 0));
        QVERIFY(right.x() <= size.width());
    }

    // A tap selects a tab, shown once the cross-fade has run; tapping it again changes
    // nothing; an index that has no tab shows the unknown-page notice.
    void tappingATabShowsItAfterTheFade()
    {
        ScreenWindow window;
        FakeVehicle vehicle;
        QVERIFY(window.load(vehicle));
        QQuickItem *content = window.item(QStringLiteral("fcSettingsContent"));

        QVERIFY(window.click(QStringLiteral("fcSettingsTab_4")));
        QCOMPARE(window.screen()->selectedTab(), 4);
        QVERIFY(content->property("busy").toBool());
        QCOMPARE(window.shownTab(), QStringLiteral("failsafeSettingsTab"));
        QVERIFY(window.env.visibleTexts().contains(QStringLiteral("Failsafe Settings")));

        QVERIFY(window.click(QStringLiteral("fcSettingsTab_4")));
        QVERIFY(!content->property("busy").toBool());
        QCOMPARE(window.screen()->selectedTab(), 4);

        window.screen()->selectTab(6);
        QCOMPARE(window.shownTab(), QStringLiteral("fcSettingsUnknownPage"));
        QVERIFY(window.env.visibleTexts().contains(QStringLiteral("Unknown Page")));
        window.screen()->selectTab(-1);
        QCOMPARE(window.shownTab(), QStringLiteral("fcSettingsUnknownPage"));
        window.screen()->selectTab(0);
        QCOMPARE(window.shownTab(), QStringLiteral("basicSettingsTab"));
    }

    // The exit entry and Esc both return to the home page and release the screen's
    // controllers: a value the aircraft reports from then on reaches none of them, and
    // opening the screen again makes new ones, on the basic tab.
    void closingReleasesTheControllers_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("exit entry") << false;
        QTest::newRow("Esc") << true;
    }
    void closingReleasesTheControllers()
    {
        QFETCH(bool, byEscape);
        ScreenWindow window;
        FakeVehicle vehicle;
        QVERIFY(window.load(vehicle));
        window.screen()->selectTab(3);
        QPointer<FcSettingsController> screen = window.screen();
        QPointer<BasicSettingsController> basic = window.basic();
        const QList<QPointer<QObject>> tabs = window.tabControllers();
        QPointer<ParameterField> field = basic->field(QStringLiteral("RTL_ALTITUDE"));
        QPointer<ParameterField> longTimeout = window.failsafe()->longTimeout();

        if (byEscape)
            QTest::keyClick(window.window(), Qt::Key_Escape);
        else
            QVERIFY(window.click(QStringLiteral("fcSettingsExit")));
        QCOMPARE(window.current(), QStringLiteral("/home"));
        QVERIFY(!nimbrel::Registry::isRegistered<FcSettingsController>());
        QCOMPARE(window.tabControllers(), QList<QPointer<QObject>>(6));
        // Released at once, even while the leaving view may still hold them.
        window.service()->telemetryData()->updateParameter({.name = QStringLiteral("RTL_ALTITUDE"), .value = 222});
        window.service()->telemetryData()->updateParameter({.name = QStringLiteral("FS_LONG_TIMEOUT"), .value = 9});
        QVERIFY(field.isNull() || field->value() == 100.0);
        QVERIFY(longTimeout.isNull() || longTimeout->value() == 5.0);
        QTRY_VERIFY(screen.isNull() && std::ranges::all_of(tabs, [](const QPointer<QObject> &tab) { return tab.isNull(); }));
        QVERIFY(window.pagesSettled());

        QVERIFY(window.openFromTheMenu());
        QVERIFY(window.basic() != nullptr);
        QCOMPARE(window.screen()->selectedTab(), 0);
        QCOMPARE(window.shownTab(), QStringLiteral("basicSettingsTab"));
        QCOMPARE(window.basic()->field(QStringLiteral("RTL_ALTITUDE"))->value(), 222.0);
    }

    // The failsafe and throw tabs on the real window offer only what ArduPlane has:
    // its own ground-station failsafe with its four choices, and neither the ground-station
    // timeout nor the throw channel. A chosen entry shows once written; a timeout submitted
    // with Return is written and shown in its shortest form.
    void theFailsafeAndThrowTabsOfferOnlyWhatTheAircraftHas()
    {
        ScreenWindow window;
        FakeVehicle vehicle;
        QVERIFY(window.load(vehicle));
        QVERIFY(window.click(QStringLiteral("fcSettingsTab_4")));
        QCOMPARE(window.shownTab(), QStringLiteral("failsafeSettingsTab"));
        QQuickItem *gcs = window.item(QStringLiteral("fcChoice_FS_GCS_ENABL"));
        QVERIFY(gcs && gcs->isEnabled());
        QVERIFY(!window.item(QStringLiteral("fcChoice_FS_GCS_ENABLE")));
        QCOMPARE(gcs->property("count").toInt(), 4);
        QCOMPARE(gcs->property("displayText").toString(), QStringLiteral("Disabled"));
        // The tab asks for the timeout the list lacks; it reads as unavailable once unanswered.
        QTRY_VERIFY_WITH_TIMEOUT(window.item(QStringLiteral("fcFieldInput_FS_GCS_TIMEOUT")), nimbrel::test::kStateWaitMs);
        QQuickItem *gcsTimeout = window.item(QStringLiteral("fcFieldInput_FS_GCS_TIMEOUT"));
        QVERIFY(!gcsTimeout->isEnabled());
        QCOMPARE(gcsTimeout->property("placeholderText").toString(), QStringLiteral("Not available on this aircraft"));

        vehicle.clearReceived();
        QVERIFY(QMetaObject::invokeMethod(gcs, "activated", Q_ARG(int, 1)));
        QCOMPARE(gcs->property("displayText").toString(), QStringLiteral("Disabled"));
        QTRY_COMPARE(writes(vehicle), (QList<QPair<QString, float>>{{QStringLiteral("FS_GCS_ENABL"), 1.0f}}));
        QTRY_COMPARE(gcs->property("displayText").toString(), QStringLiteral("Heartbeat"));

        const QString longTimeout = QStringLiteral("fcFieldInput_FS_LONG_TIMEOUT");
        window.typeInto(longTimeout, QStringLiteral("20"));
        QTest::keyClick(window.window(), Qt::Key_Return);
        QTRY_COMPARE(writes(vehicle).size(), 2);
        QCOMPARE(writes(vehicle).last(), qMakePair(QStringLiteral("FS_LONG_TIMEOUT"), 20.0f));
        QTRY_COMPARE(window.item(longTimeout)->property("text").toString(), QStringLiteral("20.0"));

        QVERIFY(window.click(QStringLiteral("fcSettingsTab_5")));
        QCOMPARE(window.shownTab(), QStringLiteral("throwSettingsTab"));
        QQuickItem *channel = window.item(QStringLiteral("fcChoice_TKOFF_THR_ENABLE"));
        QVERIFY(!channel->isEnabled());
        QCOMPARE(channel->property("displayText").toString(), QStringLiteral("Not available on this aircraft"));
        QCOMPARE(window.item(QStringLiteral("fcFieldInput_TKOFF_ALT"))->property("text").toString(),
                 QStringLiteral("50.0"));
    }

    // The serial, servo and mode tabs on the real window show the aircraft's values; a
    // choice made in a drop-down is written and shown once written, and a PWM value typed
    // with Return is written, kept while it is typed, and shown as the whole number the
    // aircraft stores.
    void theMirroredTabsShowAndWriteTheAircraftsValues()
    {
        ScreenWindow window;
        FakeVehicle vehicle;
        QVERIFY(window.load(vehicle));
        vehicle.clearReceived();

        QVERIFY(window.click(QStringLiteral("fcSettingsTab_1")));
        QCOMPARE(window.shownTab(), QStringLiteral("serialSettingsTab"));
        QQuickItem *baud = window.item(QStringLiteral("fcChoice_SERIAL1_BAUD"));
        QCOMPARE(baud->property("displayText").toString(), QStringLiteral("57600"));
        QCOMPARE(window.item(QStringLiteral("fcChoice_SERIAL1_PROTOCOL"))->property("displayText").toString(),
                 QStringLiteral("MAVLink2"));
        QVERIFY(QMetaObject::invokeMethod(baud, "activated", Q_ARG(int, 8)));
        QTRY_COMPARE(writes(vehicle), (QList<QPair<QString, float>>{{QStringLiteral("SERIAL1_BAUD"), 115.0f}}));
        QTRY_COMPARE(baud->property("displayText").toString(), QStringLiteral("115200"));

        QVERIFY(window.click(QStringLiteral("fcSettingsTab_2")));
        QCOMPARE(window.shownTab(), QStringLiteral("servoSettingsTab"));
        QQuickItem *function = window.item(QStringLiteral("fcChoice_SERVO2_FUNCTION"));
        QCOMPARE(function->property("displayText").toString(), QStringLiteral("Elevator"));
        QCOMPARE(function->property("count").toInt(), 147);
        QTest::mouseClick(window.window(), Qt::LeftButton, Qt::NoModifier,
                          function->mapToScene(QPointF(function->width() / 2, function->height() / 2)).toPoint());
        QTRY_VERIFY(function->property("popup").value<QObject *>()->property("opened").toBool());
        QTest::keyClick(window.window(), Qt::Key_Escape);
        QTRY_VERIFY(!function->property("popup").value<QObject *>()->property("visible").toBool());
        const QString trim = QStringLiteral("fcFieldInput_SERVO1_TRIM");
        QCOMPARE(window.item(trim)->property("text").toString(), QStringLiteral("1500"));
        window.typeInto(trim, QStringLiteral("1520.6"));
        // Values reported while it is edited: the field keeps the typed text, the others take theirs.
        window.service()->telemetryData()->updateParameter({.name = QStringLiteral("SERVO1_TRIM"), .value = 1490});
        window.service()->telemetryData()->updateParameter({.name = QStringLiteral("SERVO1_MIN"), .value = 1050});
        QCOMPARE(window.item(trim)->property("text").toString(), QStringLiteral("1520.6"));
        QCOMPARE(window.item(QStringLiteral("fcFieldInput_SERVO1_MIN"))->property("text").toString(),
                 QStringLiteral("1050"));
        QTest::keyClick(window.window(), Qt::Key_Return);
        QTRY_COMPARE(writes(vehicle).size(), 2);
        QCOMPARE(writes(vehicle).last(), qMakePair(QStringLiteral("SERVO1_TRIM"), 1520.6f));
        QTRY_COMPARE(window.item(trim)->property("text").toString(), QStringLiteral("1520"));

        QVERIFY(window.click(QStringLiteral("fcSettingsTab_3")));
        QCOMPARE(window.shownTab(), QStringLiteral("modeSettingsTab"));
        QQuickItem *slot = window.item(QStringLiteral("fcChoice_FLTMODE2"));
        QCOMPARE(slot->property("displayText").toString(), QStringLiteral("RTL"));
        QCOMPARE(window.item(QStringLiteral("fcChoice_FLTMODE_CH"))->property("displayText").toString(),
                 QStringLiteral("CH8"));
        QVERIFY(QMetaObject::invokeMethod(slot, "activated", Q_ARG(int, 5)));
        QTRY_COMPARE(writes(vehicle).size(), 3);
        QCOMPARE(writes(vehicle).last(), qMakePair(QStringLiteral("FLTMODE2"), 5.0f));
        QTRY_COMPARE(slot->property("displayText").toString(), QStringLiteral("FBWA"));
    }

    // A change of the interface language redraws the screen's texts with the same
    // controllers and the same values.
    void aLanguageChangeKeepsTheControllersAndValues()
    {
        ScreenWindow window;
        FakeVehicle vehicle;
        QVERIFY(window.load(vehicle));
        window.basic()->setThrMax(90);
        QTRY_COMPARE(window.basic()->field(QStringLiteral("THR_MAX"))->value(), 90.0);
        QPointer<FcSettingsController> screen = window.screen();
        QPointer<BasicSettingsController> basic = window.basic();

        window.env.useLocale(QStringLiteral("zh_CN"));
        QTRY_VERIFY(window.env.visibleTexts().contains(QStringLiteral("基本飞行参数")));
        QVERIFY(window.env.visibleTexts().contains(QStringLiteral("L1 周期")));
        QCOMPARE(window.screen(), screen.data());
        QCOMPARE(window.basic(), basic.data());
        QCOMPARE(window.item(QStringLiteral("fcFieldInput_THR_MAX"))->property("text").toString(),
                 QStringLiteral("90.0"));
    }
};

NIMBREL_TEST_CLASS(TestFcSettingsScreen)
#include "tst_fc_settings_screen.moc"
