#pragma once

#include "connection_interface.h"

#include <QString>

// What the TCP and UDP transports share: the aircraft's host and port as the operator
// gave them, the port's check before a connect and the checks before a send.
class SocketConnection : public ConnectionInterface
{
    Q_OBJECT

public:
    QString host() const { return m_host; }
    int port() const { return m_port; }

protected:
    SocketConnection(QString host, int port, QObject *parent);

    // Whether the port fits in 16 bits; else the `kind` ("TCP", "UDP") connect failure is printed.
    bool portFits(const QString &kind) const;
    // Whether a block can go out through `socket`; else why not is printed, and the send
    // ends there as done (nothing to report to the sender).
    bool readyToSend(const QObject *socket) const;

    const QString m_host;
    const int m_port;
};
