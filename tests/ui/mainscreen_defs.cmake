# The hall, table and waiter definitions, driven offscreen through its list screens.
zadu_add_test(test_masatanim_ui WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_masatanim_ui.cpp
  LIBS zadu_ui zadu_check zadu_login zadu_db Qt6::Widgets Qt6::PrintSupport Qt6::Test xlsxwriter)
target_include_directories(test_masatanim_ui PRIVATE ${CMAKE_SOURCE_DIR}/src/ui)
