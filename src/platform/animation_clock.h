#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// The time source of animations (the map's camera and gestures, the pages' animation
// drivers): a monotonic time, delayed calls, and frame ticks while someone holds them.
// Tests put a manual clock in its place, so that a 500 ms long press is run in no time.
class AnimationClock : public QObject
{
    Q_OBJECT

public:
    explicit AnimationClock(QObject *parent = nullptr);

    // Milliseconds since an arbitrary start.
    virtual qint64 now() const;
    // Calls `callback` once after `ms`, unless `context` is destroyed first.
    virtual void callAfter(int ms, QObject *context, std::function<void()> callback);

    // Frames are ticked while at least one holder is counted.
    void holdFrames();
    void releaseFrames();
    bool framesHeld() const { return m_frameHolders > 0; }

    static constexpr int frameIntervalMs = 16;

signals:
    void frame();

protected:
    virtual void framesNeeded(bool needed);

private:
    QElapsedTimer m_elapsed;
    QTimer m_frameTimer;
    int m_frameHolders = 0;
};
