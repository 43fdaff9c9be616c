include(pages/calibration/files.cmake)
include(pages/fc/files.cmake)
include(pages/flight_records/files.cmake)
include(pages/mission/files.cmake)
include(pages/parameters/files.cmake)
list(APPEND NIMBREL_CORE_SOURCES
    pages/main/main_binding.h pages/main/main_binding.cpp
    pages/main/main_controller.h pages/main/main_controller.cpp
    pages/openipc_view_page/openipc_view_controller.h pages/openipc_view_page/openipc_view_controller.cpp
    pages/privacy/privacy_controller.h pages/privacy/privacy_controller.cpp
    pages/usb_test_page/usb_test_controller.h pages/usb_test_page/usb_test_controller.cpp
)
list(APPEND NIMBREL_VIEWS
    pages/main/MainView.qml
    pages/main/MapControls.qml
    pages/main/ParameterLoadingProgress.qml
    pages/openipc_view_page/OpenipcViewPage.qml
    pages/privacy/PrivacyPolicyView.qml
    pages/usb_test_page/UsbTestPage.qml
)

include(${CMAKE_CURRENT_LIST_DIR}/settings/files.cmake)
