# The terminal's start-up on a database nobody prepared, on both engines.
zadu_add_test(test_terminal_fresh WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_terminal_fresh.cpp
  LIBS zadu_app zadu_ui zadu_login zadu_db Qt6::Widgets Qt6::Test)
target_include_directories(test_terminal_fresh PRIVATE ${CMAKE_SOURCE_DIR}/src/ui)
