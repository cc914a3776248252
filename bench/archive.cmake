if(TARGET zadu_dayend_fixture)
  add_executable(bench_archive ${CMAKE_CURRENT_LIST_DIR}/bench_archive.cpp ${CMAKE_CURRENT_LIST_DIR}/benchdb.h)
  target_include_directories(bench_archive PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(bench_archive PRIVATE ZADU_ARCHIVE_CACHE="${CMAKE_BINARY_DIR}/archive-cache")
  target_link_libraries(bench_archive PRIVATE zadu_testsupport zadu_reports zadu_dayend_fixture zadu_db
    Qt6::Sql benchmark::benchmark)
endif()
