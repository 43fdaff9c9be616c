/*
 * Wraps libserialport. Port lookups return RAII handles that free through the library, and
 * LibserialportDevice owns one port: it opens it read-write under an exclusive lock, sets 8N1 with
 * no flow control, waits for input on an event set, and reads and writes without blocking. Every
 * failure carries the library's last message for the calling thread.
 */
#include "libserialport_backend.h"

#include "port_lock.h"

#include <libserialport.h>

using nimbrel::Error;
using nimbrel::Result;

namespace {

// The library's last error on this thread.
Error lastError()
{
    // The library may return no message; the one it returns is copied before it is freed.
    char *message = sp_last_error_message();
    Error error{QString::fromLocal8Bit(message ? message : "unknown error").trimmed()};
    sp_free_error_message(message);
    return error;
}

struct PortDeleter
{
    void operator()(sp_port *port) const { sp_free_port(port); }
};
using PortHandle = std::unique_ptr<sp_port, PortDeleter>;

struct ConfigDeleter
{
    void operator()(sp_port_config *config) const { sp_free_config(config); }
};
using ConfigHandle = std::unique_ptr<sp_port_config, ConfigDeleter>;

Result<PortHandle> portByName(const QString &name)
{
    sp_port *port = nullptr;
    if (sp_get_port_by_name(name.toLocal8Bit().constData(), &port) != SP_OK)
        return lastError();
    return PortHandle(port);
}

Result<ConfigHandle> newConfig()
{
    sp_port_config *config = nullptr;
    if (sp_new_config(&config) != SP_OK)
        return lastError();
    return ConfigHandle(config);
}

class LibserialportDevice final : public SerialDevice
{
public:
    explicit LibserialportDevice(PortHandle port) : m_port(std::move(port)) {}
    // Destroying the device releases the lock and closes the port.
    ~LibserialportDevice() override { close(); }

    Result<void> open() override
    {
        if (sp_open(m_port.get(), SP_MODE_READ_WRITE) != SP_OK)
            return lastError();
        m_open = true;
        // The lock needs the file descriptor, so it comes after the open. A refused lock closes
        // the port again and returns the lock's error.
        if (auto locked = lockPortExclusive(handle()); !locked) {
            sp_close(m_port.get());
            m_open = false;
            return locked;
        }
        return nimbrel::success();
    }

    Result<void> configure(int baudRate) override
    {
        auto config = newConfig();
        if (!config)
            return Error{config.error()};
        sp_port_config *c = config->get();
        // The setters only fill the in-memory config, and sp_set_config applies it; the chain
        // stops at the first failure. Example: 57600 gives 57600 baud, 8 data bits, 1 stop bit, no
        // parity and no flow control.
        if (sp_set_config_baudrate(c, baudRate) != SP_OK || sp_set_config_bits(c, 8) != SP_OK
            || sp_set_config_stopbits(c, 1) != SP_OK || sp_set_config_parity(c, SP_PARITY_NONE) != SP_OK
            || sp_set_config_flowcontrol(c, SP_FLOWCONTROL_NONE) != SP_OK || sp_set_config(m_port.get(), c) != SP_OK)
            return lastError();
        return nimbrel::success();
    }

    // m_open alone is not enough; the library must also report a positive handle.
    bool isOpen() const override { return m_open && handle() > 0; }

    Result<void> readSettings() override
    {
        auto config = newConfig();
        if (!config)
            return Error{config.error()};
        // The config read back is discarded: only whether the read succeeds matters, and it fails
        // once the device is gone.
        if (sp_get_config(m_port.get(), config->get()) != SP_OK)
            return lastError();
        return nimbrel::success();
    }

    Result<int> waitForInput(int timeoutMs) override
    {
        // The event set is built on the first wait and reused afterwards; close() frees it.
        if (!m_events) {
            if (sp_new_event_set(&m_events) != SP_OK
                || sp_add_port_events(m_events, m_port.get(), sp_event(SP_EVENT_RX_READY | SP_EVENT_ERROR)) != SP_OK)
                return lastError();
        }
        // Returns on received data, an error event or the timeout. The count queried next is 0
        // after a timeout.
        if (sp_wait(m_events, unsigned(timeoutMs)) != SP_OK)
            return lastError();
        const int waiting = sp_input_waiting(m_port.get());
        if (waiting < 0)
            return lastError();
        return waiting;
    }

    Result<QByteArray> read(int count) override
    {
        // The buffer is cut to what was actually read: count 100 with 40 bytes available gives a
        // 40-byte array.
        QByteArray buffer(count, Qt::Uninitialized);
        const int got = sp_nonblocking_read(m_port.get(), buffer.data(), size_t(count));
        if (got < 0)
            return lastError();
        buffer.truncate(got);
        return buffer;
    }

    Result<qint64> write(const QByteArray &data) override
    {
        // May take fewer bytes than given, or 0 when the output buffer is full; the caller keeps
        // the rest.
        const int taken = sp_nonblocking_write(m_port.get(), data.constData(), size_t(data.size()));
        if (taken < 0)
            return lastError();
        return qint64(taken);
    }

    void close() override
    {
        if (m_events) {
            sp_free_event_set(m_events);
            m_events = nullptr;
        }
        // Once closed, further calls end here, so close() can be repeated and also runs in the
        // destructor.
        if (!m_open)
            return;
        // Unlocked before the close, while the descriptor is still valid.
        unlockPort(handle());
        sp_close(m_port.get());
        m_open = false;
    }

private:
    int handle() const
    {
        int fd = -1;
        return sp_get_port_handle(m_port.get(), &fd) == SP_OK ? fd : -1;
    }

    PortHandle m_port;
    sp_event_set *m_events = nullptr;
    bool m_open = false;
};

QString text(const char *value)
{
    return value ? QString::fromLocal8Bit(value) : QString();
}

} // namespace

Result<QStringList> LibserialportBackend::listPorts()
{
    sp_port **ports = nullptr;
    if (sp_list_ports(&ports) != SP_OK)
        return lastError();
    QStringList names;
    // The list ends with a null entry; the names are copied before the list is freed.
    for (sp_port **port = ports; *port; ++port)
        names << text(sp_get_port_name(*port));
    sp_free_port_list(ports);
    return names;
}

Result<std::unique_ptr<SerialDevice>> LibserialportBackend::device(const QString &name)
{
    auto port = portByName(name);
    if (!port)
        return Error{port.error()};
    return std::unique_ptr<SerialDevice>(std::make_unique<LibserialportDevice>(std::move(port.value())));
}

Result<SerialPortDetails> LibserialportBackend::describe(const QString &name)
{
    auto port = portByName(name);
    if (!port)
        return Error{port.error()};
    // Read from the unopened handle; a missing description or manufacturer becomes an empty
    // string.
    return SerialPortDetails{text(sp_get_port_description(port->get())),
                             text(sp_get_port_usb_manufacturer(port->get()))};
}
