#include "loopback_rig.h"
#include "manual_clock.h"
#include "message_log.h"
#include "parameter_exchange.h"
#include "sent_frames.h"
#include "test_suite.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <optional>

using namespace nimbrel::mavlink;
using namespace std::chrono_literals;
using Status = ParameterWriteResult::Status;

namespace {

constexpr uint16_t kNoIndex = 0xFFFF; // ArduPilot's index of an answer by name

// A name of the table by index, of varied lengths up to the 16 the field holds.
QString nameOf(int index)
{
    static const char *const stems[] = {"Q_A_RAT_RLL", "SERVO", "ARSPD_FBW", "SR0_EXTRA"};
    return QStringLiteral("%1_%2").arg(QLatin1StringView(stems[index % 4])).arg(index);
}

ParamValue paramValue(const QString &name, float value, uint8_t type, int count, int index = 0)
{
    ParamValue message{.param_value = value, .param_type = type, .param_count = uint16_t(count),
                       .param_index = uint16_t(index)};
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

// The indices asked for by index (empty id), in order.
QList<int> indicesAskedFor(const QList<ParamRequestRead> &reads)
{
    QList<int> indices;
    for (const ParamRequestRead &read : reads)
        if (read.param_index >= 0 && read.param_id[0] == '\0')
            indices << read.param_index;
    return indices;
}

// One PARAM_VALUE of a scripted list: the name at an index, with the count it announces.
struct Entry
{
    int index;
    QString name;
    int count;
};
using Stream = QList<Entry>;

Stream listOf(int count, int from = 0, int to = -1)
{
    Stream stream;
    for (int i = from; i < (to < 0 ? count : to); ++i)
        stream << Entry{i, nameOf(i), count};
    return stream;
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

    void feed(const Stream &stream)
    {
        for (const Entry &entry : stream)
            exchange->handleParamValue(paramValue(entry.name, float(entry.index), MAV_PARAM_TYPE_REAL32, entry.count,
                                                  entry.index));
    }
    // Lets each quiet wait run out until the exchange stops asking; the aircraft stays silent.
    void waitOutTheRounds()
    {
        for (int i = 0; i < 1000 && exchange->isLoading(); ++i)
            clock.advance(exchange->timings().quiet);
    }
    int indicesAsked() const { return int(indicesAskedFor(sent.of<ParamRequestRead>()).size()); }
    QStringList listed() const
    {
        QStringList names;
        for (const Parameter &parameter : record.parameters())
            names << parameter.name;
        return names;
    }
};

// What a write ended in, once it has.
struct Written
{
    std::optional<ParameterWriteResult> result;
    ParameterExchange::WriteDone done()
    {
        return [this](const ParameterWriteResult &r) { result = r; };
    }
};

} // namespace

class TestParameterExchange : public QObject
{
    Q_OBJECT

private slots:
    // Complete means every index below the latest count; whatever the aircraft sends
    // beside it is neither listed nor counted, and a list with gaps the aircraft never
    // fills ends incomplete after three rounds of requests by index.
    void completeness_data()
    {
        QTest::addColumn<Stream>("stream");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("listed");   // names the record holds at the end
        QTest::addColumn<int>("progress"); // percent at the end
        QTest::addColumn<int>("askedPerRound"); // indices asked for by index in each round

        QTest::newRow("all 300") << listOf(300) << true << 300 << 100 << 0;
        QTest::newRow("299 of 300") << listOf(300, 0, 299) << false << 299 << 99 << 1;
        QTest::newRow("260 of 300") << listOf(300, 0, 260) << false << 260 << 86 << 40;

        Stream beyond = listOf(300, 0, 240);
        for (int i = 300; i < 360; ++i)
            beyond << Entry{i, nameOf(i), 300};
        QTest::newRow("60 beyond the count") << beyond << false << 240 << 80 << 60;

        Stream renamed = listOf(300, 0, 150);
        for (int i = 0; i < 150; ++i)
            renamed << Entry{i, QStringLiteral("OTHER_%1").arg(i), 300};
        QTest::newRow("150 indices under two names") << renamed << false << 150 << 50 << 150;

        Stream shrinking = listOf(300, 0, 150);
        for (int i = 150; i < 300; ++i)
            shrinking << Entry{i, nameOf(i), 120};
        QTest::newRow("count 300 drops to 120") << shrinking << true << 120 << 100 << 0;

        Stream grown = listOf(120);
        grown << listOf(300, 120, 300);
        QTest::newRow("count 120 grows to 300") << grown << true << 300 << 100 << 0;
    }

    void completeness()
    {
        QFETCH(Stream, stream);
        QFETCH(bool, complete);
        QFETCH(int, listed);
        QFETCH(int, progress);
        QFETCH(int, askedPerRound);

        ParameterRig rig;
        rig.exchange->setTimings({.watchdog = 10min}); // the rounds end it, not the watchdog
        rig.exchange->requestParameters({});
        rig.feed(stream);
        rig.waitOutTheRounds();
        QCOMPARE(rig.record.parameterListComplete(), complete);
        QCOMPARE(rig.record.parameterListIncomplete(), !complete);
        QCOMPARE(rig.record.parameters().size(), listed);
        QCOMPARE(rig.record.paramProgress(), progress);
        QCOMPARE(rig.record.parametersReceived(), listed);
        QCOMPARE(rig.indicesAsked(), askedPerRound * ParameterExchange::kMissingRounds);
        QVERIFY(!rig.exchange->isLoading());
    }

    // Once the stream is quiet the missing indices are asked for a few at a time, the next
    // few as soon as those have come; answered, they complete the list.
    void missingIndicesAreAskedForAFewAtATime()
    {
        constexpr int kCount = 1406;
        ParameterRig rig;
        rig.exchange->requestParameters({});
        QList<int> lost;
        for (int i = 0; i < kCount; ++i)
            if (i % 28 == 5)
                lost << i;
        Stream stream;
        for (int i = 0; i < kCount; ++i)
            if (!lost.contains(i))
                stream << Entry{i, nameOf(i), kCount};
        rig.feed(stream);
        rig.clock.advance(rig.exchange->timings().quiet - 1ms);
        QCOMPARE(rig.indicesAsked(), 0);
        rig.clock.advance(1ms);
        QList<int> asked = indicesAskedFor(rig.sent.of<ParamRequestRead>());
        QCOMPARE(asked, lost.mid(0, ParameterExchange::kMissingAskedAtOnce));
        QCOMPARE(rig.record.paramProgress(), (kCount - int(lost.size())) * 100 / kCount);
        // The aircraft answers each request as it comes; no wait runs out meanwhile.
        for (qsizetype answered = 0; answered < asked.size();) {
            const int index = asked[answered++];
            rig.feed({Entry{index, nameOf(index), kCount}});
            asked = indicesAskedFor(rig.sent.of<ParamRequestRead>());
        }
        QCOMPARE(asked, lost);
        QVERIFY(rig.record.parameterListComplete());
        QCOMPARE(rig.record.paramProgress(), 100);
        QCOMPARE(rig.record.parameters().size(), kCount);
        QVERIFY(!rig.exchange->isLoading());
    }

    // A refresh asks again: the list is open, and the indices still missing are asked for
    // in three new rounds.
    void aRefreshAsksAgain()
    {
        ParameterRig rig;
        rig.exchange->setTimings({.watchdog = 10min});
        rig.exchange->requestParameters({});
        rig.feed(listOf(40, 0, 39));
        rig.waitOutTheRounds();
        QVERIFY(rig.record.parameterListIncomplete());
        QCOMPARE(rig.indicesAsked(), 3);

        rig.exchange->requestParameters({});
        QCOMPARE(rig.sent.of<ParamRequestList>().size(), 2);
        QVERIFY(!rig.record.parameterListIncomplete());
        QVERIFY(!rig.record.parameterListComplete());
        rig.clock.advance(rig.exchange->timings().quiet);
        QCOMPARE(rig.indicesAsked(), 4);
        rig.feed({Entry{39, nameOf(39), 40}});
        QVERIFY(rig.record.parameterListComplete());
        QVERIFY(!rig.record.parameterListIncomplete());
    }

    // The watchdog ends a download that trickles on without ever going quiet: the list is
    // incomplete, never complete, and says so in the log.
    void theWatchdogNeverCompletesAPartialList_data()
    {
        QTest::addColumn<int>("sent"); // of 300, one every 500 ms
        QTest::newRow("nothing") << 0;
        QTest::newRow("a third") << 100;
    }

    void theWatchdogNeverCompletesAPartialList()
    {
        QFETCH(int, sent);
        ParameterRig rig;
        MessageLog log("nimbrel.console");
        rig.exchange->requestParameters({});
        for (int i = 0; i < sent; ++i) {
            rig.feed({Entry{i, nameOf(i), 300}});
            rig.clock.advance(500ms);
        }
        QVERIFY(rig.exchange->isLoading());
        rig.clock.advance(rig.exchange->timings().watchdog - std::chrono::milliseconds(500 * sent));
        QVERIFY(!rig.exchange->isLoading());
        QVERIFY(!rig.record.parameterListComplete());
        QVERIFY(rig.record.parameterListIncomplete());
        QCOMPARE(rig.record.parameters().size(), sent);
        QCOMPARE(log.startingWith(QStringLiteral("Parameter list incomplete")),
                 QStringList{QStringLiteral("Parameter list incomplete: %1 of %2 received").arg(sent).arg(sent ? 300 : 0)});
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
        QVERIFY(log.startingWith(QStringLiteral("Parameter list")).isEmpty());
    }

    // A name is the bytes up to the first NUL, as they are; a name with a byte outside
    // printable ASCII, or none at all, is dropped with a line in the log.
    void names_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QString>("kept"); // empty: dropped
        QTest::addColumn<QString>("logged");

        QTest::newRow("junk after NUL") << QByteArray("THR_MAX\0GARBAGE1", 16) << "THR_MAX" << "";
        QTest::newRow("all 16 characters") << QByteArray("Q_A_RAT_RLL_FLTD") << "Q_A_RAT_RLL_FLTD" << "";
        QTest::newRow("leading space") << QByteArray(" THR_MAX") << " THR_MAX" << "";
        QTest::newRow("trailing space") << QByteArray("THR_MAX ") << "THR_MAX " << "";
        QTest::newRow("escape sequence") << QByteArray("\x1b[31mTHR_MAX") << ""
                                         << "Parameter value dropped: a name with byte 0x1b";
        QTest::newRow("delete") << QByteArray("THR\x7f") << "" << "Parameter value dropped: a name with byte 0x7f";
        QTest::newRow("byte 0x80 and above") << QByteArray("THR_M\xc3\x84X") << ""
                                             << "Parameter value dropped: a name with byte 0xc3";
        QTest::newRow("only NUL") << QByteArray(16, '\0') << "" << "Parameter value dropped: an empty name";
    }

    void names()
    {
        QFETCH(QByteArray, id);
        QFETCH(QString, kept);
        QFETCH(QString, logged);

        ParameterRig rig;
        rig.exchange->requestParameters({});
        ParamValue message{.param_value = 1, .param_type = 9, .param_count = 1, .param_index = 0};
        std::copy_n(id.constData(), std::min<qsizetype>(id.size(), 16), message.param_id.begin());
        MessageLog log("nimbrel.console");
        rig.exchange->handleParamValue(message);
        QCOMPARE(log.startingWith(QStringLiteral("Parameter value dropped")),
                 logged.isEmpty() ? QStringList() : QStringList{logged});
        QCOMPARE(rig.listed(), kept.isEmpty() ? QStringList() : QStringList{kept});
        QCOMPARE(rig.record.parameterListComplete(), !kept.isEmpty());
    }

    // A write ends in the aircraft's PARAM_VALUE for the name, compared as its type keeps
    // the value: its echo without an index, or the answer to the write's own re-read; the
    // list's value still on its way does not end it. A silent aircraft gets the re-read,
    // then the whole write once more.
    void writes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("stale");       // the list's PARAM_VALUE of the old value comes after the PARAM_SET
        QTest::addColumn<int>("silentFrames"); // frames the aircraft leaves unanswered
        QTest::addColumn<float>("answer");     // what it answers then
        QTest::addColumn<int>("answerIndex");  // the param_index of that answer
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("frames"); // what went out: S = PARAM_SET, R = PARAM_REQUEST_READ

        const QStringList once{"S"};
        const int echo = kNoIndex;
        QTest::newRow("confirmed") << int(MAV_PARAM_TYPE_INT8) << 80.0 << false << 0 << 80.0f << echo
                                   << int(Status::confirmed) << once;
        QTest::newRow("a real as a float") << int(MAV_PARAM_TYPE_REAL32) << 0.1 << false << 0 << 0.1f << echo
                                           << int(Status::confirmed) << once;
        QTest::newRow("2.999 kept as 3") << int(MAV_PARAM_TYPE_INT16) << 2.999 << false << 0 << 3.0f << echo
                                         << int(Status::confirmed) << once;
        QTest::newRow("clamped by INT8") << int(MAV_PARAM_TYPE_INT8) << 150.0 << false << 0 << 127.0f << echo
                                         << int(Status::differs) << once;
        QTest::newRow("another value") << int(MAV_PARAM_TYPE_REAL32) << 12.5 << false << 0 << 12.0f << echo
                                       << int(Status::differs) << once;
        QTest::newRow("the list's old value still on its way, then the echo")
            << int(MAV_PARAM_TYPE_INT8) << 80.0 << true << 0 << 80.0f << echo << int(Status::confirmed) << once;
        QTest::newRow("answered on the re-read") << int(MAV_PARAM_TYPE_INT8) << 80.0 << false << 1 << 80.0f << echo
                                                 << int(Status::confirmed) << QStringList{"S", "R"};
        QTest::newRow("the re-read answered with its index")
            << int(MAV_PARAM_TYPE_INT8) << 80.0 << false << 1 << 80.0f << 0 << int(Status::confirmed)
            << QStringList{"S", "R"};
        QTest::newRow("answered on the retry") << int(MAV_PARAM_TYPE_INT8) << 80.0 << false << 2 << 80.0f << echo
                                               << int(Status::confirmed) << QStringList{"S", "R", "S"};
        QTest::newRow("silent") << int(MAV_PARAM_TYPE_INT8) << 80.0 << false << 4 << 0.0f << echo
                                << int(Status::timedOut) << QStringList{"S", "R", "S", "R"};
        QTest::newRow("silent but for the list's old value")
            << int(MAV_PARAM_TYPE_INT8) << 80.0 << true << 4 << 0.0f << echo << int(Status::timedOut)
            << QStringList{"S", "R", "S", "R"};
    }

    void writes()
    {
        QFETCH(int, type);
        QFETCH(double, value);
        QFETCH(bool, stale);
        QFETCH(int, silentFrames);
        QFETCH(float, answer);
        QFETCH(int, answerIndex);
        QFETCH(int, status);
        QFETCH(QStringList, frames);

        ParameterRig rig;
        rig.exchange->handleParamValue(paramValue(QStringLiteral("THR_MAX"), 75, uint8_t(type), 1));
        Written written;
        rig.exchange->writeParameter(QStringLiteral("THR_MAX"), value, written.done());
        if (stale) {
            rig.exchange->handleParamValue(paramValue(QStringLiteral("THR_MAX"), 75, uint8_t(type), 1, 0));
            QCOMPARE(rig.record.parameters().at(0).value, 75.0);
        }
        const auto answerWait = rig.exchange->timings().answer;
        for (int i = 0; i < silentFrames; ++i) {
            QVERIFY(!written.result);
            rig.clock.advance(answerWait);
        }
        if (silentFrames < 4)
            rig.exchange->handleParamValue(paramValue(QStringLiteral("THR_MAX"), answer, uint8_t(type), 1, answerIndex));
        QVERIFY(written.result);
        QCOMPARE(int(written.result->status), status);
        QCOMPARE(written.result->name, QStringLiteral("THR_MAX"));
        QCOMPARE(written.result->sent, value);
        QCOMPARE(written.result->held.has_value(), silentFrames < 4);
        if (written.result->held)
            QCOMPARE(*written.result->held, double(answer));
        // The record holds the aircraft's value in every case.
        QCOMPARE(rig.record.parameters().at(0).value, silentFrames < 4 ? double(answer) : 75.0);

        QStringList sent;
        for (const QByteArray &block : rig.sent.written)
            sent << (messagesOf<ParamSet>({block}).isEmpty() ? "R" : "S");
        QCOMPARE(sent, frames);
        for (const ParamSet &set : rig.sent.of<ParamSet>()) {
            QCOMPARE(set.param_type, uint8_t(type));
            QCOMPARE(set.param_value, float(value));
        }
        rig.clock.advance(10s); // nothing more goes out, and the result stays
        QCOMPARE(rig.sent.written.size(), frames.size());
    }

    // Two writes of one name end on one answer each, in order; a read ends on any.
    void writesOfOneNameEndInTurn()
    {
        ParameterRig rig;
        Written first, second;
        QList<std::optional<double>> read;
        rig.exchange->writeParameter(QStringLiteral("THR_MAX"), 80, first.done());
        rig.exchange->writeParameter(QStringLiteral("THR_MAX"), 90, second.done());
        rig.exchange->readParameter(QStringLiteral("THR_MAX"), [&](std::optional<double> v) { read << v; });
        rig.exchange->handleParamValue(paramValue(QStringLiteral("THR_MAX"), 80, 2, 1, kNoIndex));
        QVERIFY(first.result && first.result->confirmed());
        QVERIFY(!second.result);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().value_or(-1), 80.0);
        rig.exchange->handleParamValue(paramValue(QStringLiteral("THR_MAX"), 90, 2, 1, kNoIndex));
        QVERIFY(second.result && second.result->confirmed());
    }

    // A read asks twice, then ends with no value; stop() ends what waits as noLink.
    void readsAndStop()
    {
        ParameterRig rig;
        QList<std::optional<double>> read;
        rig.exchange->readParameter(QStringLiteral("RTL_ALTITUDE"), [&](std::optional<double> v) { read << v; });
        rig.clock.advance(rig.exchange->timings().answer);
        QVERIFY(read.isEmpty());
        rig.clock.advance(rig.exchange->timings().answer);
        QCOMPARE(read.size(), 1);
        QVERIFY(!read.first().has_value());
        QCOMPARE(namesOf(rig.sent.of<ParamRequestRead>()), (QStringList{"RTL_ALTITUDE", "RTL_ALTITUDE"}));

        Written written;
        rig.exchange->writeParameter(QStringLiteral("THR_MAX"), 80, written.done());
        rig.exchange->stop();
        QVERIFY(written.result);
        QVERIFY(written.result->status == Status::noLink);
        rig.clock.advance(10s);
        QCOMPARE(rig.sent.of<ParamSet>().size(), 1);
    }

    // A write goes out with the type the aircraft last announced for the name, REAL32
    // before that.
    void writesKeepTheAnnouncedType()
    {
        ParameterRig rig;
        rig.exchange->writeParameter(QStringLiteral("SERIAL1_BAUD"), 57, {});
        rig.exchange->handleParamValue(paramValue(QStringLiteral("SERIAL1_BAUD"), 57, MAV_PARAM_TYPE_INT32, 40, 3));
        rig.exchange->writeParameter(QStringLiteral("SERIAL1_BAUD"), 115, {});
        QList<int> types;
        for (const ParamSet &set : rig.sent.of<ParamSet>())
            types << set.param_type;
        QCOMPARE(types, (QList<int>{MAV_PARAM_TYPE_REAL32, MAV_PARAM_TYPE_INT32}));
    }

    // An answer by name (no index) updates a name held or awaited, and lists nothing new.
    void answersByNameListNothingNew()
    {
        ParameterRig rig;
        MessageLog log("nimbrel.console");
        rig.exchange->handleParamValue(paramValue(QStringLiteral("STRANGER"), 1, 9, 10, kNoIndex));
        QVERIFY(rig.listed().isEmpty());
        QCOMPARE(log.startingWith(QStringLiteral("Parameter value dropped")),
                 QStringList{"Parameter value dropped: STRANGER without an index"});
        rig.exchange->handleParamValue(paramValue(QStringLiteral("THR_MAX"), 75, 2, 10, 4));
        rig.exchange->handleParamValue(paramValue(QStringLiteral("THR_MAX"), 80, 2, 10, kNoIndex));
        QCOMPARE(rig.listed(), QStringList{"THR_MAX"});
        QCOMPARE(rig.record.parameters().at(0).value, 80.0);
        QCOMPARE(rig.record.parametersReceived(), 1);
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

    // Quick reconnects: every connection that is recognised as MAVLink requests the list
    // once, whether the connection before it was too short to be recognised or not; one
    // that is not recognised while it lasts requests nothing.
    void everyRecognisedConnectionRequestsTheListOnce()
    {
        LoopbackRig rig;
        const QByteArray sysStatus = LoopbackRig::frameOf(SysStatus{.voltage_battery = 12600, .battery_remaining = 80});
        const QByteArray heartbeat = LoopbackRig::frameOf(Heartbeat{.type = 1, .autopilot = 3, .system_status = 4});
        QList<int> requests;
        rig.link->setIsConnected(false); // the rig starts linked; each cycle links anew
        for (int cycle = 0; cycle < 100; ++cycle) {
            // Every third connection ends before the detection can decide.
            const int chunks = cycle % 3 == 1 ? 3 : 7;
            const qsizetype before = rig.link->sentOf<ParamRequestList>().size();
            rig.link->setIsConnected(true);
            rig.link->deliver(sysStatus);
            for (int chunk = 1; chunk < chunks; ++chunk)
                rig.link->deliver(heartbeat);
            requests << int(rig.link->sentOf<ParamRequestList>().size() - before);
            rig.link->setIsConnected(false);
        }
        for (int cycle = 0; cycle < 100; ++cycle)
            QCOMPARE(requests[cycle], cycle % 3 == 1 ? 0 : 1);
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
            rig.aircraft(paramValue(QStringLiteral("THR_MAX"), 75, 2, 1));
            QVERIFY(rig.record()->parameterListComplete());
        }
    }
};

NIMBREL_TEST_CLASS(TestParameterExchange)
#include "tst_parameter_exchange.moc"
