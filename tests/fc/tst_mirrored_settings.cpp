/*
 * Data-driven Qt tests for the flight-mode, serial and servo settings tabs of the flight
 * controller screen, run against a fake vehicle. Each test opens an FcScreen, either bare or
 * loaded with a parameter table through LoadedMirrored. It then feeds parameters through the
 * screen's record or drives a tab's choose, submit or updateParameter. Results are checked on the
 * fields, on each tab's mirrored map and cached parameters, and on the PARAM_SET writes the
 * vehicle received. Toasts are watched through UiUtil's toastRequested signal, and info messages
 * are expected through QTest::ignoreMessage.
 */
#include "fc_settings_fixture.h"
#include "test_suite.h"
#include "translator.h"
#include "ui_util.h"

#include <QSignalSpy>

using namespace fixtures;

namespace {

using Write = QPair<QString, float>;

// The loaded screen, with its fields found by name.
struct LoadedMirrored : LoadedScreen
{
    using LoadedScreen::LoadedScreen;

    // Routes a parameter name to its tab by prefix alone: FLTMODE goes to modes, SERIAL to serial,
    // and anything else, RC1_MIN included, to servo. The casts give the conditional one common
    // pointer type.
    SettingsTabController *tab(const QString &name) const
    {
        if (name.startsWith("FLTMODE"))
            return fc.modes;
        return name.startsWith("SERIAL") ? static_cast<SettingsTabController *>(fc.serial)
                                         : static_cast<SettingsTabController *>(fc.servo);
    }
    // Dereferences the routed tab directly, so it relies on the screen still holding that tab; the
    // returned field can be null for a name no control shows.
    ParameterField *field(const QString &name) const { return tab(name)->field(name); }
    // The entry of `field` labelled `label`.
    static int entry(const ParameterField *field, const QString &label) { return int(field->choiceLabels().indexOf(label)); }
    // Hands writesBefore the vehicle, the servo tab, SERVO9_TRIM and 1510; tests compare the
    // result with the full expected list, so an empty list is how a refused or skipped write
    // shows.
    QList<Write> writesBeforeAMarker() { return writesBefore(vehicle, *fc.servo, QStringLiteral("SERVO9_TRIM"), 1510); }
};

} // namespace

// Each slot with a _data partner runs once per row added there, reading the columns by name
// through QFETCH.
class TestMirroredSettings : public QObject
{
    Q_OBJECT

private slots:
    // A cached mode shows its label in either language, and choosing an entry writes that
    // slot alone, as the table's key; so does the channel selector.
    void aModeChoiceWritesItsSlot_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<float>("value");
        // The shown column is the translated label of the loaded value, and the chosen column is
        // the entry picked; value is that entry's code, e.g. fbwa writes 5 whatever the slot.
        QTest::newRow("slot 1, English") << "en_US" << "FLTMODE1" << "Auto" << "fc.mode.type.fbwa" << 5.0f;
        QTest::newRow("slot 2, Chinese") << "zh_CN" << "FLTMODE2" << "返航模式" << "fc.mode.type.fbwa" << 5.0f;
        QTest::newRow("slot 6, last entry") << "en_US" << "FLTMODE6" << "Manual" << "fc.mode.type.loiter_to_qland"
                                            << 25.0f;
        // Picking the entry already shown still sends a write, here of 0.
        QTest::newRow("slot 5, the entry shown") << "en_US" << "FLTMODE5" << "Manual" << "fc.mode.type.manual"
                                                 << 0.0f;
        QTest::newRow("channel") << "zh_CN" << "FLTMODE_CH" << "通道8" << "fc.mode.channel.disabled" << 0.0f;
    }
    void aModeChoiceWritesItsSlot()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(QString, chosen);
        QFETCH(float, value);
        LoadedMirrored loaded;
        // The locale is set before the label is read, so nimbrel::tr returns text in that
        // language, e.g. Chinese for slot 2.
        loaded.fc.station.env.useLocale(locale);
        ParameterField *field = loaded.field(name);
        QCOMPARE(nimbrel::tr(field->choiceLabels().at(field->choiceIndex())), shown);
        loaded.fc.modes->choose(field, LoadedMirrored::entry(field, chosen));
        // Exactly one write is expected, so choosing must not touch the other slots or the
        // channel.
        QCOMPARE(loaded.writesBeforeAMarker(), (QList<Write>{{name, value}}));
    }

    // A value the tab's table lacks selects no entry.
    void aValueOutsideTheTableShowsNoEntry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("value");
        // Every row holds a code the tab's choice list lacks; the field must still count as
        // reported and keep the raw value rather than snap to a near entry.
        QTest::newRow("mode 26, which ArduPlane documents") << "FLTMODE3" << 26.0;
        QTest::newRow("mode 9") << "FLTMODE1" << 9.0;
        QTest::newRow("channel above 16") << "FLTMODE_CH" << 17.0;
        QTest::newRow("protocol 50") << "SERIAL1_PROTOCOL" << 50.0;
        QTest::newRow("protocol 6") << "SERIAL1_PROTOCOL" << 6.0;
        QTest::newRow("the 12.5 MBaud code") << "SERIAL2_BAUD" << 12500.0;
        QTest::newRow("servo function 5") << "SERVO3_FUNCTION" << 5.0;
        QTest::newRow("reversal 2") << "SERVO3_REVERSED" << 2.0;
    }
    void aValueOutsideTheTableShowsNoEntry()
    {
        QFETCH(QString, name);
        QFETCH(double, value);
        FcScreen fc;
        fc.open();
        // Same prefix routing as LoadedMirrored::tab, repeated here because this test uses a bare
        // FcScreen with no loaded table.
        SettingsTabController *tab = name.startsWith("FLTMODE") ? static_cast<SettingsTabController *>(fc.modes)
                                   : name.startsWith("SERIAL")  ? static_cast<SettingsTabController *>(fc.serial)
                                                                : static_cast<SettingsTabController *>(fc.servo);
        fc.record()->updateParameter({.name = name, .value = value});
        QVERIFY(tab->field(name)->reported());
        QCOMPARE(tab->field(name)->choiceIndex(), -1);
        // The tab's cached copy keeps the exact value fed in, e.g. 12500 for SERIAL2_BAUD.
        QCOMPARE(tab->getParameter(name)->value, value);
    }

    // Every parameter of a tab's kind enters its map, also those no control shows; other
    // names do not, and closing empties the servo tab's.
    void theMapsHoldTheirKindAlone()
    {
        FcScreen fc;
        fc.open();
        // Mixes names of each kind with neighbours that must stay out (FLTMODE10, SERIAL1_OPTIONS,
        // RC1_MIN), so a plain prefix test would fail here.
        for (const char *name : {"FLTMODE7", "FLTMODE_CH", "FLTMODES", "FLTMODE10", "SERIAL0_BAUD", "SERIAL8_PROTOCOL",
                                 "SERIAL1_OPTIONS", "SERVO16_FUNCTION", "SERVO_RATE", "RC1_MIN"})
            fc.record()->updateParameter({.name = QString::fromLatin1(name), .value = 1});
        const auto keys = [](const SettingsTabController *tab) {
            QStringList names = tab->mirrored().keys();
            // The map's key order is not relied on; sorting puts "FLTMODES" before "FLTMODE_CH"
            // because 'S' sorts before '_'.
            names.sort();
            return names;
        };
        QCOMPARE(keys(fc.modes), (QStringList{"FLTMODE7", "FLTMODES", "FLTMODE_CH"}));
        QCOMPARE(keys(fc.serial), (QStringList{"SERIAL0_BAUD", "SERIAL8_PROTOCOL"}));
        QCOMPARE(keys(fc.servo), (QStringList{"SERVO16_FUNCTION", "SERVO_RATE"}));
        // These names are in a map yet have no field on any tab, so the maps cover more than the
        // visible controls.
        for (const char *name : {"FLTMODE7", "SERIAL0_BAUD", "SERIAL8_PROTOCOL", "SERVO16_FUNCTION"})
            QVERIFY(!fc.modes->field(name) && !fc.serial->field(name) && !fc.servo->field(name));

        QPointer<ServoSettingsController> servo = fc.servo;
        // After onClose the servo map is empty, and later updates neither refill it nor mark the
        // field reported.
        servo->onClose();
        QVERIFY(servo->mirrored().isEmpty());
        fc.record()->updateParameter({.name = QStringLiteral("SERVO1_MIN"), .value = 1000});
        QVERIFY(servo->mirrored().isEmpty());
        QVERIFY(!servo->field(QStringLiteral("SERVO1_MIN"))->reported());
    }

    // A serial choice writes its port's parameter with the entry's code.
    void aSerialChoiceWritesItsPortsCode_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<float>("value");
        // The written value is the entry's code, not its label: "115200" writes 115, "2000000"
        // writes 2000 and "None" writes -1.
        QTest::newRow("baud") << 2 << "_BAUD" << "115200" << 115.0f;
        QTest::newRow("fastest baud") << 3 << "_BAUD" << "2000000" << 2000.0f;
        QTest::newRow("no protocol, negative") << 1 << "_PROTOCOL" << "None" << -1.0f;
        QTest::newRow("GPS on the last port") << 7 << "_PROTOCOL" << "GPS" << 5.0f;
        QTest::newRow("the protocol shown") << 1 << "_PROTOCOL" << "MAVLink2" << 2.0f;
    }
    void aSerialChoiceWritesItsPortsCode()
    {
        QFETCH(int, port);
        QFETCH(QString, suffix);
        QFETCH(QString, chosen);
        QFETCH(float, value);
        LoadedMirrored loaded;
        // The name is built from getSerialName for the port plus the suffix, so the row's port
        // picks which parameter is written.
        const QString name = SerialSettingsController::getSerialName(port) + suffix;
        ParameterField *field = loaded.field(name);
        loaded.fc.serial->choose(field, LoadedMirrored::entry(field, chosen));
        QCOMPARE(loaded.writesBeforeAMarker(), (QList<Write>{{name, value}}));
        // QTRY_COMPARE spins the event loop until the field shows the chosen entry or the timeout
        // ends the test.
        QTRY_COMPARE(field->choiceLabels().at(field->choiceIndex()), chosen);
    }

    // What a servo output's field writes: PWM numbers of any size but only finite ones,
    // function and reversal keys. A PWM field shows the whole number the aircraft stores.
    void aServoFieldWritesWhatItAccepts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("shown");
        // Free-text rows go through submit and choice rows through choose; a refused row expects
        // no write and the field's text left as it was.
        QTest::newRow("minimum") << "SERVO3_MIN" << "1100" << true << 1100.0f << "1100";
        // 1500.7 is written as entered, but the field shows 1500 once the aircraft's integer value
        // comes back.
        QTest::newRow("trim fraction") << "SERVO1_TRIM" << "1500.7" << true << 1500.7f << "1500";
        // ArduPilot documents 800 to 2200 us: a value outside is refused.
        QTest::newRow("above the documented range") << "SERVO15_MAX" << "3000" << false << 0.0f << "";
        QTest::newRow("negative") << "SERVO2_MIN" << "-20" << false << 0.0f << "";
        QTest::newRow("top of the documented range") << "SERVO15_MAX" << "2200" << true << 2200.0f << "2200";
        QTest::newRow("letters") << "SERVO3_MIN" << "abc" << false << 0.0f << "";
        QTest::newRow("empty") << "SERVO3_MIN" << "" << false << 0.0f << "";
        QTest::newRow("inf") << "SERVO3_MAX" << "inf" << false << 0.0f << "";
        // 1e40 exceeds the largest 32-bit float (about 3.4e38), so it is refused like inf.
        QTest::newRow("beyond a 32-bit real") << "SERVO3_MAX" << "1e40" << false << 0.0f << "";
        QTest::newRow("function") << "SERVO5_FUNCTION" << "Elevator" << true << 19.0f << "Elevator";
        // A function code may be negative: GPIO writes -1.
        QTest::newRow("function GPIO, negative") << "SERVO6_FUNCTION" << "GPIO" << true << -1.0f << "GPIO";
        QTest::newRow("reversed") << "SERVO4_REVERSED" << "fc.servo.reversed.reversed" << true << 1.0f
                                  << "fc.servo.reversed.reversed";
    }
    void aServoFieldWritesWhatItAccepts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(float, value);
        QFETCH(QString, shown);
        LoadedMirrored loaded;
        ParameterField *field = loaded.field(name);
        // Captured before the attempt so a refused input can be shown to leave the text untouched.
        const QString before = field->text();
        // A field with no choice labels takes free text; the others take an entry index found by
        // label.
        if (field->choiceLabels().isEmpty())
            loaded.fc.servo->submit(field, text);
        else
            loaded.fc.servo->choose(field, LoadedMirrored::entry(field, text));
        QCOMPARE(loaded.writesBeforeAMarker(), (accepted ? QList<Write>{{name, value}} : QList<Write>()));
        if (!accepted) {
            QCOMPARE(field->text(), before);
            return;
        }
        // The aircraft's answer: SERVO parameters are 16-bit integers there.
        QTRY_COMPARE(loaded.fc.servo->getParameter(name)->value, double(std::trunc(value)));
        // Choice fields are checked by their selected label and text fields by their text.
        QCOMPARE(field->choiceIndex() >= 0 ? field->choiceLabels().at(field->choiceIndex()) : field->text(), shown);
    }

    // A control of a parameter the aircraft has not reported is unavailable and writes
    // nothing, rather than passing the table's first entry or 1500 off as the aircraft's.
    void anUnreportedControlWritesNothing()
    {
        // Drops every SERIAL7_ and SERVO2_ parameter and FLTMODE6 from the table, so those
        // controls load without a reported value.
        QList<FakeVehicle::Parameter> table = arduPlaneParameters();
        table.removeIf([](const FakeVehicle::Parameter &parameter) {
            return parameter.name.startsWith("SERIAL7_") || parameter.name.startsWith("SERVO2_")
                || parameter.name == "FLTMODE6";
        });
        LoadedMirrored loaded(table);
        // The controls still exist for these names; only their reported state and selection
        // differ.
        const QList<ParameterField *> lacking{loaded.field("SERIAL7_PROTOCOL"), loaded.field("SERVO2_FUNCTION"),
                                              loaded.field("SERVO2_TRIM"), loaded.field("FLTMODE6")};
        for (ParameterField *field : lacking) {
            QVERIFY(!field->reported());
            QCOMPARE(field->choiceIndex(), -1);
            // Both paths are tried: text fields get "1400" and choice fields entry 1, and neither
            // may produce a write.
            if (field->choiceLabels().isEmpty())
                loaded.tab(field->name())->submit(field, QStringLiteral("1400"));
            else
                loaded.tab(field->name())->choose(field, 1);
        }
        // SERVO1_TRIM being reported shows the rest of the table loaded, so the empty write list
        // comes from the unreported fields alone.
        QVERIFY(loaded.field("SERVO1_TRIM")->reported());
        QCOMPARE(loaded.writesBeforeAMarker(), QList<Write>());
    }

    // Over CRSF the service refuses the write: the serial tab shows the toast with the
    // reason, modes and servo print it; nothing is shown as written.
    void crsfRefusesTheWrite_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("toast");
        QTest::newRow("serial") << "SERIAL2_BAUD" << true;
        QTest::newRow("mode") << "FLTMODE2" << false;
        QTest::newRow("servo") << "SERVO2_MIN" << false;
    }
    void crsfRefusesTheWrite()
    {
        QFETCH(QString, name);
        QFETCH(bool, toast);
        FcScreen fc;
        // The connection is marked live before switching to the crsf adapter, so the refusal comes
        // from the protocol and not from a dropped link.
        fc.station.state->setIsConnected(true);
        QVERIFY(fc.station.service->setAdapter(QStringLiteral("crsf")).ok());
        fc.open();
        fc.record()->updateParameter({.name = name, .value = 1});
        SettingsTabController *tab = name.startsWith("FLTMODE") ? static_cast<SettingsTabController *>(fc.modes)
                                   : name.startsWith("SERIAL")  ? static_cast<SettingsTabController *>(fc.serial)
                                                                : static_cast<SettingsTabController *>(fc.servo);
        QSignalSpy toasts(UiUtil::instance(), &UiUtil::toastRequested);
        const QString message = QStringLiteral("Failed to update parameter: The current protocol does not support parameters");
        // Without a toast the tab logs the message at info level; ignoreMessage expects it, and
        // the test fails if it never appears.
        if (!toast)
            QTest::ignoreMessage(QtInfoMsg, qPrintable(message));
        QString outcome;
        // The callback runs before updateParameter returns, so outcome can be checked on the very
        // next line.
        tab->updateParameter(name, 9, [&outcome](nimbrel::Result<void> result) { outcome = result.code(); });
        QCOMPARE(outcome, QStringLiteral("not_implemented"));
        QCOMPARE(toasts.size(), toast ? 1 : 0);
        if (toast)
            QCOMPARE(toasts.first().at(2).toString(), message);
        // Both the field and the tab's cache keep the value 1 fed in earlier, so nothing is shown
        // as written.
        QCOMPARE(tab->field(name)->value(), 1.0);
        QCOMPARE(tab->getParameter(name)->value, 1.0);
    }

    // The link drops and the cache is emptied: all three tabs keep what they show, and a
    // write is refused (the serial tab with the toast).
    void aDroppedLinkKeepsTheValuesAndRefusesWrites()
    {
        LoadedMirrored loaded;
        const QList<ParameterField *> fields = loaded.fc.modes->fields() + loaded.fc.serial->fields()
                                             + loaded.fc.servo->fields();
        // One line per field holding name, reported flag and text, so any change to what a tab
        // shows alters the list.
        const auto shown = [&fields] {
            QStringList texts;
            for (ParameterField *field : fields)
                texts << QStringLiteral("%1 %2 %3").arg(field->name()).arg(field->reported()).arg(field->text());
            return texts;
        };
        const QStringList before = shown();

        loaded.fc.station.connection->disconnect();
        QTRY_VERIFY(!loaded.fc.station.state->isConnected());
        // Clearing the service's data after the drop checks that the tabs keep their own copies
        // and do not reread the cache.
        loaded.fc.station.service->clearData();
        QCOMPARE(shown(), before);
        // The tab's cached parameter survives too, still at the loaded 1100.
        QCOMPARE(loaded.fc.servo->getParameter(QStringLiteral("SERVO3_TRIM"))->value, 1100.0);

        QSignalSpy toasts(UiUtil::instance(), &UiUtil::toastRequested);
        // Only the modes write logs this message; the serial write raises the one toast counted
        // below.
        QTest::ignoreMessage(QtInfoMsg, "Failed to update parameter: FLTMODE1 was not written: no link to the aircraft");
        loaded.fc.modes->updateParameter(QStringLiteral("FLTMODE1"), 5);
        loaded.fc.serial->updateParameter(QStringLiteral("SERIAL1_BAUD"), 57);
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(2).toString(),
                 QStringLiteral("Failed to update parameter: SERIAL1_BAUD was not written: no link to the aircraft"));
        QCOMPARE(shown(), before);
    }

    // Writes are not serialised: two quick ones send both PARAM_SETs at once, and each
    // shows its value when the aircraft has confirmed it; one still running when the
    // screen closes ends without the released tab.
    void writesRunSideBySide()
    {
        LoadedMirrored loaded;
        const QString function = QStringLiteral("SERVO1_FUNCTION");
        const QString mode = QStringLiteral("FLTMODE4");
        bool firstDone = false;
        bool secondDone = false;
        // Both calls are made before the event loop runs, so neither write waits for the other's
        // confirmation.
        loaded.fc.servo->updateParameter(function, 77, [&](nimbrel::Result<void> result) { firstDone = result.ok(); });
        loaded.fc.modes->updateParameter(mode, 12, [&](nimbrel::Result<void> result) { secondDone = result.ok(); });
        QTRY_VERIFY(firstDone && secondDone);
        QCOMPARE(loaded.field(function)->value(), 77.0);
        QCOMPARE(loaded.field(mode)->value(), 12.0);
        // Both PARAM_SETs went out before either answer was needed; the echoes end them.
        QCOMPARE(writes(loaded.vehicle), (QList<QPair<QString, float>>{{function, 77.0f}, {mode, 12.0f}}));
        // No read requests went out for these names, so the echoes alone confirmed the values.
        QCOMPARE(readNames(loaded.vehicle, {function, mode}), QStringList());

        // Received messages are cleared so the next comparison sees only the SERIAL4_BAUD write.
        loaded.vehicle.clearReceived();
        loaded.fc.serial->updateParameter(QStringLiteral("SERIAL4_BAUD"), 115);
        loaded.fc.close();
        // Closing releases the serial tab, yet its write still reaches the vehicle.
        QVERIFY(loaded.fc.serial.isNull());
        QTRY_COMPARE(writes(loaded.vehicle), (QList<QPair<QString, float>>{{QStringLiteral("SERIAL4_BAUD"), 115.0f}}));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this source file.
NIMBREL_TEST_CLASS(TestMirroredSettings)
#include "tst_mirrored_settings.moc"
