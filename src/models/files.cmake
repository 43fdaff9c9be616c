list(APPEND NIMBREL_CORE_SOURCES
    models/app_enums.h
)
