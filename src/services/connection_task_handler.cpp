/*
 * Runs the background task's link: on start it reads the stored "connection_info" JSON record,
 * builds the matching transport with this handler as its parent, and starts a first connect. Later
 * attempts come from the repeated event while the transport reports itself down, and from a
 * reconnect message. _isReconnecting drops any attempt made while one is pending, until the
 * connect callback reports. onDestroy detaches the transport before disconnecting it, so nothing
 * reconnects it meanwhile.
 */
#include "connection_task_handler.h"

#include "bluetooth_connection.h"
#include "console.h"
#include "serial_connection.h"
#include "tcp_connection.h"
#include "udp_connection.h"

#include <QJsonDocument>

using nimbrel::Error;
using nimbrel::ForegroundTask;
using nimbrel::Result;

namespace {

Result<QString> textMember(const QJsonObject &data, const char *name)
{
    const QJsonValue value = data.value(QLatin1String(name));
    if (!value.isString())
        return Error{QStringLiteral("缺少文本字段 ") + QLatin1String(name)};
    return value.toString();
}

Result<int> integerMember(const QJsonObject &data, const char *name)
{
    const QJsonValue value = data.value(QLatin1String(name));
    // A string such as "80" fails isDouble, and a fractional number such as 2.5 differs from its
    // toInt, so both are refused; 8080 passes.
    if (!value.isDouble() || value.toDouble() != double(value.toInt()))
        return Error{QStringLiteral("缺少整数字段 ") + QLatin1String(name)};
    return value.toInt();
}

} // namespace

std::unique_ptr<nimbrel::ForegroundTaskHandler> startCallback()
{
    return std::make_unique<ConnectionTaskHandler>();
}

ConnectionTaskHandler::ConnectionTaskHandler(QObject *parent) : QObject(parent) {}

void ConnectionTaskHandler::onStart()
{
    // The stored data arrives through a callback that may run after this handler is gone, so the
    // callback checks this guard first.
    QPointer<ConnectionTaskHandler> self(this);
    ForegroundTask::current().getData(QStringLiteral("connection_info"), [self](const std::optional<QString> &record) {
        if (!self || !record)
            return;
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(record->toUtf8(), &parseError);
        // Starts as the parser's error, so invalid JSON reports why it failed to parse.
        Result<ConnectionInterface *> connection = Error{parseError.errorString()};
        if (document.isObject()) {
            const auto info = ConnectionInfo::fromJson(document.object());
            // The handler becomes the transport's parent.
            connection = info ? _createConnection(*info, self) : Result<ConnectionInterface *>(Error{info.error()});
        }
        if (!connection) {
            nimbrel::print(QStringLiteral("前台服务启动错误: ") + connection.error());
            return;
        }
        self->_connection = *connection;
        self->_reconnect();
    });
}

Result<ConnectionInterface *> ConnectionTaskHandler::_createConnection(const ConnectionInfo &info, QObject *parent)
{
    const QJsonObject &data = info.data;
    switch (info.type) {
    case ConnectionInfo::ConnectionType::tcp:
    case ConnectionInfo::ConnectionType::udp: {
        const auto host = textMember(data, "host");
        const auto port = integerMember(data, "port");
        if (!host || !port)
            return Error{host ? port.error() : host.error()};
        if (info.type == ConnectionInfo::ConnectionType::tcp)
            return static_cast<ConnectionInterface *>(new TcpConnection(*host, *port, parent));
        return static_cast<ConnectionInterface *>(new UdpConnection(*host, *port, parent));
    }
    case ConnectionInfo::ConnectionType::serial: {
        const auto port = textMember(data, "port");
        const auto baudRate = integerMember(data, "baudRate");
        if (!port || !baudRate)
            return Error{port ? baudRate.error() : port.error()};
        return static_cast<ConnectionInterface *>(new SerialConnection(*port, *baudRate, parent));
    }
    case ConnectionInfo::ConnectionType::bluetooth: {
        const auto address = textMember(data, "address");
        if (!address)
            return Error{address.error()};
        return static_cast<ConnectionInterface *>(new BluetoothConnection(*address, parent));
    }
    }
    // Reached only when the type matches none of the cases above.
    return Error{QStringLiteral("未知的连接类型")};
}

void ConnectionTaskHandler::_reconnect()
{
    if (_isReconnecting)
        return;
    _isReconnecting = true;
    // Passed to connect; it shows the outcome in the service notification and clears the flag, so
    // the next attempt may start.
    const auto settle = [self = QPointer<ConnectionTaskHandler>(this)](bool connected) {
        if (!self)
            return;
        ForegroundTask::current().updateService(connected ? QStringLiteral("设备已连接")
                                                          : QStringLiteral("连接断开，尝试重连中..."));
        self->_isReconnecting = false;
    };
    // The guard is null if the transport has been deleted; the attempt then settles at once as
    // disconnected.
    if (!_connection) {
        settle(false);
        return;
    }
    _connection->connect(settle);
}

void ConnectionTaskHandler::onRepeatEvent()
{
    if (_connection && !_connection->isConnected())
        _reconnect();
}

void ConnectionTaskHandler::onReceiveData(const QVariant &data)
{
    if (data.toMap().value(QStringLiteral("action")).toString() == QLatin1String("reconnect"))
        _reconnect();
}

void ConnectionTaskHandler::onDestroy(std::function<void()> done)
{
    ConnectionInterface *connection = _connection;
    if (!connection) {
        done();
        return;
    }
    // Cleared first so a repeated event or a reconnect message arriving during the disconnect
    // finds no transport; the callback keeps the raw pointer to delete it.
    _connection = nullptr;
    connection->disconnect([connection, done](const Result<void> &) {
        connection->deleteLater();
        done();
    });
}
