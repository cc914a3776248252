# Screens of the login, rights and list screens, driven offscreen.
zadu_add_test(test_loginscreens WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_loginscreens.cpp
  LIBS zadu_ui zadu_login zadu_devices zadu_db Qt6::Widgets Qt6::PrintSupport Qt6::Test xlsxwriter)
target_include_directories(test_loginscreens PRIVATE ${CMAKE_SOURCE_DIR}/src/ui)
