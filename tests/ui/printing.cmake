# The printing screens: report preview, printer setup, printer definitions and the
# choosers.
zadu_add_test(test_printing_screens WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_printing_screens.cpp
  LIBS zadu_ui zadu_printing zadu_login zadu_db Qt6::Widgets Qt6::PrintSupport Qt6::Test)
