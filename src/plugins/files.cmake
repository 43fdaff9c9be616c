list(APPEND NIMBREL_CORE_SOURCES
    plugins/usb_plugin.h plugins/usb_plugin.cpp
)
