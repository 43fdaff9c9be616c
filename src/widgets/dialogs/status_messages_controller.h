#pragma once

#include "variant_list_model.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class TelemetryService;

namespace nimbrel {
class PropertyWatch;
class RenderPacer;
}

// The status messages dialog: the flight controller's texts (STATUSTEXT) as the record
// keeps them, oldest first, each with its time of arrival and the icon and colour of its
// severity; followed while the dialog is open, rendered at most once per frame however
// fast the texts come, and not at all while it is closed.
class StatusMessagesController : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("telemetry_service.h")
    QML_ELEMENT

    Q_PROPERTY(TelemetryService *telemetryService READ telemetryService WRITE setTelemetryService NOTIFY
                   telemetryServiceChanged)
    // text, severity, icon, color, time ("HH:mm:ss", local).
    Q_PROPERTY(VariantListModel *messages READ messages CONSTANT)
    // The dialog is open (a controller without a dialog counts as shown).
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    explicit StatusMessagesController(QObject *parent = nullptr);

    TelemetryService *telemetryService() const { return m_telemetry; }
    void setTelemetryService(TelemetryService *service);
    VariantListModel *messages() const { return m_messages; }
    bool shown() const;
    void setShown(bool shown);
    // A change of the record waits for its rendering.
    bool renderPending() const;

    static QString _getSeverityIcon(int severity);
    static QColor _getStatusTextColor(int severity);
    // The local time of day, 24-hour clock, two digits each.
    static QString timeText(qint64 msecsSinceEpoch);

    // Empties the record's message list (only that; the last text and severity stay).
    Q_INVOKABLE void clear();

signals:
    void telemetryServiceChanged();
    void shownChanged();

private:
    void _render();

    QPointer<TelemetryService> m_telemetry;
    nimbrel::RenderPacer *m_pacer;
    nimbrel::PropertyWatch *m_watch;
    VariantListModel *m_messages;
};
