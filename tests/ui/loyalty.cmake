# Loyalty on the real terminal: the member dialog from the options, money points at the
# close through the payment dialog, the prepaid-credit ledger and the rate list.
zadu_add_test(test_loyalty_ui WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_loyalty_ui.cpp ${CMAKE_CURRENT_LIST_DIR}/terminaldriver.h
  LIBS zadu_app zadu_ui zadu_loyalty zadu_login zadu_db Qt6::Widgets Qt6::Test)
target_include_directories(test_loyalty_ui PRIVATE ${CMAKE_SOURCE_DIR}/src/ui)
