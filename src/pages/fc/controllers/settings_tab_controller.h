#pragma once

#include "observable.h"
#include "parameter.h"
#include "parameter_field.h"
#include "parameter_write.h"
#include "protocol_adapter.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class ConnectionState;
class TelemetryData;
class TelemetryService;

// What the six tabs of the flight-controller settings screen share: their controls, the
// listener that mirrors the parameter cache into them (and ends with the controller), the
// reads of the tab's parameters the cache lacks, and the write of a control the moment it
// is submitted or chosen. A control the aircraft has not reported is never written. After
// a write the control shows what the aircraft answered.
class SettingsTabController : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QList<ParameterField *> fields READ fields CONSTANT)
    // What a control the aircraft has not reported says instead of a value.
    Q_PROPERTY(QString unavailableKey READ unavailableKey CONSTANT)

    // The cache has been taken in once; until then the controls show busy indicators.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, parametersLoaded, setParametersLoaded, false)
    // The tab's reads are being sent.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, isLoading, setIsLoading, false)

public:
    using Done = ProtocolAdapter::Done;

    // How a failed write is told: the field's prefix and the error, or the text of
    // "fc.error.update_param" with the error, printed.
    enum class Failure { printPrefix, printMessage };

    // The services a tab works on, handed in by the screen's binding; either may be null.
    struct Services
    {
        TelemetryService *telemetry = nullptr;
        ConnectionState *link = nullptr;
    };

    struct Setup
    {
        QList<ParameterField::FieldShape> fields{};
        Failure failure = Failure::printPrefix;
        QString unavailableKey = QStringLiteral("fc.param.not_reported");
        // The names a cache-only tab keeps in its map (also those it shows nowhere).
        std::function<bool(const QString &)> mirrors{};
    };

    const QList<ParameterField *> &fields() const { return m_fields; }
    const QString &unavailableKey() const { return m_setup.unavailableKey; }
    // The field of `name`, or null.
    Q_INVOKABLE ParameterField *field(const QString &name) const { return m_byName.value(name); }
    // A cache-only tab's parameters by name: every one it mirrors, and its writes.
    const QHash<QString, Parameter> &mirrored() const { return m_mirrored; }
    std::optional<Parameter> getParameter(const QString &name) const;

    // The operator submitted `text` in a number field: written when it is a value the field
    // accepts; else an error toast says why, nothing is sent and the field shows the
    // aircraft's value again.
    Q_INVOKABLE void submit(ParameterField *field, const QString &text);
    // The operator chose entry `index` of a selector: its value is written, also when it is
    // the entry shown.
    Q_INVOKABLE void choose(ParameterField *field, int index);

    // Writes `name` when it is one of the tab's controls and the aircraft has reported it.
    void updateParameter(const QString &name, double value, Done done = {});

    // The screen closed: the cache listener ends now rather than when the view has gone.
    void onClose();

protected:
    SettingsTabController(Setup setup, Services services, QObject *parent);

    // The parameter names of `specs`, in order.
    static QStringList namesOf(const QList<ParameterField::FieldShape> &specs);

    TelemetryService *telemetryService() const;
    // The cache holds a parameter of one of `names`.
    bool anyCached(const QStringList &names) const;
    // Cache-only: takes in what the cache holds, then listens.
    void openMirroring();
    // From now on every value the cache stores reaches the tab.
    void startListening();
    // Asks for those of `names` the cache lacks, one after the other, each until the
    // aircraft answers or did not answer in time; the tab is loading meanwhile.
    void loadParameters(const QStringList &names, const QString &loadPrefix);
    // Takes the values of the tab's fields that `record` holds; the others keep what they show.
    void takeFields(const TelemetryData &record);
    void write(ParameterField *field, double value, Done done);
    virtual void reportFailure(const ParameterField &field, const QString &error) const;

private:
    void _take(const Parameter &parameter);
    void _showAircraftValue(ParameterField &field, const ParameterWriteResult &result);

    const Setup m_setup;
    QPointer<TelemetryService> m_telemetryService;
    QPointer<ConnectionState> m_link;
    const QList<ParameterField *> m_fields;
    QHash<QString, ParameterField *> m_byName;
    QHash<QString, Parameter> m_mirrored;
    QList<QMetaObject::Connection> m_parametersWorker;
};
