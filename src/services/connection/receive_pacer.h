#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

// Bounds what a transport hands to its data callback in one turn of the event loop: at
// most bytesPerTurn, taken through the transport's `take`, and the rest on the following
// turns, so that input events and timers run between chunks however fast the peer sends.
// The transport calls dataWaiting() whenever it has received something. GUI thread only.
class ReceivePacer : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 bytesPerTurn = 64 * 1024;

    // Hands on one chunk of at most `budget` bytes of what the transport holds (a datagram
    // is never split, so it may be more) and gives the bytes taken; none when nothing waits.
    using Take = std::function<std::optional<qint64>(qint64 budget)>;

    ReceivePacer(QObject *parent, Take take);

    // Takes what waits, up to this turn's budget; a later turn takes the rest.
    void dataWaiting();
    // Once everything received has been handed on, runs `done` (a peer that closed the
    // stream: its last bytes first).
    void whenDrained(std::function<void()> done);
    // The transport closes: nothing more is taken.
    void stop();

private:
    void drain();

    Take m_take;
    QTimer m_nextTurn;
    std::function<void()> m_whenDrained;
    bool m_draining = false;
};
