# The settings hub with its pages, the connection page among them.
list(APPEND NIMBREL_CORE_SOURCES
    pages/settings/bindings/settings_binding.h pages/settings/bindings/settings_binding.cpp
    pages/settings/connection_summary.h pages/settings/connection_summary.cpp
    pages/settings/settings_controller.h pages/settings/settings_controller.cpp
    pages/settings/preferences_controller.h pages/settings/preferences_controller.cpp
    pages/settings/bindings/settings_pages.h pages/settings/bindings/settings_pages.cpp
    pages/settings/threshold_text.h pages/settings/threshold_text.cpp
    pages/settings/views/connection_settings_view/connection_settings_controller.h
    pages/settings/views/connection_settings_view/connection_settings_controller.cpp
)
list(APPEND NIMBREL_VIEWS
    pages/settings/views/AboutView.qml
    pages/settings/views/InterfaceSettingsView.qml
    pages/settings/views/LanguageSettingsView.qml
    pages/settings/views/MapSettingsView.qml
    pages/settings/views/SettingsView.qml
    pages/settings/views/TrackColorDialog.qml
    pages/settings/views/VoiceSettingsView.qml
    pages/settings/views/connection_settings_view/ConnectionSettingsView.qml
    pages/settings/widgets/AboutRow.qml
    pages/settings/widgets/AlertThresholdBox.qml
    pages/settings/widgets/ColourSwatch.qml
    pages/settings/widgets/SettingsCard.qml
    pages/settings/widgets/SettingsChoiceRow.qml
    pages/settings/widgets/SettingsDivider.qml
    pages/settings/widgets/SettingsEntryCard.qml
    pages/settings/widgets/SettingsIconTile.qml
    pages/settings/widgets/SettingsOptionRow.qml
    pages/settings/widgets/SettingsScrollPage.qml
    pages/settings/widgets/SettingsSectionTitle.qml
    pages/settings/widgets/SettingsSwitchRow.qml
)
