zadu_add_test(test_terminal_fiscalreceipts WIDGETS SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_terminal_fiscalreceipts.cpp LIBS zadu_app zadu_ui zadu_payment zadu_login zadu_db Qt6::Test util)
target_include_directories(test_terminal_fiscalreceipts PRIVATE ${CMAKE_SOURCE_DIR}/src/ui)
