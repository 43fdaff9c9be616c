list(APPEND NIMBREL_CORE_SOURCES
    data/parameter_metadata.h data/parameter_metadata.cpp
)
