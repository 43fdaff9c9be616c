#pragma once

#include "connection_service.h"
#include "observable.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class SerialBackend;

// The serial card's page state: the port scan, the chosen port and baud rate, and the
// serial connect. The rest of the page works on the connection service directly.
class ConnectionSettingsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ConnectionService *connectionService MEMBER m_connectionService NOTIFY connectionServiceChanged)
    Q_PROPERTY(QVariantList baudRates READ baudRates CONSTANT)

    // Port names of the last scan, and the label shown for each.
    NIMBREL_OBSERVABLE_P(OnChange, QStringList, availablePorts, setAvailablePorts)
    NIMBREL_OBSERVABLE_P(OnChange, QVariantMap, portDescriptions, setPortDescriptions)
    // Empty: none chosen.
    NIMBREL_OBSERVABLE_P(OnChange, QString, selectedPort, setSelectedPort)
    NIMBREL_OBSERVABLE_P(OnChange, int, selectedBaudRate, setSelectedBaudRate, 115200)
    NIMBREL_OBSERVABLE_P(OnChange, bool, isRefreshing, setIsRefreshing, false)

public:
    explicit ConnectionSettingsController(QObject *parent = nullptr);

    QVariantList baudRates() const;

    // Lists the ports on a worker, selects the first, then fetches their labels on another
    // worker. The results are dropped when the page has closed or a newer scan started.
    Q_INVOKABLE void refreshSerialPorts();
    // The operator's choices in the port and rate lists.
    Q_INVOKABLE void choosePort(const QString &port) { setSelectedPort(port); }
    Q_INVOKABLE void chooseBaudRate(int rate) { setSelectedBaudRate(rate); }
    // Stores the chosen port and rate, then connects; `pageId` closes on success.
    Q_INVOKABLE void connectSerial(int pageId);
    Q_INVOKABLE QString portLabel(const QString &port) const;
    // The status card's title, as the main menu says it.
    Q_INVOKABLE QString statusTitle(bool connected, bool silent, bool reconnecting) const;
    // The status card's second line for a link of this kind.
    Q_INVOKABLE QString connectedText(int connectionType) const;

signals:
    void connectionServiceChanged();

private:
    static QStringList _getSerialPorts(SerialBackend &backend);
    static QVariantMap _getPortsDetails(SerialBackend &backend, const QStringList &ports);

    ConnectionService *m_connectionService = nullptr;
    quint64 m_scan = 0;
};
