# Dialogs of the current check, driven offscreen.
zadu_add_test(test_ui_checkdialogs WIDGETS SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_checkdialogs.cpp
              ${CMAKE_SOURCE_DIR}/tests/check/checkfixture.h LIBS zadu_ui zadu_check Qt6::Test)
