#include "basic_settings_controller.h"

#include "connection_state.h"
#include "console.h"
#include "fc_settings_timings.h"
#include "registry.h"
#include "tab_load_sequence.h"
#include "telemetry_data.h"
#include "telemetry_service.h"

#include <algorithm>

namespace {

using Accepts = ParameterField::Accepts;

// In request order. THR_MIN's default is 0, so 0 is a value it takes; a pitch minimum
// points the nose down.
const QList<ParameterField::Spec> &basicFields()
{
    static const QList<ParameterField::Spec> specs = {
        {"RTL_ALTITUDE", "fc.basic.rtl_altitude", Accepts::positive, 0.0, "设置返航高度错误: "},
        {"WP_LOITER_RAD", "fc.basic.wp_loiter_rad", Accepts::positive, 0.0, "设置留待模式盘旋半径错误: "},
        {"NAVL1_PERIOD", "fc.basic.navl1_period", Accepts::positive, 0.0, "设置盘旋时间错误: "},
        {"ROLL_LIMIT_DEG", "fc.basic.roll_limit_deg", Accepts::positive, 0.0, "设置横滚最大角度错误: "},
        {"PTCH_LIM_MAX_DEG", "fc.basic.pitch_lim_max_deg", Accepts::positive, 0.0, "设置俯仰最大角度错误: "},
        {"PTCH_LIM_MIN_DEG", "fc.basic.pitch_lim_min_deg", Accepts::anyNumber, 0.0, "设置俯仰负值最小角度错误: "},
        {"FBWB_CLIMB_RATE", "fc.basic.fbwb_climb_rate", Accepts::positive, 0.0, "设置爬升率错误: "},
        {"THR_MIN", "fc.basic.thr_min", Accepts::zeroOrMore, 0.0, "设置最小油门错误: "},
        {"THR_MAX", "fc.basic.thr_max", Accepts::positive, 75.0, "设置最大油门错误: "},
    };
    return specs;
}

QList<ParameterField *> makeFields(QObject *owner)
{
    QList<ParameterField *> fields;
    for (const ParameterField::Spec &spec : basicFields())
        fields << new ParameterField(spec, owner);
    return fields;
}

} // namespace

const QStringList BasicSettingsController::basicParameterNames = [] {
    QStringList names;
    for (const ParameterField::Spec &spec : basicFields())
        names << spec.name;
    return names;
}();

BasicSettingsController::BasicSettingsController(QObject *parent)
    : QObject(parent), m_telemetryService(nimbrel::Registry::find<TelemetryService>()),
      m_link(nimbrel::Registry::find<ConnectionState>()), m_fields(makeFields(this))
{
}

void BasicSettingsController::onInit()
{
    if (!m_telemetryService)
        return;
    TelemetryData *record = m_telemetryService->telemetryData();
    const bool anyCached = std::ranges::any_of(
        basicParameterNames, [record](const QString &name) { return record->parameterIndex(name) >= 0; });
    if (anyCached)
        _updateLocalParameters(*record);
    else
        _loadBasicSettings();
    // Ends with this controller: a closed screen hears nothing.
    m_parametersWorker = connect(record, &TelemetryData::parametersChanged, this,
                                 [this, record] { _updateLocalParameters(*record); });
}

void BasicSettingsController::onClose()
{
    disconnect(m_parametersWorker);
}

ParameterField *BasicSettingsController::field(const QString &name) const
{
    const auto found = std::ranges::find(m_fields, name, &ParameterField::name);
    return found == m_fields.end() ? nullptr : *found;
}

void BasicSettingsController::submit(ParameterField *field, const QString &text)
{
    if (!field || !m_fields.contains(field))
        return;
    if (const auto value = field->read(text))
        _write(field, *value, {});
}

void BasicSettingsController::_loadBasicSettings()
{
    const FcSettingsTimings &timings = FcSettingsTimings::current();
    TabLoadSequence::start(m_telemetryService,
                           {.names = basicParameterNames,
                            .failurePrefix = QStringLiteral("加载基本设置错误: "),
                            .gap = timings.readGap,
                            .clock = timings.clock},
                           this, [this](bool loading) { setIsLoading(loading); });
}

void BasicSettingsController::_updateLocalParameters(const TelemetryData &record)
{
    for (ParameterField *field : m_fields)
        field->takeFrom(record);
    setParametersLoaded(true);
}

void BasicSettingsController::_write(ParameterField *field, double value, Done done)
{
    if (!field->reported()) {
        nimbrel::print(field->failurePrefix() + QStringLiteral("飞控未上报该参数"));
        if (done)
            done(nimbrel::Error{QStringLiteral("飞控未上报该参数"), QStringLiteral("not_reported")});
        return;
    }
    const ParameterWrite write{m_telemetryService, m_link, field->failurePrefix()};
    write.run(field->name(), value, this, [field, value] { field->setLocal(value); }, std::move(done));
}
