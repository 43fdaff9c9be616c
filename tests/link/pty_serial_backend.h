#pragma once

#include "serial_backend.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <atomic>
#include <climits>
#include <memory>
#include <semaphore>

// A pseudo-terminal pair that plays a serial device: the transport opens the slave side
// through PtySerialBackend, the test speaks for the device on the master side.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();

    bool isOpen() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    // Writes everything to the master side.
    void write(const QByteArray &data);
    // Reads what the transport wrote, processing events meanwhile, until `size` bytes have
    // come or a few seconds passed.
    QByteArray read(qsizetype size);
    // The device goes away: the slave side hangs up.
    void unplug();

private:
    int m_master = -1;
    int m_slave = -1; // kept open so the line's settings survive the transport's closes
    QString m_slavePath;
};

// What the test sees of, and sets for, the devices of one port.
struct PtyPortProbe
{
    std::atomic<int> opens{0};
    std::atomic<int> waitsRunning{0};
    std::atomic<int> callsWhileClosed{0};
    std::atomic<int> closesDuringWait{0};
    std::atomic<qsizetype> maxWrite{LLONG_MAX}; // bytes a write takes at most
    std::atomic<bool> present{true};            // false: reading the settings back fails
    int configuredBaudRate = 0;
};

class PtySerialBackend final : public SerialBackend
{
public:
    void addPort(const QString &path, SerialPortDetails details = {});
    // The port stays reachable by name but leaves the port list.
    void unlist(const QString &path) { m_unlisted << path; }
    PtyPortProbe &probe(const QString &path) { return *m_ports[path].probe; }
    // listPorts() waits for release() (a scan that is still running).
    void holdListing() { m_holdListing = true; }
    void release() { m_listingGate.release(); }
    // Descriptions answered so far; a scan is over once every listed port has one more.
    int describesAnswered() const { return m_describesAnswered; }
    int listedCount() const { return int(m_ports.size()) - int(m_unlisted.size()); }

    nimbrel::Result<QStringList> listPorts() override;
    nimbrel::Result<std::unique_ptr<SerialDevice>> device(const QString &name) override;
    nimbrel::Result<SerialPortDetails> describe(const QString &name) override;

private:
    struct Port
    {
        SerialPortDetails details;
        std::shared_ptr<PtyPortProbe> probe = std::make_shared<PtyPortProbe>();
    };
    QMap<QString, Port> m_ports;
    QStringList m_unlisted;
    bool m_holdListing = false;
    std::atomic<int> m_describesAnswered{0};
    std::binary_semaphore m_listingGate{0};
};
