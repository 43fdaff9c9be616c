/*
 * Exercises the RC calibration controller through the CalibrationPage fixture, mostly against a
 * FakeVehicle loaded with arduPlaneParameters(). RcPage spies on the controller's result-dialog
 * signal and points the MAVLink adapter's parameter exchange at the manual clock. Its stream()
 * helper sends RC_CHANNELS frames and returns once the record holds the last one. The free helpers
 * read back what the vehicle received and what the vehicle and the parameter cache hold. A
 * recording runs from startCalibration to endCalibration, and only channels that moved enough
 * inside the accepted range get their limits written. The dialog follows only when those writes
 * leave the station; when they cannot leave, a toast appears alone.
 */
#include "arduplane_parameters.h"
#include "calibration_fixture.h"
#include "mavlink_adapter.h"
#include "message_log.h"
#include "rc_calibration_binding.h"
#include "rc_calibration_controller.h"
#include "test_suite.h"
#include "variant_list_model.h"

using namespace fixtures;

namespace {

// MAVLink's RC_CHANNELS value for a channel that is not in use.
constexpr int kUnused = 0xFFFF;
// Error toast expected when the save has no link to leave on.
const QString kSaveFailed = QStringLiteral("保存校准参数失败，请重试");

struct RcPage : CalibrationPage<RcCalibrationController>
{
    // Created in open(), because the controller exists only after the page opens; a test must call
    // RcPage::open before reading dialogs.
    std::unique_ptr<QSignalSpy> dialogs;

    void open()
    {
        CalibrationPage::open(RcCalibrationBinding::dependencies);
        dialogs = std::make_unique<QSignalSpy>(controller.data(), &RcCalibrationController::resultDialogRequested);
    }

    // Connected to `vehicle`, which holds ArduPlane's parameters; the writes' re-reads wait
    // for `clock`.
    bool connectWithParameters(FakeVehicle &vehicle)
    {
        // The parameters are set before connecting, so the station finds them on the vehicle.
        vehicle.setParameters(arduPlaneParameters());
        if (!connectTo(vehicle))
            return false;
        // If the selected adapter is not a MavlinkAdapter the cast yields null, no clock is set,
        // and the function returns false.
        auto *mavlink = qobject_cast<MavlinkAdapter *>(station.service->selectedAdapter());
        if (mavlink)
            mavlink->parameterExchange().setClock(&clock);
        return mavlink;
    }

    // Sends one RC_CHANNELS per entry, channels 1 to 16, and waits until the record holds
    // the last: every one before it has been handled by then.
    static bool stream(FakeVehicle &vehicle, TelemetryData *record, const QList<QList<int>> &frames)
    {
        for (const QList<int> &frame : frames) {
            // The designated initialiser zeroes every field but chancount, so a frame with fewer
            // than 16 values leaves the remaining channels at 0.
            RcChannels message{.chancount = 16};
            // Maps a frame index to the matching chanN_raw field, from chan1_raw at index 0.
            uint16_t *fields[] = {&message.chan1_raw,  &message.chan2_raw,  &message.chan3_raw,  &message.chan4_raw,
                                  &message.chan5_raw,  &message.chan6_raw,  &message.chan7_raw,  &message.chan8_raw,
                                  &message.chan9_raw,  &message.chan10_raw, &message.chan11_raw, &message.chan12_raw,
                                  &message.chan13_raw, &message.chan14_raw, &message.chan15_raw, &message.chan16_raw};
            for (qsizetype i = 0; i < frame.size(); ++i)
                *fields[i] = uint16_t(frame[i]);
            vehicle.send(message);
        }
        // frames must not be empty. The last frame is padded with zeros to 16 to match what the
        // record holds: {1500, 1700, 2050, 900} is awaited as those four values followed by twelve
        // zeros.
        const QList<int> last = frames.last() + QList<int>(16 - frames.last().size(), 0);
        return QTest::qWaitFor([&] { return record->rcChannels() == last; }, nimbrel::test::kStateWaitMs);
    }

    // The cells of the result dialog as "CH<n> <range>", a dimmed one with " dimmed".
    QStringList cells() const
    {
        QStringList texts;
        for (const QVariant &cell : controller->results()) {
            const QVariantMap map = cell.toMap();
            // A channel 2 result with range "1470-1530" that was not calibrated gives "CH2
            // 1470-1530 dimmed".
            texts << QStringLiteral("CH%1 %2%3").arg(map[QStringLiteral("channel")].toInt())
                         .arg(map[QStringLiteral("range")].toString(),
                              map[QStringLiteral("calibrated")].toBool() ? QString() : QStringLiteral(" dimmed"));
        }
        return texts;
    }
};

// The writes and re-reads that reached the vehicle, in arrival order, as "SET RC1_MIN 1100"
// and "READ RC1_MIN".
QStringList parameterTraffic(const FakeVehicle &vehicle)
{
    QStringList lines;
    // Other message types are skipped, so heartbeats and commands do not disturb the comparison.
    for (const auto &frame : vehicle.received()) {
        if (frame.msgid() == ParamSet::msgid) {
            const ParamSet set = frame.decode<ParamSet>();
            // The float value prints as its shortest form, so 1100 gives "SET RC1_MIN 1100".
            lines << QStringLiteral("SET %1 %2").arg(nameOf(set.param_id)).arg(double(set.param_value));
        } else if (frame.msgid() == ParamRequestRead::msgid) {
            lines << QStringLiteral("READ ") + nameOf(frame.decode<ParamRequestRead>().param_id);
        }
    }
    return lines;
}

float vehicleValue(const FakeVehicle &vehicle, const QString &name)
{
    for (const FakeVehicle::Parameter &parameter : vehicle.parameters())
        if (parameter.name == name)
            return parameter.value;
    // -1 marks a name the vehicle does not hold.
    return -1;
}

double cachedValue(const TelemetryData *record, const QString &name)
{
    const qsizetype index = record->parameterIndex(name);
    // -1 marks a name not yet in the record's parameter cache.
    return index < 0 ? -1 : record->parameters().at(index).value;
}

// sixteen(1520, 1480) gives {1520, 1480} followed by fourteen zeros.
QList<int> sixteen(int first, int second = 0)
{
    QList<int> values(16, 0);
    values[0] = first;
    values[1] = second;
    return values;
}

} // namespace

// The radio calibration against the fake vehicle: the live channels, what a recording
// writes and what the result dialog says of it.
class TestRcCalibration : public QObject
{
    Q_OBJECT

private slots:
    void followsTheFirstSixteenChannels_data()
    {
        QTest::addColumn<QList<int>>("received");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<QList<int>>("shown");
        QList<int> sixteenValues;
        for (int i = 0; i < 16; ++i)
            sixteenValues << 1101 + 50 * i;
        const QList<int> eighteenValues = sixteenValues + QList<int>{1950, 1990};
        const QList<int> eight = sixteenValues.mid(0, 8);
        // The eight unsent channels keep the controller's starting reading of 1000.
        const QList<int> eightShown = eight + QList<int>(8, 1000);
        // The same three lists are used once idle and once recording, six rows in all.
        for (const bool recording : {false, true}) {
            const char *phase = recording ? "recording" : "idle";
            QTest::addRow("16, %s", phase) << sixteenValues << recording << sixteenValues;
            QTest::addRow("8, %s", phase) << eight << recording << eightShown;
            QTest::addRow("18, %s", phase) << eighteenValues << recording << sixteenValues;
        }
    }
    // A short list leaves the other channels as they were; a long one is cut at 16; only
    // a recording widens the ranges.
    void followsTheFirstSixteenChannels()
    {
        QFETCH(QList<int>, received);
        QFETCH(bool, recording);
        QFETCH(QList<int>, shown);
        RcPage page;
        page.open();
        // Before any data, every channel reads 1000.
        QCOMPARE(page.controller->channelValues(), QList<int>(16, 1000));
        if (recording)
            page.controller->startCalibration();
        page.record()->updateRcChannels(received);

        QCOMPARE(page.controller->channelValues(), shown);
        QStringList texts;
        for (int row = 0; row < 16; ++row)
            texts << page.controller->channels()->get(row)[QStringLiteral("text")].toString();
        QStringList expectedTexts;
        for (const int value : shown)
            expectedTexts << QString::number(value);
        QCOMPARE(texts, expectedTexts);

        // The empty range starts with min 2000 above max 1000. One recorded sample sets both to
        // the received value, so in the "8, recording" row channel 1 gets 1101 for both while
        // channels 9 to 16 stay 2000 and 1000.
        QList<int> lows(16, 2000), highs(16, 1000);
        if (recording)
            for (qsizetype i = 0; i < std::min<qsizetype>(received.size(), 16); ++i)
                lows[i] = highs[i] = received[i];
        QCOMPARE(page.controller->minValues(), lows);
        QCOMPARE(page.controller->maxValues(), highs);
    }

    // Sticks held still since before the page opened send nothing new: the page shows the
    // aircraft's readings from its opening, without a start.
    void theAircraftsReadingsShowFromTheOpening()
    {
        RcPage page;
        FakeVehicle vehicle;
        QVERIFY(page.connectTo(vehicle));
        const QList<int> held = sixteen(1520, 1480);
        // The frame arrives before the page opens; the controller takes the record's current
        // readings when it opens.
        QVERIFY(RcPage::stream(vehicle, page.record(), {held}));
        page.open();
        QCOMPARE(page.controller->channelValues(), held);
        QCOMPARE(page.controller->channels()->get(0)[QStringLiteral("text")].toString(), QStringLiteral("1520"));
        QCOMPARE(page.controller->channels()->get(1)[QStringLiteral("text")].toString(), QStringLiteral("1480"));
        QVERIFY(!page.controller->isCalibrating());
        // Showing readings is not recording: the ranges stay empty.
        QCOMPARE(page.controller->minValues(), QList<int>(16, 2000));
    }

    void tilesShareAndToneFollowTheValue_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<double>("share");
        QTest::addColumn<QString>("text");
        QTest::newRow("no pulse") << 0 << 0.0 << "0";
        // The expected shares follow (value − 1000) / 1000 held within 0 to 1: 1500 gives 0.5, and
        // 2150 stays at 1.0.
        QTest::newRow("1000 us") << 1000 << 0.0 << "1000";
        QTest::newRow("middle") << 1500 << 0.5 << "1500";
        QTest::newRow("2000 us") << 2000 << 1.0 << "2000";
        QTest::newRow("above") << 2150 << 1.0 << "2150";
        QTest::newRow("unused field") << kUnused << 0.0 << "--";
    }
    // MAVLink's unused-channel mark is no reading: no number, an empty grey bar.
    void tilesShareAndToneFollowTheValue()
    {
        QFETCH(int, value);
        QFETCH(double, share);
        QFETCH(QString, text);
        RcPage page;
        page.open();
        page.record()->updateRcChannels(QList<int>(16, value));
        // Row 3 is channel 4, because rows count from 0 and channels from 1.
        const QVariantMap row = page.controller->channels()->get(3);
        QCOMPARE(row[QStringLiteral("channel")].toInt(), 4);
        QCOMPARE(row[QStringLiteral("text")].toString(), text);
        QCOMPARE(row[QStringLiteral("fraction")].toDouble(), share);
    }

    void toneRunsFromIdleToPrimary_data()
    {
        QTest::addColumn<double>("share");
        QTest::addColumn<QColor>("primary");
        QTest::addColumn<QColor>("tone");
        const QColor blue(0x21, 0x96, 0xF3);
        QTest::newRow("idle end") << 0.0 << blue << QColor(128, 128, 128);
        QTest::newRow("primary end") << 1.0 << blue << blue;
        // 33 + 95 / 2 = 80.5 and 243 - 115 / 2 = 185.5 round away from zero.
        QTest::newRow("halves round up") << 0.5 << blue << QColor(81, 139, 186);
        // Each channel moves a quarter of the way from 128: red 128 − 95 / 4 = 104.25 gives 104,
        // green 128 + 22 / 4 = 133.5 gives 134, and blue 128 + 115 / 4 = 156.75 gives 157.
        QTest::newRow("a quarter") << 0.25 << blue << QColor(104, 134, 157);
        // A share above 1 is held at the primary colour.
        QTest::newRow("beyond the ends") << 1.5 << blue << blue;
    }
    void toneRunsFromIdleToPrimary()
    {
        QFETCH(double, share);
        QFETCH(QColor, primary);
        QFETCH(QColor, tone);
        const QColor color = RcCalibrationController::channelColor(share, primary, QColor(128, 128, 128));
        QCOMPARE(color, tone);
        // The blend must keep the colour opaque.
        QCOMPARE(color.alpha(), 255);
    }

    void recordingWritesOnlyRealMovedChannels_data()
    {
        QTest::addColumn<QList<int>>("channel2");
        QTest::addColumn<QStringList>("writes2");
        QTest::addColumn<QString>("cell2");
        const QStringList none;
        QTest::newRow("swept") << QList<int>{1500, 1000, 2000, 1500} << QStringList{"RC2_MIN 1000", "RC2_MAX 2000"}
                               << "CH2 1000-2000";
        // 800 and 2200 are accepted as limits, while 799 and 2201 in the out-of-range row are not.
        QTest::newRow("the documented limits") << QList<int>{800, 2200} << QStringList{"RC2_MIN 800", "RC2_MAX 2200"}
                                               << "CH2 800-2200";
        // A 60 us spread around the centre is too small to count as moved, so nothing is written
        // and the cell is dimmed.
        QTest::newRow("unmoved at centre") << QList<int>{1500, 1530, 1470, 1500} << none << "CH2 1470-1530 dimmed";
        QTest::newRow("only high") << QList<int>{2000, 2150, 2050} << QStringList{"RC2_MAX 2150"} << "CH2 2000-2150";
        QTest::newRow("only low") << QList<int>{1000, 850, 900} << QStringList{"RC2_MIN 850"} << "CH2 850-1000";
        QTest::newRow("zeros") << QList<int>{0, 0, 0} << none << "CH2 2000-1000 dimmed";
        // Zeros and unused marks are not readings, so the range stays at its empty 2000-1000.
        QTest::newRow("unused field") << QList<int>{kUnused, kUnused} << none << "CH2 2000-1000 dimmed";
        QTest::newRow("out of range") << QList<int>{799, 2201, 500, 3000} << none << "CH2 2000-1000 dimmed";
        // The 0 and unused values are dropped, and the remaining 1450 to 1520 spread is too small
        // to write.
        QTest::newRow("out of range around a stick") << QList<int>{1450, 0, 1500, kUnused, 1520} << none
                                                     << "CH2 1450-1520 dimmed";
    }
    // Channel 1 sweeps in every row; channel 2 gets the row's stream. All writes leave
    // back to back, channel by channel and minimum first, the re-reads after the pause;
    // the vehicle and the parameter cache then hold the limits.
    void recordingWritesOnlyRealMovedChannels()
    {
        QFETCH(QList<int>, channel2);
        QFETCH(QStringList, writes2);
        QFETCH(QString, cell2);
        RcPage page;
        FakeVehicle vehicle;
        QVERIFY(page.connectWithParameters(vehicle));
        page.open();
        page.controller->startCalibration();
        QList<QList<int>> frames;
        for (qsizetype i = 0; i < channel2.size(); ++i)
            frames << sixteen(i % 2 ? 1900 : 1100, channel2[i]);
        QVERIFY(RcPage::stream(vehicle, page.record(), frames));
        page.controller->endCalibration();
        QVERIFY(!page.controller->isCalibrating());

        const QStringList writes = QStringList{"RC1_MIN 1100", "RC1_MAX 1900"} + writes2;
        QStringList sets;
        for (const QString &write : writes)
            sets << QStringLiteral("SET ") + write;
        // Each write ends on the aircraft's echo: the dialog comes once every one has, and
        // nothing is read back.
        QTRY_COMPARE(page.dialogs->count(), 1);
        // The traffic is exactly these SET lines in this order, with no READ lines among them.
        QCOMPARE(parameterTraffic(vehicle), sets);

        for (const QString &write : writes) {
            const QString name = write.section(QLatin1Char(' '), 0, 0);
            const double value = write.section(QLatin1Char(' '), 1).toDouble();
            QCOMPARE(vehicleValue(vehicle, name), float(value));
            // The parameter cache may follow the echo later than the dialog does, hence the
            // retrying compare.
            QTRY_COMPARE(cachedValue(page.record(), name), value);
        }
        const QStringList cells = page.cells();
        QCOMPARE(cells.size(), 16);
        QCOMPARE(cells.mid(0, 2), (QStringList{"CH1 1100-1900", cell2}));
        for (int channel = 3; channel <= 16; ++channel)
            QCOMPARE(cells[channel - 1], QStringLiteral("CH%1 2000-1000 dimmed").arg(channel));
    }

    // The record sends nothing new for a stick held at its end since before the start.
    void theReadingHeldAtTheStartIsRecorded()
    {
        RcPage page;
        FakeVehicle vehicle;
        QVERIFY(page.connectWithParameters(vehicle));
        page.open();
        // Channel 1 goes from 1500 to 1100 before the start and then stays at 1100, so nothing new
        // for it arrives after the start.
        QVERIFY(RcPage::stream(vehicle, page.record(), {sixteen(1500), sixteen(1100, 1500)}));
        page.controller->startCalibration();
        QVERIFY(RcPage::stream(vehicle, page.record(), {sixteen(1900, 1500)}));
        page.controller->endCalibration();
        QTRY_COMPARE(parameterTraffic(vehicle), (QStringList{"SET RC1_MIN 1100", "SET RC1_MAX 1900"}));
        // Channel 2 sat at 1500 the whole time; it is recorded, but it is not written because it
        // never moved.
        QCOMPARE(page.controller->minValues().mid(0, 2), (QList<int>{1100, 1500}));
    }

    // The trims stay as they are; a written range that leaves its trim out is marked.
    void aTrimOutsideTheWrittenRangeIsMarked()
    {
        RcPage page;
        FakeVehicle vehicle;
        QVERIFY(page.connectWithParameters(vehicle));
        page.station.service->requestParameters();
        QTRY_VERIFY_WITH_TIMEOUT(page.record()->parameterListComplete(), nimbrel::test::kStateWaitMs);
        // Channel 2's trim must already be cached as 1500, or the trim check below would have
        // nothing to compare against.
        QCOMPARE(cachedValue(page.record(), QStringLiteral("RC2_TRIM")), 1500.0);
        page.open();
        page.controller->startCalibration();
        // Channel 1 swept around its trim of 1500 and channel 2 above it; channel 3 only
        // high and channel 4 only low, so that the flight controller's own 1100 and 1900
        // stay their other limits, and their trims (1100, 1500) inside.
        QVERIFY(RcPage::stream(vehicle, page.record(),
                               {{1000, 1600, 2000, 1000}, {2000, 1900, 2150, 850}, {1500, 1700, 2050, 900}}));
        page.controller->endCalibration();
        // Moves the manual clock on by 500 ms before the dialog is awaited.
        page.clock.advance(500ms);
        QTRY_COMPARE(page.dialogs->count(), 1);

        QStringList marks;
        for (const QVariant &cell : page.controller->results()) {
            const QVariantMap map = cell.toMap();
            if (map[QStringLiteral("trimOutside")].toBool())
                marks << QStringLiteral("CH%1 trim %2").arg(map[QStringLiteral("channel")].toInt())
                             .arg(map[QStringLiteral("trim")].toString());
        }
        // Only channel 2's range of 1600 to 1900 leaves its trim of 1500 outside.
        QCOMPARE(marks, QStringList{QStringLiteral("CH2 trim 1500")});
        // The trim is marked but never rewritten on the vehicle.
        QCOMPARE(vehicleValue(vehicle, QStringLiteral("RC2_TRIM")), 1500.0f);
    }

    void armedStartOnlyShowsTheToast()
    {
        RcPage page;
        FakeVehicle vehicle;
        vehicle.setArmed(true);
        QVERIFY(page.connectWithParameters(vehicle));
        page.open();
        page.controller->startCalibration();
        // The refusal is immediate, with no wait, and recording never starts.
        QCOMPARE(page.toastTexts(UiUtil::ToastKind::error), QStringList{QStringLiteral("Cannot calibrate while armed")});
        QVERIFY(!page.controller->isCalibrating());
        // Frames that arrive after the refused start do not widen any range.
        QVERIFY(RcPage::stream(vehicle, page.record(), {sixteen(1100), sixteen(1900)}));
        QCOMPARE(page.controller->minValues(), QList<int>(16, 2000));
        QCOMPARE(page.controller->maxValues(), QList<int>(16, 1000));
    }

    // Nothing was recorded, so nothing is written, and the dialog says so.
    void anEndWithoutChannelsWritesNothing()
    {
        RcPage page;
        FakeVehicle vehicle;
        QVERIFY(page.connectWithParameters(vehicle));
        page.open();
        page.controller->startCalibration();
        page.controller->endCalibration();
        // With nothing to write, the dialog is requested at once, not after any echo.
        QCOMPARE(page.dialogs->count(), 1);
        QStringList cells;
        for (int channel = 1; channel <= 16; ++channel)
            cells << QStringLiteral("CH%1 2000-1000 dimmed").arg(channel);
        QCOMPARE(page.cells(), cells);
        QVERIFY(nextStationHeartbeat(vehicle));
        // The check waits for the station's next heartbeat first, so a late write would already be
        // among the traffic.
        QVERIFY(parameterTraffic(vehicle).isEmpty());
        QCOMPARE(page.toasts.count(), 0);
    }

    void aSaveThatCannotLeaveShowsOnlyTheToast_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QString>("toast");
        // The crsf adapter cannot carry parameters, so the toast names all four limits that were
        // never confirmed.
        QTest::newRow("CRSF adapter") << "crsf"
                                      << QStringList{QStringLiteral("RC calibration limits not confirmed: "),
                                                     QStringLiteral("保存遥控器校准参数失败: ")}
                                      << "The aircraft did not confirm: RC1_MIN, RC1_MAX, RC2_MIN, RC2_MAX (The "
                                         "current protocol does not support parameters)";
        QTest::newRow("no link") << "none"
                                 << QStringList{QStringLiteral(
                                        "保存遥控器校准参数失败: Not connected to the flight controller")}
                                 << kSaveFailed;
        QTest::newRow("link lost") << "lost"
                                   << QStringList{QStringLiteral(
                                          "保存遥控器校准参数失败: Not connected to the flight controller")}
                                   << kSaveFailed;
    }
    // Nothing is claimed when nothing left the station: no dialog, only the error toast.
    void aSaveThatCannotLeaveShowsOnlyTheToast()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, errors);
        QFETCH(QString, toast);
        RcPage page;
        FakeVehicle vehicle;
        if (link != QLatin1String("none"))
            QVERIFY(page.connectWithParameters(vehicle));
        if (link == QLatin1String("crsf"))
            QVERIFY(page.station.service->setAdapter(QStringLiteral("crsf")).ok());
        page.open();
        page.controller->startCalibration();
        // The record is fed directly, not through the vehicle: channel 1 spans 1100 to 1900 and
        // channel 2 spans 1200 to 1800, giving four limits to write.
        page.record()->updateRcChannels(sixteen(1100, 1200));
        page.record()->updateRcChannels(sixteen(1900, 1800));
        if (link == QLatin1String("lost")) {
            vehicle.dropStation();
            // The end must come only after the station has noticed the drop.
            QTRY_VERIFY(!page.station.state->isConnected());
        }
        // Created just before the end, so it captures only the messages of this save.
        MessageLog log("Orvalith");
        page.controller->endCalibration();

        QTRY_COMPARE(page.toastTexts(UiUtil::ToastKind::error), QStringList{toast});
        QStringList logged;
        // Each expected prefix is collected in message order, so the compare needs every prefix to
        // be logged exactly once and in the listed order.
        for (const QString &message : log.messages())
            for (const QString &error : errors)
                if (message.startsWith(error))
                    logged << error;
        QCOMPARE(logged, errors);
        QCOMPARE(page.dialogs->count(), 0);
        // The failed save must not have sent any write.
        QVERIFY(parameterTraffic(vehicle).isEmpty());
    }

    // The end step's copy is what the dialog shows, whatever the new recording holds.
    void aNewStartDuringTheWritesLeavesTheDialogWithWhatWasWritten()
    {
        RcPage page;
        FakeVehicle vehicle;
        QVERIFY(page.connectWithParameters(vehicle));
        page.open();
        page.controller->startCalibration();
        QVERIFY(RcPage::stream(vehicle, page.record(), {sixteen(1100), sixteen(1900)}));
        page.controller->endCalibration();
        // Both first writes have reached the vehicle before the new start.
        QTRY_COMPARE(parameterTraffic(vehicle).size(), 2);

        page.controller->startCalibration();
        QVERIFY(RcPage::stream(vehicle, page.record(), {sixteen(1300), sixteen(1700)}));
        // The new recording restarted its ranges: channel 1's minimum is now 1300, not 1100.
        QCOMPARE(page.controller->minValues().at(0), 1300);
        page.clock.advance(500ms);
        QTRY_COMPARE(page.dialogs->count(), 1);
        // The dialog still shows the first recording's 1100 to 1900.
        QCOMPARE(page.cells().at(0), QStringLiteral("CH1 1100-1900"));
        QVERIFY(page.controller->isCalibrating());
        // The new recording is not written; the vehicle keeps the first value.
        QCOMPARE(vehicleValue(vehicle, QStringLiteral("RC1_MIN")), 1100.0f);
    }

    void closingThePageWritesNothing_data()
    {
        QTest::addColumn<bool>("ended");
        QTest::newRow("while recording") << false;
        QTest::newRow("while the writes run") << true;
    }
    // Leaving drops the recording; writes already out finish without a dialog.
    void closingThePageWritesNothing()
    {
        QFETCH(bool, ended);
        RcPage page;
        FakeVehicle vehicle;
        QVERIFY(page.connectWithParameters(vehicle));
        page.open();
        page.controller->startCalibration();
        QVERIFY(RcPage::stream(vehicle, page.record(), {sixteen(1100), sixteen(1900)}));
        if (ended)
            page.controller->endCalibration();
        page.close();
        // Closing destroys the controller, and this waits until the page's pointer to it has
        // cleared.
        QTRY_VERIFY(!page.controller);
        // Frames after the close still reach the record, but no controller records them.
        QVERIFY(RcPage::stream(vehicle, page.record(), {sixteen(1000), sixteen(2000)}));
        QVERIFY(nextStationHeartbeat(vehicle));
        // The recording that was never ended writes nothing, while writes already out finish.
        QCOMPARE(parameterTraffic(vehicle).size(), ended ? 2 : 0); // the two writes, echoed

        // Neither case raises a dialog or a toast after the page is gone.
        QCOMPARE(page.dialogs->count(), 0);
        QCOMPARE(page.toasts.count(), 0);
    }
};

// Registers the class with the suite's runner.
NIMBREL_TEST_CLASS(TestRcCalibration)
#include "tst_rc_calibration.moc"
