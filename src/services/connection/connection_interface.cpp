/*
 * Shared base of the transports: dispose() closes the transport and then deletes it, and
 * handleData() passes chunks to the installed callback.
 */
#include "connection_interface.h"

#include "console.h"

#include <QPointer>

ConnectionInterface::ConnectionInterface(QObject *parent) : QObject(parent) {}

void ConnectionInterface::dispose()
{
    QPointer<ConnectionInterface> self(this);
    // Deletion waits until the transport reports closed, and is skipped when something else has
    // already deleted it.
    disconnect([self](const nimbrel::Result<void> &) {
        if (self)
            self->deleteLater();
    });
}

void ConnectionInterface::handleData(const QByteArray &chunk)
{
    if (!m_onDataReceived)
        return;
    if (const auto handled = m_onDataReceived(chunk); !handled)
        nimbrel::print(QStringLiteral("数据解析错误：") + handled.error());
}
