#pragma once

#include "calibration_controller.h"
#include "status_log_model.h"

#include <QtQml/qqmlregistration.h>

// The airspeed-sensor calibration: PREFLIGHT_CALIBRATION with param3 = 1, the live air
// and ground speeds beside a time-stamped log of every status text the aircraft sends
// while the page is open. The run (AirspeedCalibration) is complete only when the aircraft
// took the start and reported the sensor calibrated; the page then says that the flight
// controller must be restarted. Finishing before that ends the run as not confirmed.
// Registered by AirspeedCalibrationBinding.
class AirspeedCalibrationController : public CalibrationController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the airspeed page's binding registers it")
    Q_PROPERTY(StatusLogModel *statusLogs READ statusLogs CONSTANT)

    // Copies of the record's speeds, km/h, from the moment the page opens.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, double, airspeed, setAirspeed, 0.0)
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, double, groundSpeed, setGroundSpeed, 0.0)

public:
    explicit AirspeedCalibrationController(Services services, QObject *parent = nullptr);

    void onInit() override;

    StatusLogModel *statusLogs() const { return m_statusLogs; }

    Q_INVOKABLE void startCalibration();
    Q_INVOKABLE void completeCalibration();
    Q_INVOKABLE void cancelCalibration();
    // Appends a time-stamped line; an empty text adds none.
    void addStatusLog(const QString &text);

    // A speed in km/h as the page writes it: metres per second with one decimal.
    Q_INVOKABLE static QString speedText(double kmh);

private:
    void _onEnd(const CalibrationResult &result);

    StatusLogModel *const m_statusLogs;
};
