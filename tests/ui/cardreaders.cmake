# Card readers on the real terminal: the contactless window through pcscd and vpcd, the
# serial Mifare reader and its window through a socat pseudo-terminal.
zadu_add_test(test_cardreaders_ui WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_cardreaders_ui.cpp ${CMAKE_CURRENT_LIST_DIR}/terminaldriver.h
  LIBS zadu_app zadu_ui zadu_devices zadu_login zadu_db Qt6::Widgets Qt6::SerialPort Qt6::Test)
target_include_directories(test_cardreaders_ui PRIVATE ${CMAKE_SOURCE_DIR}/src/ui)
