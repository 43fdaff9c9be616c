#include "loopback_rig.h"
#include "manual_clock.h"
#include "message_log.h"
#include "parameter_exchange.h"
#include "sent_frames.h"
#include "test_suite.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>
#include <optional>

using namespace nimbrel::mavlink;
using namespace std::chrono_literals;

namespace {

constexpr int kArduPlaneCount = 1406;

// A name of the table by index, of varied lengths up to the 16 the field holds.
QString nameOf(int index)
{
    static const char *const stems[] = {"Q_A_RAT_RLL", "SERVO", "ARSPD_FBW", "SR0_EXTRA"};
    return QStringLiteral("%1_%2").arg(QLatin1StringView(stems[index % 4])).arg(index);
}

ParamValue paramValue(const QString &name, float value, uint8_t type, uint16_t count, uint16_t index = 0)
{
    ParamValue message{.param_value = value, .param_type = type, .param_count = count, .param_index = index};
    setText(message.param_id, name.toLatin1().toStdString());
    return message;
}

ParamRequestRead readOf(const char *name)
{
    ParamRequestRead read{.target_system = 255, .param_index = -1};
    setText(read.param_id, name);
    return read;
}

QStringList namesOf(const QList<ParamRequestRead> &reads)
{
    QStringList names;
    for (const ParamRequestRead &read : reads)
        names << QString::fromLatin1(textOf(read.param_id).data(), qsizetype(textOf(read.param_id).size()));
    return names;
}

// The exchange on its own: a record, a sender that keeps what is written, and a clock
// that moves only when the test says. The waits are the station's own.
struct ParameterRig
{
    TelemetryData record;
    SentFrames sent;
    ManualClock clock;
    std::optional<ParameterExchange> exchange{std::in_place, &record, sent.sender()};

    ParameterRig() { exchange->setClock(&clock); }
};

// What `done` was given, once it runs.
struct Outcome
{
    std::optional<nimbrel::Result<void>> result;
    ParameterExchange::Done done()
    {
        return [this](nimbrel::Result<void> r) { result = std::move(r); };
    }
};

} // namespace

class TestParameterExchange : public QObject
{
    Q_OBJECT

private slots:
    // The list is complete when the names held plus 50 reach the count announced; the
    // completion is reported once and the progress stays where it was then.
    void completion_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("sent"); // indices of the names, in the order they come
        QTest::addColumn<int>("completedBy"); // position in `sent` of the completing value; -1: never
        QTest::addColumn<int>("progress");

        QList<int> all;
        for (int i = 0; i < kArduPlaneCount; ++i)
            all << i;
        QTest::newRow("ArduPlane's 1406") << kArduPlaneCount << all << 1355 << 96;
        QTest::newRow("1000: the 950th name completes") << 1000 << all.mid(0, 1000) << 949 << 95;
        QTest::newRow("40: the first name completes") << 40 << all.mid(0, 40) << 0 << 3;

        QList<int> twice;
        for (int i = 0; i < 1000; ++i)
            twice << i << i;
        QTest::newRow("repeats do not count") << 1000 << twice << 2 * 949 << 95;

        QList<int> lossy;
        for (int i = 0; i < kArduPlaneCount; ++i)
            if (i >= 1400 || i % 14 != 3) // 100 lost
                lossy << i;
        QTest::newRow("100 of 1406 lost") << kArduPlaneCount << lossy << -1 << 93;
    }

    void completion()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, sent);
        QFETCH(int, completedBy);
        QFETCH(int, progress);

        ParameterRig rig;
        rig.exchange->requestParameters({});
        QCOMPARE(rig.sent.of<ParamRequestList>().size(), 1);
        QSignalSpy completes(&rig.record, &TelemetryData::parameterListCompleteChanged);
        MessageLog log("nimbrel.console");
        int completedAt = -1;
        for (int position = 0; position < sent.size(); ++position) {
            const int index = sent[position];
            rig.exchange->handleParamValue(paramValue(nameOf(index), float(index), 9, uint16_t(count), uint16_t(index)));
            if (completedAt < 0 && rig.record.parameterListComplete())
                completedAt = position;
        }
        QCOMPARE(completedAt, completedBy);
        QCOMPARE(rig.record.paramProgress(), progress);
        QCOMPARE(completes.count(), completedBy < 0 ? 0 : 1);
        QCOMPARE(rig.exchange->isLoading(), completedBy < 0);
        const int distinct = int(QSet<int>(sent.begin(), sent.end()).size());
        QCOMPARE(rig.record.parameters().size(), distinct);
        QCOMPARE(log.startingWith(QStringLiteral("参数加载完成")).size(), completedBy < 0 ? 0 : 1);
        if (completedBy >= 0)
            QCOMPARE(log.startingWith(QStringLiteral("参数加载完成")).first(),
                     QStringLiteral("参数加载完成，总参数=%1,已加载=%2").arg(count).arg(count - 50 > 0 ? count - 50 : 1));
        // In order of first arrival, each value as the aircraft sent it, no description yet.
        const Parameter &last = rig.record.parameters().last();
        QCOMPARE(last.name, nameOf(sent.last()));
        QCOMPARE(last.value, double(sent.last()));
        QCOMPARE(last.description, QString());
    }

    // The watchdog ends a download that stalls, 60 s after it started: complete with
    // names held.
    void theWatchdogEndsAStalledDownload()
    {
        ParameterRig rig;
        rig.exchange->requestParameters({});
        for (int i = 0; i < 10; ++i)
            rig.exchange->handleParamValue(paramValue(nameOf(i), 1, 9, kArduPlaneCount, uint16_t(i)));
        MessageLog log("nimbrel.console");
        rig.clock.advance(59999ms);
        QVERIFY(!rig.record.parameterListComplete());
        QVERIFY(log.messages().isEmpty());
        rig.clock.advance(1ms);
        QCOMPARE(log.messages(), QStringList{"参数加载超时，强制完成加载"});
        QVERIFY(rig.record.parameterListComplete());
        QVERIFY(!rig.exchange->isLoading());
        QCOMPARE(rig.record.paramProgress(), 1);
    }

    void aWatchdogWithNothingHeldLeavesTheListIncomplete()
    {
        ParameterRig rig;
        MessageLog log("nimbrel.console");
        rig.exchange->requestParameters({});
        rig.clock.advance(60s);
        QCOMPARE(log.messages(), QStringList{"参数加载超时，强制完成加载"});
        QVERIFY(!rig.record.parameterListComplete());
        // A later value that meets the rule still completes it.
        rig.exchange->handleParamValue(paramValue(QStringLiteral("THR_MAX"), 75, 2, 40));
        QVERIFY(rig.record.parameterListComplete());
    }

    // A new download restarts the watchdog: it fires 60 s after the last request.
    void aNewRequestRestartsTheWatchdog()
    {
        ParameterRig rig;
        rig.exchange->handleParamValue(paramValue(QStringLiteral("THR_MAX"), 75, 2, kArduPlaneCount));
        rig.exchange->requestParameters({});
        rig.clock.advance(50s);
        rig.exchange->requestParameters({});
        rig.clock.advance(50s);
        QVERIFY(!rig.record.parameterListComplete());
        rig.clock.advance(10s);
        QVERIFY(rig.record.parameterListComplete());
    }

    // Once the list is complete, or the exchange is stopped, the watchdog says nothing.
    void theWatchdogIsCancelled_data()
    {
        QTest::addColumn<bool>("byCompletion");
        QTest::newRow("by completion") << true;
        QTest::newRow("by stop") << false;
    }

    void theWatchdogIsCancelled()
    {
        QFETCH(bool, byCompletion);
        ParameterRig rig;
        MessageLog log("nimbrel.console");
        rig.exchange->requestParameters({});
        if (byCompletion)
            rig.exchange->handleParamValue(paramValue(QStringLiteral("THR_MAX"), 75, 2, 40));
        else
            rig.exchange->stop();
        rig.clock.advance(2min);
        QVERIFY(log.startingWith(QStringLiteral("参数加载超时")).isEmpty());
    }

    // The adapter the service drops stops its exchange: its watchdog says nothing.
    void aDroppedAdaptersWatchdogIsSilent()
    {
        LoopbackRig rig({.parameters = {.watchdog = 20ms}});
        rig.selectMavlink();
        MessageLog log("nimbrel.console");
        rig.service->requestParameters();
        rig.selectMavlink(); // a new adapter: the old one is disposed
        QTest::qWait(80);
        QVERIFY(log.startingWith(QStringLiteral("参数加载超时")).isEmpty());
    }

    // A second download: the list is incomplete again, the names held count at once.
    void aSecondDownload()
    {
        ParameterRig rig;
        rig.exchange->requestParameters({});
        for (int i = 0; i < 1000; ++i)
            rig.exchange->handleParamValue(paramValue(nameOf(i), float(i), 4, 1000, uint16_t(i)));
        QVERIFY(rig.record.parameterListComplete());

        Outcome requested;
        rig.exchange->requestParameters(requested.done());
        QVERIFY(requested.result && requested.result->ok());
        QVERIFY(!rig.record.parameterListComplete());
        QCOMPARE(rig.record.parameters().size(), 1000); // the list stays
        QCOMPARE(rig.sent.of<ParamRequestList>().size(), 2);
        QTest::ignoreMessage(QtInfoMsg, "参数加载完成，总参数=1000,已加载=1000");
        rig.exchange->handleParamValue(paramValue(nameOf(0), 5, 4, 1000));
        QVERIFY(rig.record.parameterListComplete());
        QCOMPARE(rig.record.paramProgress(), 100); // all 1000 names are held
    }

    // A write goes out with the type the aircraft announced for the name since the last
    // download started, REAL32 before that.
    void writesKeepTheAnnouncedType()
    {
        ParameterRig rig;
        const auto typesSent = [&] {
            QList<int> types;
            for (const ParamSet &set : rig.sent.of<ParamSet>())
                types << set.param_type;
            return types;
        };
        QTest::ignoreMessage(QtInfoMsg, "paramType=9");
        rig.exchange->setParameter(QStringLiteral("SERIAL1_BAUD"), 57, {});
        rig.exchange->handleParamValue(paramValue(QStringLiteral("SERIAL1_BAUD"), 57, MAV_PARAM_TYPE_INT32, 40));
        QTest::ignoreMessage(QtInfoMsg, "paramType=6");
        rig.exchange->setParameter(QStringLiteral("SERIAL1_BAUD"), 115, {});
        rig.exchange->requestParameters({});
        rig.exchange->setParameter(QStringLiteral("SERIAL1_BAUD"), 921, {});
        QCOMPARE(typesSent(), (QList<int>{MAV_PARAM_TYPE_REAL32, MAV_PARAM_TYPE_INT32, MAV_PARAM_TYPE_REAL32}));
        QCOMPARE(rig.sent.of<ParamSet>().at(1).param_value, 115.0f);
    }

    // PARAM_SET, 500 ms, then PARAM_REQUEST_READ and `done`; the answer replaces the
    // cached value in its place.
    void aWriteIsReadBack()
    {
        ParameterRig rig;
        for (int i = 0; i < 3; ++i)
            rig.exchange->handleParamValue(paramValue(nameOf(i), 1, 9, 3, uint16_t(i)));
        rig.exchange->handleParamValue(paramValue(QStringLiteral("THR_MAX"), 75, 2, 4, 3));

        Outcome written;
        rig.exchange->setParameter(QStringLiteral("THR_MAX"), 80, written.done());
        QCOMPARE(rig.sent.written.size(), 1);
        QCOMPARE(rig.sent.of<ParamSet>().size(), 1);
        rig.clock.advance(499ms);
        QVERIFY(!written.result);
        QCOMPARE(rig.sent.written.size(), 1);
        rig.clock.advance(1ms);
        QVERIFY(written.result && written.result->ok());
        const QList<ParamRequestRead> reads = rig.sent.of<ParamRequestRead>();
        QCOMPARE(namesOf(reads), QStringList{"THR_MAX"});
        QCOMPARE(reads[0].param_index, int16_t(-1));
        QCOMPARE(rig.sent.written.size(), 2);

        rig.exchange->handleParamValue(paramValue(QStringLiteral("THR_MAX"), 80, 2, 4, 3));
        QCOMPARE(rig.record.parameters().size(), 4);
        QCOMPARE(rig.record.parameters().at(3).name, QStringLiteral("THR_MAX"));
        QCOMPARE(rig.record.parameters().at(3).value, 80.0);
    }

    // The pause runs on the record: a write and a read finish, and the write is read
    // back, even when the exchange is gone meanwhile (a new connect replaced the adapter).
    void thePausesOutliveTheExchange()
    {
        ParameterRig rig;
        Outcome written;
        Outcome read;
        rig.exchange->setParameter(QStringLiteral("THR_MAX"), 80, written.done());
        rig.exchange->requestParameter(QStringLiteral("ARSPD_FBW_MIN"), read.done());
        rig.exchange.reset();
        rig.clock.advance(500ms);
        QVERIFY(written.result && written.result->ok());
        QVERIFY(read.result && read.result->ok());
        QCOMPARE(namesOf(rig.sent.of<ParamRequestRead>()), (QStringList{"ARSPD_FBW_MIN", "THR_MAX"}));
    }

    // PARAM_REQUEST_READ at once, `done` 100 ms later.
    void aSingleReadIsPaced()
    {
        ParameterRig rig;
        Outcome read;
        rig.exchange->requestParameter(QStringLiteral("FS_LONG_ACTN"), read.done());
        QCOMPARE(namesOf(rig.sent.of<ParamRequestRead>()), QStringList{"FS_LONG_ACTN"});
        rig.clock.advance(99ms);
        QVERIFY(!read.result);
        rig.clock.advance(1ms);
        QVERIFY(read.result && read.result->ok());
    }

    // The autopilot asking for a serial port's baud rate or protocol is answered by a
    // read of it, 500 ms later; other names are left alone.
    void theAutopilotsReadOfASerialPort()
    {
        ParameterRig rig;
        for (const char *name : {"SERIAL2_OPTIONS", "GPS_PROTOCOL", "SERIAL2_PROTOCOL", "SERIAL5_BAUD"})
            rig.exchange->handleParamRequestRead(readOf(name));
        rig.clock.advance(499ms);
        QVERIFY(rig.sent.written.isEmpty());
        rig.clock.advance(1ms);
        QCOMPARE(namesOf(rig.sent.of<ParamRequestRead>()), (QStringList{"SERIAL2_PROTOCOL", "SERIAL5_BAUD"}));
    }

    // What the aircraft sends never crashes the station; a name it cannot be is dropped,
    // anything else is kept as sent.
    void oddValues_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("kept"); // the name held afterwards; empty: dropped

        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        QTest::newRow("count 0") << QByteArray("THR_MAX") << 75.0f << 0
                                 << "Error handling parameter value: param_count 为 0，无法计算进度" << "THR_MAX";
        QTest::newRow("NaN") << QByteArray("SIM_WIND_DIR") << nan << 40 << "" << "SIM_WIND_DIR";
        QTest::newRow("infinite") << QByteArray("SIM_RATE_HZ") << -inf << 40 << "" << "SIM_RATE_HZ";
        QTest::newRow("all 16 characters") << QByteArray("Q_A_RAT_RLL_FLTD") << 1.0f << 40 << "" << "Q_A_RAT_RLL_FLTD";
        QTest::newRow("byte 0x80 and above") << QByteArray("THR_M\xc3\x84X") << 1.0f << 40
                                             << "Error handling parameter value: 参数名含非 ASCII 字节 0xc3" << "";
        QTest::newRow("only NUL") << QByteArray(16, '\0') << 1.0f << 40
                                  << "Error handling parameter value: 参数名为空" << "";
    }

    void oddValues()
    {
        QFETCH(QByteArray, id);
        QFETCH(float, value);
        QFETCH(int, count);
        QFETCH(QString, printed);
        QFETCH(QString, kept);

        ParameterRig rig;
        rig.exchange->requestParameters({});
        ParamValue message{.param_value = value, .param_type = 9, .param_count = uint16_t(count)};
        std::copy_n(id.constData(), std::min<qsizetype>(id.size(), 16), message.param_id.begin());
        MessageLog log("nimbrel.console");
        rig.exchange->handleParamValue(message);
        QCOMPARE(log.startingWith(QStringLiteral("Error handling parameter value")),
                 printed.isEmpty() ? QStringList() : QStringList{printed});
        const QList<Parameter> &held = rig.record.parameters();
        QCOMPARE(held.isEmpty(), kept.isEmpty());
        if (kept.isEmpty())
            return;
        QCOMPARE(held[0].name, kept);
        QVERIFY(nimbrel::sameValue(held[0].value, double(value)));
        QCOMPARE(rig.record.parameterListComplete(), count > 0);
        QCOMPARE(rig.record.paramProgress(), count > 0 ? 3 : 0);
    }

    // After every detection that picks MAVLink, the download starts by itself; after
    // CRSF nothing is sent.
    void detectionStartsTheDownload_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<int>("requests");
        const QByteArray sysStatus = LoopbackRig::frameOf(SysStatus{.voltage_battery = 12600, .battery_remaining = 80});
        QTest::newRow("MAVLink recognised") << sysStatus << 1;
        QTest::newRow("nothing recognised in time") << QByteArray("boot text\r\n") << 1;
        // A CRSF battery frame: address, length, type 0x08, 8 bytes, CRC-8.
        QTest::newRow("CRSF recognised") << QByteArray::fromHex("c80a08007e00050000645087") << 0;
    }

    void detectionStartsTheDownload()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(int, requests);
        LoopbackRig rig;
        rig.service->setTimings({.detection = 100ms, .mavlink = {}});
        rig.link->disconnect(nullptr);
        rig.link->setIsConnected(true); // the link comes up: detection starts
        QVERIFY(rig.service->isDetecting());
        for (int i = 0; i < 6 && rig.service->isDetecting(); ++i)
            rig.link->deliver(chunk);
        QTRY_VERIFY(!rig.service->isDetecting());
        QCOMPARE(rig.link->sentOf<ParamRequestList>().size(), requests);
        if (requests) {
            QVERIFY(!rig.record()->parameterListComplete());
            rig.aircraft(paramValue(QStringLiteral("THR_MAX"), 75, 2, 40));
            QVERIFY(rig.record()->parameterListComplete());
        }
    }

    // Through the service and the adapter: the write goes out, is read back after the
    // pause, and the answer lands in the record.
    void theServiceWritesThroughTheAdapter()
    {
        LoopbackRig rig({.parameters = {.writePause = 20ms}});
        rig.selectMavlink();
        rig.aircraft(paramValue(QStringLiteral("THR_MAX"), 75, 2, 1));
        Outcome written;
        rig.service->setParameter(QStringLiteral("THR_MAX"), 80, written.done());
        QCOMPARE(rig.link->sentOf<ParamSet>().size(), 1);
        QCOMPARE(rig.link->sentOf<ParamSet>()[0].param_type, uint8_t(2));
        QTRY_VERIFY(written.result && written.result->ok());
        QCOMPARE(namesOf(rig.link->sentOf<ParamRequestRead>()), QStringList{"THR_MAX"});
        rig.aircraft(paramValue(QStringLiteral("THR_MAX"), 80, 2, 1));
        QCOMPARE(rig.record()->parameters().at(0).value, 80.0);
    }
};

NIMBREL_TEST_CLASS(TestParameterExchange)
#include "tst_parameter_exchange.moc"
