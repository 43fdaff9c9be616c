/*
 * Holds what every calibration page shares. Construction stores the services and timings and picks
 * a frame clock. onInit builds the drivers asked for and ties the rotation and pulse drivers to
 * isCalibrating. startRun sends a run, or ends it at once as noLink, and drops ends that arrive
 * after onClose. onClose sets the closed flag, removes the record listeners and phase connection,
 * and disposes the drivers.
 */
#include "calibration_controller.h"

#include "animation_clock.h"
#include "connection_state.h"
#include "translator.h"
#include "ui_util.h"

// A shared test clock from the timings is used as given; otherwise the controller makes and
// parents its own.
CalibrationController::CalibrationController(int drivers, Services services, QObject *parent)
    : QObject(parent), m_timings(CalibrationTimings::current()), m_telemetryService(services.telemetry),
      m_connectionState(services.link),
      m_clock(m_timings.animationClock ? m_timings.animationClock : new AnimationClock(this)), m_driverKinds(drivers)
{
}

void CalibrationController::onInit()
{
    using Mode = AnimationDriver::Mode;
    // Drivers exist only after onInit, so their getters return null before that and for kinds not
    // asked for.
    if (m_driverKinds & rotation)
        m_rotation = new AnimationDriver(m_clock, 10000, Mode::repeat, AnimationDriver::Curve::linear, this);
    if (m_driverKinds & pulse)
        m_pulse = new AnimationDriver(m_clock, 1500, Mode::backAndForth, AnimationDriver::Curve::linear, this);
    if (m_driverKinds & success)
        m_success = new AnimationDriver(m_clock, 800, Mode::once, AnimationDriver::Curve::elasticOut, this);
    // Connected last, after the drivers it switches exist.
    connect(this, &CalibrationController::isCalibratingChanged, this, &CalibrationController::_followPhase);
}

void CalibrationController::onClose()
{
    // Set first, so a run end arriving during or after the teardown is dropped by startRun's
    // wrapper.
    m_closed = true;
    for (const QMetaObject::Connection &listener : std::as_const(m_listeners))
        disconnect(listener);
    m_listeners.clear();
    // Removed so that a later flag change cannot restart disposed drivers.
    disconnect(this, &CalibrationController::isCalibratingChanged, this, &CalibrationController::_followPhase);
    for (AnimationDriver *driver : {m_rotation, m_pulse, m_success})
        if (driver)
            driver->dispose();
}

TelemetryData *CalibrationController::record() const
{
    return m_telemetryService ? m_telemetryService->telemetryData() : nullptr;
}

// The in-progress animations run only while a run is under way: nothing ticks for a view
// that does not show them.
void CalibrationController::_followPhase()
{
    // The success driver is left out; only playSuccess starts it.
    for (AnimationDriver *driver : {m_rotation, m_pulse}) {
        if (!driver)
            continue;
        if (isCalibrating())
            driver->start();
        else
            driver->stop();
    }
}

void CalibrationController::playSuccess()
{
    if (m_success)
        m_success->start();
}

bool CalibrationController::refuseWhileArmed() const
{
    const TelemetryData *data = record();
    // Without a record the page cannot tell, so it does not refuse.
    if (!data || !data->armed())
        return false;
    UiUtil::showErrorSnackBar(nimbrel::tr(QStringLiteral("page.fc_calibration.armed")));
    return true;
}

void CalibrationController::startRun(const Run &run, CalibrationDone end)
{
    // The end is called before this returns, so callers must tolerate a synchronous end.
    if (!m_telemetryService || !m_connectionState || !m_connectionState->isConnected()) {
        end({CalibrationEnd::noLink, nimbrel::tr(QStringLiteral("fc.error.not_connected"))});
        return;
    }
    // The wrapper drops an end once the controller is destroyed or closed.
    run(*m_telemetryService, [self = QPointer(this), end = std::move(end)](const CalibrationResult &result) {
        if (self && !self->m_closed)
            end(result);
    });
}

QString CalibrationController::showUnsuccessful(const CalibrationResult &result, const QString &notConfirmedKey) const
{
    switch (result.end) {
    case CalibrationEnd::refused: {
        // A refusal without the aircraft's words falls back to the generic refusal text.
        const QString text = result.text.isEmpty() ? nimbrel::tr(QStringLiteral("calibration.refused")) : result.text;
        UiUtil::showErrorSnackBar(text);
        return text;
    }
    case CalibrationEnd::armed: {
        const QString text = nimbrel::tr(QStringLiteral("page.fc_calibration.armed"));
        UiUtil::showErrorSnackBar(text);
        return text;
    }
    case CalibrationEnd::timedOut: {
        const QString text = nimbrel::tr(QStringLiteral("calibration.no_answer"));
        UiUtil::showWarningSnackBar(text);
        return text;
    }
    case CalibrationEnd::notConfirmed: {
        const QString text = nimbrel::tr(notConfirmedKey);
        UiUtil::showWarningSnackBar(text);
        return text;
    }
    // These ends show no toast and return an empty text; callers handle them separately.
    case CalibrationEnd::succeeded:
    case CalibrationEnd::noLink:
    case CalibrationEnd::cancelled: break;
    }
    return {};
}

QString CalibrationController::notSentText(const CalibrationResult &result) const
{
    const QString failed = nimbrel::tr(QStringLiteral("calibration.command_send_failed")) + QStringLiteral(": ");
    // The run's own text takes priority over the link checks below.
    if (!result.text.isEmpty())
        return failed + result.text;
    if (!m_telemetryService || !m_connectionState || !m_connectionState->isConnected())
        return failed + nimbrel::tr(QStringLiteral("fc.error.not_connected"));
    // On a crsf link the message says that the protocol does not support the operation, rather
    // than that the aircraft was not heard.
    if (m_telemetryService->currentProtocol() == QLatin1String("crsf"))
        return failed + nimbrel::tr(QStringLiteral("current_connection_protocol_does_not_support_this_operation"));
    return failed + nimbrel::tr(QStringLiteral("calibration.aircraft_not_heard"));
}
