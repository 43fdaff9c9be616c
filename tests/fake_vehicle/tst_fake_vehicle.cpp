/*
 * Tests FakeVehicle from the ground station's side over a real loopback TCP or UDP link. The local
 * Station class opens the socket and feeds each read into a Parser. It keeps every decoded frame
 * in arrival order and sends records serialized with the station's ids. Each test configures the
 * vehicle first, then connects a Station and checks ready(). It then sends requests and blocks in
 * waitFor, which polls the event loop until enough frames of a type have arrived. Finally it
 * compares what the station received with what the vehicle's accessors report.
 */
#include "arduplane_parameters.h"
#include "fake_vehicle.h"
#include "mavlink_serializer.h"
#include "simulated_arduplane.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>
#include <limits>

using namespace nimbrel::mavlink;

namespace {

// The station's side of the link: a plain socket and the codec, as the station talks.
class Station
{
public:
    // Readiness needs different steps per transport. TCP connects to the port the vehicle listens
    // on, and UDP has the vehicle bind a port and then learn the station's port. Tests should send
    // nothing until ready() is true.
    Station(FakeVehicle &vehicle, const QString &transport)
    {
        if (transport == "tcp") {
            m_tcp.connectToHost(QHostAddress::LocalHost, vehicle.listenTcp());
            // The lambda's context is m_tcp, so the connection goes away with the socket. Each
            // read hands the parser whatever bytes arrived, which may be part of a frame or
            // several frames.
            QObject::connect(&m_tcp, &QTcpSocket::readyRead, &m_tcp, [this] { receive(m_tcp.readAll()); });
            // A connected socket is not enough. Readiness also waits until the vehicle reports a
            // station, so the first request goes out only after the vehicle has taken the
            // connection.
            m_ready = m_tcp.waitForConnected(nimbrel::test::kStateWaitMs)
                      && QTest::qWaitFor([&] { return vehicle.hasStation(); }, nimbrel::test::kStateWaitMs);
        } else {
            // In UDP mode m_tcp never connects, which is what later steers sendBytes to datagrams.
            m_vehiclePort = vehicle.bindUdp();
            // Binding with no port lets the system choose one, which localPort() then reads.
            m_udp.bind(QHostAddress::LocalHost);
            QObject::connect(&m_udp, &QUdpSocket::readyRead, &m_udp, [this] {
                // One readyRead can cover several queued datagrams, so all of them are drained
                // here. Otherwise a datagram could sit unread until the next one arrived.
                while (m_udp.hasPendingDatagrams())
                    receive(m_udp.receiveDatagram().data());
            });
            // This has to follow the bind, because localPort() is 0 before it and the vehicle
            // would be told to send nowhere.
            vehicle.setUdpPeer(m_udp.localPort());
            // UDP has no handshake, so readiness only means the vehicle got a nonzero port.
            m_ready = m_vehiclePort != 0;
        }
    }

    bool ready() const { return m_ready; }

    template <typename Record>
    void send(const Record &record)
    {
        // The second header field, 255, is the station's system id; recordsWhatArrives checks it
        // on the vehicle side. The vehicle addresses its answers back to it (target_system 255 in
        // the tests).
        const FrameBytes frame = serializeV2(record, {0, 255, 0});
        sendBytes(QByteArray(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size())));
    }

    void sendBytes(const QByteArray &bytes)
    {
        // The transport is chosen from the TCP state on every call. In a UDP Station the TCP
        // socket is never connected, so every write becomes a datagram to the vehicle's bound
        // port.
        if (m_tcp.state() == QAbstractSocket::ConnectedState)
            m_tcp.write(bytes);
        else
            m_udp.writeDatagram(bytes, QHostAddress::LocalHost, m_vehiclePort);
    }

    template <typename Record>
    QList<Record> receivedOf() const
    {
        // The stored frames are scanned and decoded on every call. Since waitFor polls through
        // this, a long test re-decodes often, and the cost grows with the frame count.
        QList<Record> records;
        for (const StoredFrame &frame : m_received)
            if (frame.msgid() == Record::msgid)
                records << frame.decode<Record>();
        return records;
    }

    // Waits until `count` frames of Record have arrived in all, and gives the last.
    template <typename Record>
    Record waitFor(int count = 1)
    {
        // The count is cumulative over everything received since the Station was built, not since
        // the last send. For example, waitFor<ParamValue>(3) after two earlier answers waits only
        // for one more.
        if (!QTest::qWaitFor([&] { return receivedOf<Record>().size() >= count; }, nimbrel::test::kStateWaitMs))
            qWarning("%d %s expected, %lld arrived", count, Record::msgname.data(),
                     static_cast<long long>(receivedOf<Record>().size()));
        const QList<Record> records = receivedOf<Record>();
        // The count-th record in arrival order is returned, which is not the newest if more have
        // already arrived. When fewer than count arrived, a value-initialized Record is returned
        // so the caller's comparisons fail rather than crash.
        return records.size() >= count ? records[count - 1] : Record{};
    }

    // Frames of every type are kept in arrival order from construction on, and nothing removes
    // them. Tests index this directly: front() is the first frame the vehicle sent after
    // connecting.
    const std::vector<StoredFrame> &received() const { return m_received; }

private:
    void receive(const QByteArray &bytes)
    {
        // The parser may keep a partial frame between calls. The callback runs once per complete
        // frame, in order, so m_received mirrors the wire order.
        m_parser.feed({reinterpret_cast<const uint8_t *>(bytes.constData()), std::size_t(bytes.size())},
                      [this](const Frame &frame) { m_received.emplace_back(frame); });
    }

    QTcpSocket m_tcp;
    QUdpSocket m_udp;
    quint16 m_vehiclePort = 0;
    bool m_ready = false;
    Parser m_parser;
    // This grows without bound for the Station's lifetime. That is what makes the cumulative
    // counts in waitFor meaningful.
    std::vector<StoredFrame> m_received;
};

QString nameOf(const ParamValue &value)
{
    // textOf is called twice, once for the data and once for the length, and the result is read as
    // Latin-1. parameterReadAndSet compares it equal to the bare name, so nothing from the rest of
    // the 16-byte field shows up here.
    return QString::fromLatin1(textOf(value.param_id).data(), qsizetype(textOf(value.param_id).size()));
}

ParamSet paramSet(const char *name, float value)
{
    // The type field is 9, the one the data rows call real32. parameterReadAndSet checks that the
    // vehicle answers with the stored parameter's own type instead.
    ParamSet set{.target_system = 1, .param_value = value, .param_type = 9};
    setText(set.param_id, name);
    return set;
}

ParamRequestRead paramRead(const char *name, int16_t index = -1)
{
    // With the default index -1 the request goes by name. Passing an empty name and an index, as
    // in paramRead("", 1), reads by position in the vehicle's list instead.
    ParamRequestRead read{.target_system = 1, .param_index = index};
    setText(read.param_id, name);
    return read;
}

MissionItemInt missionItem(uint16_t seq)
{
    // Every field derives from seq so items are told apart. For seq 1: x 301234568, y 1201234566,
    // z 101 and param4 1.
    return {.target_system = 1, .seq = seq, .frame = 3, .command = 16, .autocontinue = 1, .param4 = float(seq),
            .x = 301234567 + seq, .y = 1201234567 - seq, .z = 100.0f + seq};
}

// There are five parameters, and list order is their index: THR_MAX is 0 and WP_RADIUS is 4. The
// third field is the type where given; parameterList shows RLL2SRV_P, which gives none, answered
// with type 9.
const QList<FakeVehicle::Parameter> kParameters = {
    {"THR_MAX", 75, 2}, {"ARSPD_FBW_MIN", 9}, {"SERIAL2_PROTOCOL", 2, 2}, {"RLL2SRV_P", 0.8f}, {"WP_RADIUS", 90, 4}};

// MAV_CMD and MAV_RESULT numbers as ArduPilot speaks them.
constexpr uint16_t kArmDisarm = 400;
constexpr uint16_t kSetMode = 176;
constexpr uint16_t kRequestMessage = 512;
constexpr uint16_t kSetMessageInterval = 511;
constexpr uint16_t kSetServo = 183; // a command the fake vehicle does not answer
// Sent as param2 of kArmDisarm, this lets an arm through a failing check and a disarm in flight,
// as the rows below expect.
constexpr float kForce = 21196;
constexpr uint8_t kAccepted = 0;
constexpr uint8_t kUnsupported = 3;
constexpr uint8_t kFailed = 4;

QString textOfStatus(const Statustext &status)
{
    return QString::fromLatin1(textOf(status.text).data(), qsizetype(textOf(status.text).size()));
}

GlobalPositionInt positionAt(double latitude, double longitude)
{
    // Degrees are scaled by 1e7 and truncated toward zero by the cast. Altitude is a fixed 612000
    // and relative_alt is zero.
    return {.lat = int32_t(latitude * 1e7), .lon = int32_t(longitude * 1e7), .alt = 612000, .relative_alt = 0};
}

// Each test that uses this as its _data function runs once over TCP and once over UDP.
void addTransports()
{
    QTest::addColumn<QString>("transport");
    QTest::newRow("tcp") << "tcp";
    QTest::newRow("udp") << "udp";
}

} // namespace

class TestFakeVehicle : public QObject
{
    Q_OBJECT

private slots:
    void parameterList_data() { addTransports(); }
    void parameterList()
    {
        QFETCH(QString, transport);
        FakeVehicle vehicle;
        vehicle.setParameters(kParameters);
        // The expected answers show how the two sets act: index 1 (ARSPD_FBW_MIN) is never sent,
        // and index 3 (RLL2SRV_P) is sent twice.
        vehicle.setParameterLoss({1}, {3});
        Station station(vehicle, transport);
        QVERIFY(station.ready());

        station.send(ParamRequestList{.target_system = 1, .target_component = 1});
        // Five answers are expected: five parameters, less one lost, plus one repeat.
        station.waitFor<ParamValue>(5);
        QStringList answers;
        for (const ParamValue &value : station.receivedOf<ParamValue>())
            answers << QStringLiteral("%1 %2 %3 %4/%5").arg(nameOf(value), QString::number(value.param_value)).arg(value.param_type)
                           .arg(value.param_index).arg(value.param_count);
        // Every answer carries param_count 5 and its true index, even around the lost and repeated
        // entries.
        QCOMPARE(answers, QStringList({"THR_MAX 75 2 0/5", "SERIAL2_PROTOCOL 2 2 2/5", "RLL2SRV_P 0.8 9 3/5",
                                       "RLL2SRV_P 0.8 9 3/5", "WP_RADIUS 90 4 4/5"}));
        // The vehicle's own frames: autopilot ids, addressed to the station.
        QCOMPARE(station.received().front().header().sysid, uint8_t(1));
        QCOMPARE(station.received().front().header().compid, uint8_t(1));
    }

    void parameterReadAndSet_data() { addTransports(); }
    // A write is answered with the stored value, while an unknown name gets no answer at all. This
    // is shown by the next read being only the second ParamValue.
    void parameterReadAndSet()
    {
        QFETCH(QString, transport);
        FakeVehicle vehicle;
        vehicle.setParameters(kParameters);
        Station station(vehicle, transport);
        QVERIFY(station.ready());

        station.send(paramSet("THR_MAX", 80));
        ParamValue value = station.waitFor<ParamValue>(1);
        QCOMPARE(nameOf(value), "THR_MAX");
        QCOMPARE(value.param_value, 80.0f);
        QCOMPARE(value.param_type, uint8_t(2)); // the vehicle keeps its own type
        // Index 0 is THR_MAX because the vehicle keeps the order it was given.
        QCOMPARE(vehicle.parameters()[0].value, 80.0f);

        station.send(paramSet("NO_SUCH_PARAM", 1)); // ignored, as by the autopilot
        station.send(paramRead("WP_RADIUS"));
        QCOMPARE(nameOf(station.waitFor<ParamValue>(2)), "WP_RADIUS");
        // Index 1 with an empty name resolves to ARSPD_FBW_MIN, the second entry of kParameters.
        station.send(paramRead("", 1));
        value = station.waitFor<ParamValue>(3);
        QCOMPARE(nameOf(value), "ARSPD_FBW_MIN");
        QCOMPARE(value.param_index, uint16_t(1));
        // Exactly three answers arrived for four requests, which confirms the write to an unknown
        // name was answered with nothing.
        QCOMPARE(station.receivedOf<ParamValue>().size(), 3);
    }

    // The hostile habits a test can give the vehicle's parameters, each seen from the
    // station's side: what comes back to a list request, writes and reads.
    void scriptedParameterHabits_data()
    {
        QTest::addColumn<QString>("habit");
        QTest::addColumn<QStringList>("answers"); // "name value index/count", in order

        // The station asks for the list, writes THR_MAX 80 and reads WP_RADIUS and index 1.
        QTest::newRow("as ArduPilot") << "" << QStringList{
            "THR_MAX 75 0/5", "ARSPD_FBW_MIN 9 1/5", "SERIAL2_PROTOCOL 2 2/5", "RLL2SRV_P 0.8 3/5", "WP_RADIUS 90 4/5",
            "THR_MAX 80 65535/5", "WP_RADIUS 90 4/5", "ARSPD_FBW_MIN 9 1/5"};
        // ARSPD_FBW_MIN goes missing both from the list and from the read by index 1, so only six
        // answers come. In every row, a write's answer carries index 65535.
        QTest::newRow("left out") << "leftOut" << QStringList{
            "THR_MAX 75 0/5", "SERIAL2_PROTOCOL 2 2/5", "RLL2SRV_P 0.8 3/5", "WP_RADIUS 90 4/5",
            "THR_MAX 80 65535/5", "WP_RADIUS 90 4/5"};
        // The write to THR_MAX draws no answer, yet the closing check still expects 80 stored.
        QTest::newRow("write not echoed") << "unechoed" << QStringList{
            "THR_MAX 75 0/5", "ARSPD_FBW_MIN 9 1/5", "SERIAL2_PROTOCOL 2 2/5", "RLL2SRV_P 0.8 3/5", "WP_RADIUS 90 4/5",
            "WP_RADIUS 90 4/5", "ARSPD_FBW_MIN 9 1/5"};
        // The list still names WP_RADIUS, but the read by name is not answered.
        QTest::newRow("silent about a name") << "silent" << QStringList{
            "THR_MAX 75 0/5", "ARSPD_FBW_MIN 9 1/5", "SERIAL2_PROTOCOL 2 2/5", "RLL2SRV_P 0.8 3/5",
            "THR_MAX 80 65535/5", "ARSPD_FBW_MIN 9 1/5"};
        // The answer and the stored value are both 60, not the 80 written, as the closing check on
        // parameters()[0] expects.
        QTest::newRow("another value held") << "answer" << QStringList{
            "THR_MAX 75 0/5", "ARSPD_FBW_MIN 9 1/5", "SERIAL2_PROTOCOL 2 2/5", "RLL2SRV_P 0.8 3/5", "WP_RADIUS 90 4/5",
            "THR_MAX 60 65535/5", "WP_RADIUS 90 4/5", "ARSPD_FBW_MIN 9 1/5"};
        // From index 2 on the count reads 3, and the list stops after that entry. Every later
        // answer keeps the count of 3.
        QTest::newRow("count drops mid-stream") << "count" << QStringList{
            "THR_MAX 75 0/5", "ARSPD_FBW_MIN 9 1/5", "SERIAL2_PROTOCOL 2 2/3",
            "THR_MAX 80 65535/3", "WP_RADIUS 90 4/3", "ARSPD_FBW_MIN 9 1/3"};
    }

    void scriptedParameterHabits()
    {
        QFETCH(QString, habit);
        QFETCH(QStringList, answers);
        FakeVehicle vehicle;
        vehicle.setParameters(kParameters);
        // Each row sets at most one habit; the "as ArduPilot" row, with an empty habit, sets none.
        if (habit == "leftOut")
            vehicle.setLeftOut({"ARSPD_FBW_MIN"});
        else if (habit == "unechoed")
            vehicle.setUnechoedWrites({"THR_MAX"});
        else if (habit == "silent")
            vehicle.setSilentAbout({"WP_RADIUS"});
        else if (habit == "answer")
            vehicle.setWriteAnswer("THR_MAX", 60);
        else if (habit == "count")
            vehicle.setCountChange(2, 3);
        // TCP keeps the four requests in order on one stream, which the ordered comparison of
        // answers relies on.
        Station station(vehicle, "tcp");
        QVERIFY(station.ready());

        // All four requests go out at once, without waiting for any answer. The expected lists
        // therefore give the answers in the order the vehicle handles the requests.
        station.send(ParamRequestList{.target_system = 1, .target_component = 1});
        station.send(paramSet("THR_MAX", 80));
        station.send(paramRead("WP_RADIUS"));
        station.send(paramRead("", 1));
        // The wait is for the row's full count, so a row expecting fewer answers also shows that
        // nothing was sent in place of the missing ones.
        station.waitFor<ParamValue>(int(answers.size()));
        QStringList got;
        for (const ParamValue &value : station.receivedOf<ParamValue>())
            got << QStringLiteral("%1 %2 %3/%4").arg(nameOf(value), QString::number(value.param_value))
                       .arg(value.param_index).arg(value.param_count);
        QCOMPARE(got, answers);
        // A write not echoed is still stored, and only the "answer" habit keeps a value other than
        // the one written.
        QCOMPARE(vehicle.parameters()[0].value, habit == "answer" ? 60.0f : 80.0f);
    }

    // The bytes after a name's NUL carry what the test gives, as a sloppy autopilot's do.
    void junkAfterTheNul()
    {
        FakeVehicle vehicle;
        vehicle.setParameters(kParameters);
        // setNameJunk puts the given bytes into the rest of THR_MAX's name field, after its NUL.
        vehicle.setNameJunk("THR_MAX", "GARBAGE1");
        Station station(vehicle, "tcp");
        QVERIFY(station.ready());
        station.send(paramRead("THR_MAX"));
        const ParamValue value = station.waitFor<ParamValue>(1);
        // All 16 raw bytes are compared rather than going through textOf: 7 name characters, a
        // NUL, then the 8 bytes of junk.
        QCOMPARE(QByteArray(value.param_id.data(), 16), QByteArray("THR_MAX\0GARBAGE1", 16));
    }

    // A write is kept as the parameter's own type holds it: integers truncated after a
    // small rounding and clamped to the type, reals as they are; a value that is not finite
    // is ignored. The answer carries what is kept.
    void aWriteIsStoredAsTheTypeHoldsIt_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<float>("written");
        QTest::addColumn<float>("stored");
        QTest::newRow("int16 fraction") << 4 << 1500.7f << 1500.0f;
        // A small rounding comes before the truncation, so 2.999 becomes 3 and not 2.
        QTest::newRow("int16 just below a whole") << 4 << 2.999f << 3.0f;
        // Truncation goes toward zero, so -2.5 becomes -2.
        QTest::newRow("int16 negative fraction") << 4 << -2.5f << -2.0f;
        QTest::newRow("int8 above its range") << 2 << 300.0f << 127.0f;
        QTest::newRow("int8 below its range") << 2 << -300.0f << -128.0f;
        QTest::newRow("uint8 negative") << 1 << -4.0f << 0.0f;
        QTest::newRow("int32 whole") << 6 << 65534.0f << 65534.0f;
        QTest::newRow("real32 fraction") << 9 << 1500.7f << 1500.7f;
        // 90 is the parameter's starting value, left unchanged when the write is ignored.
        QTest::newRow("int16 nan ignored") << 4 << std::numeric_limits<float>::quiet_NaN() << 90.0f;
        QTest::newRow("real32 inf ignored") << 9 << std::numeric_limits<float>::infinity() << 90.0f;
    }
    void aWriteIsStoredAsTheTypeHoldsIt()
    {
        QFETCH(int, type);
        QFETCH(float, written);
        QFETCH(float, stored);
        FakeVehicle vehicle;
        // The single parameter starts at 90, so a write that is ignored shows up as 90 in both the
        // answer and the vehicle's copy.
        vehicle.setParameters({{"SERVO3_MIN", 90, uint8_t(type)}});
        Station station(vehicle, "tcp");
        QVERIFY(station.ready());

        station.send(paramSet("SERVO3_MIN", written));
        // The read ensures at least one ParamValue arrives even when the write is ignored. Either
        // way the first answer carries the kept value.
        station.send(paramRead("SERVO3_MIN"));
        const ParamValue value = station.waitFor<ParamValue>(1);
        QCOMPARE(value.param_value, stored);
        QCOMPARE(vehicle.parameters()[0].value, stored);
    }

    void missionDownload_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<bool>("legacy");
        QTest::newRow("tcp, MISSION_REQUEST_INT") << "tcp" << false;
        QTest::newRow("tcp, MISSION_REQUEST") << "tcp" << true;
        QTest::newRow("udp, MISSION_REQUEST_INT") << "udp" << false;
        QTest::newRow("udp, MISSION_REQUEST") << "udp" << true;
    }
    // Both request kinds are checked on both transports. The legacy kind gets MissionItem with
    // float degrees, while the int kind gets MissionItemInt with the scaled integers as stored.
    void missionDownload()
    {
        QFETCH(QString, transport);
        QFETCH(bool, legacy);
        FakeVehicle vehicle;
        vehicle.setMission({missionItem(0), missionItem(1)});
        Station station(vehicle, transport);
        QVERIFY(station.ready());

        station.send(MissionRequestList{.target_system = 1});
        QCOMPARE(station.waitFor<MissionCount>().count, uint16_t(2));
        for (uint16_t seq = 0; seq < 2; ++seq) {
            const MissionItemInt expected = missionItem(seq);
            if (legacy) {
                station.send(MissionRequest{.target_system = 1, .seq = seq});
                // seq + 1 is cumulative, so on the second pass this waits for the second
                // MissionItem, not just any.
                const MissionItem item = station.waitFor<MissionItem>(seq + 1);
                QCOMPARE(item.seq, seq);
                // The expected legacy coordinate is computed the same way the vehicle's answer is
                // compared: the integer divided by 1e7, then narrowed to float.
                QCOMPARE(item.x, float(expected.x / 1e7));
                QCOMPARE(item.y, float(expected.y / 1e7));
                QCOMPARE(item.param4, expected.param4);
            } else {
                station.send(MissionRequestInt{.target_system = 1, .seq = seq});
                const MissionItemInt item = station.waitFor<MissionItemInt>(seq + 1);
                QCOMPARE(item.seq, seq);
                QCOMPARE(item.x, expected.x);
                QCOMPARE(item.z, expected.z);
                QCOMPARE(item.target_system, uint8_t(255)); // addressed to the station
            }
        }
        station.send(MissionAck{.target_system = 1, .type = 0});
        // The vehicle records what it receives, so this confirms the closing ack reached it.
        QVERIFY(vehicle.waitFor<MissionAck>());
    }

    void missionUpload_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<bool>("legacy");
        QTest::addColumn<int>("ackType");
        QTest::newRow("tcp, MISSION_REQUEST_INT, accepted") << "tcp" << false << 0;
        QTest::newRow("tcp, MISSION_REQUEST, error") << "tcp" << true << 1;
        QTest::newRow("udp, MISSION_REQUEST_INT, error") << "udp" << false << 1;
        QTest::newRow("udp, MISSION_REQUEST, accepted") << "udp" << true << 0;
    }
    // The vehicle asks for each item with the request kind set here, and then closes the upload
    // with the ack type from the row. In the int path every item is sent twice.
    void missionUpload()
    {
        QFETCH(QString, transport);
        QFETCH(bool, legacy);
        QFETCH(int, ackType);
        FakeVehicle vehicle;
        vehicle.setItemRequest(legacy ? FakeVehicle::ItemRequest::Legacy : FakeVehicle::ItemRequest::Int);
        vehicle.setMissionAckType(uint8_t(ackType));
        Station station(vehicle, transport);
        QVERIFY(station.ready());

        station.send(MissionCount{.target_system = 1, .count = 3});
        for (uint16_t seq = 0; seq < 3; ++seq) {
            const MissionItemInt item = missionItem(seq);
            if (legacy) {
                // The wait is cumulative, so the seq-th request seen must name seq. A re-request
                // caused by the duplicate in the int path would shift the order and fail this
                // check.
                QCOMPARE(station.waitFor<MissionRequest>(seq + 1).seq, seq);
                station.send(MissionItem{.target_system = 1, .seq = seq, .frame = 3, .command = 16, .autocontinue = 1,
                                         .param4 = item.param4, .x = float(item.x / 1e7), .y = float(item.y / 1e7),
                                         .z = item.z});
            } else {
                QCOMPARE(station.waitFor<MissionRequestInt>(seq + 1).seq, seq);
                station.send(item);
                station.send(item); // a repeat is not taken twice
            }
        }
        // Rows with ack type 1 still expect all three items in uploadedMission, so the record is
        // kept whatever ack is sent.
        QCOMPARE(station.waitFor<MissionAck>().type, uint8_t(ackType));

        const QList<MissionItemInt> uploaded = vehicle.uploadedMission();
        QCOMPARE(uploaded.size(), 3);
        for (uint16_t seq = 0; seq < 3; ++seq) {
            QCOMPARE(uploaded[seq].seq, seq);
            // Near 30 degrees a float steps by about 1.9e-6 degrees. Half a step is about 9.5e-7
            // degrees, or at most about 10 units after scaling by 1e7.
            QVERIFY(std::abs(uploaded[seq].x - missionItem(seq).x) <= 10); // a float of degrees holds ~1e-6
            QCOMPARE(uploaded[seq].z, missionItem(seq).z);
        }
    }

    void sendsOnceAndAtRates_data() { addTransports(); }
    // Raw bytes that are not a frame come first and must be skipped by the station's parser, which
    // is why front() is the SysStatus.
    void sendsOnceAndAtRates()
    {
        QFETCH(QString, transport);
        FakeVehicle vehicle;
        vehicle.setIds(7, 1);
        Station station(vehicle, transport);
        QVERIFY(station.ready());

        vehicle.sendBytes("ArduPlane V4.5.7 (b2f0c3d1)\r\n");
        vehicle.send(SysStatus{.voltage_battery = 12150, .battery_remaining = 75});
        // sendEvery returns a handle that stopSending needs to end the repetition.
        const int heartbeats = vehicle.sendEvery(1, Heartbeat{.custom_mode = 10, .system_status = 4});
        station.waitFor<Heartbeat>(3);
        vehicle.stopSending(heartbeats);

        // This is the first frame decoded, after the leading text bytes were skipped.
        const StoredFrame &status = station.received().front();
        QCOMPARE(status.msgid(), SysStatus::msgid);
        QCOMPARE(status.header().sysid, uint8_t(7));
        QCOMPARE(status.header().length, uint8_t(31)); // trailing zeros cut, as the autopilot does
        QCOMPARE(status.decode<SysStatus>().voltage_battery, uint16_t(12150));
        // Indices 1 to 3 are the heartbeats, and SysStatus before them is index 0.
        for (std::size_t i = 1; i < 4; ++i)
            QCOMPARE(station.received()[i].header().seq, uint8_t(i)); // one sequence for every frame sent

        // Frames sent after this use the version given. The station's parser takes both kinds, and
        // the last frame's header shows which one was used.
        vehicle.setWireForm({.version = 1});
        vehicle.send(Attitude{.roll = 0.5f});
        const Attitude attitude = station.waitFor<Attitude>();
        QCOMPARE(attitude.roll, 0.5f);
        QCOMPARE(station.received().back().header().version, uint8_t(1));
    }

    void recordsWhatArrives()
    {
        FakeVehicle vehicle;
        QSignalSpy arrivals(&vehicle, &FakeVehicle::frameReceived);
        Station station(vehicle, "tcp");
        QVERIFY(station.ready());

        // Leading junk must be skipped without losing the command that follows it.
        station.sendBytes("noise\xfd\x01");
        station.send(CommandLong{.target_system = 1, .command = 400, .param1 = 1, .param2 = 21196});
        FrameBytes bad = serializeV2(Heartbeat{}, {0, 255, 0});
        QByteArray badBytes(reinterpret_cast<const char *>(bad.data()), qsizetype(bad.size()));
        // Flipping one bit of the last byte spoils the checksum. The parser counts the frame as
        // bad and delivers nothing, so only two frames arrive.
        badBytes[badBytes.size() - 1] = char(badBytes.back() ^ 0x40);
        station.sendBytes(badBytes);
        station.send(CommandLong{.target_system = 1, .command = 176, .param1 = 1, .param2 = 5});
        QVERIFY(vehicle.waitFor<CommandLong>(2));

        const QList<CommandLong> commands = vehicle.receivedOf<CommandLong>();
        QCOMPARE(commands[0].command, uint16_t(400));
        QCOMPARE(commands[0].param2, 21196.0f);
        QCOMPARE(commands[1].command, uint16_t(176));
        QCOMPARE(vehicle.received().front().header().sysid, uint8_t(255));
        QCOMPARE(vehicle.parserStats().badChecksum, uint64_t(1));
        // The signal fires only for frames that decoded, here the two commands; its first argument
        // is the message id.
        QCOMPARE(arrivals.size(), 2);
        QCOMPARE(arrivals[0][0].value<uint32_t>(), CommandLong::msgid);

        // After this call the vehicle's record of received frames is empty again.
        vehicle.clearReceived();
        QVERIFY(vehicle.received().empty());
    }

    // Commands are answered as ArduPlane answers them: a checked arm is refused with the
    // failing check's text, a forced one is not; an arm sets home where the aircraft is;
    // a disarm in flight needs the force value.
    void answersCommandsAsArduPlane_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<QString>("failingCheck");
        QTest::addColumn<bool>("armedBefore");
        QTest::addColumn<bool>("flying");
        QTest::addColumn<uint16_t>("command");
        QTest::addColumn<float>("param1");
        QTest::addColumn<float>("param2");
        QTest::addColumn<uint8_t>("result");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<QString>("text");
        const QString gps = QStringLiteral("PreArm: GPS 1: Bad fix");
        // Each row sets the vehicle's state, sends one command, and gives the expected ack result,
        // armed state and first status text. An empty text means no status text at all.
        QTest::newRow("arm, checks pass") << "tcp" << QString() << false << false << kArmDisarm << 1.0f << 0.0f << kAccepted
                                          << true << "Throttle armed";
        QTest::newRow("arm, a check fails") << "udp" << gps << false << false << kArmDisarm << 1.0f << 0.0f << kFailed << false
                                            << gps;
        QTest::newRow("forced arm, a check fails") << "tcp" << gps << false << false << kArmDisarm << 1.0f << kForce
                                                   << kAccepted << true << "Throttle armed";
        QTest::newRow("disarm on the ground") << "tcp" << QString() << true << false << kArmDisarm << 0.0f << 0.0f << kAccepted
                                              << false << "Throttle disarmed";
        QTest::newRow("disarm in flight") << "udp" << QString() << true << true << kArmDisarm << 0.0f << 0.0f << kFailed << true
                                          << QString();
        QTest::newRow("forced disarm in flight") << "tcp" << QString() << true << true << kArmDisarm << 0.0f << kForce
                                                 << kAccepted << false << "Throttle disarmed";
        QTest::newRow("unknown command") << "tcp" << QString() << true << false << kSetServo << 0.0f << 0.0f << kUnsupported
                                         << true << QString();
    }
    void answersCommandsAsArduPlane()
    {
        QFETCH(QString, transport);
        QFETCH(QString, failingCheck);
        QFETCH(bool, armedBefore);
        QFETCH(bool, flying);
        QFETCH(uint16_t, command);
        QFETCH(float, param1);
        QFETCH(float, param2);
        QFETCH(uint8_t, result);
        QFETCH(bool, armed);
        QFETCH(QString, text);
        FakeVehicle vehicle;
        // State is set before the station connects, so the command meets it as given.
        vehicle.setArmed(armedBefore);
        vehicle.setFlying(flying);
        vehicle.setArmingCheckFailure(failingCheck);
        Station station(vehicle, transport);
        QVERIFY(station.ready());
        // The position is sent before the command because an accepted arm reports home at the last
        // position given, here latitude -35.36.
        vehicle.send(positionAt(-35.36, 149.16));

        station.send(CommandLong{.target_system = 1, .command = command, .param1 = param1, .param2 = param2});
        const CommandAck ack = station.waitFor<CommandAck>();
        QCOMPARE(ack.command, command);
        QCOMPARE(ack.result, result);
        QCOMPARE(ack.target_system, uint8_t(255));
        QCOMPARE(vehicle.armed(), armed);
        // The top bit of the heartbeat's base_mode has to track the armed state as well.
        QCOMPARE(bool(vehicle.heartbeat().base_mode & 0x80), armed);
        const QList<Statustext> texts = station.receivedOf<Statustext>();
        // Only the first status text is compared, or an empty string when none came.
        QCOMPARE(texts.isEmpty() ? QString() : textOfStatus(texts.first()), text);
        if (!failingCheck.isEmpty() && result == kFailed)
            QCOMPARE(texts.first().severity, uint8_t(2)); // CRITICAL, as ArduPilot's pre-arm texts
        // Only an arm that is taken sets home, where the aircraft said it was.
        const bool armedNow = command == kArmDisarm && param1 == 1 && result == kAccepted;
        // Home is announced only for an accepted arm; refused arms, disarms and unknown commands
        // send none.
        QCOMPARE(station.receivedOf<HomePosition>().size(), qsizetype(armedNow ? 1 : 0));
        if (armedNow)
            QCOMPARE(station.receivedOf<HomePosition>().first().latitude, -353600000);
    }

    // Home is announced when it is asked for, once there is one; the mode and the
    // message intervals follow the station's commands.
    void homeModeAndIntervalsOnRequest()
    {
        FakeVehicle vehicle;
        Station station(vehicle, "udp");
        QVERIFY(station.ready());
        const auto requestHome = [&] {
            station.send(CommandLong{.target_system = 1, .command = kRequestMessage, .param1 = float(HomePosition::msgid)});
        };
        // Before any home is set, a request for it fails and no HomePosition is sent.
        requestHome();
        QCOMPARE(station.waitFor<CommandAck>().result, kFailed);
        QVERIFY(station.receivedOf<HomePosition>().isEmpty());

        // The home coordinate is scaled by 1e7 and the altitude by 1000, as the checks below show:
        // 584 becomes 584000.
        vehicle.setHome(QGeoCoordinate(-35.3632621, 149.1652374), 584);
        requestHome();
        const HomePosition home = station.waitFor<HomePosition>();
        QCOMPARE(home.latitude, -353632621);
        QCOMPARE(home.longitude, 1491652374);
        QCOMPARE(home.altitude, 584000);
        // This is the second ack overall; the first was the failed request.
        QCOMPARE(station.waitFor<CommandAck>(2).result, kAccepted);

        // param2 becomes the custom mode, and the heartbeat reports it too.
        station.send(CommandLong{.target_system = 1, .command = kSetMode, .param1 = 1, .param2 = 26});
        // param1 names the message and param2 the interval. The check below finds the interval
        // under Attitude's id, while VfrHud has none set.
        station.send(CommandLong{.target_system = 1, .command = kSetMessageInterval, .param1 = 30, .param2 = 100000});
        // Four acks in total: the failed request, the accepted one, the mode and the interval.
        station.waitFor<CommandAck>(4);
        QCOMPARE(vehicle.customMode(), uint32_t(26));
        QCOMPARE(vehicle.heartbeat().custom_mode, uint32_t(26));
        QCOMPARE(vehicle.messageInterval(Attitude::msgid), std::optional<float>(100000));
        QCOMPARE(vehicle.messageInterval(VfrHud::msgid), std::nullopt);

        // The command is acked as the fifth reply. It switches the mode to 15 and keeps the
        // target, whose x the last check reads back.
        station.send(CommandInt{.target_system = 1, .frame = 3, .command = 192, .param1 = -1, .param2 = 1,
                                .x = -353600000, .y = 1491600000, .z = 80});
        QCOMPARE(station.waitFor<CommandAck>(5).command, uint16_t(192));
        QCOMPARE(vehicle.customMode(), uint32_t(15)); // GUIDED
        QCOMPARE(vehicle.reposition()->x, -353600000);
    }

    // The simulated aircraft: no arming before its GPS has a fix, home announced with the
    // fix, then a flight of its mission by itself, landing and disarming at the end.
    void simulatedArduPlaneFliesItsMission()
    {
        FakeVehicle vehicle;
        const QGeoCoordinate home(-35.3632621, 149.1652374);
        // The mission is built from circuit items 0, 1 and 6, around a waypoint 400 m east of home
        // at 60.
        vehicle.setMission({SimulatedArduPlane::circuit(home).value(0), SimulatedArduPlane::circuit(home).value(1),
                            MissionItemInt{.seq = 2, .frame = 3, .command = 16, .autocontinue = 1,
                                           .x = int32_t(home.atDistanceAndAzimuth(400, 90).latitude() * 1e7),
                                           .y = int32_t(home.atDistanceAndAzimuth(400, 90).longitude() * 1e7),
                                           .z = 60},
                            SimulatedArduPlane::circuit(home).value(6)});
        SimulatedArduPlane::Options options;
        options.home = home;
        // speedup and step set how fast simulated time runs against the test's wait limits.
        options.speedup = 25;
        options.step = std::chrono::milliseconds(20);
        SimulatedArduPlane plane(vehicle, options);
        Station station(vehicle, "tcp");
        QVERIFY(station.ready());
        // The simulation starts only after the station is connected, so it sees the vehicle's
        // early refusal of an arm.
        plane.start();

        station.send(CommandLong{.target_system = 1, .command = kArmDisarm, .param1 = 1});
        // An arm sent before the GPS is ready is refused, with the pre-arm text given to the
        // station.
        QCOMPARE(station.waitFor<CommandAck>().result, kFailed);
        QCOMPARE(textOfStatus(station.receivedOf<Statustext>().last()), "PreArm: GPS 1: Bad fix");

        const HomePosition announced = station.waitFor<HomePosition>();
        QCOMPARE(announced.latitude, -353632621);
        // The station sends no second arm, so the arm seen here comes from the simulation.
        QVERIFY(QTest::qWaitFor([&] { return vehicle.armed(); }, nimbrel::test::kStateWaitMs));
        QCOMPARE(vehicle.customMode(), uint32_t(10)); // AUTO
        QVERIFY(QTest::qWaitFor([&] { return plane.airborne(); }, nimbrel::test::kStateWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return plane.relativeAltitude() > 50; }, nimbrel::test::kStateWaitMs));
        // Disarming marks the end of the flight. The aircraft must then be on the ground within
        // 150 m of home.
        QVERIFY(QTest::qWaitFor([&] { return !vehicle.armed(); }, nimbrel::test::kStateWaitMs));
        QVERIFY(!plane.airborne());
        QVERIFY(plane.position().distanceTo(home) < 150);

        // What it said on the way, as ArduPlane streams it.
        for (const uint32_t msgid : {Heartbeat::msgid, SysStatus::msgid, GpsRawInt::msgid, Attitude::msgid,
                                     GlobalPositionInt::msgid, VfrHud::msgid, BatteryStatus::msgid, Wind::msgid,
                                     ScaledPressure::msgid, Vibration::msgid, RcChannels::msgid})
            QVERIFY2(std::ranges::any_of(station.received(), [&](const StoredFrame &f) { return f.msgid() == msgid; }),
                     qPrintable(QString::number(msgid)));
        const QList<GlobalPositionInt> positions = station.receivedOf<GlobalPositionInt>();
        // relative_alt is in millimetres, so 45000 means above 45 m, below the 60 set for the
        // waypoint.
        QVERIFY(std::ranges::any_of(positions, [](const GlobalPositionInt &p) { return p.relative_alt > 45000; }));
        // Every wind report, not just some, must keep its direction within ±180.
        QVERIFY(std::ranges::all_of(station.receivedOf<Wind>(),
                                    [](const Wind &w) { return w.direction >= -180 && w.direction <= 180; }));
    }

    // The parameter list names what ArduPlane names, each once.
    void arduPlaneParametersAreUniqueAndShort()
    {
        const QList<FakeVehicle::Parameter> parameters = arduPlaneParameters();
        QSet<QString> names;
        for (const FakeVehicle::Parameter &parameter : parameters) {
            // 16 is the width of a parameter's name field, as junkAfterTheNul shows.
            QVERIFY2(parameter.name.size() <= 16, qPrintable(parameter.name));
            QVERIFY2(!names.contains(parameter.name), qPrintable(parameter.name));
            names.insert(parameter.name);
        }
        // These are spot checks that the list covers a spread of groups.
        for (const char *name : {"THR_MAX", "FLTMODE1", "SERVO16_FUNCTION", "RC3_TRIM", "MAV_SYSID", "ARMING_CHECK"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
    }

    // An accepted upload becomes the mission that a download gets.
    void anAcceptedUploadIsTheMission()
    {
        // One item is loaded first, so after an accepted two-item upload the download has to show
        // two items, not one or three.
        FakeVehicle vehicle;
        vehicle.setMission({missionItem(0)});
        Station station(vehicle, "tcp");
        QVERIFY(station.ready());
        station.send(MissionCount{.target_system = 1, .count = 2});
        for (uint16_t seq = 0; seq < 2; ++seq) {
            QCOMPARE(station.waitFor<MissionRequestInt>(seq + 1).seq, seq);
            // Items 5 and 6 are renumbered to 0 and 1 so their coordinates differ from anything
            // loaded before.
            MissionItemInt item = missionItem(uint16_t(seq + 5));
            item.seq = seq;
            station.send(item);
        }
        QCOMPARE(station.waitFor<MissionAck>().type, uint8_t(0));
        QCOMPARE(vehicle.mission().size(), 2);
        // The int path carries no float loss, so x must match exactly.
        QCOMPARE(vehicle.mission()[1].x, missionItem(6).x);
    }

    void handlerReplacesTheAnswer()
    {
        FakeVehicle vehicle;
        vehicle.setParameters(kParameters);
        // Returning true consumes the frame and the vehicle's own answer is skipped. Returning
        // false lets the usual answer go out.
        vehicle.setHandler([&](const StoredFrame &frame) {
            if (frame.msgid() != ParamRequestList::msgid)
                return false;
            vehicle.send(Statustext{.severity = 4, .text = {'b', 'u', 's', 'y'}});
            return true;
        });
        Station station(vehicle, "tcp");
        QVERIFY(station.ready());

        station.send(ParamRequestList{.target_system = 1});
        station.send(paramRead("THR_MAX"));
        QCOMPARE(nameOf(station.waitFor<ParamValue>()), "THR_MAX");
        QCOMPARE(textOf(station.receivedOf<Statustext>().value(0).text), std::string_view("busy"));
        // The read by name was still answered, while the list request got only the handler's text.
        QCOMPARE(station.receivedOf<ParamValue>().size(), 1); // the list was not answered
    }
};

// The tests run without a GUI application object, using the event loop that QSignalSpy and
// qWaitFor rely on. The generated moc file is included because the Q_OBJECT class is defined in
// this .cpp.
QTEST_GUILESS_MAIN(TestFakeVehicle)
#include "state_wait.h"
#include "tst_fake_vehicle.moc"
