# The settings hub with its pages, the connection page among them.
list(APPEND NIMBREL_CORE_SOURCES
    pages/settings/bindings/settings_binding.h pages/settings/bindings/settings_binding.cpp
    pages/settings/controllers/connection_summary.h pages/settings/controllers/connection_summary.cpp
    pages/settings/controllers/settings_controller.h pages/settings/controllers/settings_controller.cpp
    pages/settings/controllers/preferences_controller.h pages/settings/controllers/preferences_controller.cpp
    pages/settings/bindings/settings_pages.h pages/settings/bindings/settings_pages.cpp
    pages/settings/controllers/threshold_text.h pages/settings/controllers/threshold_text.cpp
    pages/settings/controllers/connection_settings_controller.h
    pages/settings/controllers/connection_settings_controller.cpp
)
list(APPEND NIMBREL_VIEWS
    pages/settings/views/AboutView.qml
    pages/settings/views/InterfaceSettingsView.qml
    pages/settings/views/LanguageSettingsView.qml
    pages/settings/views/MapSettingsView.qml
    pages/settings/views/SettingsView.qml
    pages/settings/views/TrackColorDialog.qml
    pages/settings/views/VoiceSettingsView.qml
    pages/settings/views/ConnectionSettingsView.qml
    pages/settings/views/widgets/AboutRow.qml
    pages/settings/views/widgets/AlertThresholdBox.qml
    pages/settings/views/widgets/ColourSwatch.qml
    pages/settings/views/widgets/SettingsCard.qml
    pages/settings/views/widgets/SettingsChoiceRow.qml
    pages/settings/views/widgets/SettingsDivider.qml
    pages/settings/views/widgets/SettingsEntryCard.qml
    pages/settings/views/widgets/SettingsIconTile.qml
    pages/settings/views/widgets/SettingsOptionRow.qml
    pages/settings/views/widgets/SettingsScrollPage.qml
    pages/settings/views/widgets/SettingsSectionTitle.qml
    pages/settings/views/widgets/SettingsSwitchRow.qml
)
