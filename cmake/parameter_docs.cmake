# ArduPilot's parameter documentation becomes the program's constant table at build time
# (tools/parameter_docs_codegen.py). The files are ArduPilot's text and never enter this
# tree: NIMBREL_PARAMETER_DOCS_DIR points at them, by -D, else by the environment variable
# of that name, else ../shared/ardupilot beside the project. Without them the program is
# built with an empty table, unless NIMBREL_REQUIRE_PARAMETER_DOCS is set, as the test
# command does, so that no test run passes on an empty table.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

option(NIMBREL_REQUIRE_PARAMETER_DOCS "Stop when the parameter documentation is absent" OFF)

include(${CMAKE_CURRENT_LIST_DIR}/shared_folder.cmake)
nimbrel_shared_folder(NIMBREL_PARAMETER_DOCS_DIR ardupilot
    "ArduPilot's parameter documentation: Plane/apm.pdef.json, Copter/apm.pdef.json, units.json")

set(parameter_docs_files Plane/apm.pdef.json Copter/apm.pdef.json units.json)
set(NIMBREL_PARAMETER_DOCS_FOUND ON)
foreach(file IN LISTS parameter_docs_files)
    if(NOT EXISTS "${NIMBREL_PARAMETER_DOCS_DIR}/${file}")
        set(NIMBREL_PARAMETER_DOCS_FOUND OFF)
    endif()
endforeach()

if(NOT NIMBREL_PARAMETER_DOCS_FOUND)
    string(JOIN ", " names ${parameter_docs_files})
    set(absent "No parameter documentation at ${NIMBREL_PARAMETER_DOCS_DIR} (it needs ${names}). "
        "Point NIMBREL_PARAMETER_DOCS_DIR at ArduPilot's documentation with "
        "-DNIMBREL_PARAMETER_DOCS_DIR=<dir> or the environment variable of that name.")
    if(NIMBREL_REQUIRE_PARAMETER_DOCS)
        message(FATAL_ERROR ${absent})
    endif()
    message(WARNING ${absent} " The program is built with an empty table: parameters carry no description.")
endif()

# Adds the custom command that writes `output` from the documentation in `dir`; an empty
# `dir` writes the empty table.
function(nimbrel_parameter_docs_table output dir)
    set(generator ${PROJECT_SOURCE_DIR}/tools/parameter_docs_codegen.py)
    if(dir)
        list(TRANSFORM parameter_docs_files PREPEND "${dir}/" OUTPUT_VARIABLE inputs)
        set(source "${dir}")
    else()
        set(inputs)
        set(source --empty)
    endif()
    add_custom_command(OUTPUT ${output}
        COMMAND ${Python3_EXECUTABLE} ${generator} ${source} ${output}
        DEPENDS ${generator} ${inputs}
        COMMENT "Generating the parameter documentation table from ${source}"
        VERBATIM)
    # Debug information of constant data would only repeat the data.
    set_source_files_properties(${output} PROPERTIES SKIP_AUTOGEN ON COMPILE_OPTIONS -g0)
endfunction()
