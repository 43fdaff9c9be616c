list(APPEND NIMBREL_CORE_SOURCES
    pages/main/bindings/main_binding.h pages/main/bindings/main_binding.cpp
    pages/main/controllers/main_controller.h pages/main/controllers/main_controller.cpp
)
list(APPEND NIMBREL_VIEWS
    pages/main/views/MainView.qml
    pages/main/views/MapControls.qml
    pages/main/views/ParameterLoadingProgress.qml
)
