# Card numbers from the serial readers reaching the payment dialog, the inquiry and the
# room payment dialog on the real terminal, each reader played on a socat pseudo-terminal.
zadu_add_test(test_cardreader_delivery_ui WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_cardreader_delivery_ui.cpp ${CMAKE_CURRENT_LIST_DIR}/terminaldriver.h
  LIBS zadu_app zadu_ui zadu_devices zadu_login zadu_db Qt6::Widgets Qt6::SerialPort Qt6::Test)
target_include_directories(test_cardreader_delivery_ui PRIVATE ${CMAKE_SOURCE_DIR}/src/ui)
