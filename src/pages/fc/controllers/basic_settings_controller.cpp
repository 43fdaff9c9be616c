/*
 * Builds the basic tab's nine number fields from one spec table and, on init, takes any cached
 * values before sending the reads and starting to listen. The same table yields both the fields
 * and basicParameterNames, so the header's setters, which address fields()[0] to fields()[8],
 * follow its order.
 */
#include "basic_settings_controller.h"

#include "telemetry_data.h"
#include "telemetry_service.h"

namespace {

using Accepts = ParameterField::Accepts;

// Derives the three translation keys from one base, e.g. "fc.basic.thr_max" gives
// "fc.basic.thr_max.title", "fc.basic.thr_max.desc" and "fc.basic.thr_max.unit".
ParameterField::FieldShape basicField(const char *name, const QString &keyBase, Accepts accepts, double initial,
                                const QString &failurePrefix)
{
    return {.name = QString::fromLatin1(name),
            .titleKey = keyBase + QStringLiteral(".title"),
            .descriptionKey = keyBase + QStringLiteral(".desc"),
            .unitKey = keyBase + QStringLiteral(".unit"),
            .accepts = accepts,
            .initial = initial,
            .failurePrefix = failurePrefix};
}

// In request order. THR_MIN's default is 0, so 0 is a value it takes; a pitch minimum
// points the nose down.
const QList<ParameterField::FieldShape> &basicFields()
{
    // Inserting or reordering an entry here shifts which parameter each positional setter in the
    // header writes.
    static const QList<ParameterField::FieldShape> specs = {
        basicField("RTL_ALTITUDE", "fc.basic.rtl_altitude", Accepts::positive, 0.0, "设置返航高度错误: "),
        basicField("WP_LOITER_RAD", "fc.basic.wp_loiter_rad", Accepts::positive, 0.0, "设置留待模式盘旋半径错误: "),
        basicField("NAVL1_PERIOD", "fc.basic.navl1_period", Accepts::positive, 0.0, "设置盘旋时间错误: "),
        basicField("ROLL_LIMIT_DEG", "fc.basic.roll_limit_deg", Accepts::positive, 0.0, "设置横滚最大角度错误: "),
        basicField("PTCH_LIM_MAX_DEG", "fc.basic.pitch_lim_max_deg", Accepts::positive, 0.0, "设置俯仰最大角度错误: "),
        basicField("PTCH_LIM_MIN_DEG", "fc.basic.pitch_lim_min_deg", Accepts::anyNumber, 0.0,
                   "设置俯仰负值最小角度错误: "),
        basicField("FBWB_CLIMB_RATE", "fc.basic.fbwb_climb_rate", Accepts::positive, 0.0, "设置爬升率错误: "),
        basicField("THR_MIN", "fc.basic.thr_min", Accepts::zeroOrMore, 0.0, "设置最小油门错误: "),
        basicField("THR_MAX", "fc.basic.thr_max", Accepts::positive, 75.0, "设置最大油门错误: "),
    };
    return specs;
}

} // namespace

const QStringList BasicSettingsController::basicParameterNames = namesOf(basicFields());

BasicSettingsController::BasicSettingsController(Services services, QObject *parent)
    : SettingsTabController({.fields = basicFields()}, services, parent)
{
}

void BasicSettingsController::onInit()
{
    // Without a telemetry service there is nothing to read or listen to, so the fields stay
    // unreported.
    if (!telemetryService())
        return;
    // Cached values fill the fields at once, before the reads below are answered.
    if (anyCached(basicParameterNames))
        takeFields(*telemetryService()->telemetryData());
    _loadBasicSettings();
    startListening();
}

void BasicSettingsController::_loadBasicSettings()
{
    loadParameters(basicParameterNames, QStringLiteral("加载基本设置错误: "));
}
