#pragma once

#include "result.h"

#include <QByteArray>

// One serial port as the serial transport drives it. The reader's worker thread calls
// only waitForInput() and read(), and only between open() and close(); every other call
// comes from the event loop.
class SerialDevice
{
public:
    virtual ~SerialDevice() = default;

    // Opens for reading and writing, for this program alone.
    virtual nimbrel::Result<void> open() = 0;
    // The baud rate with 8 data bits, 1 stop bit, no parity and no flow control, in one step.
    virtual nimbrel::Result<void> configure(int baudRate) = 0;
    virtual bool isOpen() const = 0;
    // Reads the line settings back from the device; fails when the device is gone.
    virtual nimbrel::Result<void> readSettings() = 0;
    // Waits up to `timeoutMs` for input; answers the number of bytes waiting (0 when none came).
    virtual nimbrel::Result<int> waitForInput(int timeoutMs) = 0;
    // Reads up to `count` waiting bytes without blocking.
    virtual nimbrel::Result<QByteArray> read(int count) = 0;
    // Writes without blocking; answers how many bytes the device took.
    virtual nimbrel::Result<qint64> write(const QByteArray &data) = 0;
    virtual void close() = 0;
};
