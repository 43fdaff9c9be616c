#include "connection_service.h"
#include "fc_settings_fixture.h"
#include "router.h"
#include "test_environment.h"
#include "test_suite.h"

#include <QQuickWindow>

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
        if (!QTest::qWaitForWindowExposed(window()))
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
    QString current() const { return nimbrel::Router::instance()->current(); }

    // Connects to `vehicle` and waits for the whole parameter list.
    bool connectTo(FakeVehicle &vehicle) const
    {
        startTelemetry(vehicle);
        connection()->updateTcpHost(QStringLiteral("127.0.0.1"));
        connection()->updateTcpPort(QString::number(vehicle.listenTcp()));
        connection()->connectTcp(0, nullptr);
        return QTest::qWaitFor([&] { return service()->telemetryData()->parameterListComplete(); }, 15000);
    }

    // The main menu's FC Settings tile, as the operator taps it.
    bool openFromTheMenu()
    {
        return click(QStringLiteral("statusBarSettings"))
            && QTest::qWaitFor([this] { return shows(QStringLiteral("mainMenuGrid")); }, 3000)
            && click(QStringLiteral("mainMenuTile_fc_settings"))
            && QTest::qWaitFor([this] { return current() == QStringLiteral("/fc_settings"); }, 3000)
            && QTest::qWaitFor([this] { return shows(QStringLiteral("basicSettingsTab")); }, 3000) && pagesSettled();
    }

    // The page stack stands still (no page transition under way).
    bool pagesSettled() const
    {
        QObject *stack = nullptr;
        for (QObject *child : window()->findChildren<QObject *>())
            if (child->inherits("QQuickStackView") && child->objectName().isEmpty())
                stack = child;
        return stack && QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); }, 5000);
    }

    // The tab shown, once the content area has finished fading.
    QString shownTab() const
    {
        QQuickItem *content = item(QStringLiteral("fcSettingsContent"));
        if (!content || !QTest::qWaitFor([content] { return !content->property("busy").toBool(); }, 3000))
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
        vehicle.setParameters(arduPlaneParameters());
        QVERIFY(window.connectTo(vehicle));
        QVERIFY(window.openFromTheMenu());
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

    // A tap selects a tab, shown once the cross-fade has run; tapping it again changes
    // nothing; an index that has no tab shows the unknown-page notice.
    void tappingATabShowsItAfterTheFade()
    {
        ScreenWindow window;
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneParameters());
        QVERIFY(window.connectTo(vehicle));
        QVERIFY(window.openFromTheMenu());
        QQuickItem *content = window.item(QStringLiteral("fcSettingsContent"));

        QVERIFY(window.click(QStringLiteral("fcSettingsTab_4")));
        QCOMPARE(window.screen()->selectedTab(), 4);
        QVERIFY(content->property("busy").toBool());
        QCOMPARE(window.shownTab(), QStringLiteral("fcSettingsPlaceholder"));
        QVERIFY(window.env.visibleTexts().contains(QStringLiteral("Failsafe")));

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
        vehicle.setParameters(arduPlaneParameters());
        QVERIFY(window.connectTo(vehicle));
        QVERIFY(window.openFromTheMenu());
        window.screen()->selectTab(3);
        QPointer<FcSettingsController> screen = window.screen();
        QPointer<BasicSettingsController> basic = window.basic();
        QPointer<ParameterField> field = basic->field(QStringLiteral("RTL_ALTITUDE"));

        if (byEscape)
            QTest::keyClick(window.window(), Qt::Key_Escape);
        else
            QVERIFY(window.click(QStringLiteral("fcSettingsExit")));
        QCOMPARE(window.current(), QStringLiteral("/home"));
        QVERIFY(!nimbrel::Registry::isRegistered<FcSettingsController>());
        QVERIFY(!nimbrel::Registry::isRegistered<BasicSettingsController>());
        // Released at once, even while the leaving view may still hold them.
        window.service()->telemetryData()->updateParameter({.name = QStringLiteral("RTL_ALTITUDE"), .value = 222});
        QVERIFY(field.isNull() || field->value() == 100.0);
        QTRY_VERIFY(screen.isNull() && basic.isNull());
        QVERIFY(window.pagesSettled());

        QVERIFY(window.openFromTheMenu());
        QVERIFY(window.basic() != nullptr);
        QCOMPARE(window.screen()->selectedTab(), 0);
        QCOMPARE(window.shownTab(), QStringLiteral("basicSettingsTab"));
        QCOMPARE(window.basic()->field(QStringLiteral("RTL_ALTITUDE"))->value(), 222.0);
    }

    // A change of the interface language redraws the screen's texts with the same
    // controllers and the same values.
    void aLanguageChangeKeepsTheControllersAndValues()
    {
        ScreenWindow window;
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneParameters());
        QVERIFY(window.connectTo(vehicle));
        QVERIFY(window.openFromTheMenu());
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
