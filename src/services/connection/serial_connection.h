#pragma once

#include "connection_interface.h"
#include "receive_pacer.h"
#include "serial_backend.h"

#include <QTimer>
#include <atomic>
#include <memory>

class QThread;

// A serial port at a chosen baud rate, 8N1 without flow control. A reader on a worker
// thread waits for input and posts each chunk to the event loop; a monitor notices a
// port that has gone away. The port is held exclusively while open. Received bytes go to
// the callback a bounded chunk per turn. Writes never block: what the port does not take
// at once is kept and sent, in order, as it drains.
class SerialConnection : public ConnectionInterface
{
    Q_OBJECT

public:
    struct Timing
    {
        int readWaitMs = 500;         // how long the reader waits at a time; bounds a stop request
        int monitorIntervalMs = 2000; // link monitor period
        int writeRetryMs = 5;         // next try at the rest of a partial write
    };
    // The durations that new connections use; tests shorten them.
    static Timing &timing();
    // Blocks waiting to be written beyond this are refused whole, so frames stay intact.
    static constexpr qsizetype maxPendingBytes = 64 * 1024;

    SerialConnection(QString port, int baudRate, QObject *parent = nullptr);
    SerialConnection(QString port, int baudRate, SerialBackend &backend, QObject *parent = nullptr);
    ~SerialConnection() override;

    QString port() const { return m_port; }
    int baudRate() const { return m_baudRate; }

    void connect(ConnectDone done) override;
    void disconnect(DisconnectDone done = nullptr) override;
    nimbrel::Result<void> sendData(const QByteArray &data) override;

private:
    bool _connectDesktop();
    void _startReader();
    void _readerFinished(QThread *reader);
    void _handleStreamData(quint64 generation, const QByteArray &chunk);
    void _handleReaderError(quint64 generation, const QString &error);
    std::optional<qint64> _takeReceived(qint64 budget);
    void _startConnectionMonitor();
    void _monitorDesktopConnection();
    void _flushPending();
    void _finishClose();

    const QString m_port;
    const int m_baudRate;
    SerialBackend &m_backend;
    const Timing m_timing;
    std::unique_ptr<SerialDevice> m_device;
    QThread *m_reader = nullptr;
    std::shared_ptr<std::atomic_bool> m_stopReader;
    // Bumped when a link opens or starts closing: what the reader posted before is dropped.
    quint64 m_generation = 0;
    QTimer m_monitor;
    QTimer m_writeRetry;
    QByteArray m_pending;
    QByteArray m_received; // posted by the reader, not yet handed on
    ReceivePacer m_intake;
    bool m_closing = false;
    QList<DisconnectDone> m_closeWaiters;
};
