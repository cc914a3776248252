# The language screens and the outside translation service's window.
zadu_add_test(test_terminal_langscreens WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_terminal_langscreens.cpp
  LIBS zadu_app zadu_ui zadu_login zadu_setup zadu_db Qt6::Widgets Qt6::Test Qt6::Network)
target_include_directories(test_terminal_langscreens PRIVATE ${CMAKE_SOURCE_DIR}/src/ui)
