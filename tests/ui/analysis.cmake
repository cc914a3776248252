# The sales analysis on the real terminal.
zadu_add_test(test_terminal_analysis WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_terminal_analysis.cpp ${CMAKE_CURRENT_LIST_DIR}/terminaldriver.h
  LIBS zadu_app zadu_ui zadu_login zadu_db Qt6::Widgets Qt6::Test)
target_include_directories(test_terminal_analysis PRIVATE ${CMAKE_SOURCE_DIR}/src/ui)
