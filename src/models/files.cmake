list(APPEND NIMBREL_CORE_SOURCES
    models/app_enums.h
    models/version_info.h models/version_info.cpp
)
