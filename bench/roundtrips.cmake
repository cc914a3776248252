# Statements per user action on both engines, and their time behind a latency relay.
# Not a Google Benchmark: it prints one table of counts and one of times.
find_package(Threads REQUIRED)
add_executable(bench_roundtrips ${CMAKE_CURRENT_LIST_DIR}/bench_roundtrips.cpp ${CMAKE_CURRENT_LIST_DIR}/latencyrelay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/latencyrelay.h ${CMAKE_CURRENT_LIST_DIR}/benchdb.h)
target_include_directories(bench_roundtrips PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(bench_roundtrips PRIVATE zadu_testsupport zadu_payment zadu_printing zadu_orders zadu_check
  benchmark::benchmark Threads::Threads)
