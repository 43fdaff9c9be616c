#pragma once

#include "connection_info.h"
#include "connection_interface.h"
#include "foreground_task.h"
#include "result.h"

#include <QObject>
#include <QPointer>
#include <memory>

// The background task's handler: opens its own transport to the handed-over endpoint and
// reconnects it at the facility's repeated event while it is down. It installs no data
// callback (what arrives is dropped) and sends nothing.
class ConnectionTaskHandler : public QObject, public nimbrel::ForegroundTaskHandler
{
    Q_OBJECT

public:
    explicit ConnectionTaskHandler(QObject *parent = nullptr);

    void onStart() override;
    void onRepeatEvent() override;
    // {"action": "reconnect"} starts a reconnect; anything else is ignored.
    void onReceiveData(const QVariant &data) override;
    void onDestroy(std::function<void()> done) override;

    ConnectionInterface *connection() const { return _connection; }
    bool isReconnecting() const { return _isReconnecting; }

private:
    // The transport a record describes, not connected and without a data callback.
    static nimbrel::Result<ConnectionInterface *> _createConnection(const ConnectionInfo &info, QObject *parent);
    void _reconnect();

    QPointer<ConnectionInterface> _connection;
    bool _isReconnecting = false;
};

// The task's entry point, named to the facility when the service starts.
std::unique_ptr<nimbrel::ForegroundTaskHandler> startCallback();
