# The database selection dialog, driven offscreen on a file database and on the server.
zadu_add_test(test_databasedialog WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_databasedialog.cpp
  LIBS zadu_ui zadu_login zadu_db Qt6::Widgets Qt6::Test)
target_include_directories(test_databasedialog PRIVATE ${CMAKE_SOURCE_DIR}/src/ui)
