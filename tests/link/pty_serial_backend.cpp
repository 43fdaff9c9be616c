/*
 * Gives the link tests serial ports backed by pseudo-terminals. PtySerialBackend maps port names
 * to details and a shared PtyPortProbe; device() hands out a new PtyDevice each time, which opens
 * the slave path through termios and reports into that probe. The test reads the probe's counters
 * and sets its maxWrite and present fields to shape the device's behaviour. PtyPair creates the
 * pty, puts the slave into raw mode and lets the test act as the device on the nonblocking master
 * side. While holdListing is set, listPorts blocks on a semaphore until release(), so a test can
 * keep a port scan running.
 */
#include "pty_serial_backend.h"

#include "port_lock.h"
#include "state_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

using nimbrel::Error;
using nimbrel::Result;

namespace {

// Reads errno, so it must be called right after the failing call, before anything else can
// overwrite it.
Error systemError()
{
    return Error{QString::fromLocal8Bit(std::strerror(errno))};
}

// Only the listed rates map to a termios speed. Any other rate gives B0, which configure takes as
// unsupported.
speed_t speedOf(int baudRate)
{
    switch (baudRate) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    default: return B0;
    }
}

// The slave side of a pty through termios, as a real port would be through the library.
class PtyDevice final : public SerialDevice
{
public:
    PtyDevice(QString path, std::shared_ptr<PtyPortProbe> probe) : m_path(std::move(path)), m_probe(std::move(probe)) {}
    ~PtyDevice() override { close(); }

    Result<void> open() override
    {
        // Nonblocking, so read and write never stall; waiting happens in waitForInput through
        // poll. O_NOCTTY keeps the pty from becoming the process's controlling terminal.
        m_fd = ::open(m_path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0)
            return systemError();
        // If the lock fails, the descriptor is closed and reset to -1, so isOpen answers false and
        // a later close() does nothing. Opens are counted only on success.
        if (auto locked = lockPortExclusive(m_fd); !locked) {
            ::close(m_fd);
            m_fd = -1;
            return locked;
        }
        ++m_probe->opens;
        return nimbrel::success();
    }

    Result<void> configure(int baudRate) override
    {
        const speed_t speed = speedOf(baudRate);
        termios settings{};
        // The rate is checked before the port is touched, so an unsupported rate leaves the line
        // settings unchanged.
        if (speed == B0)
            return Error{QStringLiteral("不支持的波特率 %1").arg(baudRate)};
        if (::tcgetattr(m_fd, &settings) != 0)
            return systemError();
        ::cfmakeraw(&settings);
        // 8 data bits, no parity, one stop bit, no hardware flow control. CLOCAL ignores modem
        // lines and CREAD enables the receiver.
        settings.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
        settings.c_cflag |= CS8 | CLOCAL | CREAD;
        ::cfsetspeed(&settings, speed);
        if (::tcsetattr(m_fd, TCSANOW, &settings) != 0)
            return systemError();
        // Recorded only after tcsetattr succeeded.
        m_probe->configuredBaudRate = baudRate;
        return nimbrel::success();
    }

    bool isOpen() const override { return m_fd >= 0; }

    Result<void> readSettings() override
    {
        termios settings{};
        // A cleared present flag fails this call even while the descriptor still works, which lets
        // a test simulate a removed device.
        if (!m_probe->present || ::tcgetattr(m_fd, &settings) != 0)
            return Error{QStringLiteral("设备已移除")};
        return nimbrel::success();
    }

    Result<int> waitForInput(int timeoutMs) override
    {
        if (m_fd < 0)
            ++m_probe->callsWhileClosed;
        // waitsRunning is raised around the poll so that a close() from another thread during the
        // wait can be counted.
        ++m_probe->waitsRunning;
        pollfd watched{m_fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, timeoutMs);
        --m_probe->waitsRunning;
        if (ready < 0)
            return systemError();
        // After PtyPair::unplug closes the master, the slave reports POLLHUP here, and this
        // becomes the hang-up error.
        if (watched.revents & (POLLHUP | POLLERR | POLLNVAL))
            return Error{QStringLiteral("设备已挂断")};
        int waiting = 0;
        // FIONREAD is asked only when poll reported input; on timeout the answer is 0 bytes
        // waiting.
        if (ready > 0 && ::ioctl(m_fd, FIONREAD, &waiting) != 0)
            return systemError();
        return waiting;
    }

    Result<QByteArray> read(int count) override
    {
        if (m_fd < 0)
            ++m_probe->callsWhileClosed;
        QByteArray buffer(count, Qt::Uninitialized);
        const ssize_t got = ::read(m_fd, buffer.data(), size_t(count));
        if (got < 0)
            return systemError();
        // Shrinks the buffer to the bytes actually read, for example 3 of a requested 64.
        buffer.truncate(got);
        return buffer;
    }

    Result<qint64> write(const QByteArray &data) override
    {
        // maxWrite simulates short writes. With maxWrite at 4, a 10-byte write takes 4 and returns
        // 4, and the caller must send the remaining 6.
        const qsizetype size = std::min<qsizetype>(data.size(), m_probe->maxWrite);
        if (size == 0)
            return qint64(0);
        const ssize_t taken = ::write(m_fd, data.constData(), size_t(size));
        if (taken < 0)
            return errno == EAGAIN ? Result<qint64>(qint64(0)) : Result<qint64>(systemError());
        return qint64(taken);
    }

    void close() override
    {
        if (m_fd < 0)
            return;
        // Counts a close that overlaps a running poll, as seen by the probe.
        if (m_probe->waitsRunning > 0)
            ++m_probe->closesDuringWait;
        // The lock is released before the descriptor is closed.
        unlockPort(m_fd);
        ::close(m_fd);
        m_fd = -1;
    }

private:
    QString m_path;
    std::shared_ptr<PtyPortProbe> m_probe;
    int m_fd = -1;
};

} // namespace

PtyPair::PtyPair()
{
    char name[128] = {};
    // If openpty fails, both descriptors stay -1 and isOpen answers false.
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
        return;
    // Raw mode on the slave turns off echo and line processing, so bytes pass through unchanged.
    termios settings{};
    ::tcgetattr(m_slave, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(m_slave, TCSANOW, &settings);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // openpty fills name with the slave's device path, which the backend uses as the port name.
    m_slavePath = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair()
{
    // The master is closed first, then the slave that was kept open for the line settings.
    unplug();
    if (m_slave >= 0)
        ::close(m_slave);
}

void PtyPair::write(const QByteArray &data)
{
    qsizetype done = 0;
    // Loops until every byte is in. When the master buffer is full, events are processed for up to
    // 5 ms so the transport can drain it.
    while (done < data.size()) {
        const ssize_t written = ::write(m_master, data.constData() + done, size_t(data.size() - done));
        if (written > 0)
            done += written;
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

QByteArray PtyPair::read(qsizetype size)
{
    QByteArray received;
    QElapsedTimer clock;
    clock.start();
    char buffer[4096];
    // Stops after kStateWaitMs even if fewer than size bytes came, so a caller compares what it
    // got.
    while (received.size() < size && clock.elapsed() < nimbrel::test::kStateWaitMs) {
        const ssize_t got = ::read(m_master, buffer, sizeof buffer);
        if (got > 0)
            received.append(buffer, got);
        else
            QTest::qWait(2);
    }
    return received;
}

void PtyPair::unplug()
{
    // Closing the master makes the slave hang up. Setting -1 keeps a second unplug, and the
    // destructor, from closing it again.
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

void PtySerialBackend::addPort(const QString &path, SerialPortDetails details)
{
    // operator[] creates the port with a fresh probe if it is new. For an existing port only the
    // details are replaced, and the probe and its counts stay.
    m_ports[path].details = std::move(details);
}

Result<QStringList> PtySerialBackend::listPorts()
{
    if (m_holdListing)
        m_listingGate.acquire();
    QStringList names = m_ports.keys();
    for (const QString &name : m_unlisted)
        names.removeAll(name);
    return names;
}

Result<std::unique_ptr<SerialDevice>> PtySerialBackend::device(const QString &name)
{
    const auto port = m_ports.constFind(name);
    if (port == m_ports.constEnd())
        return Error{QStringLiteral("Device not found")};
    // Every device for a port shares that port's probe, so counts accumulate across reopenings.
    return std::unique_ptr<SerialDevice>(std::make_unique<PtyDevice>(name, port->probe));
}

Result<SerialPortDetails> PtySerialBackend::describe(const QString &name)
{
    const auto port = m_ports.constFind(name);
    Result<SerialPortDetails> details = port == m_ports.constEnd() ? Result<SerialPortDetails>(Error{QStringLiteral("Device not found")})
                                                                   : Result<SerialPortDetails>(port->details);
    // Counted whether or not the port exists, so a test can tell when a scan has described every
    // listed port.
    ++m_describesAnswered;
    return details;
}
