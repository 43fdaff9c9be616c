#include "fc_settings_fixture.h"
#include "test_suite.h"

#include <QSignalSpy>

using namespace fixtures;

namespace {

const QStringList basicNames = {
    QStringLiteral("RTL_ALTITUDE"),     QStringLiteral("WP_LOITER_RAD"),   QStringLiteral("NAVL1_PERIOD"),
    QStringLiteral("ROLL_LIMIT_DEG"),   QStringLiteral("PTCH_LIM_MAX_DEG"), QStringLiteral("PTCH_LIM_MIN_DEG"),
    QStringLiteral("FBWB_CLIMB_RATE"),  QStringLiteral("THR_MIN"),          QStringLiteral("THR_MAX"),
};

using Write = QPair<QString, float>;

// A write whose PARAM_SET the vehicle stores clamped to its range and does not answer
// itself: only the station's read after the write brings the value back.
void clampWrites(FakeVehicle &vehicle, const QString &name, float lowest, float highest)
{
    vehicle.setHandler([&vehicle, name, lowest, highest](const StoredFrame &frame) {
        if (frame.msgid() != ParamSet::msgid || nameOf(frame.decode<ParamSet>().param_id) != name)
            return false;
        QList<FakeVehicle::Parameter> table = vehicle.parameters();
        for (FakeVehicle::Parameter &parameter : table)
            if (parameter.name == name)
                parameter.value = std::clamp(frame.decode<ParamSet>().param_value, lowest, highest);
        vehicle.setParameters(table);
        return true;
    });
}

} // namespace

class TestBasicSettings : public QObject
{
    Q_OBJECT

private slots:
    // None of the nine reported: the reads go out one by one in list order, each only
    // after the adapter's pause and the gap of the previous one; the answers fill the
    // fields, and the tab is loading exactly while the reads are sent.
    void readsTheNineInOrderWhenNoneIsCached()
    {
        FcScreen fc;
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneParameters());
        withholdTheList(vehicle);
        QVERIFY(fc.connectTo(vehicle, false));
        fc.basic = fc.openTab<BasicSettingsController>();
        QVERIFY(fc.basic->isLoading());
        QVERIFY(!fc.basic->parametersLoaded());

        for (int sent = 1; sent <= basicNames.size(); ++sent) {
            QTRY_COMPARE(readNames(vehicle).size(), sent);
            // The gap is scheduled only once the adapter's pause is over, and holds the next read.
            QTRY_COMPARE(fc.clock.pending(), std::size_t(1));
            QTest::qWait(30);
            QCOMPARE(readNames(vehicle).size(), sent);
            QVERIFY(fc.basic->isLoading());
            fc.clock.advance(50ms);
        }
        QCOMPARE(readNames(vehicle), basicNames);
        QVERIFY(!fc.basic->isLoading());
        QTRY_VERIFY(fc.field(QStringLiteral("THR_MAX"))->reported());
        QVERIFY(fc.basic->parametersLoaded());
        QCOMPARE(fc.field(QStringLiteral("RTL_ALTITUDE"))->text(), QStringLiteral("100.0"));
        QCOMPARE(fc.field(QStringLiteral("PTCH_LIM_MIN_DEG"))->value(), -25.0);
    }

    // A name the cache lacks is asked for even when others are cached: the cached values
    // show at once, the missing ones once the aircraft answers, and a name it never
    // answers reads as not reported only after its read has ended.
    void asksForTheNamesTheCacheLacks_data()
    {
        QTest::addColumn<QStringList>("cached");
        QTest::addColumn<QStringList>("silent"); // names the aircraft never answers
        QTest::newRow("one cached") << QStringList{QStringLiteral("THR_MAX")} << QStringList();
        QTest::newRow("all nine cached") << basicNames << QStringList();
        QTest::newRow("RTL_ALTITUDE missing and unanswered")
            << basicNames.mid(1) << QStringList{QStringLiteral("RTL_ALTITUDE")};
    }
    void asksForTheNamesTheCacheLacks()
    {
        QFETCH(QStringList, cached);
        QFETCH(QStringList, silent);
        FcScreen fc;
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneParameters());
        vehicle.setSilentAbout(QSet<QString>(silent.begin(), silent.end()));
        withholdTheList(vehicle);
        QVERIFY(fc.connectTo(vehicle, false));
        for (int i = 0; i < cached.size(); ++i)
            fc.record()->updateParameter({.name = cached[i], .value = 80.0 + i});
        fc.basic = fc.openTab<BasicSettingsController>();
        QVERIFY(fc.basic->parametersLoaded());
        for (int i = 0; i < cached.size(); ++i)
            QCOMPARE(fc.field(cached[i])->value(), 80.0 + i);
        QStringList missing = basicNames;
        missing.removeIf([&cached](const QString &name) { return cached.contains(name); });
        QCOMPARE(fc.basic->isLoading(), !missing.isEmpty());
        for (const QString &name : silent)
            QVERIFY(!fc.field(name)->reported());
        fc.runLoadSequences();
        QTRY_VERIFY(!fc.basic->isLoading());
        // A silent name is asked for twice: the read and its retry.
        QStringList asked = missing;
        for (const QString &name : silent)
            asked.insert(asked.indexOf(name) + 1, name);
        QCOMPARE(readNames(vehicle), asked);
        for (const QString &name : basicNames)
            QTRY_COMPARE(fc.field(name)->reported(), !silent.contains(name));
    }

    // What each field writes for a submitted text: the value once, or nothing at all.
    void submittingWritesOnlyAcceptedNumbers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<float>("value");
        const QString rtl = QStringLiteral("RTL_ALTITUDE");
        const QString pitchMin = QStringLiteral("PTCH_LIM_MIN_DEG");
        const QString thrMin = QStringLiteral("THR_MIN");
        QTest::newRow("positive") << rtl << "120" << true << 120.0f;
        QTest::newRow("fraction, spaces around") << QStringLiteral("NAVL1_PERIOD") << " 17.5 " << true << 17.5f;
        QTest::newRow("exponent form") << QStringLiteral("WP_LOITER_RAD") << "1.5e2" << true << 150.0f;
        QTest::newRow("zero") << rtl << "0" << false << 0.0f;
        QTest::newRow("negative") << rtl << "-5" << false << 0.0f;
        QTest::newRow("letters") << rtl << "abc" << false << 0.0f;
        QTest::newRow("number then letters") << rtl << "12m" << false << 0.0f;
        QTest::newRow("empty") << rtl << "" << false << 0.0f;
        QTest::newRow("inf") << rtl << "inf" << false << 0.0f;
        QTest::newRow("nan") << rtl << "nan" << false << 0.0f;
        QTest::newRow("beyond a 32-bit real") << rtl << "1e39" << false << 0.0f;
        QTest::newRow("THR_MIN zero, its default") << thrMin << "0" << true << 0.0f;
        QTest::newRow("THR_MIN negative") << thrMin << "-1" << false << 0.0f;
        QTest::newRow("THR_MAX zero") << QStringLiteral("THR_MAX") << "0" << false << 0.0f;
        QTest::newRow("pitch minimum negative") << pitchMin << "-15" << true << -15.0f;
        QTest::newRow("pitch minimum zero") << pitchMin << "0" << true << 0.0f;
        QTest::newRow("pitch minimum -inf") << pitchMin << "-inf" << false << 0.0f;
    }
    void submittingWritesOnlyAcceptedNumbers()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(float, value);
        FcScreen fc;
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneParameters());
        QVERIFY(fc.connectTo(vehicle));
        fc.basic = fc.openTab<BasicSettingsController>();
        vehicle.clearReceived();

        fc.basic->submit(fc.field(name), text);
        // A write of another field after it: once that one has arrived, so has any before it.
        fc.basic->setRollLimitDeg(44);
        QTRY_COMPARE(writes(vehicle).size() > 0 && writes(vehicle).last().first == "ROLL_LIMIT_DEG", true);
        QList<Write> expected;
        if (accepted)
            expected << Write{name, value};
        expected << Write{QStringLiteral("ROLL_LIMIT_DEG"), 44.0f};
        QCOMPARE(writes(vehicle), expected);
    }

    // A write ends in the aircraft's answer: a value it keeps clamped, and only gives back
    // to the re-read, ends the write as another value, which the field then shows; the
    // written value is never shown as the aircraft's.
    void showsWhatTheAircraftHoldsAfterAWrite()
    {
        FcScreen fc;
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneParameters());
        QVERIFY(fc.connectTo(vehicle));
        fc.basic = fc.openTab<BasicSettingsController>();
        ParameterField *field = fc.field(QStringLiteral("THR_MAX"));
        QCOMPARE(field->text(), QStringLiteral("100.0"));
        clampWrites(vehicle, QStringLiteral("THR_MAX"), 0, 100);

        QStringList shown;
        connect(field, &ParameterField::valueChanged, this, [&] { shown << field->text(); });
        std::optional<nimbrel::Result<void>> outcome;
        QTest::ignoreMessage(QtInfoMsg, "设置最大油门错误: THR_MAX is 100 on the aircraft, not 150");
        fc.basic->setThrMax(150, [&](nimbrel::Result<void> result) { outcome = result; });
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(outcome->code(), QStringLiteral("differs"));
        QCOMPARE(shown, QStringList{QStringLiteral("100.0")});
        QCOMPARE(readNames(vehicle).last(), QStringLiteral("THR_MAX"));
    }

    // The link drops and the cache is emptied: the fields keep their values. A write then
    // is refused with the setter's prefix, sends nothing and changes no field.
    void aDroppedLinkKeepsTheValuesAndRefusesWrites()
    {
        FcScreen fc;
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneParameters());
        QVERIFY(fc.connectTo(vehicle));
        fc.basic = fc.openTab<BasicSettingsController>();
        ParameterField *field = fc.field(QStringLiteral("RTL_ALTITUDE"));
        QCOMPARE(field->value(), 100.0);

        fc.station.connection->disconnect();
        QTRY_VERIFY(!fc.station.state->isConnected());
        fc.station.service->clearData();
        QVERIFY(fc.record()->parameters().isEmpty());
        QCOMPARE(field->value(), 100.0);
        QVERIFY(field->reported());

        vehicle.clearReceived();
        QTest::ignoreMessage(QtInfoMsg, "设置返航高度错误: RTL_ALTITUDE was not written: no link to the aircraft");
        QString outcome;
        fc.basic->setRtlAltitude(120, [&outcome](nimbrel::Result<void> result) { outcome = result.code(); });
        QCOMPARE(outcome, QStringLiteral("not_connected"));
        QCOMPARE(field->value(), 100.0);
        QTest::qWait(50);
        QVERIFY(writes(vehicle).isEmpty());
    }

    // A field the aircraft never reported is never written, whatever is submitted.
    void anUnreportedFieldWritesNothing()
    {
        FcScreen fc;
        FakeVehicle vehicle;
        QList<FakeVehicle::Parameter> table = arduPlaneParameters();
        table.removeIf([](const FakeVehicle::Parameter &parameter) { return parameter.name == "FBWB_CLIMB_RATE"; });
        vehicle.setParameters(table);
        QVERIFY(fc.connectTo(vehicle));
        fc.basic = fc.openTab<BasicSettingsController>();
        ParameterField *field = fc.field(QStringLiteral("FBWB_CLIMB_RATE"));
        QVERIFY(!field->reported());
        vehicle.clearReceived();

        QTest::ignoreMessage(QtInfoMsg, "设置爬升率错误: 飞控未上报该参数");
        fc.basic->submit(field, QStringLiteral("3"));
        fc.basic->setRollLimitDeg(44);
        QTRY_COMPARE(writes(vehicle).size(), 1);
        QCOMPARE(writes(vehicle).first().first, QStringLiteral("ROLL_LIMIT_DEG"));
        QCOMPARE(field->value(), 0.0);
    }

    // Over CRSF: each read of the load sequence only prints; a write prints, fails with
    // the setter's prefix and leaves the field as it was.
    void crsfPrintsReadsAndRefusesWrites()
    {
        FcScreen fc;
        fc.station.state->setIsConnected(true);
        QVERIFY(fc.station.service->setAdapter(QStringLiteral("crsf")).ok());
        for (const QString &name : basicNames)
            QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("加载基本设置错误: no answer for ") + name));
        fc.basic = fc.openTab<BasicSettingsController>();
        fc.runLoadSequences();
        QVERIFY(!fc.basic->isLoading());

        fc.record()->updateParameter({.name = QStringLiteral("THR_MIN"), .value = 5});
        ParameterField *field = fc.field(QStringLiteral("THR_MIN"));
        QCOMPARE(field->value(), 5.0);
        QTest::ignoreMessage(QtInfoMsg, "设置最小油门错误: The current protocol does not support parameters");
        QString outcome;
        fc.basic->setThrMin(10, [&outcome](nimbrel::Result<void> result) { outcome = result.code(); });
        QCOMPARE(outcome, QStringLiteral("not_implemented"));
        QCOMPARE(field->value(), 5.0);
    }

    // Closing the screen mid-way: every tab's load sequence still sends its remaining
    // reads in order, a write still sends its read after the pause, and none of them
    // touches the released tabs.
    void workStartedBeforeClosingEndsWithoutTheTabs()
    {
        FcScreen fc;
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneParameters());
        withholdTheList(vehicle);
        QVERIFY(fc.connectTo(vehicle, false));
        fc.open();
        QTRY_COMPARE(readNames(vehicle, basicNames).size(), 1);
        fc.record()->updateParameter({.name = QStringLiteral("THR_MAX"), .value = 75});
        fc.basic->setThrMax(80);
        fc.close();
        QVERIFY(fc.basic.isNull() && fc.failsafe.isNull() && fc.throwLaunch.isNull());
        QVERIFY(fc.screen.isNull());

        fc.runLoadSequences();
        const QStringList &failsafeNames = FailsafeSettingsController::failsafeParameterNames;
        const QStringList &throwNames = ThrowSettingsController::throwParameterNames;
        const QStringList basicReads = expectedReads(basicNames, vehicle);
        const QStringList failsafeReads = expectedReads(failsafeNames, vehicle);
        const QStringList throwReads = expectedReads(throwNames, vehicle);
        QTRY_COMPARE(readNames(vehicle).size(), basicReads.size() + failsafeReads.size() + throwReads.size());
        QCOMPARE(readNames(vehicle, basicNames), basicReads); // the write is echoed: no read of its own
        QCOMPARE(readNames(vehicle, failsafeNames), failsafeReads);
        QCOMPARE(readNames(vehicle, throwNames), throwReads);
        QCOMPARE(writes(vehicle), (QList<Write>{Write{QStringLiteral("THR_MAX"), 80.0f}}));
    }
};

NIMBREL_TEST_CLASS(TestBasicSettings)
#include "tst_basic_settings.moc"
