/*
 * Serial transport. connect opens and configures a device from the backend, then starts a reader
 * thread that waits for input and posts each chunk to this object's thread. There the chunks queue
 * in m_received and are handed on through the ReceivePacer. Writes collect in a pending buffer
 * that is flushed at once and retried on a timer when the port takes nothing, and a monitor timer
 * checks that the device is still there. Each open and each close bumps m_generation, so posts
 * from an earlier reader are dropped. disconnect closes the port only after the reader has ended,
 * then answers every waiting completion.
 */
#include "serial_connection.h"

#include "console.h"

#include <QThread>

using nimbrel::print;

SerialConnection::Timing &SerialConnection::timing()
{
    static Timing table;
    return table;
}

SerialConnection::SerialConnection(QString port, int baudRate, QObject *parent)
    : SerialConnection(std::move(port), baudRate, SerialBackend::current(), parent)
{
}

SerialConnection::SerialConnection(QString port, int baudRate, SerialBackend &backend, QObject *parent)
    : ConnectionInterface(parent), m_port(std::move(port)), m_baudRate(baudRate), m_backend(backend),
      m_timing(timing()), m_intake(this, [this](qint64 budget) { return _takeReceived(budget); })
{
    // The monitor repeats, and stops itself at the first tick after the link is down.
    m_monitor.setInterval(m_timing.monitorIntervalMs);
    QObject::connect(&m_monitor, &QTimer::timeout, this, [this] {
        if (!isConnected()) {
            m_monitor.stop();
            return;
        }
        _monitorDesktopConnection();
    });
    m_writeRetry.setSingleShot(true);
    m_writeRetry.setInterval(m_timing.writeRetryMs);
    QObject::connect(&m_writeRetry, &QTimer::timeout, this, &SerialConnection::_flushPending);
}

SerialConnection::~SerialConnection()
{
    // Blocks until the reader ends, so the thread never uses a device that has been closed or
    // freed.
    if (m_reader) {
        m_stopReader->store(true);
        m_reader->wait();
        delete m_reader;
    }
    if (m_device)
        m_device->close();
}

void SerialConnection::connect(ConnectDone done)
{
    // A close in progress finishes first: its port is still held.
    if (m_closing || m_device) {
        // connect is retried from the close's completion, and the caller's done is passed on to
        // it.
        disconnect([this, done = std::move(done)](const nimbrel::Result<void> &) { connect(done); });
        return;
    }
    // Synchronous: done runs before connect returns.
    done(_connectDesktop());
}

bool SerialConnection::_connectDesktop()
{
    auto device = m_backend.device(m_port);
    if (!device) {
        print(QStringLiteral("桌面平台串口连接错误: ") + device.error());
        return false;
    }
    const auto ports = m_backend.listPorts();
    if (!ports) {
        print(QStringLiteral("桌面平台串口连接错误: ") + ports.error());
        return false;
    }
    // The port must appear in the system's list; on any failure the unopened handle is simply
    // dropped.
    if (!ports->contains(m_port)) {
        print(QStringLiteral("指定的串口不存在: ") + m_port);
        return false;
    }
    if (const auto opened = (*device)->open(); !opened) {
        print(QStringLiteral("无法打开串口设备: ") + opened.error());
        return false;
    }
    // A failed configure is not fatal: the port keeps its current settings.
    if (const auto configured = (*device)->configure(m_baudRate); !configured) {
        print(QStringLiteral("配置串口参数失败: ") + configured.error());
        print(QStringLiteral("使用默认配置继续..."));
    }
    m_device = std::move(device.value());
    // The generation is bumped before the reader starts, so everything the new reader posts
    // carries the new value.
    ++m_generation;
    _startReader();
    _startConnectionMonitor();
    // Set last, once the reader and monitor are running.
    setIsConnected(true);
    return true;
}

void SerialConnection::_startReader()
{
    // Shared with the thread, so the flag stays alive even after _finishClose resets m_stopReader.
    auto stop = std::make_shared<std::atomic_bool>(false);
    m_stopReader = stop;
    SerialDevice *device = m_device.get();
    const quint64 generation = m_generation;
    const int waitMs = m_timing.readWaitMs;
    // The thread ends before the device is closed or this object is destroyed, so both
    // stay valid for as long as it runs; it touches nothing else of this object.
    m_reader = QThread::create([this, device, stop, generation, waitMs] {
        const auto postError = [this, generation](const QString &error) {
            QMetaObject::invokeMethod(
                this, [this, generation, error] { _handleReaderError(generation, error); }, Qt::QueuedConnection);
        };
        // The flag is checked after every wait, so a stop is noticed within waitMs.
        while (!stop->load()) {
            const auto waiting = device->waitForInput(waitMs);
            if (stop->load())
                return;
            if (!waiting)
                return postError(waiting.error());
            if (*waiting == 0)
                continue;
            // Reads are capped at bytesPerTurn: with 100000 bytes waiting, 65536 are read now and
            // the rest on the next pass.
            const auto chunk = device->read(std::min(*waiting, int(ReceivePacer::bytesPerTurn)));
            if (!chunk)
                return postError(chunk.error());
            if (!chunk->isEmpty())
                QMetaObject::invokeMethod(
                    this, [this, generation, data = *chunk] { _handleStreamData(generation, data); },
                    Qt::QueuedConnection);
        }
    });
    QThread *reader = m_reader;
    // The finished slot runs on this object's thread, where the reader is deleted.
    QObject::connect(reader, &QThread::finished, this, [this, reader] { _readerFinished(reader); });
    reader->start();
}

void SerialConnection::_readerFinished(QThread *reader)
{
    // finished has already been emitted, so this wait returns at once; it is still needed before
    // delete.
    reader->wait();
    delete reader;
    // A reader that was replaced is only deleted and never touches the current state.
    if (m_reader != reader)
        return;
    m_reader = nullptr;
    if (m_closing)
        _finishClose();
}

void SerialConnection::_handleStreamData(quint64 generation, const QByteArray &chunk)
{
    // Data from an earlier reader, or data arriving during a close, is dropped.
    if (generation != m_generation || m_closing)
        return;
    m_received.append(chunk);
    m_intake.dataWaiting();
}

std::optional<qint64> SerialConnection::_takeReceived(qint64 budget)
{
    if (m_received.isEmpty())
        return std::nullopt;
    // Example: with 100000 bytes queued and a budget of 65536, 65536 are handed on and 34464 wait
    // for the next turn.
    const QByteArray chunk = m_received.first(std::min<qint64>(budget, m_received.size()));
    m_received.remove(0, chunk.size());
    handleData(chunk);
    return chunk.size();
}

void SerialConnection::_handleReaderError(quint64 generation, const QString &error)
{
    // Stale errors, and errors that arrive during a close, are ignored.
    if (generation != m_generation || m_closing)
        return;
    print(QStringLiteral("串口读取错误: ") + error);
    // What the reader posted before the error is handed on first.
    m_intake.whenDrained([this] { disconnect(); });
}

void SerialConnection::_startConnectionMonitor()
{
    m_monitor.start();
}

void SerialConnection::_monitorDesktopConnection()
{
    if (!m_device || !m_device->isOpen()) {
        disconnect();
        return;
    }
    // A failed settings read is taken to mean the device was unplugged.
    if (const auto present = m_device->readSettings(); !present) {
        print(QStringLiteral("串口设备已断开: ") + present.error());
        disconnect();
    }
}

nimbrel::Result<void> SerialConnection::sendData(const QByteArray &data)
{
    // A send while disconnected only prints, and reports success as the interface requires.
    if (!isConnected() || m_closing) {
        print(QStringLiteral("未连接，无法发送数据"));
        return nimbrel::success();
    }
    if (!m_device || !m_device->isOpen()) {
        print(QStringLiteral("无法发送数据：串口未打开"));
        disconnect();
        return nimbrel::success();
    }
    // The whole block is refused and nothing is queued; the caller gets the error.
    if (m_pending.size() + data.size() > maxPendingBytes) {
        const QString error = QStringLiteral("发送积压已满，丢弃 %1 字节").arg(data.size());
        print(QStringLiteral("串口发送数据失败：") + error);
        return nimbrel::Error{error};
    }
    m_pending.append(data);
    // While a retry is booked, new data only queues; the timer's flush sends everything in order.
    if (!m_writeRetry.isActive())
        _flushPending();
    return nimbrel::success();
}

void SerialConnection::_flushPending()
{
    if (m_pending.isEmpty() || !m_device || m_closing)
        return;
    // A partial write is tried again at once: the port may take more in pieces. It is
    // left for later only when it takes nothing.
    while (!m_pending.isEmpty()) {
        const auto taken = m_device->write(m_pending);
        if (!taken) {
            print(QStringLiteral("串口写入数据失败: ") + taken.error());
            disconnect();
            return;
        }
        // A port that takes nothing is tried again after writeRetryMs.
        if (*taken == 0) {
            m_writeRetry.start();
            return;
        }
        m_pending.remove(0, *taken);
    }
}

void SerialConnection::disconnect(DisconnectDone done)
{
    // Every completion is queued, including one that arrives during a close; _finishClose answers
    // them all.
    if (done)
        m_closeWaiters.append(std::move(done));
    if (m_closing)
        return;
    m_closing = true;
    // Invalidates data and errors the reader has already posted.
    ++m_generation;
    m_monitor.stop();
    m_writeRetry.stop();
    m_pending.clear();
    m_intake.stop();
    m_received.clear();
    if (m_reader) {
        // The reader notices within one wait; _readerFinished() then closes the port.
        m_stopReader->store(true);
        return;
    }
    _finishClose();
}

void SerialConnection::_finishClose()
{
    if (m_device) {
        m_device->close();
        m_device.reset();
    }
    m_stopReader.reset();
    // m_closing and m_device are cleared before the notifications, so a connect started from a
    // listener or waiter proceeds instead of waiting for another close.
    m_closing = false;
    setIsConnected(false);
    // Swapped out first, so a waiter that starts a new close queues into a fresh list.
    const QList<DisconnectDone> waiters = std::exchange(m_closeWaiters, {});
    for (const DisconnectDone &waiter : waiters)
        waiter(nimbrel::success());
}
