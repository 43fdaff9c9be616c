/*
 * Runs the aircraft cases where the station must pass on what the aircraft answered: an arm
 * refusal's reason, a clamped parameter write, an upload with no room, the airspeed calibration's
 * result and a calibration refused while armed. One SitlFlight, made in initTestCase, serves every
 * case, so what one case leaves on the aircraft (parameters, arming, toasts) is what the next one
 * meets. The clamped write and the refused upload note how many toasts exist before acting and
 * read the one that follows. The armed case arms the aircraft itself and disarms it at its end.
 */
#include "airspeed_calibration_binding.h"
#include "airspeed_calibration_controller.h"
#include "level_calibration_binding.h"
#include "level_calibration_controller.h"
#include "mavlink_enums.h"
#include "mission_planning_binding.h"
#include "mission_planning_controller.h"
#include "parameters_binding.h"
#include "parameters_controller.h"
#include "sitl_cases.h"
#include "test_suite.h"

#include <algorithm>
#include <memory>

namespace {

// The arm case waits until SYS_STATUS reports this bit in its sensor health before it asks to arm.
constexpr uint32_t kPrearmGood = 0x10000000; // MAV_SYS_STATUS_PREARM_CHECK

// Searches every toast the flight has shown so far, from any case, for one of `kind` whose title
// and message, joined by a space, contain `part`.
bool anyToastSays(const SitlFlight &flight, const QString &part, UiUtil::ToastKind kind)
{
    const auto toasts = flight.toasts();
    return std::any_of(toasts.begin(), toasts.end(), [&](const SitlFlight::Toast &toast) {
        return toast.kind == kind && (toast.title + QLatin1Char(' ') + toast.message).contains(part);
    });
}

// Also looks at every toast so far, so a success toast from an earlier case makes this true.
bool anySuccessToast(const SitlFlight &flight)
{
    const auto toasts = flight.toasts();
    return std::any_of(toasts.begin(), toasts.end(),
                       [](const SitlFlight::Toast &toast) { return toast.kind == UiUtil::ToastKind::success; });
}

} // namespace

// The cases of the real aircraft that meet faults being mended elsewhere: the station
// must tell the operator what the aircraft answered. Disabled in CTest until those
// mends are in; each function names what it waits for.
class TestSitlPending : public QObject
{
    Q_OBJECT

    std::unique_ptr<SitlFlight> m_flight;

    // Valid only once initTestCase has made m_flight.
    SitlObserver &observer() { return m_flight->observer(); }

private slots:
    void initTestCase()
    {
        m_flight = std::make_unique<SitlFlight>();
        QVERIFY(m_flight->start());
        QVERIFY(m_flight->waitForParameters());
        // Asks for message 1 every 200000 µs (200 ms), which gives the arm case a fresh SYS_STATUS
        // to wait on.
        QVERIFY(observer().requestInterval(1, 200000)); // SYS_STATUS
    }
    void cleanupTestCase() { m_flight.reset(); }

    // Command results: the refusal and the aircraft's reason, where the arm was asked.
    void armRefusalShowsTheAircraftsReason()
    {
        // Both a SYS_STATUS having arrived and its prearm bit being set are needed before the arm
        // is tried.
        QTRY_VERIFY(observer().latest<nimbrel::mavlink::SysStatus>(false)
                    && (observer().latest<nimbrel::mavlink::SysStatus>(false)->onboard_control_sensors_health
                        & kPrearmGood));
        // A minimum arming voltage of 13.5 gives the aircraft the battery reason to refuse, which
        // the toast must carry; it is set back to 0 at the end.
        QVERIFY(observer().writeParameter(QStringLiteral("BATT_ARM_VOLT"), 13.5f));
        QVERIFY(sitl::chooseOnTile(*m_flight, QStringLiteral("arm"), true));
        QVERIFY(observer().waitForText(QStringLiteral("Battery 1 below minimum arming voltage")));
        QTRY_VERIFY(anyToastSays(*m_flight, QStringLiteral("Battery 1 below minimum arming voltage"),
                                 UiUtil::ToastKind::error));
        QVERIFY(!observer().armed());
        QVERIFY(observer().writeParameter(QStringLiteral("BATT_ARM_VOLT"), 0));
    }

    // Confirmed writes: a clamped value is no success, and the operator reads what the
    // aircraft holds.
    void clampedWriteSaysWhatTheAircraftHolds()
    {
        sitl::PageOwner owner(61, &ParametersBinding::dependencies);
        auto *page = nimbrel::Registry::find<ParametersController>();
        const qsizetype seen = m_flight->toasts().size();
        page->updateParameter(QStringLiteral("THR_MAX"), 150);
        // The aircraft clamps the written 150 to 127, and the toast must name 127 rather than
        // report success.
        QTRY_VERIFY(observer().parameter(QStringLiteral("THR_MAX")) == 127.0f);
        const SitlFlight::Toast toast = m_flight->toastAfter(seen);
        QCOMPARE(toast.kind, UiUtil::ToastKind::error);
        QVERIFY2(toast.message.contains(QStringLiteral("127")), qPrintable(toast.message));
        QVERIFY(!anySuccessToast(*m_flight));
    }

    // Upload results: the aircraft's NO_SPACE in words.
    void refusedUploadSaysThereIsNoRoom()
    {
        sitl::PageOwner owner(62, &MissionPlanningBinding::dependencies);
        auto *planner = nimbrel::Registry::find<MissionPlanningController>();
        QList<Waypoint> plan;
        // 700 items, each 1e-4 degrees further north, are more than the aircraft stores; the
        // refusal must mention 700.
        for (int i = 0; i < 700; ++i)
            plan << Waypoint(i, QGeoCoordinate(-35.36 + i * 1e-4, 149.16), 100, nimbrel::mavlink::MAV_CMD_NAV_WAYPOINT,
                             0, 0, 0, 0, false, true);
        planner->replaceWaypoints(plan);
        const qsizetype seen = m_flight->toasts().size();
        planner->uploadMission();
        const SitlFlight::Toast toast = m_flight->toastAfter(seen);
        QCOMPARE(toast.kind, UiUtil::ToastKind::error);
        QVERIFY2(toast.message.contains(QStringLiteral("700")), qPrintable(toast.message));
        // A refused upload leaves the planner's plan as it was.
        QCOMPARE(planner->waypoints(), plan);
    }

    // Calibration exchanges: the airspeed run completes on the aircraft's answer and shows
    // its result text.
    void airspeedCompletesOnTheAircraftsAnswer()
    {
        sitl::PageOwner owner(63, &AirspeedCalibrationBinding::dependencies);
        auto *page = nimbrel::Registry::find<AirspeedCalibrationController>();
        // Counting the texts first means only texts after the start are searched for the result.
        const qsizetype seen = observer().statusTexts().size();
        page->startCalibration();
        const QString result = QStringLiteral("Airspeed 1 calibrated");
        QTRY_VERIFY(observer().statusTexts().mid(seen).contains(result));
        QTRY_VERIFY(page->isCompleted());
        QTRY_VERIFY(page->statusLogs()->lines().join(QLatin1Char('\n')).contains(result));
    }

    // Calibration exchanges: a start the armed aircraft refuses ends at once with its text.
    void calibrationWhileArmedShowsTheAircraftsText()
    {
        // Command 400 with first parameter 1 arms; a result of 0 means the aircraft accepted it.
        const auto arm = observer().command(400, {1}); // MAV_CMD_COMPONENT_ARM_DISARM
        QVERIFY(arm && arm->result == 0);
        QVERIFY(observer().waitForArmed(true));
        QTRY_VERIFY(m_flight->record()->armed());
        sitl::PageOwner owner(64, &LevelCalibrationBinding::dependencies);
        auto *page = nimbrel::Registry::find<LevelCalibrationController>();
        const qsizetype texts = observer().statusTexts().size();
        page->startCalibration();
        QTRY_VERIFY(observer().statusTexts().size() > texts);
        // The first status text after the start is taken as the refusal, and a toast with that
        // text must follow.
        const QString refusal = observer().statusTexts().at(texts);
        QTRY_VERIFY(anyToastSays(*m_flight, refusal, UiUtil::ToastKind::error));
        QVERIFY(!page->isCalibrating());
        QVERIFY(!page->isCompleted());
        // Disarms so that the shared flight is not left armed.
        QVERIFY(observer().command(400, {0, 21196})); // forced disarm
    }
};

NIMBREL_TEST_CLASS(TestSitlPending)
#include "tst_sitl_pending.moc"
