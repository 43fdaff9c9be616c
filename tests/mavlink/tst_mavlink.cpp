/*
 * Checks the MAVLink message table, the stream parser, the frame serializer and the per-message
 * record types. Frames come either from hand-written byte constants or from test::buildFrame.
 * parse() feeds chunks to one Parser and turns each frame it delivers into a line of header plus
 * decoded fields, and drops() renders the parser's drop counters. Each test therefore compares
 * plain strings. A Parser keeps partial frames between feed() calls, which is what the chunking
 * and split-frame cases depend on.
 */
#include "mavlink_message_set.h"
#include "mavlink_messages.h"
#include "mavlink_parser.h"
#include "mavlink_serializer.h"
#include "mavlink_test_frames.h"

#include <QTest>

using namespace nimbrel::mavlink;

namespace {

// Views the array's bytes without copying; the span is only valid while `bytes` lives and is
// unchanged.
std::span<const uint8_t> bytesOf(const QByteArray &bytes)
{
    return {reinterpret_cast<const uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

// Copies the span into a new QByteArray, so the result outlives the serializer's buffer.
QByteArray toBytes(std::span<const uint8_t> bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The default ids show up in parsed headers as seq 3, sysid 1, compid 1, that is "3.1.1".
template <typename Record>
QByteArray frameOf(const Record &record, const FrameIds &ids = {3, 1, 1}, const test::WireForm &form = {})
{
    return toBytes(test::buildFrame(record, ids, form));
}

// The records of the frames these tests send, whose fields parse() writes out.
using Described = RecordList<Heartbeat, SysStatus, Attitude, GlobalPositionInt, ParamValue, Statustext,
                             MissionItemInt, CommandLong>;

// "version.seq.sysid.compid msgid length/payload size" of each frame, then the record's
// fields for the records above.
QStringList parse(const QByteArrayList &chunks, Parser &parser)
{
    // The callback runs once per accepted frame, in stream order. The payload size can exceed the
    // wire length: a trimmed SYS_STATUS reads "31/43", so the parser hands out the payload at the
    // message's full length.
    QStringList frames;
    for (const QByteArray &chunk : chunks)
        parser.feed(bytesOf(chunk), [&](const Frame &frame) {
            QString text = QStringLiteral("v%1 %2.%3.%4 #%5 %6/%7")
                               .arg(frame.version).arg(frame.seq).arg(frame.sysid).arg(frame.compid)
                               .arg(frame.msgid).arg(frame.length).arg(frame.payload.size());
            // Only messages listed in Described get fields appended. Others, such as SYSTEM_TIME,
            // give the header alone.
            Described::visit(frame, [&](const auto &record) { text += " " + QString::fromStdString(describe(record)); });
            frames << text;
        });
    return frames;
}

// The non-zero drop counts, as "badChecksum=1 signed=1".
QString drops(const ParserStats &stats)
{
    // Fixed order and no zero counts, so a stream with no drops gives an empty string.
    QStringList parts;
    const std::pair<const char *, uint64_t> counts[] = {
        {"badChecksum", stats.badChecksum}, {"unknownId", stats.unknownId}, {"badLength", stats.badLength},
        {"unknownFlags", stats.unknownFlags}, {"signed", stats.signedFrames}, {"skipped", stats.skippedBytes}};
    for (const auto &[name, count] : counts)
        if (count)
            parts << QStringLiteral("%1=%2").arg(name).arg(count);
    return parts.join(' ');
}

// Frames written byte by byte from the message definitions (little-endian fields in wire
// order, X.25 checksum seeded with the CRC extra).
const QByteArray kHeartbeatV2 = QByteArray::fromHex("fd 09 00 00 07 01 01 000000 0a000000 01 03 91 04 03 67aa");
const QByteArray kHeartbeatV1 = QByteArray::fromHex("fe 09 08 01 01 00 0a000000 01 03 91 04 03 dd34");
const QByteArray kSysStatusTrimmed = QByteArray::fromHex(
    "fd 1f 00 00 09 01 01 010000 2ffc2000 2ffc2000 0ffc2000 fd00 762f fa05 0000 0000 0000 0000 0000 0000 4b 6923");
const QByteArray kAttitudeV2 = QByteArray::fromHex(
    "fd 1c 00 00 0a 01 01 1e0000 40e20100 cdcccc3d cdcc4cbe 0000c03f 0ad7233c 0ad7a3bc 8fc2f53c 7682");
const QByteArray kGlobalPositionIntV1 = QByteArray::fromHex(
    "fe 1c 0b 01 01 21 47940300 8779f411 87629947 14530200 74cc0000 7800 ddff 0700 7869 cb4b");
const QByteArray kParamValueV2 = QByteArray::fromHex(
    "fd 19 00 00 0c 01 01 160000 00009642 e803 0500 5448525f4d4158000000000000000000 09 d7f0");
const QByteArray kStatusTextTrimmed = QByteArray::fromHex(
    "fd 11 00 00 0d 01 01 fd0000 06 41726475506c616e652056342e352e37 6da3");
const QByteArray kMissionItemIntV2 = QByteArray::fromHex(
    "fd 26 00 00 00 ff 00 490000 00000000 00000040 00000000 0000c07f 8779f411 87629947 0000c842 0200 1000 01 00 03 00 "
    "01 00 e175");
const QByteArray kCommandLongV2 = QByteArray::fromHex(
    "fd 21 00 00 00 ff 00 4c0000 0000803f 0098a546 00000000 00000000 00000000 00000000 00000000 9001 01 00 00 f1ac");

// custom_mode is a parameter so the chunking test can give each heartbeat a different value. The
// default of 10 matches the expected text of the heartbeat constants.
Heartbeat heartbeat(uint32_t customMode = 10)
{
    return {.type = 1, .autopilot = 3, .base_mode = 0x91, .custom_mode = customMode, .system_status = 4,
            .mavlink_version = 3};
}

// The rate fields are left at zero, which lets the trimmed form of this record drop its trailing
// bytes.
Attitude attitude()
{
    return {.time_boot_ms = 123456, .roll = 0.1f, .pitch = -0.2f, .yaw = 1.5f};
}

} // namespace

class TestMavlink : public QObject
{
    Q_OBJECT

private slots:
    // min_length is below max_length only for messages with extension fields, such as SYS_STATUS
    // at 31/43. The last row checks lookup beyond the row's "direct index".
    void messageSet_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("id");
        QTest::addColumn<int>("crcExtra");
        QTest::addColumn<int>("minLength");
        QTest::addColumn<int>("maxLength");
        QTest::newRow("HEARTBEAT") << "HEARTBEAT" << 0u << 50 << 9 << 9;
        QTest::newRow("SYS_STATUS") << "SYS_STATUS" << 1u << 124 << 31 << 43;
        QTest::newRow("ATTITUDE") << "ATTITUDE" << 30u << 39 << 28 << 28;
        QTest::newRow("GLOBAL_POSITION_INT") << "GLOBAL_POSITION_INT" << 33u << 104 << 28 << 28;
        QTest::newRow("PARAM_VALUE") << "PARAM_VALUE" << 22u << 220 << 25 << 25;
        QTest::newRow("COMMAND_LONG") << "COMMAND_LONG" << 76u << 152 << 33 << 33;
        QTest::newRow("MISSION_ITEM_INT") << "MISSION_ITEM_INT" << 73u << 38 << 37 << 38;
        QTest::newRow("DEVICE_OP_READ, past the direct index") << "DEVICE_OP_READ" << 11000u << 134 << 51 << 52;
    }
    void messageSet()
    {
        QFETCH(QString, name);
        QFETCH(uint, id);
        // Lookup by id and by name must return the same table entry, not just equal data.
        const MessageInfo *info = MessageSet::find(id);
        QVERIFY(info);
        QCOMPARE(QString::fromLatin1(info->name.data(), qsizetype(info->name.size())), name);
        QTEST(int(info->crc_extra), "crcExtra");
        QTEST(int(info->min_length), "minLength");
        QTEST(int(info->max_length), "maxLength");
        QCOMPARE(MessageSet::findByName(name.toStdString()), info);
    }

    void messageSetHasNoOtherIds()
    {
        // Covers ids just below and above listed ones, plus the largest 24-bit id.
        for (const uint32_t id : {3u, 255u, 10999u, 0xFFFFFFu})
            QVERIFY2(!MessageSet::find(id), qPrintable(QString::number(id)));
        QVERIFY(!MessageSet::findByName("NO_SUCH_MESSAGE"));
        QCOMPARE(MessageSet::all().size(), std::size_t(325));
        // If two entries shared an id, find() would return the same address for both, so at least
        // one comparison here would fail.
        for (const MessageInfo &info : MessageSet::all())
            QCOMPARE(MessageSet::find(info.id), &info);
    }

    void knownFrames_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("frame");
        QTest::newRow("HEARTBEAT v2") << kHeartbeatV2
            << "v2 7.1.1 #0 9/9 HEARTBEAT {custom_mode: 10, type: 1, autopilot: 3, base_mode: 145, system_status: 4, "
               "mavlink_version: 3}";
        QTest::newRow("HEARTBEAT v1") << kHeartbeatV1
            << "v1 8.1.1 #0 9/9 HEARTBEAT {custom_mode: 10, type: 1, autopilot: 3, base_mode: 145, system_status: 4, "
               "mavlink_version: 3}";
        QTest::newRow("SYS_STATUS v2 shortened") << kSysStatusTrimmed
            << "v2 9.1.1 #1 31/43 SYS_STATUS {onboard_control_sensors_present: 2161711, onboard_control_sensors_enabled: "
               "2161711, onboard_control_sensors_health: 2161679, load: 253, voltage_battery: 12150, current_battery: 1530, "
               "drop_rate_comm: 0, errors_comm: 0, errors_count1: 0, errors_count2: 0, errors_count3: 0, errors_count4: 0, "
               "battery_remaining: 75, onboard_control_sensors_present_extended: 0, "
               "onboard_control_sensors_enabled_extended: 0, onboard_control_sensors_health_extended: 0}";
        QTest::newRow("ATTITUDE v2") << kAttitudeV2
            << "v2 10.1.1 #30 28/28 ATTITUDE {time_boot_ms: 123456, roll: 0.1, pitch: -0.2, yaw: 1.5, rollspeed: 0.01, "
               "pitchspeed: -0.02, yawspeed: 0.03}";
        QTest::newRow("GLOBAL_POSITION_INT v1") << kGlobalPositionIntV1
            << "v1 11.1.1 #33 28/28 GLOBAL_POSITION_INT {time_boot_ms: 234567, lat: 301234567, lon: 1201234567, "
               "alt: 152340, relative_alt: 52340, vx: 120, vy: -35, vz: 7, hdg: 27000}";
        QTest::newRow("PARAM_VALUE v2") << kParamValueV2
            << "v2 12.1.1 #22 25/25 PARAM_VALUE {param_value: 75, param_count: 1000, param_index: 5, "
               "param_id: \"THR_MAX\", param_type: 9}";
        QTest::newRow("STATUSTEXT v2 shortened") << kStatusTextTrimmed
            << "v2 13.1.1 #253 17/54 STATUSTEXT {severity: 6, text: \"ArduPlane V4.5.7\", id: 0, chunk_seq: 0}";
        QTest::newRow("MISSION_ITEM_INT v2") << kMissionItemIntV2
            << "v2 0.255.0 #73 38/38 MISSION_ITEM_INT {param1: 0, param2: 2, param3: 0, param4: nan, x: 301234567, "
               "y: 1201234567, z: 100, seq: 2, command: 16, target_system: 1, target_component: 0, frame: 3, current: 0, "
               "autocontinue: 1, mission_type: 0}";
        QTest::newRow("COMMAND_LONG v2") << kCommandLongV2
            << "v2 0.255.0 #76 33/33 COMMAND_LONG {param1: 1, param2: 21196, param3: 0, param4: 0, param5: 0, param6: 0, "
               "param7: 0, command: 400, target_system: 1, target_component: 0, confirmation: 0}";
    }
    // Each constant must parse to exactly one frame and count no drops at all.
    void knownFrames()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, frame);
        Parser parser;
        QCOMPARE(parse({bytes}, parser), QStringList{frame});
        QCOMPARE(drops(parser.stats()), QString());
    }

    // The station's frames: MAVLink 2 with the whole payload, NaN in its canonical form.
    void serializerWritesStationFrames()
    {
        // Serialising with ids {0, 255, 0} must reproduce the constant byte for byte; the expected
        // text reads "0.255.0".
        const CommandLong arm{.target_system = 1, .command = 400, .param1 = 1, .param2 = 21196};
        QCOMPARE(toBytes(serializeV2(arm, {0, 255, 0}).span()), kCommandLongV2);

        const MissionItemInt item{.target_system = 1, .seq = 2, .frame = 3, .command = 16, .autocontinue = 1,
                                  .param2 = 2, .param4 = std::bit_cast<float>(0xFFC00001u), .x = 301234567,
                                  .y = 1201234567, .z = 100};
        QCOMPARE(toBytes(serializeV2(item, {0, 255, 0}).span()), kMissionItemIntV2);

        const FrameBytes count = serializeV2(MissionCount{.target_system = 1, .count = 3}, {});
        // MAVLink 2 framing adds 12 bytes (a 10-byte header and a 2-byte checksum). A 9-byte
        // payload therefore gives 21 bytes and a length byte of 9, with no trailing zeros cut.
        QCOMPARE(count.size(), std::size_t(9 + 12)); // zero extension bytes are not cut
        QCOMPARE(count.data()[1], uint8_t(9));

        const uint8_t payload[60] = {};
        // The raw overload rejects an unknown id and a payload longer than the message by
        // returning empty. It accepts a shorter one: 5 bytes plus 12 makes 17.
        QVERIFY(serializeV2({}, 3, std::span(payload).first(1)).empty());  // id outside the set
        QVERIFY(serializeV2({}, Heartbeat::msgid, payload).empty());       // longer than the message
        QCOMPARE(serializeV2({}, Heartbeat::msgid, std::span(payload).first(5)).size(), std::size_t(17));
    }

    void stream_data()
    {
        QTest::addColumn<QByteArrayList>("chunks");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QString>("drops");
        // Only these four header fields are compared in stream(); drop counts tell the cases apart
        // further.
        const QString heartbeatText = "v2 3.1.1 #0 9/9";
        const QString attitudeText = "v2 3.1.1 #30 28/28";
        const QByteArray good = frameOf(attitude());
        // Text of the kind a device prints at boot, ending in bytes that look like frame starts,
        // so the parser has to reject false frames before finding the real one.
        const QByteArray bootText = "ArduPlane V4.5.7 (b2f0c3d1)\r\nInit ArduPlane\r\n\xfd\x01\xfe";

        QTest::newRow("signed frame, then a plain one")
            << QByteArrayList{frameOf(heartbeat(), {3, 1, 1}, {.incompatFlags = kIncompatSigned}) + good}
            << QStringList{attitudeText} << "signed=1";
        QTest::newRow("boot text, a half frame across two chunks, then a good frame")
            << QByteArrayList{bootText + kHeartbeatV2.first(8), kHeartbeatV2.sliced(8) + good}
            << QStringList{"v2 7.1.1 #0 9/9", attitudeText} << "badLength=1 unknownFlags=1 skipped=46";
        QTest::newRow("bad checksum, then a good frame")
            << QByteArrayList{frameOf(heartbeat(), {3, 1, 1}, {.badChecksum = true}) + good}
            << QStringList{attitudeText} << "badChecksum=1 skipped=20";
        // The bad frame claims 43 bytes of payload; the good one starts inside them.
        QTest::newRow("good frame inside a bad one")
            << QByteArrayList{QByteArray::fromHex("fd 2b 00 00 01 01 01 010000") + frameOf(heartbeat()) + good
                              + QByteArray(30, '\0')}
            << QStringList{heartbeatText, attitudeText} << "badChecksum=1 skipped=39";
        QTest::newRow("id outside the set")
            << QByteArrayList{toBytes(test::buildFrame(3, std::array<uint8_t, 4>{}, {})) + good}
            << QStringList{attitudeText} << "unknownId=1 skipped=15";
        QTest::newRow("unknown incompatibility flags")
            << QByteArrayList{frameOf(heartbeat(), {3, 1, 1}, {.incompatFlags = 0x02}) + good}
            << QStringList{attitudeText} << "unknownFlags=1 skipped=20";
        // MAVLink 1 payloads are never trimmed, so 8 bytes for a 9-byte heartbeat is a length
        // error.
        QTest::newRow("MAVLink 1 payload shorter than the message")
            << QByteArrayList{toBytes(test::buildFrame(Heartbeat::msgid, std::array<uint8_t, 8>{}, {}, {.version = 1}))
                              + good}
            << QStringList{attitudeText} << "badLength=1 skipped=15";
        QTest::newRow("MAVLink 2 payload longer than the message")
            << QByteArrayList{toBytes(test::buildFrame(Heartbeat::msgid, std::array<uint8_t, 10>{}, {})) + good}
            << QStringList{attitudeText} << "badLength=1 skipped=21";
        // A trimmed frame with only its first 3 bytes set is accepted as 3 of 12 and counts no
        // drop.
        QTest::newRow("a message cut to its first bytes")
            << QByteArrayList{toBytes(test::buildFrame(SystemTime::msgid, std::array<uint8_t, 12>{1, 2, 3}, {3, 1, 1},
                                                       {.trimmed = true}))}
            << QStringList{"v2 3.1.1 #2 3/12"} << "";
        // MAVLink 1 carries no extension fields, so MISSION_ITEM_INT arrives at its minimum of 37
        // bytes out of 38 and is accepted.
        QTest::newRow("MAVLink 1 frame leaves out the extensions")
            << QByteArrayList{frameOf(MissionItemInt{.seq = 4}, {3, 1, 1}, {.version = 1})}
            << QStringList{"v1 3.1.1 #73 37/38"} << "";
    }
    void stream()
    {
        QFETCH(QByteArrayList, chunks);
        QFETCH(QStringList, frames);
        Parser parser;
        QStringList parsed = parse(chunks, parser);
        for (QString &frame : parsed)
            frame = frame.section(' ', 0, 3); // the header is what tells the cases apart
        QCOMPARE(parsed, frames);
        QTEST(drops(parser.stats()), "drops");
    }

    // Any chunking gives the same frames, buffer boundaries included.
    void chunkingDoesNotMatter_data()
    {
        QTest::addColumn<int>("chunkSize");
        // 279 and 280 straddle the largest MAVLink 2 frame, 280 bytes with signature, and 1 feeds
        // the stream byte by byte.
        for (const int size : {1, 2, 3, 7, 10, 64, 279, 280, 4095, 4096, 4097, 100000})
            QTest::addRow("%d", size) << size;
    }
    void chunkingDoesNotMatter()
    {
        QFETCH(int, chunkSize);
        QByteArray stream;
        // The stream alternates MAVLink 1 and 2 heartbeats with trimmed attitudes. Every 5th, 7th
        // and 11th round adds a bad checksum, a signed frame or garbage holding start bytes. seq
        // is uint8_t(i), so it wraps after 255.
        for (int i = 0; stream.size() < 20000; ++i) {
            stream += frameOf(heartbeat(i), {uint8_t(i), 1, 1}, {.version = 1 + i % 2});
            stream += frameOf(attitude(), {uint8_t(i), 1, 1}, {.trimmed = true});
            if (i % 5 == 0)
                stream += frameOf(heartbeat(), {}, {.badChecksum = true});
            if (i % 7 == 0)
                stream += frameOf(attitude(), {}, {.incompatFlags = kIncompatSigned});
            if (i % 11 == 0)
                stream += "garbage\xfd\xfe";
        }
        Parser whole;
        const QStringList expected = parse({stream}, whole);
        // Over 500 frames shows the reference parse is not dominated by drops.
        QVERIFY(expected.size() > 500);

        QByteArrayList chunks;
        for (qsizetype at = 0; at < stream.size(); at += chunkSize)
            chunks << stream.mid(at, chunkSize);
        Parser chunked;
        QCOMPARE(parse(chunks, chunked), expected);
        // Drop counters, not just frames, must match, so resynchronisation can't depend on where a
        // chunk ends.
        QCOMPARE(drops(chunked.stats()), drops(whole.stats()));
    }

    // Every message of the set has its record, whose offsets and sizes cover every payload
    // byte once: decoding and encoding again gives the payload back.
    void recordsRoundTrip()
    {
        QStringList broken;
        // Visits every record type at compile time and collects the names of those that fail to
        // round-trip.
        Records::forEach([&]<typename Record>() {
            if (!roundTrips<Record>())
                broken << QString::fromLatin1(Record::msgname);
        });
        QCOMPARE(broken, QStringList());
        // Equal counts, together with each record's msgid lookup in roundTrips, tie the records to
        // the message set one to one.
        QCOMPARE(Records::size, MessageSet::all().size());
    }

    void shortPayloadReadsAsZeroFilled()
    {
        const std::array<uint8_t, Heartbeat::msglen> full = {1, 0, 0, 0, 2, 3, 4, 5, 6};
        // Decoding only 5 bytes fills the missing fields with zeros rather than reading past the
        // span. The first four bytes give custom_mode 1 and the fifth gives type 2, while
        // autopilot and mavlink_version read 0 instead of 3 and 6.
        const Heartbeat record = Heartbeat::decode(std::span(full).first(5));
        QCOMPARE(record.custom_mode, 1u);
        QCOMPARE(record.type, uint8_t(2));
        QCOMPARE(record.autopilot, uint8_t(0));
        QCOMPARE(record.mavlink_version, uint8_t(0));

        std::array<uint8_t, Heartbeat::msglen - 1> tooShort{};
        // A buffer one byte short of msglen makes encode write nothing and return 0.
        QCOMPARE(record.encode(tooShort), std::size_t(0));
    }

    void textFields()
    {
        ParamSet set;
        setText(set.param_id, "THR_MAX");
        // Shorter text is padded with NULs to the full 16 bytes.
        QCOMPARE(QByteArray(set.param_id.data(), 16), QByteArray("THR_MAX\0\0\0\0\0\0\0\0\0", 16));
        QCOMPARE(textOf(set.param_id), std::string_view("THR_MAX"));
        setText(set.param_id, "SERIAL2_PROTOCOL_TOO_LONG");
        // Longer text keeps its first 16 characters with no terminator, and textOf stops at the
        // field's end.
        QCOMPARE(textOf(set.param_id), std::string_view("SERIAL2_PROTOCOL")); // all 16, no NUL
    }

    void storedFrameOutlivesTheCallback()
    {
        Parser parser;
        std::vector<StoredFrame> kept;
        // Both frames arrive from one chunk. StoredFrame copies from the Frame so it can be read
        // after feed() returns.
        parser.feed(bytesOf(kParamValueV2 + kHeartbeatV2), [&](const Frame &frame) { kept.emplace_back(frame); });
        QCOMPARE(kept.size(), std::size_t(2));
        const ParamValue value = kept[0].decode<ParamValue>();
        QCOMPARE(textOf(value.param_id), std::string_view("THR_MAX"));
        QCOMPARE(value.param_value, 75.0f);
        QCOMPARE(kept[1].view().sysid, uint8_t(1));
        QCOMPARE(kept[1].decode<Heartbeat>().custom_mode, 10u);
    }

private:
    template <typename Record>
    static bool roundTrips()
    {
        // Bytes 1, 2, 3 and so on give every position a distinct value, so a field read or written
        // at the wrong offset changes the re-encoded payload.
        std::array<uint8_t, Record::msglen> payload{};
        for (std::size_t i = 0; i < payload.size(); ++i)
            payload[i] = uint8_t(i + 1); // below 0x7F: no byte pattern is a NaN
        std::array<uint8_t, Record::msglen> again{};
        // The checks in turn require that encode writes exactly msglen bytes, that the bytes match
        // the input, and that the record's size equals the set's maximum length for that id.
        return Record::decode(payload).encode(again) == Record::msglen && again == payload
            && MessageSet::find(Record::msgid)->max_length == Record::msglen;
    }
};

// Runs the tests with a non-GUI application object, since only core types are used.
QTEST_GUILESS_MAIN(TestMavlink)
#include "tst_mavlink.moc"
