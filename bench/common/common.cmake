# What several benchmarks share: the summary of their figures, and (header only) the GUI
# thread's clock, the frame draw, the wait in a real event loop, finding items and letting a
# map settle (bench/common).
add_library(nimbrel_bench_common STATIC ${CMAKE_CURRENT_LIST_DIR}/figures.cpp)
target_include_directories(nimbrel_bench_common PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(nimbrel_bench_common PUBLIC Qt6::Quick)
