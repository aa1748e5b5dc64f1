# The healthcare client's platform: main window and first child window bases,
# registrations, single-instance guard and crash reporting.
if(QOR_BUILD_TESTS)
  add_executable(ClientHelperChild ${CMAKE_CURRENT_SOURCE_DIR}/ClientHelperChild.cpp)
  set_target_properties(ClientHelperChild PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(ClientHelperChild PRIVATE Inhouse::Ui)
endif()
qor_add_test(UiClientTests NEEDS_GUI NEEDS_DB
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/UiDatabaseFixture.h
    ${CMAKE_CURRENT_SOURCE_DIR}/UiDatabaseFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ClientMainFormTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ClientServicesTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ClientProcessTest.cpp
  LINKS Inhouse::Ui Qt6::Test)
if(QOR_BUILD_TESTS)
  add_dependencies(UiClientTests ClientHelperChild)
  target_compile_definitions(UiClientTests PRIVATE CLIENT_HELPER_CHILD="$<TARGET_FILE:ClientHelperChild>")
endif()
