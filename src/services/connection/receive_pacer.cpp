#include "receive_pacer.h"

ReceivePacer::ReceivePacer(QObject *parent, Take take) : QObject(parent), m_take(std::move(take))
{
    m_nextTurn.setSingleShot(true);
    m_nextTurn.setInterval(0);
    connect(&m_nextTurn, &QTimer::timeout, this, &ReceivePacer::drain);
}

void ReceivePacer::dataWaiting()
{
    // A turn already booked takes this too: at most one budget between two other events.
    if (!m_nextTurn.isActive())
        drain();
}

void ReceivePacer::whenDrained(std::function<void()> done)
{
    m_whenDrained = std::move(done);
    dataWaiting();
}

void ReceivePacer::stop()
{
    m_nextTurn.stop();
    m_whenDrained = nullptr;
}

void ReceivePacer::drain()
{
    // The callback may run the event loop (a dialog, a test's wait): no second drain inside.
    if (m_draining)
        return;
    m_draining = true;
    qint64 budget = bytesPerTurn;
    bool more = true;
    while (budget > 0) {
        const std::optional<qint64> taken = m_take(budget);
        if (!taken) {
            more = false;
            break;
        }
        budget -= *taken;
    }
    m_draining = false;
    if (more) {
        m_nextTurn.start();
        return;
    }
    if (auto done = std::exchange(m_whenDrained, nullptr))
        done();
}
