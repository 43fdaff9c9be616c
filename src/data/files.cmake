# The documentation table is generated into the build tree (cmake/parameter_docs.cmake).
if(NIMBREL_PARAMETER_DOCS_FOUND)
    set(parameter_docs_source "${NIMBREL_PARAMETER_DOCS_DIR}")
endif()
nimbrel_parameter_docs_table(${CMAKE_CURRENT_BINARY_DIR}/parameter_docs_table.cpp "${parameter_docs_source}")

list(APPEND NIMBREL_CORE_SOURCES
    data/parameter_docs_table.h ${CMAKE_CURRENT_BINARY_DIR}/parameter_docs_table.cpp
    data/parameter_metadata.h data/parameter_metadata.cpp
    data/parameter_metadata_entry.h data/parameter_metadata_entry.cpp
    data/parameter_range.h data/parameter_range.cpp
)
