#pragma once

#include "serial_backend.h"

// The system's serial ports through libserialport, linked at build time.
class LibserialportBackend final : public SerialBackend
{
public:
    nimbrel::Result<QStringList> listPorts() override;
    nimbrel::Result<std::unique_ptr<SerialDevice>> device(const QString &name) override;
    nimbrel::Result<SerialPortDetails> describe(const QString &name) override;
};
