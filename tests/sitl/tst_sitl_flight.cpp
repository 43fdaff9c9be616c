#include "accelerometer_calibration_binding.h"
#include "accelerometer_calibration_controller.h"
#include "airspeed_calibration_binding.h"
#include "airspeed_calibration_controller.h"
#include "connection_service.h"
#include "flight_dialogs.h"
#include "flight_record_service.h"
#include "level_calibration_binding.h"
#include "level_calibration_controller.h"
#include "rc_calibration_binding.h"
#include "rc_calibration_controller.h"
#include "mavlink_enums.h"
#include "sitl_cases.h"
#include "telemetry_service.h"
#include "test_suite.h"
#include "translator.h"

#include <QRegularExpression>
#include <QTimer>
#include <cmath>
#include <memory>

using namespace nimbrel::mavlink;

namespace {

const QGeoCoordinate kHome(-35.363261, 149.165230);
constexpr uint32_t kPrearmGood = 0x10000000; // MAV_SYS_STATUS_PREARM_CHECK
constexpr uint32_t kGlobalPositionInt = 33;
constexpr uint32_t kMissionCurrent = 42;
constexpr uint32_t kPositionTarget = 87;

int32_t e7(double degrees)
{
    return int32_t(std::trunc(degrees * 1e7));
}

MissionItemInt wire(uint16_t command, const QGeoCoordinate &at, float z, float param1 = 0,
                    uint8_t frame = MAV_FRAME_GLOBAL_RELATIVE_ALT)
{
    return {.frame = frame, .command = command, .autocontinue = 1, .param1 = param1, .x = e7(at.latitude()),
            .y = e7(at.longitude()), .z = z};
}

QGeoCoordinate from(double north, double east)
{
    return kHome.atDistanceAndAzimuth(north, 0).atDistanceAndAzimuth(east, 90);
}

// A take-off and a square circuit, which SITL's plane flies from the ground.
QList<MissionItemInt> circuit()
{
    return {wire(MAV_CMD_NAV_WAYPOINT, kHome, 584, 0, MAV_FRAME_GLOBAL),
            wire(MAV_CMD_NAV_TAKEOFF, from(0, 0), 40, 10),
            wire(MAV_CMD_NAV_WAYPOINT, from(400, 0), 80),
            wire(MAV_CMD_NAV_WAYPOINT, from(400, 400), 80),
            wire(MAV_CMD_NAV_WAYPOINT, from(0, 400), 80),
            wire(MAV_CMD_NAV_WAYPOINT, from(-300, 0), 80)};
}

// The distance the aircraft's reported positions add up to, in metres.
double trackLength(const SitlObserver &observer)
{
    double metres = 0;
    std::optional<QGeoCoordinate> last;
    for (const auto *received : observer.fromAircraft(kGlobalPositionInt)) {
        const auto position = received->frame.decode<GlobalPositionInt>();
        const QGeoCoordinate here(position.lat / 1e7, position.lon / 1e7);
        if (here.distanceTo(kHome) > 100000)
            continue; // before the EKF has its origin, positions lie near 0, 0
        if (last)
            metres += last->distanceTo(here);
        last = here;
    }
    return metres;
}

} // namespace

// Commands, calibrations and a flight against the real aircraft, in the order a pilot
// meets them: refusals and calibrations on the ground, then arming, a mission flown in
// AUTO, a go-to in GUIDED, and the flight's record once the link ends.
class TestSitlFlight : public QObject
{
    Q_OBJECT

    std::unique_ptr<SitlFlight> m_flight;

    SitlObserver &observer() { return m_flight->observer(); }
    bool readyToArm()
    {
        return QTest::qWaitFor([this] {
            const auto status = observer().latest<SysStatus>(false);
            return status && (status->onboard_control_sensors_health & kPrearmGood);
        }, nimbrel::test::kStateWaitMs * 3);
    }

private slots:
    void initTestCase()
    {
        m_flight = std::make_unique<SitlFlight>();
        QVERIFY(m_flight->start());
        QVERIFY(observer().requestInterval(1, 200000)); // SYS_STATUS
        QVERIFY(observer().requestInterval(kGlobalPositionInt, 100000));
        QVERIFY(observer().requestInterval(kMissionCurrent, 200000));
        QVERIFY(readyToArm());
    }
    void cleanupTestCase() { m_flight.reset(); }

    // BATT_ARM_VOLT above the simulated battery's 12.6 V: the aircraft refuses the arm and
    // says why; the reason reaches the station.
    void armRefusedByTheAircraft()
    {
        QVERIFY(observer().writeParameter(QStringLiteral("BATT_ARM_VOLT"), 13.5f));
        QVERIFY(sitl::chooseOnTile(*m_flight, QStringLiteral("arm"), true));
        const QString reason = QStringLiteral("Battery 1 below minimum arming voltage");
        QVERIFY(observer().waitForText(reason));
        QVERIFY(!observer().armed());
        QTRY_VERIFY(!m_flight->stationStatusTexts().filter(reason).isEmpty());
        // Where the arm was asked: the refusal and the aircraft's reason.
        QTRY_VERIFY(m_flight->anyToastSays(reason, UiUtil::ToastKind::error));
        QVERIFY(!m_flight->record()->armed());
    }

    void modesOfTheModeTile_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("taken");
        // What this airframe refuses on the ground: the VTOL modes with Q_ENABLE 0, THERMAL
        // without soaring, and AUTO without a mission.
        const QStringList refused{QStringLiteral("QSTABILIZE"), QStringLiteral("QHOVER"), QStringLiteral("QLOITER"),
                                  QStringLiteral("QLAND"),      QStringLiteral("QRTL"),   QStringLiteral("QAUTOTUNE"),
                                  QStringLiteral("QACRO"),      QStringLiteral("THERMAL"), QStringLiteral("Auto")};
        for (const FlightDialogs::ModeSection &section : FlightDialogs::modeSections())
            for (int mode : section.modes) {
                const QString name = FlightMode::getMavlinkModeName(mode);
                QTest::newRow(qPrintable(name)) << mode << !refused.contains(name);
            }
    }

    // A mode the aircraft takes is on the aircraft and on the station; one it refuses is
    // on neither.
    void modesOfTheModeTile()
    {
        QFETCH(int, mode);
        QFETCH(bool, taken);
        QVERIFY(sitl::chooseOnTile(*m_flight, QStringLiteral("mode"), FlightMode::getMavlinkModeName(mode)));
        if (taken) {
            QVERIFY(observer().waitForMode(uint32_t(mode)));
            QTRY_COMPARE(m_flight->record()->flightMode(), FlightMode::getMavlinkModeName(mode));
            return;
        }
        // AUTO without a mission falls back to another mode, so only "not taken" holds.
        QVERIFY(!QTest::qWaitFor([&] { return observer().mode() == uint32_t(mode); }, 1500));
        QVERIFY(m_flight->record()->flightMode() != FlightMode::getMavlinkModeName(mode));
    }

    void levelCalibration()
    {
        sitl::PageOwner owner(51, &LevelCalibrationBinding::dependencies);
        auto *page = nimbrel::Registry::find<LevelCalibrationController>();
        page->startCalibration();
        QVERIFY(observer().waitForText(QStringLiteral("Trim OK")));
        QTRY_VERIFY(page->isCompleted());
        // The page shows the trims the aircraft reported.
        const QString trims = observer().statusTexts().filter(QStringLiteral("Trim OK")).last();
        const QRegularExpression numbers(QStringLiteral(R"(roll=([-\d.]+) pitch=([-\d.]+) yaw=([-\d.]+))"));
        const QRegularExpressionMatch match = numbers.match(trims);
        QVERIFY2(match.hasMatch(), qPrintable(trims));
        QCOMPARE(page->rollTrim(), match.captured(1).toDouble());
        QCOMPARE(page->pitchTrim(), match.captured(2).toDouble());
        QCOMPARE(page->yawTrim(), match.captured(3).toDouble());
    }

    void airspeedCalibration()
    {
        sitl::PageOwner owner(52, &AirspeedCalibrationBinding::dependencies);
        auto *page = nimbrel::Registry::find<AirspeedCalibrationController>();
        const qsizetype seen = observer().statusTexts().size();
        page->startCalibration();
        // "Airspeed 1 calibration started", then "Airspeed 1 calibrated" (also sent at boot):
        // the run completes on the aircraft's answer and shows its result.
        const QString result = QStringLiteral("Airspeed 1 calibrated");
        QTRY_VERIFY(observer().statusTexts().mid(seen).contains(result));
        QTRY_VERIFY(page->isCompleted());
        QTRY_VERIFY(page->statusLogs()->lines().join(QLatin1Char('\n')).contains(result));
    }

    // The sticks swept by RC_CHANNELS_OVERRIDE: the limits the page writes are on the aircraft.
    void radioCalibration()
    {
        const auto hold = [this](uint16_t value) { observer().overrideRc({value, value, value, value, 0, 0, 0, 0}); };
        QList<float> limits;
        for (int channel = 1; channel <= 4; ++channel)
            for (const char *end : {"MIN", "MAX"})
                limits << observer().parameter(QStringLiteral("RC%1_%2").arg(channel).arg(QLatin1String(end))).value_or(0);
        // Sticks centred before the start: SITL's own throttle rests at 1000, which would count.
        QTimer sweep;
        QObject::connect(&sweep, &QTimer::timeout, [&] { hold(1500); });
        sweep.start(50);
        QTRY_VERIFY(m_flight->record()->rcChannels().mid(0, 4) == QList<int>(4, 1500));

        sitl::PageOwner owner(54, &RcCalibrationBinding::dependencies);
        auto *page = nimbrel::Registry::find<RcCalibrationController>();
        // The aircraft's readings from the opening, before any start.
        QCOMPARE(page->channelValues().mid(0, 4), QList<int>(4, 1500));
        page->startCalibration();
        int step = 0;
        sweep.disconnect();
        QObject::connect(&sweep, &QTimer::timeout, [&] { hold((step++ / 5) % 2 ? 1900 : 1100); });
        const auto seen = [page] {
            QStringList texts;
            for (int i = 0; i < 4; ++i)
                texts << QStringLiteral("%1..%2").arg(page->minValues().at(i)).arg(page->maxValues().at(i));
            return texts.join(QStringLiteral(", "));
        };
        QTRY_VERIFY2(page->minValues().mid(0, 4) == QList<int>(4, 1100) && page->maxValues().mid(0, 4) == QList<int>(4, 1900),
                     qPrintable(seen()));
        sweep.stop();
        page->endCalibration();
        for (int channel = 1; channel <= 4; ++channel) {
            QTRY_VERIFY(observer().parameter(QStringLiteral("RC%1_MIN").arg(channel)) == 1100.0f);
            QTRY_VERIFY(observer().parameter(QStringLiteral("RC%1_MAX").arg(channel)) == 1900.0f);
        }
        // The aircraft's own limits back, and its own sticks, so that it arms later.
        for (int channel = 1; channel <= 4; ++channel) {
            QVERIFY(observer().writeParameter(QStringLiteral("RC%1_MIN").arg(channel), limits.at(2 * (channel - 1))));
            QVERIFY(observer().writeParameter(QStringLiteral("RC%1_MAX").arg(channel), limits.at(2 * (channel - 1) + 1)));
        }
        hold(0);
    }

    void armAccepted()
    {
        QVERIFY(observer().writeParameter(QStringLiteral("BATT_ARM_VOLT"), 0));
        m_flight->service()->setFlightMode(QStringLiteral("FBWA"));
        QVERIFY(observer().waitForMode(5));
        QVERIFY(readyToArm());
        QVERIFY(sitl::chooseOnTile(*m_flight, QStringLiteral("arm"), true));
        QVERIFY(observer().waitForArmed(true));
        QTRY_VERIFY(m_flight->record()->armed());
    }

    // A level calibration while armed: the station refuses it itself, says why, and the
    // aircraft is not asked.
    void calibrationWhileArmedRefused()
    {
        QVERIFY(observer().armed());
        sitl::PageOwner owner(55, &LevelCalibrationBinding::dependencies);
        auto *page = nimbrel::Registry::find<LevelCalibrationController>();
        const qsizetype toasts = m_flight->toasts().size();
        const qsizetype texts = observer().statusTexts().size();
        page->startCalibration();
        const SitlFlight::Toast toast = m_flight->toastAfter(toasts);
        QCOMPARE(toast.kind, UiUtil::ToastKind::error);
        QCOMPARE(toast.message, nimbrel::tr(QStringLiteral("page.fc_calibration.armed")));
        QVERIFY(!page->isCalibrating());
        QVERIFY(!QTest::qWaitFor([&] { return !observer().statusTexts().mid(texts).filter(QStringLiteral("Trim")).isEmpty(); }, 1500));
    }

    // The accelerometer page has no guard of its own: the aircraft refuses the start while
    // armed, and the run ends at once with the refusal where it was asked.
    void accelerometerCalibrationRefusedWhileArmed()
    {
        QVERIFY(observer().armed());
        sitl::PageOwner owner(56, &AccelerometerCalibrationBinding::dependencies);
        auto *page = nimbrel::Registry::find<AccelerometerCalibrationController>();
        const qsizetype toasts = m_flight->toasts().size();
        page->startCalibration();
        QTRY_VERIFY(!page->isCalibrating());
        // Said at NOTICE, below the severity of a command's reason: the run follows it itself.
        QVERIFY(m_flight->stationStatusTexts().contains(QStringLiteral("Disarm to allow calibration")));
        const SitlFlight::Toast toast = m_flight->toastAfter(toasts);
        QCOMPARE(toast.kind, UiUtil::ToastKind::error);
        QCOMPARE(toast.message, nimbrel::tr(QStringLiteral("page.fc_calibration.armed")));
        QVERIFY(observer().armed());
    }

    // A mission that starts with a take-off: in AUTO the aircraft flies it from the ground,
    // its current item advances, and the station shows the item the aircraft flies to.
    void autoFliesTheMission()
    {
        QVERIFY(observer().uploadMission(circuit()) == uint8_t(MAV_MISSION_ACCEPTED));
        const int downloads = m_flight->service()->missionDownloads();
        m_flight->service()->requestWaypoints();
        QTRY_VERIFY(m_flight->service()->missionDownloads() > downloads
                    && m_flight->record()->waypoints().size() == circuit().size());
        m_flight->service()->setFlightMode(QStringLiteral("Auto"));
        QVERIFY(observer().waitForMode(10));
        QTRY_VERIFY_WITH_TIMEOUT(observer().latest<MissionCurrent>(false)
                                     && observer().latest<MissionCurrent>(false)->seq >= 3,
                                 nimbrel::test::kStateWaitMs * 3);
        const int seq = observer().latest<MissionCurrent>()->seq;
        QTRY_VERIFY(m_flight->record()->currentWaypoint().value<Waypoint>().seq() >= seq);
    }

    // The long-press go-to: GUIDED towards the point, on the aircraft.
    void goToInGuided()
    {
        const QGeoCoordinate target = from(-200, -300);
        QVERIFY(observer().requestInterval(kPositionTarget, 200000));
        m_flight->service()->goLocation(target);
        QVERIFY(observer().waitForMode(15));
        QTRY_VERIFY(observer().latest<PositionTargetGlobalInt>(false)
                    && std::abs(observer().latest<PositionTargetGlobalInt>(false)->lat_int - e7(target.latitude())) < 20
                    && std::abs(observer().latest<PositionTargetGlobalInt>(false)->lon_int - e7(target.longitude())) < 20);
    }

    // The flight ends with the link: the record list holds it, with the duration and the
    // distance the aircraft reported, and it opens for playback.
    void flightRecord()
    {
        auto *records = nimbrel::Registry::find<FlightRecordService>();
        QVERIFY(records && records->isRecording());
        const double linkedSeconds = m_flight->linkedSeconds();
        const double metres = trackLength(observer());
        m_flight->connection()->disconnect();
        QTRY_VERIFY(!records->isRecording());
        QVERIFY(records->reloadRecords());
        QTRY_VERIFY(!records->records().isEmpty());
        const FlightRecordSummary newest = records->records().first();
        qInfo("recorded %d s and %.0f m; the observer saw %.0f s and %.0f m", newest.durationSeconds,
              newest.totalDistance, linkedSeconds, metres);
        QVERIFY(std::abs(newest.durationSeconds - linkedSeconds) <= std::max(5.0, linkedSeconds * 0.1));
        QVERIFY(metres > 300); // the take-off and the first leg at least
        QVERIFY(std::abs(newest.totalDistance - metres) <= metres * 0.1);
        const auto full = records->loadFullRecord(newest.id);
        QVERIFY(full && !full->points.isEmpty());
    }
};

NIMBREL_TEST_CLASS(TestSitlFlight)
#include "tst_sitl_flight.moc"
