#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>

class QTcpServer;
class QTcpSocket;
class QTimer;
class QUdpSocket;

// A flooding or hostile MAVLink peer on 127.0.0.1, in a thread of its own so that what it
// costs to send is not counted as the station's work. It sends phases of traffic one
// after the other, each for a while at a rate or as fast as the link takes it, and stops
// by itself after the last.
//
//     FloodPeer peer(FloodPeer::Transport::tcp, {{.message = statusText, .perSecond = 2000}});
//     ... connect the station to 127.0.0.1:peer.tcpPort() ...
//     peer.start();
//     QTRY_VERIFY(peer.isFinished());
class FloodPeer : public QObject
{
    Q_OBJECT

public:
    enum class Transport { tcp, udp };
    struct Phase
    {
        // The bytes of the phase's message `index` (a frame, several, or any bytes).
        std::function<QByteArray(qint64 index)> message;
        int perSecond = 0; // 0: as fast as the link takes them
        int durationMs = 2000;
    };

    // Over TCP it listens on `tcpPort` (0: a free one).
    FloodPeer(Transport transport, QList<Phase> phases, quint16 tcpPort = 0);
    ~FloodPeer() override;

    // TCP: where the station connects (listening from construction on; 0 when it cannot).
    quint16 tcpPort() const { return m_tcpPort; }
    // UDP: where the station listens; set before start().
    void setUdpStation(quint16 port) { m_udpStation = port; }

    // Begins the first phase (over TCP once the station has connected).
    void start();
    bool isFinished() const { return m_finished; }
    // Everything handed to the link, for TCP once it has all left.
    qint64 bytesSent() const { return m_bytesSent; }
    qint64 messagesSent() const { return m_messagesSent; }

private:
    void tick();
    void sendDue(const Phase &phase, qint64 due);
    bool linkFull() const;
    void write(const QByteArray &bytes);

    const Transport m_transport;
    const QList<Phase> m_phases;
    QThread m_thread;
    QObject *m_context = nullptr; // lives in m_thread, owns the sockets and the timer
    QTcpServer *m_server = nullptr;
    QTcpSocket *m_socket = nullptr;
    QUdpSocket *m_udp = nullptr;
    QTimer *m_timer = nullptr;
    quint16 m_tcpPort = 0;
    quint16 m_udpStation = 0;
    qsizetype m_phase = 0;
    qint64 m_sentInPhase = 0;
    QElapsedTimer m_phaseClock;
    std::atomic<qint64> m_bytesSent = 0;
    std::atomic<qint64> m_messagesSent = 0;
    std::atomic<bool> m_finished = false;
};
