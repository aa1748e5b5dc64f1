# qor_add_library(NAME ALIAS SOURCES... [SHARED] [LINKS ...])
# One library target per folder, with an alias and PUBLIC links.
function(qor_add_library name)
  cmake_parse_arguments(ARG "SHARED" "ALIAS" "SOURCES;LINKS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  if(ARG_ALIAS)
    add_library(${ARG_ALIAS} ALIAS ${name})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# qor_add_test(NAME SOURCES... LINKS... [NEEDS_GUI] [NEEDS_DB])
# The shared test main puts Qt on the offscreen platform. NEEDS_GUI and
# NEEDS_DB only label the tests (ctest -L gui, ctest -L db); database tests run
# on SQLite, and on PostgreSQL when the test run has started one.
function(qor_add_test name)
  if(NOT QOR_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "NEEDS_GUI;NEEDS_DB" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock TestSupport)
  # One label per executable: a list would be split on its way through
  # gtest_discover_tests.
  set(labels unit)
  if(ARG_NEEDS_DB)
    set(labels db)
  elseif(ARG_NEEDS_GUI)
    set(labels gui)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" TIMEOUT 300)
endfunction()
