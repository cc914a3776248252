add_executable(bench_check ${CMAKE_CURRENT_LIST_DIR}/bench_check.cpp ${CMAKE_CURRENT_LIST_DIR}/benchdb.h)
target_include_directories(bench_check PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(bench_check PRIVATE zadu_testsupport zadu_check benchmark::benchmark)
