# Delivery orders on the real start-up of the demo: calls from a modem played on a
# pseudo-terminal pair, the delivery screen, the kitchen, the close and the courier trip.
zadu_add_test(test_terminal_delivery WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_terminal_delivery.cpp ${CMAKE_CURRENT_LIST_DIR}/terminaldriver.h
  LIBS zadu_app zadu_ui zadu_delivery zadu_login zadu_db Qt6::Widgets Qt6::Test Qt6::SerialPort)
target_include_directories(test_terminal_delivery PRIVATE ${CMAKE_SOURCE_DIR}/src/ui)
