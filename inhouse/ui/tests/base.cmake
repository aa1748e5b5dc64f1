qor_add_test(UiBaseTests NEEDS_GUI NEEDS_DB
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/CommandLineTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/HelpersTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/MessageDlgTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/BaseFormsTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/UiDatabaseFixture.h
    ${CMAKE_CURRENT_SOURCE_DIR}/UiDatabaseFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/LogonTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/MainFormTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/AboutSqlMonitorTest.cpp
  LINKS Inhouse::Ui)
