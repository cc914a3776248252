add_executable(bench_mainscreen ${CMAKE_CURRENT_LIST_DIR}/bench_mainscreen.cpp ${CMAKE_CURRENT_LIST_DIR}/benchdb.h)
target_include_directories(bench_mainscreen PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(bench_mainscreen PRIVATE zadu_testsupport zadu_ui zadu_check zadu_login zadu_db Qt6::Widgets
  Qt6::PrintSupport xlsxwriter benchmark::benchmark)
