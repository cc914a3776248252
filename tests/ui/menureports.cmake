# The stored reports of the "Raporlar" menu on the real terminal.
zadu_add_test(test_terminal_menureports WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_terminal_menureports.cpp ${CMAKE_CURRENT_LIST_DIR}/terminaldriver.h
  LIBS zadu_app zadu_ui zadu_reports zadu_printing zadu_login zadu_db Qt6::Widgets Qt6::Test)
target_include_directories(test_terminal_menureports PRIVATE ${CMAKE_SOURCE_DIR}/src/ui)
