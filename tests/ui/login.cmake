# Screens of the login, rights and list screens. The screen sources are compiled into
# the test itself, so that a half-built screen of another area cannot stop these tests.
set(ZADU_LOGIN_UI_SOURCES
  ${CMAKE_SOURCE_DIR}/src/ui/tflogin.cpp ${CMAKE_SOURCE_DIR}/src/ui/logindialogs.cpp
  ${CMAKE_SOURCE_DIR}/src/ui/listscreen.cpp ${CMAKE_SOURCE_DIR}/src/ui/userscreens.cpp
  ${CMAKE_SOURCE_DIR}/src/ui/touchwidgets.cpp ${CMAKE_SOURCE_DIR}/src/ui/terminal.cpp ${CMAKE_SOURCE_DIR}/src/ui/qtui.cpp)
zadu_add_test(test_loginscreens WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_loginscreens.cpp ${ZADU_LOGIN_UI_SOURCES}
  LIBS zadu_login zadu_devices zadu_db Qt6::Widgets Qt6::PrintSupport Qt6::Test xlsxwriter)
target_include_directories(test_loginscreens PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/ui)
