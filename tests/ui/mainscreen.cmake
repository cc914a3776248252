# The main screen driven through a waiter's evening.
zadu_add_test(test_mainscreen_ui WIDGETS SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_mainscreen_ui.cpp
  LIBS zadu_ui zadu_check zadu_login zadu_db Qt6::Widgets Qt6::PrintSupport Qt6::Test xlsxwriter)
# The main screen at the sizes it must serve.
zadu_add_test(test_mainscreen_layout_ui WIDGETS SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_mainscreen_layout_ui.cpp
  LIBS zadu_ui zadu_check zadu_login zadu_db Qt6::Widgets Qt6::PrintSupport Qt6::Test xlsxwriter)
