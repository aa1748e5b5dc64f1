# Controls: grid, data-aware controls, catalogue service and code control,
# look-up list, value-text frame.
qor_add_test(UiControlsTests NEEDS_GUI NEEDS_DB
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/ControlsFixtures.h
    ${CMAKE_CURRENT_SOURCE_DIR}/DataSourceTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/DBGridTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/DBControlsTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/DelimitedTextViewerTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/LookupListTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/SifrantiTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/PlatformDataSetTest.cpp
  LINKS Inhouse::Ui Qt6::Test)
