# zadu_add_test(NAME [WIDGETS] SOURCES a.cpp b.cpp LIBS zadu_db ...)
# One test executable = one CTest test. Tests run offscreen; database tests pick their
# engines up from ZADU_TEST_PG (see tests/support/dbtest.h). WIDGETS gives the test a
# QApplication instead of a QCoreApplication.
function(zadu_add_test name)
  cmake_parse_arguments(T "WIDGETS" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_WIDGETS)
    set(main zadu_testmain_widgets)
  else()
    set(main zadu_testmain)
  endif()
  target_link_libraries(${name} PRIVATE ${main} zadu_testsupport ${T_LIBS} GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 900)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZADU_SHOTS=${CMAKE_BINARY_DIR}/shots;ZADU_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZADU_BIN=$<TARGET_FILE_DIR:zadu>/zadu")
endfunction()
