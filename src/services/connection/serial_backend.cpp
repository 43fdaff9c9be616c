/*
 * current() returns the installed backend when there is one, and otherwise a LibserialportBackend
 * built on first use.
 */
#include "serial_backend.h"

#include "libserialport_backend.h"

namespace {

SerialBackend *&installed()
{
    static SerialBackend *backend = nullptr;
    return backend;
}

} // namespace

SerialBackend &SerialBackend::current()
{
    static LibserialportBackend system;
    return installed() ? *installed() : system;
}

void SerialBackend::setCurrent(SerialBackend *backend)
{
    installed() = backend;
}
