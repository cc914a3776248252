# The kitchen ticket soak: orders over three faulty printers (simulators, a CUPS queue),
# every ticket printed once or shown as waiting or uncertain. Not a timed benchmark: it
# prints the counts and exits non-zero when a ticket is lost or doubled.
add_executable(bench_ticketsoak ${CMAKE_CURRENT_LIST_DIR}/bench_ticketsoak.cpp ${CMAKE_CURRENT_LIST_DIR}/benchdb.h)
target_include_directories(bench_ticketsoak PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(bench_ticketsoak PRIVATE zadu_testsupport zadu_orders zadu_printing benchmark::benchmark)
