# The printing screens: report preview, printer setup, printer definitions and the
# choosers. Their sources are compiled into the test, so that a half-built screen of
# another area cannot stop it.
set(ZADU_PRINTING_UI_SOURCES
  ${CMAKE_SOURCE_DIR}/src/ui/printingpreview.cpp ${CMAKE_SOURCE_DIR}/src/ui/printingsetup.cpp
  ${CMAKE_SOURCE_DIR}/src/ui/TFYazici.cpp ${CMAKE_SOURCE_DIR}/src/ui/printingchooser.cpp)
zadu_add_test(test_printing_screens WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_printing_screens.cpp ${ZADU_PRINTING_UI_SOURCES}
  LIBS zadu_printing zadu_login zadu_db Qt6::Widgets Qt6::PrintSupport Qt6::Test)
target_include_directories(test_printing_screens PRIVATE ${CMAKE_SOURCE_DIR}/src/ui)
