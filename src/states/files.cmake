list(APPEND NIMBREL_CORE_SOURCES
    states/app_state.h states/app_state.cpp
    states/background_link.h
    states/connection_state.h states/connection_state.cpp
    states/persisted_settings.h states/persisted_settings.cpp
)
