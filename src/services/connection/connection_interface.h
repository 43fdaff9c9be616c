#pragma once

#include "observable.h"
#include "result.h"

#include <QByteArray>
#include <QObject>
#include <functional>

// A transport of the vehicle link: it opens, closes and moves bytes, and knows no
// protocol. Everything runs on the event loop. Each completion runs exactly once, and
// may run before the call that started it returns. Inside these classes the names
// connect and disconnect are the transport's own; Qt's are written QObject::connect.
class ConnectionInterface : public QObject
{
    Q_OBJECT

    // True from a successful connect until the transport closes, for whatever reason.
    NIMBREL_OBSERVABLE_P(OnChange, bool, isConnected, setIsConnected, false)

public:
    using DataCallback = std::function<nimbrel::Result<void>(const QByteArray &chunk)>;
    using ConnectDone = std::function<void(bool connected)>;
    using DisconnectDone = std::function<void(nimbrel::Result<void>)>;

    explicit ConnectionInterface(QObject *parent = nullptr);

    // Opens the transport: true once open; false when opening failed (the reason is printed).
    virtual void connect(ConnectDone done) = 0;
    // Closes the transport; harmless when it is closed and when repeated.
    virtual void disconnect(DisconnectDone done = nullptr) = 0;
    // Writes one block as one unit. Not connected: printed only. A failure is printed and returned.
    virtual nimbrel::Result<void> sendData(const QByteArray &data) = 0;
    // True while a lost link is being opened again by the transport itself, until the
    // operator disconnects.
    virtual bool reconnects() const { return false; }
    // Starts disconnect and deletes the transport once it has closed; drop the pointer.
    void dispose();

    // Why the last connect failed, as a translation key; empty when no reason is known.
    QString failureKey() const { return m_failureKey; }

    // Receives every chunk, in arrival order; unset, chunks are dropped.
    const DataCallback &onDataReceived() const { return m_onDataReceived; }
    void setOnDataReceived(DataCallback callback) { m_onDataReceived = std::move(callback); }

protected:
    // Hands one chunk to the callback. A failing callback is printed; the link stays up.
    void handleData(const QByteArray &chunk);
    void setFailureKey(const QString &key) { m_failureKey = key; }

private:
    DataCallback m_onDataReceived;
    QString m_failureKey;
};
