#pragma once

#include "mag_cal_responder.h"
#include "mavlink_messages.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>

class FakeVehicle;

// The fake vehicle's side of the sensor calibrations, as ArduPlane behaves: it answers
// PREFLIGHT_CALIBRATION (241) with COMMAND_ACK, refuses it while armed with "Disarm to
// allow calibration", reports a level calibration with "Trim OK: ..." or one of its
// failure texts, an airspeed calibration with its start and end texts, and leads the
// six-position accelerometer calibration by asking for each position with COMMAND_LONG
// ACCELCAL_VEHICLE_POS (42429) every second until the station names it, ending with
// "Calibration successful" or "Calibration FAILED" and then its result marker every second.
// The compass calibration is compass().
class CalibrationResponder : public QObject
{
    Q_OBJECT

public:
    struct Timings
    {
        int requestEveryMs = 1000; // a waiting step's request, and the result marker
        int samplingMs = 500;      // a confirmed position is sampled this long
        int airspeedMs = 1000;     // from the start to the airspeed sensor's report
    };

    explicit CalibrationResponder(FakeVehicle &vehicle);

    void setTimings(const Timings &timings) { m_timings = timings; }
    // What the level calibration says; empty: nothing at all. A "Trim OK" by default.
    void setLevelReply(const QString &text) { m_levelReply = text; }
    // The accelerometer calibration fails once the last position is sampled.
    void setAccelFailure(bool fails) { m_accelFails = fails; }
    // The step the accelerometer calibration waits for (1..6), or 0.
    int accelStep() const { return m_step; }
    MagCalResponder &compass() { return m_compass; }

    // A COMMAND_LONG of the calibrations: gives the MAV_RESULT of the answer, or -1 when
    // the command is none of them.
    int answer(const nimbrel::mavlink::CommandLong &command);

private:
    int preflightCalibration(const nimbrel::mavlink::CommandLong &command);
    int vehiclePosition(int position);
    void startAccelCalibration();
    void requestStep();
    void sampleStep();
    void finishAccelCalibration();
    void sendPosition(int value);

    FakeVehicle &m_vehicle;
    Timings m_timings;
    QString m_levelReply = QStringLiteral("Trim OK: roll=0.012 pitch=-0.034 yaw=0.000");
    bool m_accelFails = false;
    int m_step = 0;     // the step waited for, 0: none
    int m_marker = 0;   // the result marker repeated, 0: none
    bool m_sampling = false;
    QTimer m_repeat;    // the waiting step's request or the result marker
    QTimer m_sample;
    QTimer m_airspeed;
    MagCalResponder m_compass;
};
