#include "accelerometer_calibration_controller.h"

#include "log_util.h"
#include "mavlink_enums.h"
#include "telemetry_data.h"
#include "translator.h"
#include "ui_util.h"

namespace {

const QString kStarted = QStringLiteral("page.accelerometer_calibration.status.started");
const QString kReady = QStringLiteral("page.accelerometer_calibration.status.ready_for_next");
const QString kInProgress = QStringLiteral("page.accelerometer_calibration.status.in_progress");
const QString kCompleted = QStringLiteral("page.accelerometer_calibration.status.completed");
const QString kCancelled = QStringLiteral("page.accelerometer_calibration.status.cancelled");

QVariantList buildSteps()
{
    struct Step
    {
        const char *picture;
        const char *icon;
    };
    static constexpr Step kTable[] = {
        {"accel_level", "border_horizontal"}, {"accel_left", "arrow_back"},     {"accel_right", "arrow_forward"},
        {"accel_nose_down", "arrow_downward"}, {"accel_nose_up", "arrow_upward"}, {"accel_back", "flip_to_back"},
    };
    QVariantList steps;
    int number = 1;
    for (const Step &step : kTable) {
        const QString key = QStringLiteral("page.accelerometer_calibration.step%1.").arg(number++);
        steps << QVariantMap{
            {QStringLiteral("title"), nimbrel::tr(key + QStringLiteral("title"))},
            {QStringLiteral("description"), nimbrel::tr(key + QStringLiteral("desc"))},
            {QStringLiteral("image"), QStringLiteral("assets/images/calibration/%1.png").arg(QLatin1String(step.picture))},
            {QStringLiteral("icon"), QString::fromLatin1(step.icon)},
        };
    }
    return steps;
}

} // namespace

AccelerometerCalibrationController::AccelerometerCalibrationController(Services services, QObject *parent)
    : CalibrationController(rotation | pulse | success, services, parent), m_steps(buildSteps()), m_restartGuard(this, [] {})
{
    m_restartGuard.setClock(timings().clock);
    connect(this, &CalibrationController::isCalibratingChanged, this, [this, running = false]() mutable {
        if (running && !isCalibrating())
            m_restartGuard.start(timings().restartGuard);
        running = isCalibrating();
    });
}

void AccelerometerCalibrationController::startFromGuide()
{
    if (!m_restartGuard.isActive())
        startCalibration();
}

void AccelerometerCalibrationController::onInit()
{
    CalibrationController::onInit();
    listen(&TelemetryData::accelCalPositionChanged, [this] { _onPosition(); });
    listen(&TelemetryData::statusTextChanged, [this] { _onStatusText(); });
}

QVariantMap AccelerometerCalibrationController::getCurrentStepInfo() const
{
    const int position = currentPosition();
    return m_steps.at(position >= 1 && position <= kSteps ? position - 1 : 0).toMap();
}

void AccelerometerCalibrationController::_setReady(bool ready)
{
    setIsPositionReady(ready);
    setCanProceed(ready);
}

void AccelerometerCalibrationController::_resetRun()
{
    setCurrentPosition(0);
    _setReady(false);
    m_lastPosition = 0;
    m_requestTaken = false;
    m_failureText.clear();
}

// Armed or not, the start goes out: the aircraft itself refuses it while armed.
void AccelerometerCalibrationController::startCalibration()
{
    setCalibrating(true);
    _resetRun();
    setStatusMessage(kStarted);
    setCompleted(false);
    if (TelemetryData *data = record())
        data->setAccelCalPosition(0);
    LogUtil::d(QStringLiteral("所有校准状态已重置"));
    sendCommand([](TelemetryService &service, TelemetryService::Done done) {
        service.startAccelerometerCalibration(std::move(done));
    }, [this](const nimbrel::Result<void> &result) {
        if (!result) {
            LogUtil::e(QStringLiteral("发送校准命令失败: ") + result.error());
            cancelCalibration();
            return;
        }
        LogUtil::d(QStringLiteral("已发送加速度计校准命令"));
    });
}

void AccelerometerCalibrationController::_onPosition()
{
    const int value = record()->accelCalPosition();
    if (!isCalibrating() || value <= 0 || _takeMarker(value))
        return;
    if (value == m_lastPosition) {
        LogUtil::d(QStringLiteral("忽略重复的position值: %1").arg(value));
        return;
    }
    m_lastPosition = value;
    LogUtil::d(QStringLiteral("收到加速度计校准位置请求: %1").arg(value));
    if (value > kSteps) {
        LogUtil::e(QStringLiteral("收到无效的position值: %1，有效范围为1-6").arg(value));
        return;
    }
    setCurrentPosition(value);
    LogUtil::d(QStringLiteral("更新当前校准位置为: %1，启用下一步按钮").arg(value));
    m_requestTaken = true;
    _setReady(true);
    setStatusMessage(kReady);
}

// The aircraft repeats the marker of its last run until a new one asks for a position:
// only a run that has taken a request ends by one.
bool AccelerometerCalibrationController::_takeMarker(int value)
{
    using namespace nimbrel::mavlink;
    const bool succeeded = value == int(ACCELCAL_VEHICLE_POS_SUCCESS);
    if (!succeeded && value != int(ACCELCAL_VEHICLE_POS_FAILED))
        return false;
    if (!m_requestTaken) {
        LogUtil::d(QStringLiteral("忽略上次校准的结果标记: %1").arg(value));
        return true;
    }
    if (succeeded) {
        LogUtil::d(QStringLiteral("加速度计校准完成"));
        completeCalibration();
    } else {
        _endByAircraft(QString(m_failureText)); // a copy: the end clears the run
    }
    return true;
}

void AccelerometerCalibrationController::nextStep()
{
    if (!canProceed()) {
        LogUtil::d(QStringLiteral("当前步骤尚未完成，不能进行下一步"));
        return;
    }
    const int position = currentPosition() > 0 ? currentPosition() : 1;
    _setReady(false);
    setStatusMessage(kInProgress);
    LogUtil::d(QStringLiteral("重置UI状态并准备发送命令"));
    sendCommand([position](TelemetryService &service, TelemetryService::Done done) {
        service.sendAccelCalPosition(position, std::move(done));
    }, [this, position](const nimbrel::Result<void> &result) {
        if (result)
            LogUtil::d(QStringLiteral("发送加速度计校准姿态位置命令: %1，对应步骤：%1").arg(position));
        else
            LogUtil::e(QStringLiteral("发送姿态位置命令失败: ") + result.error());
        // A confirmation lost on the way is asked for again: that request must count.
        m_lastPosition = 0;
        if (TelemetryData *data = record())
            data->setAccelCalPosition(0);
    });
}

void AccelerometerCalibrationController::_onStatusText()
{
    if (!isCalibrating())
        return;
    const QString text = record()->statusText();
    LogUtil::d(QStringLiteral("收到校准消息: ") + text);
    if (text.contains(QLatin1String("Calibration FAILED")))
        m_failureText = text; // the end marker follows; texts may come between
    if (text.contains(QLatin1String("Calibration successful"))) {
        LogUtil::d(QStringLiteral("加速度计校准完成"));
        completeCalibration();
    } else if (text.contains(QLatin1String("Calibration failed")) || text.contains(QLatin1String("Calibration cancelled"))) {
        _endByAircraft(text);
    } else if (text.contains(QLatin1String("Disarm to allow calibration"))) {
        LogUtil::e(QStringLiteral("加速度计校准被拒绝: ") + text);
        cancelCalibration();
        UiUtil::showErrorSnackBar(nimbrel::tr(QStringLiteral("page.fc_calibration.armed")));
    }
}

// The aircraft ended the run without success: back to the guide with its words.
void AccelerometerCalibrationController::_endByAircraft(const QString &text)
{
    LogUtil::d(QStringLiteral("加速度计校准失败"));
    cancelCalibration();
    UiUtil::showErrorSnackBar(text.isEmpty() ? nimbrel::tr(kCancelled) : text);
}

void AccelerometerCalibrationController::completeCalibration()
{
    setCalibrating(false);
    setStatusMessage(kCompleted);
    setCompleted(true);
    playSuccess();
}

void AccelerometerCalibrationController::cancelCalibration()
{
    setCalibrating(false);
    _resetRun();
    setStatusMessage(kCancelled);
    setCompleted(false);
}
