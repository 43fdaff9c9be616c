#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace nimbrel::bench {

// The fake aircraft in a second process, so that its work is not counted as the station's:
// the benchmark runs its own executable again with "--vehicle", and the child prints the
// TCP port it listens on as its first line.
class ChildVehicle
{
public:
    explicit ChildVehicle(QStringList arguments = {})
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        arguments.prepend(QStringLiteral("--vehicle"));
        m_process.start(QCoreApplication::applicationFilePath(), arguments);
    }

    ~ChildVehicle()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    ChildVehicle(const ChildVehicle &) = delete;
    ChildVehicle &operator=(const ChildVehicle &) = delete;

    // The child's port, or an empty text when it did not come up within 10 s.
    QString port()
    {
        if (m_port.isEmpty() && (m_process.canReadLine() || m_process.waitForReadyRead(10000)))
            m_port = QString::fromLatin1(m_process.readLine()).trimmed();
        return m_port;
    }

private:
    QProcess m_process;
    QString m_port;
};

} // namespace nimbrel::bench
