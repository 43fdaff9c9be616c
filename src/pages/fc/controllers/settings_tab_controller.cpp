/*
 * Implements the shared base of the settings tabs. It builds one ParameterField per shape, indexes
 * the fields by name and keeps them in step with the telemetry cache. openMirroring and
 * startListening connect to the cache's signals, so each stored entry goes through _take into its
 * field and, when mirrors accepts it, into m_mirrored; onClose cuts these connections. submit,
 * choose and updateParameter all lead to write. write refuses unreported fields and sends through
 * ParameterWrite, and when the answer arrives _showAircraftValue sets the field to what the
 * aircraft holds.
 */
#include "settings_tab_controller.h"

#include "connection_state.h"
#include "console.h"
#include "fc_error_handler.h"
#include "fc_settings_timings.h"
#include "tab_load_sequence.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "ui_util.h"

#include <algorithm>

namespace {

// The fields are parented to owner, so they are deleted with the controller; the list keeps the
// order of specs.
QList<ParameterField *> makeFields(const QList<ParameterField::FieldShape> &specs, QObject *owner)
{
    QList<ParameterField *> fields;
    for (const ParameterField::FieldShape &spec : specs)
        fields << new ParameterField(spec, owner);
    return fields;
}

} // namespace

SettingsTabController::SettingsTabController(Setup setup, Services services, QObject *parent)
    : QObject(parent), m_setup(std::move(setup)), m_telemetryService(services.telemetry), m_link(services.link),
      m_fields(makeFields(m_setup.fields, this))
{
    // With a duplicate name, the later field wins the map slot; the earlier one stays in m_fields,
    // but field() never returns it.
    for (ParameterField *field : m_fields)
        m_byName.insert(field->name(), field);
}

TelemetryService *SettingsTabController::telemetryService() const
{
    return m_telemetryService;
}

QStringList SettingsTabController::namesOf(const QList<ParameterField::FieldShape> &specs)
{
    QStringList names;
    for (const ParameterField::FieldShape &spec : specs)
        names << spec.name;
    return names;
}

std::optional<Parameter> SettingsTabController::getParameter(const QString &name) const
{
    const auto found = m_mirrored.constFind(name);
    return found == m_mirrored.constEnd() ? std::nullopt : std::optional(*found);
}

void SettingsTabController::submit(ParameterField *field, const QString &text)
{
    // Only fields this controller built are accepted; null, or a field from another tab, is
    // dropped without a message.
    if (!field || !m_fields.contains(field))
        return;
    const nimbrel::Result<double> value = field->read(text);
    if (value)
        return write(field, *value, {});
    UiUtil::showErrorSnackBar(value.error());
    field->restore();
}

void SettingsTabController::choose(ParameterField *field, int index)
{
    if (!field || !m_fields.contains(field))
        return;
    if (const auto value = field->choice(index))
        write(field, *value, {});
}

void SettingsTabController::updateParameter(const QString &name, double value, Done done)
{
    if (ParameterField *found = field(name))
        return write(found, value, std::move(done));
    // A name outside the tab fails at once with the unknown_parameter code, and nothing is sent.
    if (done)
        done(nimbrel::Error{QStringLiteral("不是本页的参数: ") + name, QStringLiteral("unknown_parameter")});
}

void SettingsTabController::onClose()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_parametersWorker))
        disconnect(connection);
    m_parametersWorker.clear();
    m_mirrored.clear();
}

bool SettingsTabController::anyCached(const QStringList &names) const
{
    const TelemetryData *record = m_telemetryService->telemetryData();
    return std::ranges::any_of(names, [record](const QString &name) { return record->parameterIndex(name) >= 0; });
}

void SettingsTabController::openMirroring()
{
    if (!m_telemetryService)
        return;
    // The whole cache is taken in before listening starts, so earlier entries are not missed;
    // parametersLoaded turns true even when the cache is empty.
    for (const Parameter &parameter : m_telemetryService->telemetryData()->parameters())
        _take(parameter);
    setParametersLoaded(true);
    startListening();
}

void SettingsTabController::loadParameters(const QStringList &names, const QString &loadPrefix)
{
    if (!m_telemetryService)
        return;
    const TelemetryData *record = m_telemetryService->telemetryData();
    QStringList missing;
    for (const QString &name : names)
        if (record->parameterIndex(name) < 0)
            missing << name;
    // When every name is already cached, no sequence starts and isLoading is left as it was. For
    // example, with names A, B and C and only B cached, A is read and then C.
    if (missing.isEmpty())
        return;
    const FcSettingsTimings &timings = FcSettingsTimings::current();
    TabLoadSequence::start(m_telemetryService,
                           {.names = missing, .failurePrefix = loadPrefix, .gap = timings.readGap, .clock = timings.clock},
                           this, [this](bool loading) { setIsLoading(loading); });
}

void SettingsTabController::takeFields(const TelemetryData &record)
{
    for (ParameterField *field : m_fields)
        field->takeFrom(record);
    setParametersLoaded(true);
}

// One entry at a time: a received value costs a lookup, never a pass over the whole list.
// The clearing of the cache (the link dropped) names no entry, so every control keeps
// what it shows.
void SettingsTabController::startListening()
{
    if (!m_telemetryService)
        return;
    TelemetryData *record = m_telemetryService->telemetryData();
    m_parametersWorker << connect(record, &TelemetryData::parameterStored, this, [this, record](qsizetype index) {
        _take(record->parameters().at(index));
    });
    m_parametersWorker << connect(record, &TelemetryData::parametersChanged, this, [this] { setParametersLoaded(true); });
}

void SettingsTabController::_take(const Parameter &parameter)
{
    // Mirroring and the field update are independent: a mirrored name with no control only updates
    // the map, and a control the filter rejects only updates the control.
    if (m_setup.mirrors && m_setup.mirrors(parameter.name))
        m_mirrored.insert(parameter.name, parameter);
    if (ParameterField *found = m_byName.value(parameter.name))
        found->take(parameter.value);
}

void SettingsTabController::write(ParameterField *field, double value, Done done)
{
    // Every write path passes this gate; the refusal is both reported and handed to done with the
    // not_reported code.
    if (!field->reported()) {
        const QString error = QStringLiteral("飞控未上报该参数");
        reportFailure(*field, error);
        if (done)
            done(nimbrel::Error{error, QStringLiteral("not_reported")});
        return;
    }
    const ParameterWrite write{m_telemetryService, m_link,
                               [this, field](const QString &error) { reportFailure(*field, error); }};
    // this is the tab passed to run, so if the controller is destroyed before the answer arrives,
    // neither the field nor done is touched.
    write.run(field->name(), value, this, [this, field, done = std::move(done)](const ParameterWriteResult &result) {
        _showAircraftValue(*field, result);
        if (!done)
            return;
        // done receives describe's text and codeOf's tag; for example, noLink arrives with the
        // code not_connected.
        if (result.confirmed())
            done(nimbrel::success());
        else
            done(nimbrel::Error{ParameterWrite::describe(result), ParameterWrite::codeOf(result)});
    });
}

// After every write the control shows what the aircraft holds: its answer, or the value
// it last reported when it gave none.
void SettingsTabController::_showAircraftValue(ParameterField &field, const ParameterWriteResult &result)
{
    std::optional<double> held = result.held;
    // The cache is consulted only when the answer carried no value; with neither, the field keeps
    // what it shows.
    if (!held && m_telemetryService) {
        const TelemetryData *record = m_telemetryService->telemetryData();
        if (const qsizetype index = record->parameterIndex(field.name()); index >= 0)
            held = record->parameters().at(index).value;
    }
    if (!held)
        return;
    // Whenever any mirrors filter is set, the written field is recorded, even if the filter itself
    // would reject its name.
    if (m_setup.mirrors)
        m_mirrored.insert(field.name(), Parameter{.name = field.name(), .value = *held});
    field.setLocal(*held);
}

void SettingsTabController::reportFailure(const ParameterField &field, const QString &error) const
{
    if (m_setup.failure == Failure::printPrefix)
        nimbrel::print(field.failurePrefix() + error);
    else
        nimbrel::print(FcErrorHandler::message(error));
}
