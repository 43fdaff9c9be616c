#include "fc_settings_fixture.h"
#include "parameter_metadata.h"
#include "translator.h"
#include "test_suite.h"

using namespace fixtures;

namespace {

using Write = QPair<QString, float>;

const QStringList &failsafeNames()
{
    return FailsafeSettingsController::failsafeParameterNames;
}

const QStringList &throwNames()
{
    return ThrowSettingsController::throwParameterNames;
}

// ArduPlane's list with Copter's ground-station failsafe in place of its own.
QList<FakeVehicle::Parameter> withCopterGcsFailsafe()
{
    QList<FakeVehicle::Parameter> table = arduPlaneParameters();
    table.removeIf([](const FakeVehicle::Parameter &parameter) { return parameter.name == "FS_GCS_ENABL"; });
    table.append({QStringLiteral("FS_GCS_ENABLE"), 1, 2});
    table.append({QStringLiteral("FS_GCS_TIMEOUT"), 5, 9});
    return table;
}

// The tab under test on its own, its reads not mixed with the other tabs'.
SettingsTabController *openTab(FcScreen &fc, const QString &tab)
{
    if (tab == "failsafe")
        return fc.failsafe = fc.openTab<FailsafeSettingsController>();
    return fc.throwLaunch = fc.openTab<ThrowSettingsController>();
}

// The loaded screen, with its fields found by name.
struct LoadedFailsafe : LoadedScreen
{
    using LoadedScreen::LoadedScreen;

    ParameterField *field(const QString &name) const
    {
        ParameterField *found = fc.failsafe->field(name);
        return found ? found : fc.throwLaunch->field(name);
    }
    SettingsTabController *tabOf(const QString &name) const
    {
        return fc.failsafe->field(name) ? static_cast<SettingsTabController *>(fc.failsafe)
                                        : static_cast<SettingsTabController *>(fc.throwLaunch);
    }
    QList<Write> writesBeforeAMarker() { return writesBefore(vehicle, *fc.throwLaunch, QStringLiteral("TKOFF_TIMEOUT"), 9); }
};

} // namespace

class TestFailsafeThrowSettings : public QObject
{
    Q_OBJECT

private slots:
    // A tab asks for the names the cache lacks, in list order, one after the other's end;
    // a name the aircraft does not answer is asked once more, then stays not reported.
    void readsOnlyWhatTheCacheLacks_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("cached");
        QTest::newRow("failsafe, nothing cached") << "failsafe" << QStringList();
        QTest::newRow("failsafe, one name cached") << "failsafe" << QStringList{"FS_LONG_ACTN"};
        QTest::newRow("throw, nothing cached") << "throw" << QStringList();
        QTest::newRow("throw, a take-off name it does not show") << "throw" << QStringList{"TKOFF_THR_MAX"};
    }
    void readsOnlyWhatTheCacheLacks()
    {
        QFETCH(QString, tab);
        QFETCH(QStringList, cached);
        FcScreen fc;
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneParameters());
        withholdTheList(vehicle);
        QVERIFY(fc.connectTo(vehicle, false));
        for (const QString &name : cached)
            fc.record()->updateParameter({.name = name, .value = 1});
        SettingsTabController *controller = openTab(fc, tab);
        const QStringList names = tab == "failsafe" ? failsafeNames() : throwNames();
        QVERIFY(controller->isLoading());
        fc.runLoadSequences();
        QTRY_VERIFY(!controller->isLoading());
        QCOMPARE(readNames(vehicle), expectedReads(names, vehicle, cached));
        QStringList held;
        for (const FakeVehicle::Parameter &parameter : vehicle.parameters())
            held << parameter.name;
        for (ParameterField *field : controller->fields())
            QTRY_COMPARE(field->reported(), cached.contains(field->name()) || held.contains(field->name()));
    }

    // The whole screen opened on an empty cache sends the three tabs' reads side by side,
    // each tab's in its own order; on ArduPlane's whole list it sends none.
    void theScreenSendsEveryTabsReadsOrNone()
    {
        FcScreen fc;
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneParameters());
        QVERIFY(fc.connectTo(vehicle));
        vehicle.clearReceived();
        fc.open();
        fc.runLoadSequences();
        // On ArduPlane's whole list only the names it does not have are asked for.
        QStringList lacking = expectedReads(BasicSettingsController::basicParameterNames + failsafeNames() + throwNames(),
                                            vehicle);
        lacking.removeIf([&vehicle](const QString &name) {
            return std::ranges::any_of(vehicle.parameters(), [&name](const auto &p) { return p.name == name; });
        });
        QStringList sent = readNames(vehicle);
        std::ranges::sort(sent);
        std::ranges::sort(lacking);
        QCOMPARE(sent, lacking);
        fc.close();

        fc.station.service->clearData();
        withholdTheList(vehicle);
        vehicle.clearReceived();
        fc.open();
        fc.runLoadSequences();
        const QStringList &basic = BasicSettingsController::basicParameterNames;
        const QStringList basicReads = expectedReads(basic, vehicle);
        const QStringList failsafeReads = expectedReads(failsafeNames(), vehicle);
        const QStringList throwReads = expectedReads(throwNames(), vehicle);
        QTRY_COMPARE(readNames(vehicle).size(), basicReads.size() + failsafeReads.size() + throwReads.size());
        QCOMPARE(readNames(vehicle, basic), basicReads);
        QCOMPARE(readNames(vehicle, failsafeNames()), failsafeReads);
        QCOMPARE(readNames(vehicle, throwNames()), throwReads);
        // Side by side: the first read of each tab goes out before the second of any.
        const QStringList second = readNames(vehicle);
        QCOMPARE(QSet<QString>(second.cbegin(), second.cbegin() + 3),
                 (QSet<QString>{basic.first(), failsafeNames().first(), throwNames().first()}));
    }

    // The failsafe actions are ArduPlane's, as its documentation lists them: short action 4
    // is FBWB, and the long actions end with AUTOLAND.
    void theFailsafeActionsAreArduPlanes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("short") << "FS_SHORT_ACTN" << QList<int>{0, 1, 2, 3, 4}
                               << QStringList{"Circle/Hold", "Circle", "Zero Throttle", "Disabled", "FBWB"};
        QTest::newRow("long") << "FS_LONG_ACTN" << QList<int>{0, 1, 2, 3, 4, 5}
                              << QStringList{"Continue", "RTL", "Glide", "Release Parachute", "Auto", "AUTOLAND"};
    }

    void theFailsafeActionsAreArduPlanes()
    {
        QFETCH(QString, name);
        QFETCH(QList<int>, values);
        QFETCH(QStringList, labels);
        FcScreen fc;
        fc.open();
        const ParameterField *field = fc.failsafe->field(name);
        QList<int> offered;
        QStringList shown;
        for (int i = 0; i < field->choiceLabels().size(); ++i) {
            offered << int(*field->choice(i));
            shown << nimbrel::tr(field->choiceLabels().at(i));
        }
        QCOMPARE(offered, values);
        QCOMPARE(shown, labels);
    }

    // Every fixed choice of the other tabs is a value the documentation lists for its
    // parameter, so that no entry writes what the aircraft does not know.
    void theFixedChoicesAreDocumented_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("name");
        for (const char *name : {"FS_GCS_ENABL", "FS_GCS_ENABLE"})
            QTest::newRow(name) << "failsafe" << name;
        for (const char *name : {"FLTMODE1", "FLTMODE6"})
            QTest::newRow(name) << "modes" << name;
        for (const char *name : {"SERIAL1_BAUD", "SERIAL1_PROTOCOL"})
            QTest::newRow(name) << "serial" << name;
        for (const char *name : {"SERVO1_FUNCTION", "SERVO1_REVERSED"})
            QTest::newRow(name) << "servo" << name;
    }

    void theFixedChoicesAreDocumented()
    {
        QFETCH(QString, tab);
        QFETCH(QString, name);
        FcScreen fc;
        fc.open();
        const QHash<QString, SettingsTabController *> tabs{
            {"failsafe", fc.failsafe}, {"modes", fc.modes}, {"serial", fc.serial}, {"servo", fc.servo}};
        const ParameterField *field = tabs.value(tab)->field(name);
        QVERIFY(field && !field->choiceLabels().isEmpty());
        const ParameterMetadataEntry *entry = ParameterMetadata::getMetadata(name);
        QVERIFY(entry && entry->values());
        const auto labels = *entry->values();
        QSet<int> documented;
        for (const ParameterMetadataEntry::Label &label : labels)
            documented << label.key();
        QList<int> undocumented;
        for (int i = 0; i < field->choiceLabels().size(); ++i)
            if (!documented.contains(int(*field->choice(i))))
                undocumented << int(*field->choice(i));
        QCOMPARE(undocumented, QList<int>());
    }

    // Which entry a selector shows for the value the aircraft holds: its integer part's,
    // or none outside the table.
    void aSelectorShowsTheEntryOfTheIntegerPart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("long action") << "FS_LONG_ACTN" << 1.0 << "fc.failsafe.long.action.rtl";
        QTest::newRow("fraction selects its integer part") << "FS_LONG_ACTN" << 2.9 << "fc.failsafe.long.action.glide";
        QTest::newRow("negative fraction truncates to zero") << "FS_SHORT_ACTN" << -0.5
                                                             << "fc.failsafe.short.action.circle";
        QTest::newRow("outside the table") << "FS_LONG_ACTN" << 7.0 << "";
        QTest::newRow("negative outside") << "FS_SHORT_ACTN" << -1.0 << "";
        QTest::newRow("ArduPlane's ground-station failsafe") << "FS_GCS_ENABL" << 2.0
                                                             << "fc.failsafe.gcs_enabl.heartbeat_rssi";
        QTest::newRow("throw channel") << "TKOFF_THR_ENABLE" << 8.0 << "Channel 8";
        QTest::newRow("throw channel outside") << "TKOFF_THR_ENABLE" << 17.0 << "";
    }
    void aSelectorShowsTheEntryOfTheIntegerPart()
    {
        QFETCH(QString, name);
        QFETCH(double, value);
        QFETCH(QString, shown);
        FcScreen fc;
        fc.open();
        fc.record()->updateParameter({.name = name, .value = value});
        ParameterField *field = fc.failsafe->field(name) ? fc.failsafe->field(name) : fc.throwLaunch->field(name);
        QVERIFY(field->reported());
        const int index = field->choiceIndex();
        QCOMPARE(index >= 0 ? field->choiceLabels().at(index) : QString(), shown);
    }

    // Every entry writes its value as a real, also the entry already shown.
    void aChoiceWritesItsEntry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<float>("value");
        QTest::newRow("long action") << "FS_LONG_ACTN" << 2 << 2.0f;
        QTest::newRow("short action, last entry") << "FS_SHORT_ACTN" << 4 << 4.0f;
        QTest::newRow("the entry already shown") << "FS_LONG_ACTN" << 0 << 0.0f;
        QTest::newRow("ground-station failsafe") << "FS_GCS_ENABL" << 3 << 3.0f;
    }
    void aChoiceWritesItsEntry()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(float, value);
        LoadedFailsafe loaded;
        loaded.tabOf(name)->choose(loaded.field(name), index);
        QCOMPARE(loaded.writesBeforeAMarker(), (QList<Write>{{name, value}}));
    }

    // The selector shows the old entry while the write runs, and the aircraft's own value
    // once its answer differs.
    void aSelectorShowsTheWriteThenTheAircraftsAnswer()
    {
        LoadedFailsafe loaded;
        // An aircraft that takes no RTL as long failsafe action: it keeps what it had.
        loaded.vehicle.setHandler([](const StoredFrame &frame) { return frame.msgid() == ParamSet::msgid; });
        ParameterField *field = loaded.field(QStringLiteral("FS_LONG_ACTN"));
        QCOMPARE(field->choiceIndex(), 0);
        QList<int> shown;
        connect(field, &ParameterField::valueChanged, this, [&] { shown << field->choiceIndex(); });
        // The write ends on the aircraft's answer to the re-read: another value, shown at once.
        std::optional<nimbrel::Result<void>> outcome;
        loaded.fc.failsafe->setLongAction(1, [&](nimbrel::Result<void> result) { outcome = result; });
        QCOMPARE(field->choiceIndex(), 0);
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(outcome->code(), QStringLiteral("differs"));
        QCOMPARE(shown, QList<int>{0});
    }

    // What a number field writes for a submitted text, and what it shows once written.
    void aNumberFieldWritesOnlyAcceptedNumbers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("shown");
        const QString timeout = QStringLiteral("FS_LONG_TIMEOUT");
        QTest::newRow("timeout fraction") << timeout << "2.5" << true << 2.5f << "2.5";
        QTest::newRow("timeout whole") << timeout << "20" << true << 20.0f << "20.0";
        QTest::newRow("timeout zero") << timeout << "0" << false << 0.0f << "";
        QTest::newRow("timeout negative") << timeout << "-3" << false << 0.0f << "";
        QTest::newRow("timeout letters") << timeout << "abc" << false << 0.0f << "";
        QTest::newRow("timeout empty") << timeout << "" << false << 0.0f << "";
        QTest::newRow("timeout inf") << timeout << "inf" << false << 0.0f << "";
        QTest::newRow("altitude") << "TKOFF_ALT" << "50" << true << 50.0f << "50.0";
        // ArduPilot documents 0 to 500 m.
        QTest::newRow("distance negative, below its range") << "TKOFF_DIST" << "-5" << false << 0.0f << "";
        QTest::newRow("distance at the top of its range") << "TKOFF_DIST" << "500" << true << 500.0f << "500.0";
        QTest::newRow("timeout above its range") << timeout << "1500" << false << 0.0f << "";
        QTest::newRow("timeout grouped") << timeout << "1,500" << false << 0.0f << "";
        QTest::newRow("distance zero") << "TKOFF_DIST" << "0" << true << 0.0f << "0.0";
        QTest::newRow("acceleration fraction") << "TKOFF_THR_MINACC" << "2.75" << true << 2.75f << "2.75";
        QTest::newRow("altitude letters") << "TKOFF_ALT" << "abc" << false << 0.0f << "";
        QTest::newRow("altitude empty") << "TKOFF_ALT" << "" << false << 0.0f << "";
        QTest::newRow("altitude nan") << "TKOFF_ALT" << "nan" << false << 0.0f << "";
        QTest::newRow("altitude beyond a 32-bit real") << "TKOFF_ALT" << "-1e39" << false << 0.0f << "";
    }
    void aNumberFieldWritesOnlyAcceptedNumbers()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(float, value);
        QFETCH(QString, shown);
        LoadedFailsafe loaded;
        ParameterField *field = loaded.field(name);
        const QString before = field->text();
        QStringList texts;
        connect(field, &ParameterField::valueChanged, this, [&] { texts << field->text(); });
        loaded.tabOf(name)->submit(field, text);
        QCOMPARE(loaded.writesBeforeAMarker(), (accepted ? QList<Write>{{name, value}} : QList<Write>()));
        if (!accepted) {
            QCOMPARE(field->text(), before);
            return;
        }
        // Shown again once written, also when the value written is the one shown before.
        QTRY_VERIFY(!texts.isEmpty());
        QCOMPARE(texts.first(), shown);
    }

    // Controls of parameters the aircraft lacks are unavailable and write nothing; the
    // ground-station selector edits whichever ground-station failsafe the aircraft has,
    // with that parameter's own choices.
    void onlyTheAircraftsOwnParametersAreOffered_data()
    {
        QTest::addColumn<bool>("copterNames");
        QTest::addColumn<QString>("gcsName");
        QTest::addColumn<int>("gcsChoices");
        QTest::newRow("ArduPlane") << false << "FS_GCS_ENABL" << 4;
        QTest::newRow("Copter's names") << true << "FS_GCS_ENABLE" << 8;
    }
    void onlyTheAircraftsOwnParametersAreOffered()
    {
        QFETCH(bool, copterNames);
        QFETCH(QString, gcsName);
        QFETCH(int, gcsChoices);
        LoadedFailsafe loaded(copterNames ? withCopterGcsFailsafe() : arduPlaneParameters());
        FailsafeSettingsController *failsafe = loaded.fc.failsafe;
        QCOMPARE(failsafe->gcsAction()->name(), gcsName);
        QCOMPARE(failsafe->gcsAction()->choiceLabels().size(), gcsChoices);
        QVERIFY(failsafe->gcsAction()->reported());
        QCOMPARE(failsafe->gcsTimeout()->reported(), copterNames);
        ParameterField *channel = loaded.fc.throwLaunch->field(QStringLiteral("TKOFF_THR_ENABLE"));
        QVERIFY(!channel->reported());
        QCOMPARE(channel->choiceIndex(), -1);

        failsafe->choose(failsafe->gcsAction(), 1);
        failsafe->submit(failsafe->gcsTimeout(), QStringLiteral("7"));
        loaded.fc.throwLaunch->choose(channel, 3);
        QString refused;
        loaded.fc.throwLaunch->updateParameter(channel->name(), 3, [&](nimbrel::Result<void> result) {
            refused = result.code();
        });
        QCOMPARE(refused, QStringLiteral("not_reported"));
        QList<Write> expected{{gcsName, 1.0f}};
        if (copterNames)
            expected << Write{QStringLiteral("FS_GCS_TIMEOUT"), 7.0f};
        QCOMPARE(loaded.writesBeforeAMarker(), expected);
    }

    // Over CRSF each read only prints, and a write prints with its prefix and changes
    // nothing on the tab.
    void crsfPrintsReadsAndRefusesWrites_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("failsafe") << "failsafe" << "FS_LONG_TIMEOUT" << "设置长失控超时时间错误: ";
        QTest::newRow("throw") << "throw" << "TKOFF_ALT" << "更新参数失败: ";
    }
    void crsfPrintsReadsAndRefusesWrites()
    {
        QFETCH(QString, tab);
        QFETCH(QString, name);
        QFETCH(QString, prefix);
        FcScreen fc;
        fc.station.state->setIsConnected(true);
        QVERIFY(fc.station.service->setAdapter(QStringLiteral("crsf")).ok());
        // Over CRSF no read reaches an aircraft: each ends at once, unanswered.
        SettingsTabController *controller = openTab(fc, tab);
        fc.runLoadSequences();
        QVERIFY(!controller->isLoading());

        fc.record()->updateParameter({.name = name, .value = 5});
        ParameterField *field = controller->field(name);
        QTest::ignoreMessage(QtInfoMsg, qPrintable(prefix + "The current protocol does not support parameters"));
        QString outcome;
        controller->updateParameter(name, 8, [&outcome](nimbrel::Result<void> result) { outcome = result.code(); });
        QCOMPARE(outcome, QStringLiteral("not_implemented"));
        QCOMPARE(field->text(), QStringLiteral("5.0"));
    }

    // The link drops and the cache is emptied: every control keeps what it shows, and a
    // write is refused with its prefix.
    void aDroppedLinkKeepsTheValuesAndRefusesWrites()
    {
        LoadedFailsafe loaded;
        QList<ParameterField *> fields = loaded.fc.failsafe->fields() + loaded.fc.throwLaunch->fields();
        QStringList before;
        for (ParameterField *field : fields)
            before << QStringLiteral("%1 %2 %3").arg(field->name()).arg(field->reported()).arg(field->text());

        loaded.fc.station.connection->disconnect();
        QTRY_VERIFY(!loaded.fc.station.state->isConnected());
        loaded.fc.station.service->clearData();
        QStringList after;
        for (ParameterField *field : fields)
            after << QStringLiteral("%1 %2 %3").arg(field->name()).arg(field->reported()).arg(field->text());
        QCOMPARE(after, before);

        QTest::ignoreMessage(QtInfoMsg, "设置短失控动作错误: FS_SHORT_ACTN was not written: no link to the aircraft");
        QString outcome;
        loaded.fc.failsafe->setShortAction(2, [&outcome](nimbrel::Result<void> result) { outcome = result.code(); });
        QCOMPARE(outcome, QStringLiteral("not_connected"));
        QCOMPARE(loaded.fc.failsafe->shortAction()->choiceIndex(), 0);
    }
};

NIMBREL_TEST_CLASS(TestFailsafeThrowSettings)
#include "tst_failsafe_throw_settings.moc"
