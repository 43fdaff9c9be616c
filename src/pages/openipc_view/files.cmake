list(APPEND NIMBREL_CORE_SOURCES
    pages/openipc_view/controllers/openipc_view_controller.h pages/openipc_view/controllers/openipc_view_controller.cpp
)
list(APPEND NIMBREL_VIEWS
    pages/openipc_view/views/OpenipcViewPage.qml
)
