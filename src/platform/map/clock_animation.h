#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <functional>

class AnimationClock;

// A timed progress from 0 to 1 on an AnimationClock's frames. Each frame hands the eased
// progress to onFrame; at the end onFinished runs instead of a last frame, then finished()
// is emitted. stop() ends it without either.
class ClockAnimation : public QObject
{
    Q_OBJECT

public:
    ClockAnimation(AnimationClock *clock, int durationMs, const QEasingCurve &curve,
                   std::function<void(double)> onFrame, std::function<void()> onFinished,
                   QObject *parent = nullptr);
    ~ClockAnimation() override;

    void start();
    void stop();
    bool isRunning() const { return m_running; }

signals:
    void finished();

private:
    void tick();
    void release();

    QPointer<AnimationClock> m_clock;
    int m_durationMs;
    QEasingCurve m_curve;
    std::function<void(double)> m_onFrame;
    std::function<void()> m_onFinished;
    qint64 m_startMs = 0;
    bool m_running = false;
};
