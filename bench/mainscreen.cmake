add_executable(bench_mainscreen ${CMAKE_CURRENT_LIST_DIR}/bench_mainscreen.cpp ${CMAKE_CURRENT_LIST_DIR}/benchdb.h
  ${CMAKE_SOURCE_DIR}/src/ui/TFMain.cpp ${CMAKE_SOURCE_DIR}/src/ui/TFMain.h
  ${CMAKE_SOURCE_DIR}/src/ui/TFMainLines.cpp ${CMAKE_SOURCE_DIR}/src/ui/TFMainLines.h
  ${CMAKE_SOURCE_DIR}/src/ui/TFMasaMap.cpp ${CMAKE_SOURCE_DIR}/src/ui/TFMasaMap.h
  ${CMAKE_SOURCE_DIR}/src/ui/TFMasaIslem.cpp ${CMAKE_SOURCE_DIR}/src/ui/TFMasaIslem.h
  ${CMAKE_SOURCE_DIR}/src/ui/TFOpsiyon.cpp ${CMAKE_SOURCE_DIR}/src/ui/TFOpsiyon.h
  ${CMAKE_SOURCE_DIR}/src/ui/TFMasaTanim.cpp ${CMAKE_SOURCE_DIR}/src/ui/TFMasaTanim.h
  ${CMAKE_SOURCE_DIR}/src/ui/listscreen.cpp ${CMAKE_SOURCE_DIR}/src/ui/listscreen.h
  ${CMAKE_SOURCE_DIR}/src/ui/touchwidgets.cpp ${CMAKE_SOURCE_DIR}/src/ui/touchwidgets.h
  ${CMAKE_SOURCE_DIR}/src/ui/TFMainStyle.h)
target_include_directories(bench_mainscreen PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(bench_mainscreen PRIVATE zadu_testsupport zadu_check zadu_login zadu_db Qt6::Widgets Qt6::PrintSupport xlsxwriter benchmark::benchmark)
