/*
 * Builds the failsafe tab's fields: fixed choice tables for the two ground-station parameters,
 * action tables for FS_LONG_ACTN and FS_SHORT_ACTN filled from the parameter documentation when a
 * tab is made, and positive-only timeouts. Field specs hold pointers to these tables, so all of
 * them live as statics. On init the tab takes cached values, sends its reads and listens;
 * gcsAction picks between the two ground-station parameters by which the aircraft has reported.
 */
#include "failsafe_settings_controller.h"

#include "documented_choices.h"
#include "telemetry_data.h"
#include "telemetry_service.h"

namespace {

using Accepts = ParameterField::Accepts;
using Choices = ParameterField::Choices;

// FS_GCS_ENABLE's actions.
const Choices gcsActions = Choices::of({
    {0, "fc.failsafe.gcs.action.disabled"}, {1, "fc.failsafe.gcs.action.rtl"}, {2, "fc.failsafe.gcs.action.continue"},
    {3, "fc.failsafe.gcs.action.smart_rtl"}, {4, "fc.failsafe.gcs.action.smart_rtl_land"},
    {5, "fc.failsafe.gcs.action.land"}, {6, "fc.failsafe.gcs.action.auto_rtl"}, {7, "fc.failsafe.gcs.action.brake_land"},
});
// ArduPlane's FS_GCS_ENABL: which loss starts the failsafe; the action is FS_LONG_ACTN's.
const Choices gcsEnablChoices = Choices::of({
    {0, "fc.failsafe.gcs_enabl.disabled"}, {1, "fc.failsafe.gcs_enabl.heartbeat"},
    {2, "fc.failsafe.gcs_enabl.heartbeat_rssi"}, {3, "fc.failsafe.gcs_enabl.heartbeat_auto"},
});
// ArduPlane's actions as its documentation lists them, in the station's words where it has
// its own. The field specs point at them from start-up on; they are filled when the first tab
// is made, as the documentation table is not yet there while the program's statics start.
Choices &longActions()
{
    // The spec list takes this object's address at its first use, and the object is filled later
    // in place, so the pointer held by the field spec stays valid and sees the filled table.
    static Choices choices;
    return choices;
}

Choices &shortActions()
{
    static Choices choices;
    return choices;
}

void takeDocumentedActions()
{
    // Each table is filled only while empty, so later tabs skip the lookup; an undocumented
    // parameter leaves its table empty and the next tab made tries again.
    if (longActions().values.isEmpty())
        longActions() = documentedChoices(u"FS_LONG_ACTN", {
            {0, QStringLiteral("fc.failsafe.long.action.continue")}, {1, QStringLiteral("fc.failsafe.long.action.rtl")},
            {2, QStringLiteral("fc.failsafe.long.action.glide")},
            {3, QStringLiteral("fc.failsafe.long.action.parachute")}, {4, QStringLiteral("fc.failsafe.long.action.auto")},
            {5, QStringLiteral("fc.failsafe.long.action.autoland")},
        });
    if (shortActions().values.isEmpty())
        shortActions() = documentedChoices(u"FS_SHORT_ACTN", {
            {0, QStringLiteral("fc.failsafe.short.action.circle")}, {1, QStringLiteral("fc.failsafe.short.action.loiter")},
            {2, QStringLiteral("fc.failsafe.short.action.zero_throttle")},
            {3, QStringLiteral("fc.failsafe.short.action.disabled")}, {4, QStringLiteral("fc.failsafe.short.action.fbwb")},
        });
}

// The field keeps a pointer to `choices`, not a copy, so the table must outlive every field made
// from it.
ParameterField::FieldShape action(const char *name, const Choices &choices, const QString &failurePrefix)
{
    return {.name = QString::fromLatin1(name), .failurePrefix = failurePrefix, .choices = &choices};
}

ParameterField::FieldShape timeout(const char *name, const QString &unitKey, double initial, const QString &failurePrefix)
{
    return {.name = QString::fromLatin1(name), .unitKey = unitKey, .accepts = Accepts::positive, .initial = initial,
            .failurePrefix = failurePrefix};
}

// In request order. FS_SHORT_TIMEOUT and FS_OPTIONS are read and kept, never shown or written.
const QList<ParameterField::FieldShape> &failsafeFields()
{
    // Built once on first call; longActions() and shortActions() go in by reference, so filling
    // them afterwards shows through these specs.
    static const QList<ParameterField::FieldShape> specs = {
        action("FS_GCS_ENABLE", gcsActions, "设置GCS失控保护动作错误: "),
        action("FS_GCS_ENABL", gcsEnablChoices, "设置GCS失控保护动作错误: "),
        timeout("FS_GCS_TIMEOUT", "fc.failsafe.gcs.timeout.unit", 5.0, "设置GCS失控超时时间错误: "),
        action("FS_LONG_ACTN", longActions(), "设置长失控动作错误: "),
        timeout("FS_LONG_TIMEOUT", "fc.failsafe.long.timeout.unit", 5.0, "设置长失控超时时间错误: "),
        action("FS_SHORT_ACTN", shortActions(), "设置短失控动作错误: "),
        timeout("FS_SHORT_TIMEOUT", {}, 1.5, {}),
        {.name = QStringLiteral("FS_OPTIONS")},
    };
    return specs;
}

// The fields with their documented actions filled in, for a tab being made.
const QList<ParameterField::FieldShape> &documentedFailsafeFields()
{
    // Must run before the specs reach the base controller, so this tab's fields already see the
    // documented actions.
    takeDocumentedActions();
    return failsafeFields();
}

} // namespace

const QStringList FailsafeSettingsController::failsafeParameterNames = namesOf(failsafeFields());

FailsafeSettingsController::FailsafeSettingsController(Services services, QObject *parent)
    : SettingsTabController({.fields = documentedFailsafeFields(), .unavailableKey = QStringLiteral("fc.param.not_available")},
                            services, parent)
{
    // Either field becoming reported can change which one gcsAction returns, so both feed
    // gcsActionChanged.
    for (const char *name : {"FS_GCS_ENABLE", "FS_GCS_ENABL"})
        connect(field(QString::fromLatin1(name)), &ParameterField::reportedChanged, this,
                &FailsafeSettingsController::gcsActionChanged);
}

void FailsafeSettingsController::onInit()
{
    if (!telemetryService())
        return;
    if (anyCached(failsafeParameterNames))
        takeFields(*telemetryService()->telemetryData());
    _loadFailsafeSettings();
    startListening();
}

ParameterField *FailsafeSettingsController::gcsAction() const
{
    ParameterField *enable = field(QStringLiteral("FS_GCS_ENABLE"));
    ParameterField *enabl = field(QStringLiteral("FS_GCS_ENABL"));
    // Falls back to FS_GCS_ENABL only when FS_GCS_ENABLE is unreported and FS_GCS_ENABL is; with
    // neither reported it returns FS_GCS_ENABLE, whose selector then shows no entry.
    return !enable->reported() && enabl->reported() ? enabl : enable;
}

void FailsafeSettingsController::_loadFailsafeSettings()
{
    loadParameters(failsafeParameterNames, QStringLiteral("加载失控保护设置错误: "));
}
