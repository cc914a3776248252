# The room payment of hotel mode on the real terminal.
zadu_add_test(test_payment_room_ui WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_payment_room_ui.cpp ${CMAKE_CURRENT_LIST_DIR}/terminaldriver.h
  LIBS zadu_app zadu_ui zadu_login zadu_db Qt6::Widgets Qt6::Test)
target_include_directories(test_payment_room_ui PRIVATE ${CMAKE_SOURCE_DIR}/src/ui)
