#pragma once

#include <QByteArrayList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class TelemetryService;

namespace nimbrel {
class PropertyWatch;
class RenderPacer;
} // namespace nimbrel

// A dialog's controller that follows the live record: a change of the record's fields it
// names (or of the service's) renders it again, at most once per frame, and not at all
// while its dialog is closed.
class RecordDialogController : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("telemetry_service.h")
    QML_ANONYMOUS

    Q_PROPERTY(TelemetryService *telemetryService READ telemetryService WRITE setTelemetryService NOTIFY
                   telemetryServiceChanged)
    // The dialog is open (a controller without a dialog counts as shown).
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    TelemetryService *telemetryService() const { return m_telemetry; }
    void setTelemetryService(TelemetryService *service);
    bool shown() const;
    void setShown(bool shown);
    // A change of the record waits for its rendering.
    bool renderPending() const;

signals:
    void telemetryServiceChanged();
    void shownChanged();

protected:
    RecordDialogController(QByteArrayList recordFields, QByteArrayList serviceFields, QObject *parent);

    nimbrel::RenderPacer *pacer() const { return m_pacer; }
    virtual void render() = 0;

private:
    const QByteArrayList m_recordFields;
    const QByteArrayList m_serviceFields;
    QPointer<TelemetryService> m_telemetry;
    nimbrel::RenderPacer *m_pacer;
    nimbrel::PropertyWatch *m_recordWatch;
    nimbrel::PropertyWatch *m_serviceWatch;
};
