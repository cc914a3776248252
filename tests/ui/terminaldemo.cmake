# The demo restaurant on the real start-up: rights, currency prices, the print scanner,
# the output type and the template design right.
zadu_add_test(test_terminal_demo WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_terminal_demo.cpp
  LIBS zadu_app zadu_ui zadu_login zadu_db Qt6::Widgets Qt6::Test)
target_include_directories(test_terminal_demo PRIVATE ${CMAKE_SOURCE_DIR}/src/ui)
