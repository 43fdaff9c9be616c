#include "compass_calibration_controller.h"

#include "log_util.h"
#include "mavlink_enums.h"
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

const QString kEnable = QStringLiteral("COMPASS_ENABLE");
const QString kAutodec = QStringLiteral("COMPASS_AUTODEC");
const QString kAutoRot = QStringLiteral("COMPASS_AUTO_ROT");
const std::array kLoaded{kEnable, kAutodec, kAutoRot};

constexpr int kRunning = -1;
constexpr int kSuccess = int(nimbrel::mavlink::MAG_CAL_SUCCESS);

// ArduPilot's refusal of a start while armed.
const QLatin1String kArmedRefusal("Disarm to allow compass calibration");

const char *boolText(bool value) { return value ? "true" : "false"; }

nimbrel::Result<int> truncated(double value)
{
    if (!std::isfinite(value) || value <= double(std::numeric_limits<int>::min()) - 1.0
        || value >= double(std::numeric_limits<int>::max()) + 1.0)
        return nimbrel::Error{QStringLiteral("%1 不能转换为整数").arg(nimbrel::NumberText::shortest(value))};
    return int(value);
}

} // namespace

CompassCalibrationController::CompassCalibrationController(Services services, QObject *parent)
    : CalibrationController(rotation | success, services, parent), m_calibrationTimer(this, [this] { _onTimeout(); })
{
    m_calibrationTimer.setClock(timings().clock);
}

const QVariantList &CompassCalibrationController::autoRotChoices() const
{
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
    CalibrationController::onInit();
    _loadCompassParameters();
    listen(&TelemetryData::magCalProgressChanged, [this] { _onProgress(); });
    listen(&TelemetryData::magCalReportChanged, [this] { _onReport(); });
    listen(&TelemetryData::statusTextChanged, [this] { _onStatusText(); });
}

void CompassCalibrationController::onClose()
{
    m_calibrationTimer.stop();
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
    if (index == int(kLoaded.size())) {
        timings().clock->callAfter(timings().compassLoadWait, this, [this] { _takeCompassParameters(); });
        return;
    }
    if (!telemetryService())
        return;
    telemetryService()->readParameter(kLoaded[index], [self = QPointer(this), index](std::optional<double> value) {
        if (!self)
            return;
        if (!value)
            LogUtil::e(QStringLiteral("Compass setting not reported: ") + kLoaded[index]);
        self->_requestCompassParameter(index + 1);
    });
}

void CompassCalibrationController::_takeCompassParameters()
{
    const TelemetryData *data = record();
    if (!data)
        return;
    const auto valueOf = [data](const QString &name) -> std::optional<double> {
        const qsizetype index = data->parameterIndex(name);
        return index < 0 ? std::nullopt : std::optional(data->parameters().at(index).value);
    };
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
        if (!rotation) {
            LogUtil::e(QStringLiteral("加载罗盘参数失败: ") + rotation.error());
            return;
        }
        setCompassAutoRotField(*rotation);
        LogUtil::d(QStringLiteral("已加载COMPASS_AUTO_ROT: %1").arg(*rotation));
    }
}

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
    if (refuseWhileArmed())
        return;
    setCalibrating(true);
    setCalibrationProgress(0.0);
    setCompleted(false);
    m_compassStatus.clear();
    setCanComplete(false);
    m_calibrationTimer.start(timings().compassTimeout);
    sendCommand([](TelemetryService &service, TelemetryService::Done done) {
        service.protocolAdapter()->startMagCalibration(std::move(done));
    }, [this](const nimbrel::Result<void> &result) {
        if (!result) {
            LogUtil::e(QStringLiteral("发送校准命令失败: ") + result.error());
            cancelCalibration();
            return;
        }
        LogUtil::d(QStringLiteral("已发送罗盘校准命令"));
    });
}

void CompassCalibrationController::updateCalibrationProgress(double percent)
{
    setCalibrationProgress(percent);
    LogUtil::d(QStringLiteral("更新校准进度: %1%").arg(nimbrel::NumberText::shortest(percent)));
}

// A compass that sends progress is running again: its earlier report no longer stands.
void CompassCalibrationController::_onProgress()
{
    const QVariantMap progress = record()->magCalProgress().toMap();
    const double percent = progress.value(QStringLiteral("completionPct")).toDouble();
    LogUtil::d(QStringLiteral("校准进度更新: %1%").arg(nimbrel::NumberText::shortest(percent)));
    updateCalibrationProgress(percent);
    m_compassStatus.insert(progress.value(QStringLiteral("compassId")).toInt(), kRunning);
    _judgeReports();
}

void CompassCalibrationController::_onReport()
{
    const QVariantMap report = record()->magCalReport().toMap();
    const int status = report.value(QStringLiteral("calStatus")).toInt();
    m_compassStatus.insert(report.value(QStringLiteral("compassId")).toInt(), status);
    if (status == kSuccess)
        LogUtil::d(QStringLiteral("校准完成，完成按钮已启用"));
    else
        LogUtil::d(QStringLiteral("校准状态: %1，完成按钮禁用").arg(status));
    _judgeReports();
}

void CompassCalibrationController::_judgeReports()
{
    setCanComplete(!m_compassStatus.isEmpty()
                   && std::all_of(m_compassStatus.cbegin(), m_compassStatus.cend(),
                                  [](int status) { return status == kSuccess; }));
}

// The aircraft refuses a start while armed, which the record may not have shown yet.
void CompassCalibrationController::_onStatusText()
{
    if (!isCalibrating() || !record()->statusText().contains(kArmedRefusal))
        return;
    LogUtil::e(QStringLiteral("罗盘校准被拒绝: ") + record()->statusText());
    _endRun();
    UiUtil::showErrorSnackBar(nimbrel::tr(QStringLiteral("page.fc_calibration.armed")));
}

void CompassCalibrationController::_onTimeout()
{
    if (!isCalibrating())
        return;
    LogUtil::d(QStringLiteral("校准超时，自动取消"));
    cancelCalibration();
}

void CompassCalibrationController::cancelCalibration()
{
    if (!isCalibrating())
        return;
    sendCommand([](TelemetryService &service, TelemetryService::Done done) {
        service.protocolAdapter()->cancelMagCalibration(std::move(done));
    }, [this](const nimbrel::Result<void> &result) {
        if (result)
            LogUtil::d(QStringLiteral("已发送取消校准命令"));
        else
            LogUtil::e(QStringLiteral("发送取消校准命令失败: ") + result.error());
        _endRun();
    });
}

// Back to the guide; the progress stays until the next start.
void CompassCalibrationController::_endRun()
{
    setCalibrating(false);
    setCompleted(false);
    setCanComplete(false);
    m_calibrationTimer.stop();
}

void CompassCalibrationController::completeCalibration()
{
    if (!isCalibrating() || !canComplete())
        return;
    sendCommand([](TelemetryService &service, TelemetryService::Done done) {
        service.protocolAdapter()->acceptMagCalibration(std::move(done));
    }, [this](const nimbrel::Result<void> &result) {
        if (!result) {
            LogUtil::e(QStringLiteral("发送接受校准命令失败: ") + result.error());
            cancelCalibration();
            return;
        }
        LogUtil::d(QStringLiteral("已发送接受校准命令"));
        setCalibrating(false);
        setCompleted(true);
        playSuccess();
        m_calibrationTimer.stop();
    });
}

// --- The instruction panel -----------------------------------------------------------------

QVariantMap CompassCalibrationController::instructionPanel(const QString &text)
{
    const QStringList paragraphs = text.split(QStringLiteral("\n\n"));
    const QStringList lines = paragraphs.size() >= 2 ? paragraphs.at(1).split(QLatin1Char('\n')) : QStringList{};
    return {
        {QStringLiteral("heading"), text.section(QLatin1Char('\n'), 0, 0)},
        {QStringLiteral("rows"), QStringList{lines.value(0), lines.value(1), lines.value(2)}},
        {QStringLiteral("footnote"), lines.value(3)},
    };
}
