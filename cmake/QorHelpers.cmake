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

# qor_add_test(NAME SOURCES... LINKS... [NEEDS_GUI] [NEEDS_DB] [RUN_SERIAL] [TIMEOUT SECONDS])
# The shared test main puts Qt on the offscreen platform. NEEDS_GUI and
# NEEDS_DB label the tests (ctest -L gui, ctest -L db; both when both are
# given, "unit" when neither); database tests run on SQLite, and on PostgreSQL
# when the test run has started one.
function(qor_add_test name)
  if(NOT QOR_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "NEEDS_GUI;NEEDS_DB;RUN_SERIAL" "TIMEOUT" "SOURCES;LINKS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock TestSupport)
  set(labels "")
  if(ARG_NEEDS_GUI)
    list(APPEND labels gui)
  endif()
  if(ARG_NEEDS_DB)
    list(APPEND labels db)
  endif()
  if(NOT labels)
    set(labels unit)
  endif()
  # The parameterised tests name their cases themselves (the engine, a case
  # name), so the ctest name is gtest's name without the printed parameter.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    TEST_LIST ${name}_TESTS
    PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  # Labels are a list, and gtest_discover_tests would split a list given in
  # PROPERTIES into separate arguments: they are set by a file of our own that
  # ctest reads after the discovered tests.
  set(label_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
  file(WRITE "${label_file}"
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${labels}\")\n"
    "endif()\n")
  # RUN_SERIAL: tests that stop and start the shared test server run alone.
  if(ARG_RUN_SERIAL)
    file(APPEND "${label_file}"
      "if(${name}_TESTS)\n"
      "  set_tests_properties(\${${name}_TESTS} PROPERTIES RUN_SERIAL TRUE)\n"
      "endif()\n")
  endif()
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_file}")
endfunction()

# qor_add_bench(NAME SOURCES... LINKS...)
# A benchmark program in <build>/bench, and (in a build with tests) one test that
# runs it once at the tiny size, on SQLite and on PostgreSQL when the test run
# has started a server, so that the program cannot rot unnoticed.
function(qor_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  set_property(GLOBAL APPEND PROPERTY QOR_BENCH_PROGRAMS ${name})
  if(QOR_BUILD_TESTS)
    add_test(NAME Bench.${name} COMMAND ${name} --benchmark_min_time=0.001)
    # A figure that could not be measured is an error line, not an exit code.
    set_tests_properties(Bench.${name} PROPERTIES
      LABELS "bench;db"
      TIMEOUT 300
      ENVIRONMENT "QOR_BENCH_SIZES=tiny;QOR_BENCH_MIN_TIME=0.001;QT_QPA_PLATFORM=offscreen"
      FAIL_REGULAR_EXPRESSION "ERROR OCCURRED;Failed to match any benchmarks")
  endif()
endfunction()

# Compiler warnings, set on each target of our own (CMake's helper targets and
# imported ones excluded); QOR_WERROR makes them errors (the CI build).
function(qor_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(QOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Applies qor_set_warnings to every compiled target defined in `dir` and below,
# also to the programs that folders create with add_executable themselves.
function(qor_set_warnings_below dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      qor_set_warnings(${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    qor_set_warnings_below("${subdir}")
  endforeach()
endfunction()
