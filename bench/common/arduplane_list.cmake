# The replayed ArduPlane parameter list of the benchmarks (bench/common), for `target`.
function(nimbrel_bench_arduplane_list target)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/bench/common/arduplane_list.cpp)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/bench/common)
    # The list's frames are built with the tests' MAVLink frame helpers.
    target_link_libraries(${target} PRIVATE nimbrel_test_support)
    if(NIMBREL_PARAMETER_DOCS_FOUND)
        target_compile_definitions(${target} PRIVATE NIMBREL_PARAMETER_DOCS_DIR="${NIMBREL_PARAMETER_DOCS_DIR}")
    endif()
endfunction()
