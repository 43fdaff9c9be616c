#include "level_calibration_controller.h"

#include "log_util.h"
#include "number_text.h"
#include "telemetry_data.h"
#include "translator.h"
#include "ui_util.h"

#include <QRegularExpression>
#include <array>

namespace {

// How ArduPilot refuses or fails a level calibration.
constexpr std::array kFailureTexts{"trim over maximum", "unsupported trim rotation", "Disarm to allow calibration"};

bool isFailure(const QString &text)
{
    return std::any_of(kFailureTexts.begin(), kFailureTexts.end(),
                       [&text](const char *failure) { return text.contains(QLatin1String(failure)); });
}

// A group the pattern accepts but that is no number ("1.2.3", "-") reads 0.
double trimOf(const QString &group)
{
    bool ok = false;
    const double value = group.toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

LevelCalibrationController::LevelCalibrationController(QObject *parent)
    : CalibrationController(success, parent), m_timeoutTimer(this, [this] { _onTimeout(); })
{
    m_timeoutTimer.setClock(timings().clock);
}

void LevelCalibrationController::onInit()
{
    CalibrationController::onInit();
    listen(&TelemetryData::statusTextChanged, [this] { _onStatusText(); });
}

void LevelCalibrationController::onClose()
{
    m_timeoutTimer.stop();
    CalibrationController::onClose();
}

void LevelCalibrationController::startCalibration()
{
    if (refuseWhileArmed())
        return;
    setCalibrating(true);
    setCompleted(false);
    sendCommand([](TelemetryService &service, TelemetryService::Done done) {
        service.startBoardLevelCalibration(std::move(done));
    }, [this](const nimbrel::Result<void> &result) {
        if (!result) {
            LogUtil::e(QStringLiteral("发送校准命令失败: ") + result.error());
            cancelCalibration();
            return;
        }
        LogUtil::d(QStringLiteral("已发送水平校准命令"));
        m_timeoutTimer.start(timings().levelTimeout);
    });
}

void LevelCalibrationController::_onStatusText()
{
    if (!isCalibrating())
        return;
    const QString text = record()->statusText();
    if (text.contains(QLatin1String("Trim OK"))) {
        _takeTrims(text);
        completeCalibration();
    } else if (isFailure(text)) {
        LogUtil::e(QStringLiteral("水平校准失败: ") + text);
        cancelCalibration();
        UiUtil::showErrorSnackBar(text);
    }
}

void LevelCalibrationController::_takeTrims(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(Trim OK: roll=([\-\d\.]+) pitch=([\-\d\.]+) yaw=([\-\d\.]+))"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return;
    setRollTrim(trimOf(match.captured(1)));
    setPitchTrim(trimOf(match.captured(2)));
    setYawTrim(trimOf(match.captured(3)));
    using nimbrel::NumberText::shortest;
    LogUtil::d(QStringLiteral("校准完成: roll=%1, pitch=%2, yaw=%3")
                   .arg(shortest(rollTrim()), shortest(pitchTrim()), shortest(yawTrim())));
}

// Silence is no success: the aircraft may have ignored or refused the command.
void LevelCalibrationController::_onTimeout()
{
    if (!isCalibrating())
        return;
    LogUtil::w(QStringLiteral("校准超时，飞控未确认"));
    cancelCalibration();
    UiUtil::showWarningSnackBar(nimbrel::tr(QStringLiteral("page.level_calibration.not_confirmed")));
}

void LevelCalibrationController::completeCalibration()
{
    m_timeoutTimer.stop();
    setCalibrating(false);
    setCompleted(true);
    playSuccess();
}

void LevelCalibrationController::cancelCalibration()
{
    m_timeoutTimer.stop();
    setCalibrating(false);
    setCompleted(false);
}
