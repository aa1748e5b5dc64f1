# The main window: start-up pieces, layout, login paths, keys, focus and resizing.
qor_add_test(MainWindowTests NEEDS_GUI NEEDS_DB
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/MainWindowFixture.h
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/MainWindowFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/MainWindowStartTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/MainWindowTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/ListPageTest.cpp
  LINKS Qor::Browser)
