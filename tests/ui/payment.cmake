zadu_add_test(test_payment_ui WIDGETS SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_payment_ui.cpp LIBS zadu_ui zadu_payment Qt6::Test)
zadu_add_test(test_payment_accounts_ui WIDGETS SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_payment_accounts_ui.cpp LIBS zadu_ui zadu_payment Qt6::Test)
zadu_add_test(test_payment_road_ui WIDGETS SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_payment_road_ui.cpp LIBS zadu_ui zadu_payment zadu_printing zadu_check Qt6::Test)
