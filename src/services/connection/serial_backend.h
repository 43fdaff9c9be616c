#pragma once

#include "result.h"
#include "serial_device.h"

#include <QStringList>
#include <memory>

// What a port's label is made of; either text may be empty.
struct SerialPortDetails
{
    QString description;
    QString manufacturer;
};

// The system's serial ports: listed, described and handed out as devices. The program
// uses libserialport; tests install a backend of their own. listPorts() and describe()
// may run on worker threads.
class SerialBackend
{
public:
    virtual ~SerialBackend() = default;

    static SerialBackend &current();
    // Replaces the backend; null restores libserialport.
    static void setCurrent(SerialBackend *backend);

    // The port names as the system spells them.
    virtual nimbrel::Result<QStringList> listPorts() = 0;
    // A handle for the port of this name, not opened yet.
    virtual nimbrel::Result<std::unique_ptr<SerialDevice>> device(const QString &name) = 0;
    // Read without opening the port: opening raises DTR, which resets many flight controllers.
    virtual nimbrel::Result<SerialPortDetails> describe(const QString &name) = 0;
};
