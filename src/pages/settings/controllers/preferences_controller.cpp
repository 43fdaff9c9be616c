/*
 * Writes AppState preferences by property name for the settings pages. One instance lives as each
 * state's direct child, which of() finds again.
 */
#include "preferences_controller.h"

#include "app_state.h"
#include "write_property.h"

PreferencesController::PreferencesController(AppState *state) : QObject(state), m_state(state) {}

PreferencesController *PreferencesController::of(AppState *state)
{
    if (auto *existing = state->findChild<PreferencesController *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new PreferencesController(state);
}

bool PreferencesController::change(const QString &name, const QVariant &value)
{
    // The name becomes Latin-1 for the property lookup, and writeProperty's result is returned.
    return nimbrel::writeProperty(m_state, name.toLatin1().constData(), value);
}

void PreferencesController::changeLanguage(AppEnums::Language language)
{
    m_state->updateLanguage(language);
}
