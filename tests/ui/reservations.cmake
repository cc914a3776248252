# The reservation rack on the real start-up of the demo hotel.
zadu_add_test(test_terminal_reservations WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_terminal_reservations.cpp ${CMAKE_CURRENT_LIST_DIR}/terminaldriver.h
  LIBS zadu_app zadu_ui zadu_reservations zadu_login zadu_db Qt6::Widgets Qt6::Test)
target_include_directories(test_terminal_reservations PRIVATE ${CMAKE_SOURCE_DIR}/src/ui ${CMAKE_SOURCE_DIR}/tests/printing)
