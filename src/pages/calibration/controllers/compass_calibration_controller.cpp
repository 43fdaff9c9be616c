/*
 * Runs the compass calibration page. On init it reads the three compass settings one after the
 * other through the telemetry service, then after a wait copies whatever the record's parameter
 * cache holds into the observable fields. Each setter changes its field at once and writes the
 * parameter; a write that is not confirmed brings the fields back from the cache. startCalibration
 * hands the run to the base class's startRun, with progress going to _onProgress and the end going
 * to _onEnd. Cancel and confirm only send requests to the aircraft, and the calibrating state
 * changes only when _onEnd runs.
 */
#include "compass_calibration_controller.h"

#include "log_util.h"
#include "number_text.h"
#include "parameter_write.h"
#include "telemetry_data.h"
#include "translator.h"
#include "ui_util.h"

#include <QPointer>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Read in this order; the chain in _requestCompassParameter walks kLoaded by index and stops at
// its size.
const QString kEnable = QStringLiteral("COMPASS_ENABLE");
const QString kAutodec = QStringLiteral("COMPASS_AUTODEC");
const QString kAutoRot = QStringLiteral("COMPASS_AUTO_ROT");
const std::array kLoaded{kEnable, kAutodec, kAutoRot};

const char *boolText(bool value) { return value ? "true" : "false"; }

// Truncates toward zero, so 3.7 gives 3 and -3.7 gives -3. NaN, infinities and values whose
// integer part falls outside int give an error instead.
nimbrel::Result<int> truncated(double value)
{
    // The bounds are exclusive one beyond the int range: 2147483647.9 passes and truncates to the
    // maximum, while 2147483648.0 is refused.
    if (!std::isfinite(value) || value <= double(std::numeric_limits<int>::min()) - 1.0
        || value >= double(std::numeric_limits<int>::max()) + 1.0)
        return nimbrel::Error{QStringLiteral("%1 不能转换为整数").arg(nimbrel::NumberText::shortest(value))};
    return int(value);
}

} // namespace

CompassCalibrationController::CompassCalibrationController(Services services, QObject *parent)
    : CalibrationController(rotation | success, services, parent)
{
}

const QVariantList &CompassCalibrationController::autoRotChoices() const
{
    // Built once and shared by every instance. The values count up from 0 in list order, so
    // "check_and_fix" gets 2, and each label is a translation key ending in the choice's name.
    static const QVariantList choices = [] {
        QVariantList list;
        int value = 0;
        for (const char *key : {"disabled", "check_only", "check_and_fix", "auto_rotate"})
            list << QVariantMap{{QStringLiteral("value"), value++},
                                {QStringLiteral("label"),
                                 QStringLiteral("page.compass_calibration.autorot.") + QLatin1String(key)}};
        return list;
    }();
    return choices;
}

void CompassCalibrationController::onInit()
{
    // The base init runs first, so the services and record the loading uses are in place.
    CalibrationController::onInit();
    _loadCompassParameters();
}

// A run left open goes on on the aircraft; the station sends nothing for it.
void CompassCalibrationController::onClose()
{
    // A release is sent only for a run still open; a closed page sends no cancel.
    if (isCalibrating() && telemetryService())
        telemetryService()->releaseCompassCalibration();
    CalibrationController::onClose();
}

// --- Settings ------------------------------------------------------------------------------

void CompassCalibrationController::_loadCompassParameters()
{
    _requestCompassParameter(0);
}

// One after the other, each until the aircraft answered or did not in time; then the wait
// before the page takes what the cache holds.
void CompassCalibrationController::_requestCompassParameter(int index)
{
    // All three have been asked. The cache is read only after compassLoadWait on the timings
    // clock, and this controller is the context of the call.
    if (index == int(kLoaded.size())) {
        timings().clock->callAfter(timings().compassLoadWait, this, [this] { _takeCompassParameters(); });
        return;
    }
    // Without a service the chain ends here and _takeCompassParameters is never scheduled, so the
    // fields keep their current values.
    if (!telemetryService())
        return;
    // The QPointer lets a late answer after the controller is destroyed end the chain quietly. The
    // value that is passed in is only checked for presence, and the fields are filled later from
    // the record.
    telemetryService()->readParameter(kLoaded[index], [self = QPointer(this), index](std::optional<double> value) {
        if (!self)
            return;
        if (!value)
            LogUtil::e(QStringLiteral("Compass setting not reported: ") + kLoaded[index]);
        self->_requestCompassParameter(index + 1);
    });
}

// Reads from the record's cache, not from the read callbacks, and also restores the fields after a
// failed write.
void CompassCalibrationController::_takeCompassParameters()
{
    const TelemetryData *data = record();
    // Without a record no field changes.
    if (!data)
        return;
    const auto valueOf = [data](const QString &name) -> std::optional<double> {
        const qsizetype index = data->parameterIndex(name);
        return index < 0 ? std::nullopt : std::optional(data->parameters().at(index).value);
    };
    // Only exactly 1.0 counts as on; 0, 2 or 0.5 all switch the field off. A setting missing from
    // the cache leaves its field untouched.
    if (const auto enable = valueOf(kEnable)) {
        setCompassEnabledField(*enable == 1.0);
        LogUtil::d(QStringLiteral("已加载COMPASS_ENABLE: ") + QLatin1String(boolText(compassEnabled())));
    }
    if (const auto autodec = valueOf(kAutodec)) {
        setCompassAutodecField(*autodec == 1.0);
        LogUtil::d(QStringLiteral("已加载COMPASS_AUTODEC: ") + QLatin1String(boolText(compassAutodec())));
    }
    if (const auto autoRot = valueOf(kAutoRot)) {
        const nimbrel::Result<int> rotation = truncated(*autoRot);
        // A value that will not convert is logged and the field keeps its old choice; since this
        // is the last setting, nothing else is skipped.
        if (!rotation) {
            LogUtil::e(QStringLiteral("加载罗盘参数失败: ") + rotation.error());
            return;
        }
        setCompassAutoRotField(*rotation);
        LogUtil::d(QStringLiteral("已加载COMPASS_AUTO_ROT: %1").arg(*rotation));
    }
}

// The field changes before the write is answered, so the switch follows the operator at once.
void CompassCalibrationController::setCompassEnabled(bool enabled)
{
    setCompassEnabledField(enabled);
    _setParameter(kEnable, enabled ? 1.0 : 0.0);
}

void CompassCalibrationController::setCompassAutodec(bool enabled)
{
    setCompassAutodecField(enabled);
    _setParameter(kAutodec, enabled ? 1.0 : 0.0);
}

void CompassCalibrationController::setCompassAutoRot(const QVariant &value)
{
    bool isNumber = false;
    const int rotation = value.toInt(&isNumber);
    // A null or invalid variant, or one that toInt cannot read as a number, leaves both the field
    // and the aircraft unchanged.
    if (!value.isValid() || value.isNull() || !isNumber)
        return;
    setCompassAutoRotField(rotation);
    _setParameter(kAutoRot, double(rotation));
}

// The switch or drop-down shows the operator's choice at once; a write that does not end
// confirmed is told in a toast, and the controls go back to what the aircraft holds.
void CompassCalibrationController::_setParameter(const QString &name, double value)
{
    if (!telemetryService())
        return;
    // The callback runs even after the controller is gone: the log and the toast need nothing from
    // it, and only the restore is guarded.
    telemetryService()->writeParameter(name, value, [self = QPointer(this)](const ParameterWriteResult &result) {
        const QString text = nimbrel::NumberText::shortest(result.sent);
        if (result.confirmed()) {
            LogUtil::d(QStringLiteral("Compass setting written: ") + result.name + QStringLiteral(" = ") + text);
            return;
        }
        LogUtil::e(QStringLiteral("Compass setting not confirmed: ") + result.name + QStringLiteral(" = ") + text);
        UiUtil::showErrorSnackBar(ParameterWrite::describe(result));
        if (self)
            self->_takeCompassParameters();
    });
}

// --- The run -------------------------------------------------------------------------------

void CompassCalibrationController::startCalibration()
{
    // When armed, the base refuses and no state is touched.
    if (refuseWhileArmed())
        return;
    // Reset before the run, so a previous run's progress, success or confirm state does not show
    // in the new one.
    setCalibrating(true);
    setCalibrationProgress(0.0);
    setCompleted(false);
    setCanComplete(false);
    // The time limit and clock are fixed when the run starts.
    const CompassCalibration::Timings limit{.limit = timings().compassTimeout, .clock = timings().clock};
    // The starter gets the service and the done callback from the base. done is moved into the
    // service, and the end reaches _onEnd through the base.
    startRun([this, limit](TelemetryService &service, CalibrationDone done) {
        service.startCompassCalibration([self = QPointer(this)](const CompassCalibration::Progress &progress) {
            if (self)
                self->_onProgress(progress);
        }, std::move(done), limit);
    }, [this](const CalibrationResult &result) { _onEnd(result); });
}

void CompassCalibrationController::updateCalibrationProgress(double percent)
{
    setCalibrationProgress(percent);
}

void CompassCalibrationController::_onProgress(const CompassCalibration::Progress &progress)
{
    // Progress arriving after the run ended is dropped, so the last values stay shown.
    if (!isCalibrating())
        return;
    updateCalibrationProgress(progress.percent);
    // Logs only when the acceptable state flips, not on every record.
    if (progress.acceptable != canComplete())
        LogUtil::d(progress.acceptable ? QStringLiteral("Every compass calibrated: confirm is enabled")
                                       : QStringLiteral("A compass is not calibrated: confirm is disabled"));
    setCanComplete(progress.acceptable);
}

void CompassCalibrationController::cancelCalibration()
{
    // This only asks the aircraft to stop; the page leaves the run when the end arrives in _onEnd.
    if (isCalibrating() && telemetryService())
        telemetryService()->cancelCompassCalibration();
}

void CompassCalibrationController::completeCalibration()
{
    // Confirm is sent only while every compass reports success, the same condition that enables
    // the button.
    if (isCalibrating() && canComplete() && telemetryService())
        telemetryService()->acceptCompassCalibration();
}

// Success only when the aircraft took the confirm; any other end goes back to the guide,
// the progress kept until the next start.
void CompassCalibrationController::_onEnd(const CalibrationResult &result)
{
    // A second end, or one arriving after the state was already cleared, is ignored.
    if (!isCalibrating())
        return;
    setCalibrating(false);
    setCanComplete(false);
    if (result.succeeded()) {
        setCompleted(true);
        playSuccess();
        return;
    }
    setCompleted(false);
    // When there was no link, a toast shows the base's not-sent text. Any other failure goes
    // through showUnsuccessful with the page's key.
    if (result.end == CalibrationEnd::noLink) {
        const QString text = notSentText(result);
        LogUtil::e(text);
        UiUtil::showErrorSnackBar(text);
    } else {
        showUnsuccessful(result, QStringLiteral("page.compass_calibration.not_confirmed"));
    }
}

// --- The instruction panel -----------------------------------------------------------------

QVariantMap CompassCalibrationController::instructionPanel(const QString &text)
{
    // Example: "Title\nx\n\nA\nB" gives heading "Title" (the first line, not the first paragraph),
    // rows "A", "B", "" and footnote "". The value() calls give "" for lines that are missing.
    const QStringList paragraphs = text.split(QStringLiteral("\n\n"));
    const QStringList lines = paragraphs.size() >= 2 ? paragraphs.at(1).split(QLatin1Char('\n')) : QStringList{};
    return {
        {QStringLiteral("heading"), text.section(QLatin1Char('\n'), 0, 0)},
        {QStringLiteral("rows"), QStringList{lines.value(0), lines.value(1), lines.value(2)}},
        {QStringLiteral("footnote"), lines.value(3)},
    };
}
