#include "airspeed_calibration_binding.h"
#include "airspeed_calibration_controller.h"
#include "calibration_fixture.h"
#include "compass_calibration_binding.h"
#include "compass_calibration_controller.h"
#include "test_suite.h"

#include <functional>

using namespace fixtures;

namespace {

// What a start that could not go out left on screen: the compass page's error toasts, or
// the airspeed page's log lines that say so; and the phase the page went back to.
struct Outcome
{
    QStringList shown;
    QString phase;
};

// A page on a station with no link, or with a link whose peer has not said a word, so that
// the station has not settled on a protocol.
template <typename Controller>
struct SilentPage : CalibrationPage<Controller>
{
    FakeVehicle silent;

    SilentPage(void (*binding)(), bool linked)
    {
        this->station.service->setTimings(TelemetryService::Timings{.detection = std::chrono::hours(1)});
        if (!linked || this->station.connectTo(silent))
            this->open(binding);
    }
};

Outcome startCompass(bool linked)
{
    SilentPage<CompassCalibrationController> page(CompassCalibrationBinding::dependencies, linked);
    if (!page.controller)
        return {};
    page.controller->startCalibration();
    return {page.toastTexts(UiUtil::ToastKind::error), phaseOf(*page.controller)};
}

Outcome startAirspeed(bool linked)
{
    SilentPage<AirspeedCalibrationController> page(AirspeedCalibrationBinding::dependencies, linked);
    if (!page.controller)
        return {};
    page.controller->startCalibration();
    QStringList failures;
    for (const QString &line : page.controller->statusLogs()->lines())
        if (const qsizetype at = line.indexOf(QStringLiteral("Failed to send")); at >= 0)
            failures << line.mid(at);
    return {failures, phaseOf(*page.controller)};
}

using Start = std::function<Outcome(bool linked)>;

} // namespace

Q_DECLARE_METATYPE(Start)

// A calibration whose command cannot reach the aircraft says why on the page.
class TestStartWithoutAircraft : public QObject
{
    Q_OBJECT

private slots:
    void theStartSaysWhyItDidNotGoOut_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("reason");
        const std::pair<const char *, Start> pages[] = {{"compass", startCompass}, {"airspeed", startAirspeed}};
        for (const auto &[name, start] : pages) {
            QTest::addRow("%s, no link", name) << start << false << "Not connected to the flight controller";
            QTest::addRow("%s, aircraft not heard yet", name)
                << start << true << "The aircraft has not answered on this link yet";
        }
    }
    void theStartSaysWhyItDidNotGoOut()
    {
        QFETCH(Start, start);
        QFETCH(bool, linked);
        QFETCH(QString, reason);
        const Outcome outcome = start(linked);
        QCOMPARE(outcome.shown, QStringList{QStringLiteral("Failed to send calibration command: ") + reason});
        QCOMPARE(outcome.phase, QStringLiteral("guide"));
    }
};

NIMBREL_TEST_CLASS(TestStartWithoutAircraft)
#include "tst_start_without_aircraft.moc"
