# Order dispatch and check printing screens, driven offscreen.
zadu_add_test(test_dispatch_screens WIDGETS SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dispatch_screens.cpp LIBS zadu_ui zadu_orders zadu_printing zadu_check Qt6::Network Qt6::Test)
target_compile_definitions(test_dispatch_screens PRIVATE ZADU_LAYOUTS="${CMAKE_SOURCE_DIR}/templates/layouts")
