#include "flood_peer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

namespace {

// What may wait in the TCP send buffer before the peer holds back: the link is full.
constexpr qint64 kTcpBacklog = 256 * 1024;
// A turn of the peer's loop (a millisecond) sends at most this many messages, so that it
// writes them out; UDP at full speed sends this many each turn, twice the rate the station
// is made for, as nothing holds it back.
constexpr qint64 kMessagesPerTick = 400;
constexpr qint64 kUdpPerTick = 20;

} // namespace

FloodPeer::FloodPeer(Transport transport, QList<Phase> phases, quint16 tcpPort)
    : m_transport(transport), m_phases(std::move(phases))
{
    m_thread.start();
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        m_context,
        [this, tcpPort] {
            m_timer = new QTimer(m_context);
            m_timer->setTimerType(Qt::PreciseTimer);
            m_timer->setInterval(1);
            connect(m_timer, &QTimer::timeout, m_context, [this] { tick(); });
            if (m_transport == Transport::udp) {
                m_udp = new QUdpSocket(m_context);
                m_udp->bind(QHostAddress::LocalHost, 0);
                return;
            }
            m_server = new QTcpServer(m_context);
            if (m_server->listen(QHostAddress::LocalHost, tcpPort))
                m_tcpPort = m_server->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

FloodPeer::~FloodPeer()
{
    QMetaObject::invokeMethod(m_context, [this] { delete m_context; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void FloodPeer::start()
{
    QMetaObject::invokeMethod(m_context, [this] { m_timer->start(); });
}

void FloodPeer::tick()
{
    if (m_server && !m_socket) {
        m_socket = m_server->nextPendingConnection();
        if (!m_socket)
            return; // the station is not there yet
        m_phaseClock.start();
    }
    if (!m_phaseClock.isValid())
        m_phaseClock.start();
    if (m_phase == m_phases.size()) {
        // Done once the last bytes have left.
        if (!m_socket || m_socket->bytesToWrite() == 0) {
            m_timer->stop();
            m_finished = true;
        }
        return;
    }
    const Phase &phase = m_phases.at(m_phase);
    const qint64 elapsed = m_phaseClock.elapsed();
    if (elapsed >= phase.durationMs) {
        ++m_phase;
        m_sentInPhase = 0;
        m_phaseClock.start();
        return;
    }
    const qint64 fullSpeed = m_udp ? kUdpPerTick : kMessagesPerTick;
    const qint64 due = phase.perSecond > 0 ? elapsed * phase.perSecond / 1000 - m_sentInPhase : fullSpeed;
    sendDue(phase, std::min(due, kMessagesPerTick));
}

void FloodPeer::sendDue(const Phase &phase, qint64 due)
{
    for (qint64 i = 0; i < due; ++i) {
        // At full speed TCP is held back by the station's reading; UDP is not.
        if (phase.perSecond == 0 && linkFull())
            return;
        write(phase.message(m_sentInPhase++));
    }
}

bool FloodPeer::linkFull() const
{
    return m_socket && m_socket->bytesToWrite() > kTcpBacklog;
}

void FloodPeer::write(const QByteArray &bytes)
{
    if (m_socket)
        m_socket->write(bytes);
    else
        m_udp->writeDatagram(bytes, QHostAddress::LocalHost, m_udpStation);
    m_bytesSent += bytes.size();
    ++m_messagesSent;
}
