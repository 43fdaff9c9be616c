#pragma once

#include "variant_list_model.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class TelemetryService;

namespace nimbrel {
class PropertyWatch;
}

// The status messages dialog: the flight controller's texts (STATUSTEXT) as the record
// keeps them, oldest first, each with its time of arrival and the icon and colour of its
// severity; followed while the dialog is open.
class StatusMessagesController : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("telemetry_service.h")
    QML_ELEMENT

    Q_PROPERTY(TelemetryService *telemetryService READ telemetryService WRITE setTelemetryService NOTIFY
                   telemetryServiceChanged)
    // text, severity, icon, color, time ("HH:mm:ss", local).
    Q_PROPERTY(VariantListModel *messages READ messages CONSTANT)

public:
    explicit StatusMessagesController(QObject *parent = nullptr);

    TelemetryService *telemetryService() const { return m_telemetry; }
    void setTelemetryService(TelemetryService *service);
    VariantListModel *messages() const { return m_messages; }

    static QString _getSeverityIcon(int severity);
    static QColor _getStatusTextColor(int severity);
    // The local time of day, 24-hour clock, two digits each.
    static QString timeText(qint64 msecsSinceEpoch);

    // Empties the record's message list (only that; the last text and severity stay).
    Q_INVOKABLE void clear();

signals:
    void telemetryServiceChanged();

private:
    void _render();

    QPointer<TelemetryService> m_telemetry;
    nimbrel::PropertyWatch *m_watch;
    VariantListModel *m_messages;
};
