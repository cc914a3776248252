# The main screen's sources are compiled into the test itself so that it does not wait
# for every other screen of the library to build.
set(ZADU_MAINSCREEN_UI_SOURCES
  ${CMAKE_SOURCE_DIR}/src/ui/TFMain.cpp ${CMAKE_SOURCE_DIR}/src/ui/TFMain.h
  ${CMAKE_SOURCE_DIR}/src/ui/TFMainLines.cpp ${CMAKE_SOURCE_DIR}/src/ui/TFMainLines.h
  ${CMAKE_SOURCE_DIR}/src/ui/TFMasaMap.cpp ${CMAKE_SOURCE_DIR}/src/ui/TFMasaMap.h
  ${CMAKE_SOURCE_DIR}/src/ui/TFMasaIslem.cpp ${CMAKE_SOURCE_DIR}/src/ui/TFMasaIslem.h
  ${CMAKE_SOURCE_DIR}/src/ui/TFOpsiyon.cpp ${CMAKE_SOURCE_DIR}/src/ui/TFOpsiyon.h
  ${CMAKE_SOURCE_DIR}/src/ui/TFMasaTanim.cpp ${CMAKE_SOURCE_DIR}/src/ui/TFMasaTanim.h
  ${CMAKE_SOURCE_DIR}/src/ui/listscreen.cpp ${CMAKE_SOURCE_DIR}/src/ui/listscreen.h
  ${CMAKE_SOURCE_DIR}/src/ui/touchwidgets.cpp ${CMAKE_SOURCE_DIR}/src/ui/touchwidgets.h
  ${CMAKE_SOURCE_DIR}/src/ui/TFMainStyle.h)
zadu_add_test(test_mainscreen_ui WIDGETS SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_mainscreen_ui.cpp ${ZADU_MAINSCREEN_UI_SOURCES}
  LIBS zadu_check zadu_login zadu_db Qt6::Widgets Qt6::PrintSupport Qt6::Test xlsxwriter)
target_include_directories(test_mainscreen_ui PRIVATE ${CMAKE_SOURCE_DIR}/src)
