# Template filling and raw socket jobs.
add_executable(bench_printing ${CMAKE_CURRENT_LIST_DIR}/bench_printing.cpp)
target_include_directories(bench_printing PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(bench_printing PRIVATE zadu_printing zadu_db benchmark::benchmark)
