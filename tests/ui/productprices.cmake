# The prices the main screen charges after another terminal changed a product.
zadu_add_test(test_productprices_ui WIDGETS SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_productprices_ui.cpp
  LIBS zadu_ui zadu_check zadu_login zadu_db Qt6::Widgets Qt6::PrintSupport Qt6::Test xlsxwriter)
