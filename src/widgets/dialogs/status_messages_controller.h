#pragma once

#include "record_dialog_controller.h"
#include "variant_list_model.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class TelemetryService;

// The status messages dialog: the flight controller's texts (STATUSTEXT) as the record
// keeps them, oldest first, each with its time of arrival and the icon and colour of its
// severity; followed while the dialog is open, rendered at most once per frame however
// fast the texts come, and not at all while it is closed.
class StatusMessagesController : public RecordDialogController
{
    Q_OBJECT
    QML_ELEMENT

    // text, severity, icon, color, time ("HH:mm:ss", local).
    Q_PROPERTY(VariantListModel *messages READ messages CONSTANT)

public:
    explicit StatusMessagesController(QObject *parent = nullptr);

    VariantListModel *messages() const { return m_messages; }

    static QString _getSeverityIcon(int severity);
    static QColor _getStatusTextColor(int severity);
    // The local time of day, 24-hour clock, two digits each.
    static QString timeText(qint64 msecsSinceEpoch);

    // Empties the record's message list (only that; the last text and severity stay).
    Q_INVOKABLE void clear();

private:
    void render() override;

    VariantListModel *m_messages;
};
