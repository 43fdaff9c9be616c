list(APPEND NIMBREL_CORE_SOURCES
    pages/fc/bindings/fc_settings_binding.h pages/fc/bindings/fc_settings_binding.cpp
    pages/fc/bindings/fc_tab_services.h
    pages/fc/controllers/basic_settings_controller.h pages/fc/controllers/basic_settings_controller.cpp
    pages/fc/controllers/failsafe_settings_controller.h pages/fc/controllers/failsafe_settings_controller.cpp
    pages/fc/controllers/fc_settings_controller.h pages/fc/controllers/fc_settings_controller.cpp
    pages/fc/controllers/mode_settings_controller.h pages/fc/controllers/mode_settings_controller.cpp
    pages/fc/controllers/serial_settings_controller.h pages/fc/controllers/serial_settings_controller.cpp
    pages/fc/controllers/servo_settings_controller.h pages/fc/controllers/servo_settings_controller.cpp
    pages/fc/controllers/settings_tab_controller.h pages/fc/controllers/settings_tab_controller.cpp
    pages/fc/controllers/throw_settings_controller.h pages/fc/controllers/throw_settings_controller.cpp
    pages/fc/controllers/documented_choices.h pages/fc/controllers/documented_choices.cpp
    pages/fc/controllers/fc_error_handler.h pages/fc/controllers/fc_error_handler.cpp
    pages/fc/controllers/fc_settings_timings.h pages/fc/controllers/fc_settings_timings.cpp
    pages/fc/controllers/parameter_field.h pages/fc/controllers/parameter_field.cpp
    pages/fc/controllers/parameter_write.h pages/fc/controllers/parameter_write.cpp
    pages/fc/controllers/tab_load_sequence.h pages/fc/controllers/tab_load_sequence.cpp
)
list(APPEND NIMBREL_VIEWS
    pages/fc/views/FcContentArea.qml
    pages/fc/views/FcExitButton.qml
    pages/fc/views/FcNavigationBar.qml
    pages/fc/views/FcSettingsView.qml
    pages/fc/views/FcTabItem.qml
    pages/fc/views/tabs/BasicSettingsTab.qml
    pages/fc/views/tabs/ChoiceSettingInput.qml
    pages/fc/views/tabs/FailsafeSettingsTab.qml
    pages/fc/views/tabs/FcTabCard.qml
    pages/fc/views/tabs/ModeSettingsTab.qml
    pages/fc/views/tabs/NumberSettingInput.qml
    pages/fc/views/tabs/NumberSettingItem.qml
    pages/fc/views/tabs/SerialSettingsTab.qml
    pages/fc/views/tabs/ServoCard.qml
    pages/fc/views/tabs/ServoSettingsTab.qml
    pages/fc/views/tabs/SettingControl.qml
    pages/fc/views/tabs/SettingsTabFlickable.qml
    pages/fc/views/tabs/ThrowSettingsTab.qml
    pages/fc/views/tabs/TitledSettingControl.qml
)
