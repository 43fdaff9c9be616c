/*
 * Builds the throw take-off tab from eight fixed shapes and fills it from the cache. onInit takes
 * in the cached values when any TKOFF_ parameter is present. It then asks for the tab's missing
 * names through loadParameters and listens to the cache. No mirrors filter is set, so the tab
 * keeps no mirrored map of its own.
 */
#include "throw_settings_controller.h"

#include "telemetry_data.h"
#include "telemetry_service.h"

#include <algorithm>

namespace {

const ParameterField::Choices &channels()
{
    // Built on first use and then shared: value 0 is Disabled, and values 1 to 16 are labelled
    // Channel 1 to Channel 16, so index i holds value i.
    static const ParameterField::Choices table = [] {
        ParameterField::Choices choices{{0}, {QStringLiteral("Disabled")}};
        for (int channel = 1; channel <= 16; ++channel) {
            choices.values << channel;
            choices.labels << QStringLiteral("Channel %1").arg(channel);
        }
        return choices;
    }();
    return table;
}

ParameterField::FieldShape number(const char *name, const char *titleKey, const char *unitKey)
{
    return {.name = QString::fromLatin1(name), .titleKey = QString::fromLatin1(titleKey),
            .unitKey = QString::fromLatin1(unitKey), .accepts = ParameterField::Accepts::anyNumber,
            .failurePrefix = QStringLiteral("更新参数失败: ")};
}

// In request order: the basic card's three, then the advanced card's five.
const QList<ParameterField::FieldShape> &throwFields()
{
    // Static, so these shapes and the channels() table they point to last as long as the program.
    static const QList<ParameterField::FieldShape> specs = {
        {.name = QStringLiteral("TKOFF_THR_ENABLE"), .titleKey = QStringLiteral("fc.throw.channel"),
         .failurePrefix = QStringLiteral("更新参数失败: "), .choices = &channels()},
        number("TKOFF_ALT", "fc.throw.altitude", "fc.throw.unit.meter"),
        number("TKOFF_DIST", "fc.throw.distance", "fc.throw.unit.meter"),
        number("TKOFF_ACCEL_CNT", "fc.throw.accel_count", "fc.throw.unit.times"),
        number("TKOFF_THR_MINACC", "fc.throw.min_accel", "fc.throw.unit.meter_per_square"),
        number("TKOFF_THR_DELAY", "fc.throw.delay", "fc.throw.unit.decisecond"),
        number("TKOFF_THR_MINSPD", "fc.throw.min_speed", "fc.throw.unit.meter_per_second"),
        number("TKOFF_TIMEOUT", "fc.throw.timeout", "fc.throw.unit.second"),
    };
    return specs;
}

} // namespace

// Computed once, at static initialisation, in throwFields' order.
const QStringList ThrowSettingsController::throwParameterNames = namesOf(throwFields());

ThrowSettingsController::ThrowSettingsController(Services services, QObject *parent)
    : SettingsTabController({.fields = throwFields(), .unavailableKey = QStringLiteral("fc.param.not_available")},
                            services, parent)
{
}

// Any take-off parameter, also one the tab does not show, means the list has been read.
void ThrowSettingsController::onInit()
{
    if (!telemetryService())
        return;
    const TelemetryData &record = *telemetryService()->telemetryData();
    if (std::ranges::any_of(record.parameters(),
                            [](const Parameter &parameter) { return parameter.name.startsWith(QLatin1String("TKOFF_")); }))
        takeFields(record);
    // Runs even after takeFields, because one TKOFF_ entry does not mean all eight are cached;
    // only the absent names are read.
    _loadThrowSettings();
    startListening();
}

void ThrowSettingsController::_loadThrowSettings()
{
    loadParameters(throwParameterNames, QStringLiteral("加载投掷设置错误: "));
}
