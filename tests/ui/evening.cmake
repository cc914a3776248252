# A whole evening on the demo terminal, through the real start-up and handlers.
zadu_add_test(test_terminal_evening WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_terminal_evening.cpp ${CMAKE_CURRENT_LIST_DIR}/terminaldriver.h
  LIBS zadu_app zadu_ui zadu_login zadu_db Qt6::Widgets Qt6::Test)
target_include_directories(test_terminal_evening PRIVATE ${CMAKE_SOURCE_DIR}/src/ui)
