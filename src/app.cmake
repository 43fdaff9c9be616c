list(APPEND NIMBREL_CORE_SOURCES
    my_app.h my_app.cpp
    qml_plugins.h
    routes.h routes.cpp
    startup.h startup.cpp
)
list(APPEND NIMBREL_VIEWS
    AppWindow.qml
)
