/*
 * Tests the voice settings page opened over the hub. The VoicePage fixture sets known values and
 * opens the page, and its helpers type into a threshold box or tap a row's switch. Each test then
 * checks the value in AppState, the entry kept in page.env's stored entries, and what the box
 * shows.
 */
#include "settings_fixture.h"
#include "test_suite.h"

using fixtures::SettingsHub;

namespace {

// The hub with the voice page open over it, every value at its default.
struct VoicePage : SettingsHub
{
    // The values are set before the card is tapped, so the page opens on them: voice on, all five
    // switches on, and thresholds of 10, 3.6 and 0.
    VoicePage()
    {
        AppState *state = appState();
        state->updateTtsEnabled(true);
        // A list of member-function pointers, each called in turn on the state through ->*.
        for (auto setter : {&AppState::updateSpeedAlertEnabled, &AppState::updateVoltageAlertEnabled,
                            &AppState::updateAltitudeAlertEnabled, &AppState::updateModeAnnounceEnabled,
                            &AppState::updateArmStateAnnounceEnabled})
            (state->*setter)(true);
        state->updateSpeedAlertThreshold(10);
        state->updateVoltageAlertThreshold(3.6);
        state->updateAltitudeAlertThreshold(0);
        // qFatal aborts the whole run, since no test on this page can go on if the page never
        // opened.
        if (!tap(QStringLiteral("settingsCard_voice")) || !settle())
            qFatal("the voice page did not open");
    }
    // The text of the thresholdField inside the named box, which is the value as the page shows
    // it.
    QString shown(const QString &box) const { return text(box, QStringLiteral("thresholdField")); }
    bool typeInto(const QString &box, const QString &typed, bool confirm = true) const
    {
        // With confirm false the text is typed but not confirmed; two tests use this to confirm it
        // another way or to drop it.
        return type(find(item(box), QStringLiteral("thresholdField")), typed, confirm);
    }
    // Taps the switch child of the named row rather than the row itself.
    bool toggle(const QString &row) const { return tap(find(item(row), QStringLiteral("switch"))); }
};

} // namespace

class TestVoiceSettings : public QObject
{
    Q_OBJECT

private slots:
    // The switches stay, but the page says that nothing is spoken, in either language.
    void thePageSaysNothingIsSpoken()
    {
        VoicePage page;
        // The notice is visible even though the fixture switched voice on.
        QVERIFY(page.item(QStringLiteral("voiceUnavailable"))->isVisible());
        QCOMPARE(page.text(QStringLiteral("voiceUnavailable")),
                 QStringLiteral("Spoken alerts are not available in this build: these settings are kept, but nothing is spoken."));
        page.appState()->updateLanguage(AppEnums::Language::chinese);
        // QTRY_COMPARE because the notice changes language some time after the setting does.
        QTRY_COMPARE(page.text(QStringLiteral("voiceUnavailable")),
                     QStringLiteral("此版本不支持语音播报：这些设置会被保存，但不会播报任何内容。"));
    }

    void thresholds_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        // Adds one row for the speed box; every speed row starts from the fixture's stored 10.
        const auto speed = [](const char *name, const char *typed, double stored, const char *shown) {
            QTest::newRow(name) << QStringLiteral("speedThreshold") << QByteArray("speedAlertThreshold")
                                << QString::fromLatin1(typed) << stored << QString::fromLatin1(shown);
        };
        speed("whole", "15", 15, "15.0");
        // Trailing zeros are dropped from decimals ("12.50" becomes 12.5 and shows "12.5"), while
        // whole numbers keep one decimal ("15" shows "15.0").
        speed("decimal with a trailing zero", "12.50", 12.5, "12.5");
        speed("surrounding spaces", "  7.5 ", 7.5, "7.5");
        speed("zero", "0", 0, "0.0");
        // Minus zero is taken as plain zero; the signbit check below makes sure of it.
        speed("minus zero", "-0", 0, "0.0");
        // Each refused input leaves 10 stored and shows it again as "10.0".
        speed("negative", "-1", 10, "10.0");
        speed("letters", "abc", 10, "10.0");
        speed("empty", "", 10, "10.0");
        speed("infinity", "inf", 10, "10.0");
        speed("an overflowing exponent", "1e999", 10, "10.0");
        speed("not a number", "nan", 10, "10.0");
        speed("group separator", "1,000", 10, "10.0");
        speed("hex", "0x10", 10, "10.0");
        // 1e308 is refused while 100000 is taken, which bounds the accepted range from above.
        speed("above the largest", "1e308", 10, "10.0");
        speed("the largest", "100000", 100000, "100000.0");
        // An exponent is taken in the voltage box too: "1e2" stores 100 and shows "100.0".
        QTest::newRow("exponent, in volts") << QStringLiteral("voltageThreshold") << QByteArray("voltageAlertThreshold")
                                            << "1e2" << 100.0 << "100.0";
        QTest::newRow("zero altitude") << QStringLiteral("altitudeThreshold") << QByteArray("altitudeAlertThreshold")
                                       << "0.0" << 0.0 << "0.0";
    }
    // A typed threshold confirmed with Enter: taken and stored in its shortest form, or
    // refused silently with the stored value back in the box.
    void thresholds()
    {
        QFETCH(QString, box);
        QFETCH(QByteArray, setting);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        VoicePage page;
        const QVariant before = page.appState()->property(setting);
        // The stored entry before typing, to prove that a refused value writes nothing.
        const QVariant storedBefore = page.env.storedEntries().value(QString::fromLatin1(setting));
        QVERIFY(page.typeInto(box, typed));
        const double now = page.appState()->property(setting).toDouble();
        QCOMPARE(now, stored);
        QVERIFY2(!std::signbit(now), "no minus zero");
        QCOMPARE(page.shown(box), shown);
        // An unchanged value must leave the stored entry exactly as it was; a changed one must be
        // stored as the new number.
        if (page.appState()->property(setting) == before)
            QCOMPARE(page.env.storedEntries().value(QString::fromLatin1(setting)), storedBefore);
        else
            QCOMPARE(page.env.storedEntries().value(QString::fromLatin1(setting)).toDouble(), stored);
        // The box stays on screen after both accepted and refused input.
        QVERIFY(page.item(box)->isVisible());
    }

    // A tap beside the box confirms as Enter does.
    void aTapBesideTheBoxConfirms()
    {
        VoicePage page;
        QVERIFY(page.typeInto(QStringLiteral("voltageThreshold"), QStringLiteral("3.45"), false));
        // The text is not confirmed yet, so the state still holds the fixture's 3.6.
        QCOMPARE(page.appState()->voltageAlertThreshold(), 3.6);
        // The click lands at the window's bottom centre, 20 pixels above its edge, away from the
        // box.
        QTest::mouseClick(page.window(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(page.window()->width() / 2, page.window()->height() - 20));
        QCOMPARE(page.appState()->voltageAlertThreshold(), 3.45);
        // Two decimals are kept as typed ("3.45"), unlike a whole number, which gains ".0".
        QCOMPARE(page.shown(QStringLiteral("voltageThreshold")), QStringLiteral("3.45"));
    }

    // A switch toggled while a box holds text not yet confirmed: the box shows its stored
    // value again and the text is not taken.
    void aSwitchDropsUnconfirmedText()
    {
        VoicePage page;
        QVERIFY(page.typeInto(QStringLiteral("speedThreshold"), QStringLiteral("55"), false));
        QCOMPARE(page.shown(QStringLiteral("speedThreshold")), QStringLiteral("55"));
        // The voltage switch goes from on to off, while the speed box still holds the unconfirmed
        // "55".
        QVERIFY(page.toggle(QStringLiteral("voltageAlert")));
        QCOMPARE(page.appState()->voltageAlertEnabled(), false);
        // The speed box shows the stored 10 again, formatted as "10.0".
        QCOMPARE(page.shown(QStringLiteral("speedThreshold")), QStringLiteral("10.0"));
        QCOMPARE(page.appState()->speedAlertThreshold(), 10.0);
    }

    // With voice broadcast off every other control still works and is stored.
    void everythingStaysUsableWithVoiceOff()
    {
        VoicePage page;
        // The master switch goes from on to off; the rest of the test runs with voice off.
        QVERIFY(page.toggle(QStringLiteral("voiceEnabled")));
        QCOMPARE(page.appState()->isTtsEnabled(), false);
        QCOMPARE(page.env.storedEntries().value(QStringLiteral("isTtsEnabled")), QVariant(false));
        const QList<std::pair<QString, QByteArray>> switches{
            {QStringLiteral("speedAlert"), "speedAlertEnabled"},
            {QStringLiteral("voltageAlert"), "voltageAlertEnabled"},
            {QStringLiteral("altitudeAlert"), "altitudeAlertEnabled"},
            {QStringLiteral("modeAnnounce"), "modeAnnounceEnabled"},
            {QStringLiteral("armStateAnnounce"), "armStateAnnounceEnabled"},
        };
        // Each switch goes from on to off, and both the state and the stored entry must follow.
        for (const auto &[row, setting] : switches) {
            QVERIFY2(page.toggle(row), qPrintable(row));
            QCOMPARE(page.appState()->property(setting), QVariant(false));
            QCOMPARE(page.env.storedEntries().value(QString::fromLatin1(setting)), QVariant(false));
        }
        // A second toggle turns a switch back on while voice stays off.
        QVERIFY(page.toggle(QStringLiteral("speedAlert")));
        QCOMPARE(page.appState()->speedAlertEnabled(), true);
        QVERIFY(page.typeInto(QStringLiteral("altitudeThreshold"), QStringLiteral("120")));
        QCOMPARE(page.appState()->altitudeAlertThreshold(), 120.0);
        // The hub's subtitle beneath follows the master switch.
        QCOMPARE(page.text(QStringLiteral("settingsCard_voice"), QStringLiteral("cardSubtitle"), page.pageBelow()),
                 QStringLiteral("Disabled"));
    }
};

NIMBREL_TEST_CLASS(TestVoiceSettings)
#include "tst_voice.moc"
