list(APPEND NIMBREL_CORE_SOURCES
    plugins/openipc_video_controller.h plugins/openipc_video_controller.cpp
    plugins/openipc_view_state.h plugins/openipc_view_state.cpp
    plugins/usb_plugin.h plugins/usb_plugin.cpp
)
list(APPEND NIMBREL_VIEWS
    plugins/OpenipcView.qml
)
