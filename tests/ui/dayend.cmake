# The X report window, its time window dialog and the Z report taken from it.
if(TARGET zadu_dayend_fixture)
  zadu_add_test(test_dayend_screens WIDGETS SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dayend_screens.cpp
    LIBS zadu_ui zadu_reports zadu_dayend_fixture Qt6::Test)
endif()
