/*
 * Runs the serial card. It scans ports in two worker stages: first the names, then the
 * manufacturer and description labels. It also stores the chosen port and rate on the connection
 * service before connecting, and builds the status texts. m_scan is the state the stages share
 * with the page, so a stage from an older scan changes nothing.
 */
#include "connection_settings_controller.h"

#include "connection_service.h"
#include "connection_state.h"
#include "console.h"
#include "serial_backend.h"
#include "translator.h"
#include "ui_util.h"
#include "worker.h"

#include <QPointer>

using nimbrel::print;

ConnectionSettingsController::ConnectionSettingsController(QObject *parent) : QObject(parent) {}

QVariantList ConnectionSettingsController::baudRates() const
{
    return {9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
}

void ConnectionSettingsController::refreshSerialPorts()
{
    setIsRefreshing(true);
    // Clearing the lists and the choice first keeps stale ports off the page while the scan runs.
    setAvailablePorts({});
    setPortDescriptions({});
    setSelectedPort({});
    // Each scan takes a new number. A result whose number no longer matches is discarded: scan 3's
    // ports arriving after scan 4 began do nothing.
    const quint64 scan = ++m_scan;
    SerialBackend *backend = &SerialBackend::current();
    nimbrel::runInWorker(this, [backend] { return _getSerialPorts(*backend); },
                         [this, scan, backend](const QStringList &ports) {
        if (scan != m_scan)
            return;
        // Each port is labelled with its own name until the details stage brings a fuller label.
        QVariantMap labels;
        for (const QString &port : ports)
            labels.insert(port, port);
        setAvailablePorts(ports);
        setPortDescriptions(labels);
        // With no ports, value(0) gives an empty string, which means none chosen.
        setSelectedPort(ports.value(0));
        setIsRefreshing(false);
        // isRefreshing ends before the labels arrive. With no ports the second stage is skipped.
        if (ports.isEmpty())
            return;
        nimbrel::runInWorker(this, [backend, ports] { return _getPortsDetails(*backend, ports); },
                             [this, scan](const QVariantMap &details) {
            if (scan != m_scan)
                return;
            // Merging keeps the plain name for ports whose details failed or were empty.
            QVariantMap merged = portDescriptions();
            merged.insert(details);
            setPortDescriptions(merged);
        });
    });
}

QStringList ConnectionSettingsController::_getSerialPorts(SerialBackend &backend)
{
    const auto ports = backend.listPorts();
    if (!ports) {
        print(QStringLiteral("在后台获取串口列表出错: ") + ports.error());
        // A failed listing is logged and treated as no ports.
        return {};
    }
    return *ports;
}

QVariantMap ConnectionSettingsController::_getPortsDetails(SerialBackend &backend, const QStringList &ports)
{
    QVariantMap labels;
    for (const QString &port : ports) {
        const auto details = backend.describe(port);
        if (!details) {
            print(QStringLiteral("获取端口[") + port + QStringLiteral("]详细信息失败: ") + details.error());
            continue;
        }
        QStringList parts;
        if (!details->manufacturer.isEmpty())
            parts << details->manufacturer;
        if (!details->description.isEmpty())
            parts << details->description;
        // A port with neither field gets no entry. With both, the label reads "port - manufacturer
        // description".
        if (!parts.isEmpty())
            labels.insert(port, port + QStringLiteral(" - ") + parts.join(QLatin1Char(' ')));
    }
    return labels;
}

void ConnectionSettingsController::connectSerial(int pageId)
{
    if (!m_connectionService)
        return;
    const QString port = selectedPort();
    if (port.isEmpty()) {
        UiUtil::showErrorSnackBar(nimbrel::tr(QStringLiteral("connection.serial.no_port_selected")));
        return;
    }
    // The continuations outlive this page when the connect closes it.
    QPointer<ConnectionService> service = m_connectionService;
    ConnectionState *state = service->connectionState();
    state->setIsConnecting(true);
    // The rate is captured now, so changing the rate list later does not affect this connect.
    const auto connect = [service, state, port, baudRate = selectedBaudRate(), pageId] {
        if (!service)
            return;
        service->updateSerialPort(port);
        service->updateSerialBaudRate(baudRate);
        service->connectSerial(pageId, [state] { state->setIsConnecting(false); });
    };
    // An existing link is closed first, and the connect runs as its continuation. isConnecting is
    // cleared only through connectSerial's callback.
    if (state->isConnected())
        service->disconnect(connect);
    else
        connect();
}

QString ConnectionSettingsController::portLabel(const QString &port) const
{
    const QString label = portDescriptions().value(port).toString();
    return label.isEmpty() ? port : label;
}

QString ConnectionSettingsController::statusTitle(bool connected, bool silent, bool reconnecting) const
{
    return nimbrel::tr(ConnectionState::statusKey(connected, silent, reconnecting));
}

QString ConnectionSettingsController::connectedText(int connectionType) const
{
    QString name;
    switch (ConnectionType(connectionType)) {
    case ConnectionType::tcp:
        name = QStringLiteral("TCP");
        break;
    case ConnectionType::udp:
        name = QStringLiteral("UDP");
        break;
    case ConnectionType::serial:
        name = nimbrel::tr(QStringLiteral("connection.serial"));
        break;
    // Other kinds, such as bluetooth, leave the name empty in the filled text.
    default:
        break;
    }
    return nimbrel::fill(nimbrel::tr(QStringLiteral("connection.settings.connected")), {{QStringLiteral("name"), name}});
}
