# Screens and messages in the login's language, on the real start-up.
zadu_add_test(test_terminal_language WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_terminal_language.cpp
  LIBS zadu_app zadu_ui zadu_login zadu_setup zadu_db Qt6::Widgets Qt6::Test)
target_include_directories(test_terminal_language PRIVATE ${CMAKE_SOURCE_DIR}/src/ui)
