qor_add_test(UiBaseTests NEEDS_GUI
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/CommandLineTest.cpp
  LINKS Inhouse::Ui)
