/*
 * Turns the record's status message list into rows of a list model for the dialog. The base class
 * is told about the record field "statusMessages" and no service fields, so only a change of that
 * list asks for a render. Each render rebuilds every row from the whole list, in the list's order,
 * and replaces the model's rows at once. The numeric severity selects an icon and a theme colour
 * separately, so the two can differ in grouping: severity 1 gets the warning_amber icon but the
 * critical colour.
 */
#include "status_messages_controller.h"

#include "app_theme.h"
#include "property_watch.h"
#include "render_pacer.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "variant_list_model.h"

#include <QDateTime>

// The model's roles must match the keys that render() puts in each row.
StatusMessagesController::StatusMessagesController(QObject *parent)
    : RecordDialogController({"statusMessages"}, {}, parent),
      m_messages(new VariantListModel({"text", "severity", "icon", "color", "time"}, this))
{
}

// Severities 2 and 3 share the error icon, and 4 and 5 share the info icon. Severity 7, negative
// values and anything above 7 fall to the default.
QString StatusMessagesController::_getSeverityIcon(int severity)
{
    switch (severity) {
    case 0: return QStringLiteral("emergency");      // EMERGENCY
    case 1: return QStringLiteral("warning_amber");  // ALERT
    case 2:                                          // CRITICAL
    case 3: return QStringLiteral("error");          // ERROR
    case 4:                                          // WARNING
    case 5: return QStringLiteral("info");           // NOTICE
    case 6: return QStringLiteral("check_circle");   // INFO
    default: return QStringLiteral("bug_report");    // DEBUG and anything else
    }
}

// Colours pair 0 with 1, 2 with 3 and 4 with 5. Every value outside 0–6 gets the info colour.
QColor StatusMessagesController::_getStatusTextColor(int severity)
{
    const ThemeData &theme = AppTheme::colors();
    switch (severity) {
    case 0:
    case 1: return theme.critical;
    case 2:
    case 3: return theme.severe;
    case 4:
    case 5: return theme.warning;
    case 6: return theme.success;
    default: return theme.info;
    }
}

QString StatusMessagesController::timeText(qint64 msecsSinceEpoch)
{
    // fromMSecsSinceEpoch gives local time, so the text follows the machine's time zone.
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).toString(QStringLiteral("HH:mm:ss"));
}

void StatusMessagesController::clear()
{
    // Without a service there is nothing to clear.
    if (TelemetryService *telemetry = telemetryService())
        telemetry->telemetryData()->setStatusMessages({});
}

void StatusMessagesController::render()
{
    QList<QVariantMap> rows;
    // With no service the rows stay empty, and the dialog shows an empty list.
    if (TelemetryService *telemetry = telemetryService()) {
        for (const QVariant &entry : telemetry->telemetryData()->statusMessages()) {
            const QVariantMap message = entry.toMap();
            // A message without a severity reads as 0, so it gets the emergency icon and the
            // critical colour. A missing timestamp reads as 0 in the same way.
            const int severity = message.value(QStringLiteral("severity")).toInt();
            rows << QVariantMap{{QStringLiteral("text"), message.value(QStringLiteral("text")).toString()},
                                {QStringLiteral("severity"), severity},
                                {QStringLiteral("icon"), _getSeverityIcon(severity)},
                                {QStringLiteral("color"), _getStatusTextColor(severity)},
                                {QStringLiteral("time"), timeText(message.value(QStringLiteral("timestamp")).toLongLong())}};
        }
    }
    m_messages->setRows(rows);
}
