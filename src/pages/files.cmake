list(APPEND NIMBREL_CORE_SOURCES
    pages/main/main_binding.h pages/main/main_binding.cpp
    pages/main/main_controller.h pages/main/main_controller.cpp
    pages/openipc_view_page/openipc_view_controller.h pages/openipc_view_page/openipc_view_controller.cpp
    pages/privacy/privacy_controller.h pages/privacy/privacy_controller.cpp
    pages/settings/views/connection_settings_view/connection_settings_controller.h
    pages/settings/views/connection_settings_view/connection_settings_controller.cpp
    pages/usb_test_page/usb_test_controller.h pages/usb_test_page/usb_test_controller.cpp
)
list(APPEND NIMBREL_VIEWS
    pages/main/MainView.qml
    pages/main/MapControls.qml
    pages/main/ParameterLoadingProgress.qml
    pages/openipc_view_page/OpenipcViewPage.qml
    pages/placeholder/PlaceholderView.qml
    pages/privacy/PrivacyPolicyView.qml
    pages/settings/views/connection_settings_view/ConnectionSettingsView.qml
    pages/usb_test_page/UsbTestPage.qml
)
