/*
 * Tests CrsfAdapter by feeding it raw CRSF bytes built with the fixtures and reading back the
 * TelemetryData it fills. A data table maps single frames or short sequences to expected record
 * fields, which fixtures::mismatches checks. Other cases show that chunk boundaries, noise, broken
 * CRCs and out-of-range lengths neither lose nor invent frames. The last case shows that control
 * requests report being unsupported. Each case builds a fresh CrsfRig, so no state carries between
 * rows.
 */
#include "crsf_adapter.h"
#include "telemetry_data.h"
#include "telemetry_fixtures.h"
#include "test_suite.h"

#include <QSignalSpy>

using namespace fixtures;

namespace {

// `record` is declared before `adapter`, so it already exists when the adapter is constructed with
// its address.
struct CrsfRig
{
    TelemetryData record;
    CrsfAdapter adapter{&record};

    CrsfRig() { QVERIFY(adapter.init()); }
};

// Three big-endian 16-bit fields, pitch, roll and yaw, in the raw units that degreesOf converts.
QByteArray attitude(int pitch, int roll, int yaw)
{
    return crsf(0x1E, be16(pitch) + be16(roll) + be16(yaw));
}

QByteArray linkStatistics(int rssi1, int rssi2, int quality, int activeAntenna)
{
    // Ten payload bytes: the two antenna RSSIs, link quality, a fixed 10, the active antenna
    // index, then five zeros.
    return crsf(0x14, bytes({rssi1, rssi2, quality, 10, activeAntenna, 0, 0, 0, 0, 0}));
}

QByteArray flightMode(const QByteArray &text)
{
    return crsf(0x21, text);
}

double degreesOf(int raw)
{
    // Raw values are radians times 10000, so this divides by 10000·π: raw 31415 gives about
    // 179.9947 degrees. raw * 180 is integer arithmetic, well within range for 16-bit inputs.
    return raw * 180 / 31415.926535897932;
}

} // namespace

class TestCrsfAdapter : public QObject
{
    Q_OBJECT

private slots:
    void crc8IsDvbS2()
    {
        // "123456789" is the standard CRC check input; 0xBC is CRC-8/DVB-S2's check value, and an
        // empty span gives 0.
        const QByteArray check("123456789");
        QCOMPARE(nimbrel::crsf::crc8({reinterpret_cast<const uint8_t *>(check.data()), std::size_t(check.size())}),
                 uint8_t(0xBC));
        QCOMPARE(nimbrel::crsf::crc8({}), uint8_t(0));
    }

    // Frame in, record fields out.
    void frames_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QVariantMap>("fields");

        QTest::newRow("GPS: position, altitude, ground speed, heading, satellites")
            << crsfGps(47.3977418, 8.5455939, 54.3, 350, 512, 11)
            << QVariantMap{{"position", QVariant::fromValue(QGeoCoordinate(47.3977418, 8.5455939))},
                           {"absoluteAltitude", 512.0}, {"groundSpeed", 54.3}, {"speed", 54.3}, {"airSpeed", 0.0},
                           {"heading", 350.0}, {"satelliteCount", 11}};
        // Latitude 0 counts as no position, so the whole frame is ignored and even satellites and
        // heading keep their defaults.
        QTest::newRow("GPS at latitude 0 touches nothing")
            << crsfGps(0, 8.5, 54.3, 350, 512, 11)
            << QVariantMap{{"position", QVariant::fromValue(QGeoCoordinate(0, 0))}, {"satelliteCount", 0},
                           {"heading", 0.0}};
        // Latitude 91 and longitude -180.5 lie outside the valid ranges; neither frame reaches the
        // record.
        QTest::newRow("GPS outside the world is dropped")
            << crsfGps(91, 8.5, 54.3, 350, 512, 11) + crsfGps(45, -180.5, 1, 1, 1, 11)
            << QVariantMap{{"satelliteCount", 0}, {"absoluteAltitude", 0.0}};
        // crsfGps builds a 15-byte payload (4+4+2+2+2+1); 14 bytes is rejected.
        QTest::newRow("GPS of the wrong size is dropped")
            << crsf(0x02, QByteArray(14, 1)) << QVariantMap{{"satelliteCount", 0}};
        // The first frame, with 3 satellites, sets no reference; the second, with 6, fixes it at
        // 420, so the third's 455 gives 35.
        QTest::newRow("GPS: the altitude above the first frame with a fix")
            << crsfGps(47, 8, 0, 0, 400, 3) + crsfGps(47, 8, 0, 0, 420, 6) + crsfGps(47, 8, 0, 0, 455, 6)
            << QVariantMap{{"absoluteAltitude", 455.0}, {"relativeAltitude", 35.0}};
        QTest::newRow("GPS: no relative altitude before a fix")
            << crsfGps(47, 8, 0, 0, 400, 3) << QVariantMap{{"relativeAltitude", 0.0}};
        // be16(-250) is read back as a signed value: -250 cm/s becomes -2.5 m/s.
        QTest::newRow("variometer: cm/s to m/s") << crsf(0x07, be16(-250)) << QVariantMap{{"verticalSpeed", -2.5}};
        // 16.8 V is read as four cells of 4.2 V; the record's usedMah is expected to stay 0 with
        // 1500 sent.
        QTest::newRow("battery: volts, amps, level, four cells")
            << crsfBattery(16.8, 12.5, 1500, 80)
            << QVariantMap{{"batteryVoltage", 16.8}, {"cellVoltage", 4.2}, {"current", 12.5}, {"batteryLevel", 80},
                           {"usedMah", 0}};
        // Antenna 1's RSSI byte 75 is reported as 75 in both rssi and rcSignal, and quality 98 in
        // both linkQuality and signalStrength.
        QTest::newRow("link statistics: antenna 1 at -75 dBm")
            << linkStatistics(75, 90, 98, 0)
            << QVariantMap{{"rssi", 75}, {"rcSignal", 75}, {"linkQuality", 98}, {"signalStrength", 98}};
        // With antenna 2 active, its RSSI of 120 is expected to give rssi 0.
        QTest::newRow("link statistics: antenna 2 active") << linkStatistics(75, 120, 40, 1)
                                                          << QVariantMap{{"rssi", 0}, {"linkQuality", 40}};
        // A raw 20, a strong signal, comes out as 99.
        QTest::newRow("link statistics: strong signal") << linkStatistics(20, 0, 100, 0) << QVariantMap{{"rssi", 99}};
        QTest::newRow("attitude: radians x 10000")
            << attitude(1745, -5236, 31415)
            << QVariantMap{{"pitch", degreesOf(1745)}, {"roll", degreesOf(-5236)}, {"yaw", degreesOf(31415)}};
        // QByteArray("ACRO", 5) includes the terminating zero byte the adapter requires; the MANUX
        // row shows a frame without one is dropped.
        QTest::newRow("flight mode ACRO: armed") << flightMode(QByteArray("ACRO", 5))
                                                << QVariantMap{{"flightMode", "ACRO"}, {"armed", true}};
        QTest::newRow("flight mode OK: disarmed") << flightMode(QByteArray("OK\0\0", 4))
                                                 << QVariantMap{{"flightMode", "DISARMED"}, {"armed", false}};
        QTest::newRow("flight mode ANGL: no name, but armed")
            << flightMode(QByteArray("ANGL", 5)) << QVariantMap{{"flightMode", "UNKNOWN"}, {"armed", true}};
        // A trailing '*' marks disarmed; the text with the marker no longer names a mode, so the
        // second frame gives UNKNOWN.
        QTest::newRow("flight mode with a disarmed marker")
            << flightMode(QByteArray("ACRO", 5)) + flightMode(QByteArray("ACRO*", 6))
            << QVariantMap{{"flightMode", "UNKNOWN"}, {"armed", false}};
        QTest::newRow("flight mode without its zero byte is dropped")
            << flightMode("MANUX") << QVariantMap{{"flightMode", "UNKNOWN"}};
        // A zero as the first byte makes the text empty.
        QTest::newRow("flight mode of an empty text is dropped")
            << flightMode(QByteArray("\0ACR", 4)) << QVariantMap{{"flightMode", "UNKNOWN"}};
        // Addresses 0xEA, 0xEC and 0xEE each start a frame just like the default 0xC8; the last
        // vario, 300 cm/s, is the one that remains.
        QTest::newRow("every address starts a frame")
            << crsf(0x07, be16(100), 0xEA) + crsf(0x07, be16(200), 0xEC) + crsf(0x07, be16(300), 0xEE)
            << QVariantMap{{"verticalSpeed", 3.0}};
        // Type 0x7F is not decoded, so verticalSpeed keeps its default of 0.
        QTest::newRow("an unknown type is dropped") << crsf(0x7F, be16(100)) << QVariantMap{{"verticalSpeed", 0.0}};
    }

    void frames()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QVariantMap, fields);
        CrsfRig rig;
        rig.adapter.handleRawData(bytes);
        const QString differences = fixtures::mismatches(&rig.record, fields);
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
    }

    // The same stream, in chunks of every size, decodes to the same frames, none lost.
    void chunkingChangesNothing_data()
    {
        QTest::addColumn<int>("chunkSize");
        for (const int size : {1, 2, 3, 7, 13, 20, 64, 127, 128, 129, 1000})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }

    void chunkingChangesNothing()
    {
        QFETCH(int, chunkSize);
        // Noise, a frame with a broken CRC and false starts around forty vario frames.
        QByteArray stream("\x01\xC8\x02\xC8", 4);
        QByteArray broken = crsf(0x07, be16(999));
        // XOR with 0x55 corrupts only the CRC byte, so the frame carrying 999 must be rejected.
        broken[broken.size() - 1] = char(broken.back() ^ 0x55);
        // Three 0xEE address bytes and a length of 63 are more false starts before the first good
        // frame.
        stream += broken + QByteArray(3, char(0xEE)) + QByteArray(1, char(63));
        for (int i = 1; i <= 40; ++i)
            stream += crsf(0x07, be16(i)) + (i % 5 == 0 ? QByteArray("\xC8\x03 ", 3) : QByteArray());

        CrsfRig rig;
        QSignalSpy speeds(&rig.record, &TelemetryData::verticalSpeedChanged);
        for (qsizetype at = 0; at < stream.size(); at += chunkSize)
            rig.adapter.handleRawData(stream.mid(at, chunkSize));
        // All forty vario frames arrive in order; the last, 40 cm/s, gives 0.4 m/s, and the broken
        // 999 frame never counts.
        QCOMPARE(speeds.count(), 40);
        QCOMPARE(rig.record.verticalSpeed(), 0.4);
        // None of the false starts may decode as a battery frame.
        QCOMPARE(rig.adapter.hasBatteryFrame(), false);
    }

    void aFrameSplitAcrossChunksWaitsForItsEnd()
    {
        CrsfRig rig;
        const QByteArray frame = crsfBattery(12.6, 3, 100, 90);
        // The battery frame is 12 bytes; the first 5 hold the header and part of the payload, so
        // nothing may decode yet.
        rig.adapter.handleRawData(frame.first(5));
        QVERIFY(!rig.adapter.hasBatteryFrame());
        rig.adapter.handleRawData(frame.sliced(5));
        QVERIFY(rig.adapter.hasBatteryFrame());
        QCOMPARE(rig.record.batteryLevel(), 90.0);
    }

    void noiseStaysBounded()
    {
        CrsfRig rig;
        // A start of a long frame, then noise: the candidate is given up once its CRC fails.
        rig.adapter.handleRawData(QByteArray("\xC8\x3E", 2) + QByteArray(500, char(0x55)));
        QCOMPARE(rig.adapter.hasBatteryFrame(), false);
        rig.adapter.handleRawData(crsfBattery(11.1, 1, 10, 50));
        QCOMPARE(rig.record.batteryVoltage(), 11.1);
    }

    void lengthsOutsideTheRangeAreNoise_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("3") << 3;
        QTest::newRow("63") << 63;
    }

    void lengthsOutsideTheRangeAreNoise()
    {
        QFETCH(int, length);
        CrsfRig rig;
        // The bad candidate's bytes hide a good frame right after its address.
        rig.adapter.handleRawData(QByteArray{char(0xC8), char(length)} + crsf(0x07, be16(150)));
        QCOMPARE(rig.record.verticalSpeed(), 1.5);
    }

    void controlIsUnsupported()
    {
        CrsfRig rig;
        std::optional<nimbrel::Result<void>> result;
        const auto keep = [&](nimbrel::Result<void> r) { result = std::move(r); };

        // requestParameter is expected to log this info message and still report success, while
        // goLocation reports failure.
        QTest::ignoreMessage(QtInfoMsg, "CRSF 协议不支持");
        rig.adapter.requestParameter(QStringLiteral("THR_MAX"), keep);
        QVERIFY(result && result->ok());
        result.reset();
        rig.adapter.goLocation(QGeoCoordinate(47, 8), keep);
        QVERIFY(result && !result->ok());

        std::optional<MissionUploadResult> uploaded;
        QTest::ignoreMessage(QtInfoMsg, "The protocol carries no missions");
        rig.adapter.uploadMission([&](const MissionUploadResult &result) { uploaded = result; });
        // uploadMission answers through its callback with noLink and logs that the protocol
        // carries no missions.
        QCOMPARE(uploaded->outcome, MissionUploadResult::Outcome::noLink);
    }
};

NIMBREL_TEST_CLASS(TestCrsfAdapter)
#include "tst_crsf_adapter.moc"
