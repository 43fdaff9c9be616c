/*
 * Runs the airspeed calibration and keeps a log of its progress. On opening, the page copies the
 * record's speeds and then follows their changes and the aircraft's status texts into the log. A
 * start goes out through startRun. Success asks for a restart. Every other end is logged and
 * handled by cancelCalibration.
 */
#include "airspeed_calibration_controller.h"

#include "log_util.h"
#include "number_text.h"
#include "telemetry_data.h"
#include "translator.h"
#include "ui_util.h"


AirspeedCalibrationController::AirspeedCalibrationController(Services services, QObject *parent)
    : CalibrationController(rotation, services, parent), m_statusLogs(new StatusLogModel(this))
{
}

// The speeds start from the record, so that a steady reading shows at once.
void AirspeedCalibrationController::onInit()
{
    // The base creates the drivers and the phase connection first.
    CalibrationController::onInit();
    addStatusLog(nimbrel::tr(QStringLiteral("page.airspeed_calibration.waiting")));
    // Without a service there is no record; the speeds then stay 0, and listen connects nothing.
    if (const TelemetryData *data = record()) {
        setAirspeed(data->airSpeed());
        setGroundSpeed(data->groundSpeed());
    }
    // These slots read record() again, which is safe only because listen connected them to a
    // record that existed.
    listen(&TelemetryData::airSpeedChanged, [this] { setAirspeed(record()->airSpeed()); });
    listen(&TelemetryData::groundSpeedChanged, [this] { setGroundSpeed(record()->groundSpeed()); });
    listen(&TelemetryData::statusTextChanged, [this] { addStatusLog(record()->statusText()); });
}

void AirspeedCalibrationController::addStatusLog(const QString &text)
{
    // An empty status text, such as a cleared one, adds no line.
    if (!text.isEmpty())
        m_statusLogs->addLine(text);
}

QString AirspeedCalibrationController::speedText(double kmh)
{
    // 36 km/h divided by 3.6 gives "10.0 m/s".
    return nimbrel::NumberText::fixed(kmh / 3.6, 1) + QStringLiteral(" m/s");
}

void AirspeedCalibrationController::startCalibration()
{
    if (refuseWhileArmed())
        return;
    setCalibrating(true);
    addStatusLog(nimbrel::tr(QStringLiteral("page.airspeed_calibration.start")));
    setCompleted(false);
    startRun([](TelemetryService &service, CalibrationDone done) { service.startAirspeedCalibration(std::move(done)); },
             [this](const CalibrationResult &result) { _onEnd(result); });
    // startRun can end at once as noLink, which through _onEnd and cancelCalibration clears the
    // flag, so "sent" is logged only for a start that went out.
    if (isCalibrating()) {
        const QString sent = nimbrel::tr(QStringLiteral("page.airspeed_calibration.command_sent"));
        LogUtil::d(sent);
        addStatusLog(sent);
    }
}

void AirspeedCalibrationController::_onEnd(const CalibrationResult &result)
{
    // An end after the run was already cancelled adds no log line or toast.
    if (!isCalibrating())
        return;
    if (result.succeeded()) {
        setCalibrating(false);
        setCompleted(true);
        addStatusLog(nimbrel::tr(QStringLiteral("page.airspeed_calibration.status.completed")));
        // The dialog only informs; neither button triggers any action here.
        UiUtil::showConfirmDialog(nimbrel::tr(QStringLiteral("page.airspeed_calibration.restart_required.title")),
                                  nimbrel::tr(QStringLiteral("page.airspeed_calibration.restart_required.message")),
                                  nimbrel::tr(QStringLiteral("ok")), nimbrel::tr(QStringLiteral("dialog.cancel")), this);
        return;
    }
    if (result.end == CalibrationEnd::noLink) {
        const QString message = notSentText(result);
        LogUtil::e(message);
        addStatusLog(message);
    } else {
        const QString shown = showUnsuccessful(result, QStringLiteral("page.airspeed_calibration.not_confirmed"));
        LogUtil::w(QStringLiteral("Airspeed calibration did not succeed: ") + shown);
        addStatusLog(shown);
    }
    // Both failure paths end here, adding the cancelled line after the reason.
    cancelCalibration();
}

// Finish asked for before the aircraft's report: the run ends as not confirmed.
void AirspeedCalibrationController::completeCalibration()
{
    // The aircraft's answer to the finish comes back through _onEnd.
    if (isCalibrating() && telemetryService())
        telemetryService()->finishAirspeedCalibration();
}

void AirspeedCalibrationController::cancelCalibration()
{
    setCalibrating(false);
    addStatusLog(nimbrel::tr(QStringLiteral("page.airspeed_calibration.status.cancelled")));
    setCompleted(false);
}
