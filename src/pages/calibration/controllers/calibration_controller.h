#pragma once

#include "animation_driver.h"
#include "calibration_result.h"
#include "calibration_timings.h"
#include "observable.h"
#include "result.h"
#include "telemetry_data.h"
#include "telemetry_service.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>

class AnimationClock;
class ConnectionState;

// What every calibration page's controller shares: the telemetry service found when it
// is made, the guide / in-progress / success flags, the animation drivers on a frame
// clock it supplies, the armed guard, the road of a run's start and end and the change listeners,
// all released by the close step (drivers disposed, listeners removed), so that a closed
// page neither ticks nor hears the aircraft. Registered by the page's binding.
class CalibrationController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the calibration pages' controllers")
    Q_PROPERTY(AnimationDriver *rotationController READ rotationController CONSTANT)
    Q_PROPERTY(AnimationDriver *pulseController READ pulseController CONSTANT)
    Q_PROPERTY(AnimationDriver *successController READ successController CONSTANT)

    // A run is under way (the in-progress phase).
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, isCalibrating, setIsCalibrating, false)
    // The last run ended in success (the success phase).
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, isCompleted, setIsCompleted, false)

public:
    // The drivers a page uses: rotation 10 s over and over, pulse 1.5 s back and forth
    // (both run while a run is under way), success 0.8 s once with an elastic curve.
    enum Driver { rotation = 1, pulse = 2, success = 4 };
    using Run = std::function<void(TelemetryService &, CalibrationDone)>;

    // The services a page works on, handed in by its binding; either may be null.
    struct Services
    {
        TelemetryService *telemetry = nullptr;
        ConnectionState *link = nullptr;
    };

    CalibrationController(int drivers, Services services, QObject *parent = nullptr);

    virtual void onInit();
    virtual void onClose();

    TelemetryService *telemetryService() const { return m_telemetryService; }
    AnimationClock *animationClock() const { return m_clock; }
    AnimationDriver *rotationController() const { return m_rotation; }
    AnimationDriver *pulseController() const { return m_pulse; }
    AnimationDriver *successController() const { return m_success; }

protected:
    TelemetryData *record() const;
    const CalibrationTimings &timings() const { return m_timings; }
    void setCalibrating(bool calibrating) { setIsCalibrating(calibrating); }
    void setCompleted(bool completed) { setIsCompleted(completed); }
    // Runs the success driver from 0.
    void playSuccess();

    // True, after the error toast, when the aircraft reports itself armed.
    bool refuseWhileArmed() const;
    // Starts a calibration run through the telemetry service and hands its end to `end`;
    // without a link it ends at once as noLink, with the reason as text. Nothing arrives
    // after close.
    void startRun(const Run &run, CalibrationDone end);
    // The toast of an end that is no success: the aircraft's reason for a refusal, the
    // page's own text (`notConfirmedKey`) for a run it never confirmed; the text shown,
    // empty when none was.
    QString showUnsuccessful(const CalibrationResult &result, const QString &notConfirmedKey) const;
    // "Failed to send calibration command: " and why: the run's own text, else what the
    // link lacks.
    QString notSentText(const CalibrationResult &result) const;

    // A listener on a field of the record, removed by the close step.
    template <typename Signal, typename Slot>
    void listen(Signal signal, Slot slot)
    {
        if (TelemetryData *data = record())
            m_listeners << connect(data, signal, this, std::move(slot));
    }

private:
    void _followPhase();

    const CalibrationTimings m_timings;
    QPointer<TelemetryService> m_telemetryService;
    QPointer<ConnectionState> m_connectionState;
    AnimationClock *m_clock;
    const int m_driverKinds;
    AnimationDriver *m_rotation = nullptr;
    AnimationDriver *m_pulse = nullptr;
    AnimationDriver *m_success = nullptr;
    QList<QMetaObject::Connection> m_listeners;
    bool m_closed = false;
};
