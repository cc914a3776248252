add_executable(bench_terminals ${CMAKE_CURRENT_LIST_DIR}/bench_terminals.cpp ${CMAKE_CURRENT_LIST_DIR}/benchdb.h)
target_include_directories(bench_terminals PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(bench_terminals PRIVATE zadu_testsupport zadu_payment zadu_printing benchmark::benchmark)
