/*
 * Locks in two steps, a non-blocking flock and then TIOCEXCL, and unlocks by undoing both in
 * reverse.
 */
#include "port_lock.h"

#include <QString>
#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <sys/ioctl.h>

nimbrel::Result<void> lockPortExclusive(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A held lock gets its own message; any other errno is reported as the system's text.
        if (errno == EWOULDBLOCK)
            return nimbrel::Error{QStringLiteral("串口已被其他程序占用")};
        return nimbrel::Error{QString::fromLocal8Bit(std::strerror(errno))};
    }
    // When exclusive mode fails, the flock is released again so nothing stays held.
    if (::ioctl(fd, TIOCEXCL) != 0) {
        const QString error = QString::fromLocal8Bit(std::strerror(errno));
        ::flock(fd, LOCK_UN);
        return nimbrel::Error{error};
    }
    return nimbrel::success();
}

void unlockPort(int fd)
{
    ::ioctl(fd, TIOCNXCL);
    ::flock(fd, LOCK_UN);
}
