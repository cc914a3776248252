add_executable(bench_foundation ${CMAKE_CURRENT_LIST_DIR}/bench_foundation.cpp ${CMAKE_CURRENT_LIST_DIR}/benchdb.h)
target_include_directories(bench_foundation PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(bench_foundation PRIVATE zadu_testsupport zadu_db benchmark::benchmark)
