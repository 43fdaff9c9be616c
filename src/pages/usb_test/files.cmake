list(APPEND NIMBREL_CORE_SOURCES
    pages/usb_test/controllers/usb_test_controller.h pages/usb_test/controllers/usb_test_controller.cpp
)
list(APPEND NIMBREL_VIEWS
    pages/usb_test/views/UsbTestPage.qml
)
