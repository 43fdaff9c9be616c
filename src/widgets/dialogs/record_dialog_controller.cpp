/*
 * Links a dialog subclass's render() to changes in the telemetry record and in the service, using
 * two property watches and one render pacer. A watch that sees one of its named fields change only
 * asks the pacer for a render, and the pacer decides when render() actually runs. shown and
 * renderPending are read straight from the pacer, so the controller keeps no copy of either.
 */
#include "record_dialog_controller.h"

#include "property_watch.h"
#include "render_pacer.h"
#include "telemetry_data.h"
#include "telemetry_service.h"

// The pacer is built before the watches because their callbacks call m_pacer->request(). The
// members are declared in this same order.
RecordDialogController::RecordDialogController(QByteArrayList recordFields, QByteArrayList serviceFields,
                                               QObject *parent)
    : QObject(parent), m_recordFields(std::move(recordFields)), m_serviceFields(std::move(serviceFields)),
      m_pacer(new nimbrel::RenderPacer(this, [this] { render(); })),
      m_recordWatch(new nimbrel::PropertyWatch(this, [this] { m_pacer->request(); })),
      m_serviceWatch(new nimbrel::PropertyWatch(this, [this] { m_pacer->request(); }))
{
}

void RecordDialogController::setTelemetryService(TelemetryService *service)
{
    if (service == m_telemetry)
        return;
    m_telemetry = service;
    // A null service leaves both watches following nothing.
    m_recordWatch->watch(service ? service->telemetryData() : nullptr, m_recordFields);
    m_serviceWatch->watch(service, m_serviceFields);
    // Requests a render so the dialog reflects the new service even if none of the watched fields
    // change afterwards.
    m_pacer->request();
    emit telemetryServiceChanged();
}

bool RecordDialogController::shown() const
{
    return m_pacer->isShown();
}

void RecordDialogController::setShown(bool shown)
{
    // The early return keeps shownChanged from being emitted when nothing changed.
    if (shown == m_pacer->isShown())
        return;
    m_pacer->setShown(shown);
    emit shownChanged();
}

bool RecordDialogController::renderPending() const
{
    return m_pacer->isPending();
}
