#pragma once

#include "observable.h"
#include "parameter_field.h"
#include "parameter_write.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ConnectionState;
class TelemetryData;
class TelemetryService;

// The basic tab of the flight-controller settings screen: nine of ArduPlane's most used
// parameters as number fields. It mirrors the parameter cache through a listener that
// ends with the controller, asks the aircraft for the nine when it has reported none of
// them, and writes a field the moment it is submitted; the aircraft's answer to the read
// after the write replaces the value written.
class BasicSettingsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings screen's binding registers it")
    Q_PROPERTY(QList<ParameterField *> fields READ fields CONSTANT)

    // The cache has been taken in once; until then the fields show busy indicators.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, parametersLoaded, setParametersLoaded, false)
    // The tab's reads are being sent.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, isLoading, setIsLoading, false)

public:
    using Done = ProtocolAdapter::Done;

    static const QStringList basicParameterNames;

    explicit BasicSettingsController(QObject *parent = nullptr);

    void onInit();
    // The screen closed: the cache listener ends now rather than when the view has gone.
    void onClose();

    const QList<ParameterField *> &fields() const { return m_fields; }
    // The field of `name`, or null.
    ParameterField *field(const QString &name) const;

    // The operator submitted `text` in `field`: written when it is a value the field
    // accepts and the aircraft has reported the parameter, else nothing.
    Q_INVOKABLE void submit(ParameterField *field, const QString &text);

    // Each writes its parameter; `done` runs once the write has finished or failed.
    void setRtlAltitude(double value, Done done = {}) { _write(m_fields[0], value, std::move(done)); }
    void setWpLoiterRad(double value, Done done = {}) { _write(m_fields[1], value, std::move(done)); }
    void setNavl1Period(double value, Done done = {}) { _write(m_fields[2], value, std::move(done)); }
    void setRollLimitDeg(double value, Done done = {}) { _write(m_fields[3], value, std::move(done)); }
    void setPitchLimMaxDeg(double value, Done done = {}) { _write(m_fields[4], value, std::move(done)); }
    void setPitchLimMinDeg(double value, Done done = {}) { _write(m_fields[5], value, std::move(done)); }
    void setFbwbClimbRate(double value, Done done = {}) { _write(m_fields[6], value, std::move(done)); }
    void setThrMin(double value, Done done = {}) { _write(m_fields[7], value, std::move(done)); }
    void setThrMax(double value, Done done = {}) { _write(m_fields[8], value, std::move(done)); }

    // Sends the nine reads, without waiting for their answers.
    void _loadBasicSettings();
    // Takes the nine values the record holds; the others keep what they show.
    void _updateLocalParameters(const TelemetryData &record);

private:
    void _write(ParameterField *field, double value, Done done);

    QPointer<TelemetryService> m_telemetryService;
    QPointer<ConnectionState> m_link;
    const QList<ParameterField *> m_fields;
    QMetaObject::Connection m_parametersWorker;
};
