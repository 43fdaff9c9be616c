#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AnimationClock;

// A value from 0 to 1 over a period, stepped by an AnimationClock's frames, that views
// bind to: over and over (repeat), from 0 to 1 and back over and over (backAndForth), or
// once, each through a linear or elastic-out curve. It holds the clock's frames only while
// it runs; dispose() stops it for good (the page controller's close step).
class AnimationDriver : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page controller that supplies its clock")
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    enum class Mode { repeat, backAndForth, once };
    enum class Curve { linear, elasticOut };

    AnimationDriver(AnimationClock *clock, int periodMs, Mode mode, Curve curve = Curve::linear,
                    QObject *parent = nullptr);
    ~AnimationDriver() override;

    double value() const { return m_value; }
    bool isRunning() const { return m_running; }
    int periodMs() const { return m_periodMs; }

    // Runs from 0; a driver that runs starts over.
    void start();
    // Stays at the value it has.
    void stop();
    // Stops and lets go of the clock; start() does nothing afterwards.
    void dispose();
    bool isDisposed() const { return m_clock.isNull(); }

signals:
    void valueChanged();
    void runningChanged();

private:
    void tick();
    double progressAt(qint64 elapsedMs) const;
    void setValue(double value);
    void setRunning(bool running);

    QPointer<AnimationClock> m_clock;
    int m_periodMs;
    Mode m_mode;
    QEasingCurve m_curve;
    qint64 m_startMs = 0;
    double m_value = 0;
    bool m_running = false;
};
