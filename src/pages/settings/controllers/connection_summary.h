#pragma once

#include "connection_state.h"
#include "observable.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {
class PropertyWatch;
}

// The settings hub's line about the link, following the link state: while the link is up,
// a badge naming its kind and a detail (the peer's address, or the serial port and its
// baud rate); else "not connected".
class ConnectionSummary : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(ConnectionState *connectionState READ connectionState WRITE setConnectionState NOTIFY
                   connectionStateChanged)
    NIMBREL_OBSERVABLE_RO_P(OnChange, bool, connected, setConnected, false)
    // The translation key of the badge, or of the not-connected text.
    NIMBREL_OBSERVABLE_RO_P(OnChange, QString, badgeKey, setBadgeKey, QString::fromLatin1(notConnectedKey))
    NIMBREL_OBSERVABLE_RO_P(OnChange, QString, detail, setDetail)

public:
    static constexpr const char *notConnectedKey = "settings.connection.not_connected";

    struct Line
    {
        bool connected = false;
        QString badgeKey;
        QString detail;
    };
    static Line describe(const ConnectionState &state);

    explicit ConnectionSummary(QObject *parent = nullptr);

    ConnectionState *connectionState() const { return m_state; }
    void setConnectionState(ConnectionState *state);

signals:
    void connectionStateChanged();

private:
    void update();

    QPointer<ConnectionState> m_state;
    nimbrel::PropertyWatch *m_watch = nullptr;
};
