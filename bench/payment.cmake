add_executable(bench_payment ${CMAKE_CURRENT_LIST_DIR}/bench_payment.cpp ${CMAKE_CURRENT_LIST_DIR}/benchdb.h)
target_include_directories(bench_payment PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(bench_payment PRIVATE zadu_testsupport zadu_payment zadu_printing benchmark::benchmark)
