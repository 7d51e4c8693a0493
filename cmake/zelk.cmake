# Helpers shared by every directory.
# Included once: a second inclusion would wrap gtest_discover_tests around itself.
include_guard(GLOBAL)

# zelk_add_unittests(<target> SOURCES <files...> LIBS <libs...>)
# Builds one GoogleTest binary and registers each of its tests with CTest.
function(zelk_add_unittests target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "ZELK_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# zelk_add_shuffled_run(<target> [WORKING_DIRECTORY <dir>] [EXTRA_ARGS <args...>]
#                       [TEST_FILTER <filter>] [PROPERTIES <properties...>])
# With ZELK_SHUFFLED_RUNS on, registers the CTest entry "<target>.shuffled": the whole GoogleTest
# binary in one process with its tests in a random order, so that a test which passes only after
# (or only without) another one shows. It gets the properties of the binary's per-test entries (their
# environment above all). GoogleTest prints the seed first ("Randomizing tests' orders with a seed of
# N"); GTEST_RANDOM_SEED=N in ctest's environment replays that order.
function(zelk_add_shuffled_run target)
  if(NOT ZELK_SHUFFLED_RUNS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY;TEST_FILTER" "EXTRA_ARGS;PROPERTIES" ${ARGN})
  set(name ${target}.shuffled)
  if(TEST ${name})
    return()
  endif()
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(filter "")
  if(ARG_TEST_FILTER)
    set(filter --gtest_filter=${ARG_TEST_FILTER})
  endif()
  add_test(NAME ${name} COMMAND ${target} --gtest_shuffle ${filter} ${ARG_EXTRA_ARGS}
           WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
  if(ARG_PROPERTIES)
    set_tests_properties(${name} PROPERTIES ${ARG_PROPERTIES})
  endif()
  # The whole binary takes as long as all its tests together; "ctest -L shuffled" runs only these.
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS shuffled)
endfunction()

# Every GoogleTest binary, wherever its directory registers it, also gets its shuffled whole run.
# Wraps GoogleTest.cmake's gtest_discover_tests: CMake keeps the definition a function replaces
# reachable under the name with a leading underscore.
function(gtest_discover_tests target)
  _gtest_discover_tests(${target} ${ARGN})
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY;TEST_FILTER" "EXTRA_ARGS;PROPERTIES" ${ARGN})
  set(forward "")
  foreach(keyword WORKING_DIRECTORY TEST_FILTER EXTRA_ARGS PROPERTIES)
    if(DEFINED ARG_${keyword})
      list(APPEND forward ${keyword} ${ARG_${keyword}})
    endif()
  endforeach()
  zelk_add_shuffled_run(${target} ${forward})
endfunction()

# Lists the non-test sources of a directory: every .cc except *_unittest.cc,
# *_fuzzer.cc and *_benchmark.cc.
function(zelk_glob_sources out dir)
  file(GLOB _all CONFIGURE_DEPENDS ${dir}/*.cc)
  list(FILTER _all EXCLUDE REGEX "(_unittest|_fuzzer|_benchmark)\\.cc$")
  set(${out} ${_all} PARENT_SCOPE)
endfunction()

function(zelk_glob_unittests out dir)
  file(GLOB _all CONFIGURE_DEPENDS ${dir}/*_unittest.cc)
  set(${out} ${_all} PARENT_SCOPE)
endfunction()

# BoringSSL as Debian ships it for Android tools: headers under /usr/include/android, libraries in an
# android/ subfolder of the multiarch library folder. Only its libcrypto is used.
find_library(ZELK_BORINGSSL_CRYPTO NAMES crypto libcrypto.so.0
             PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/android NO_DEFAULT_PATH REQUIRED)
add_library(boringssl::crypto SHARED IMPORTED GLOBAL)
set_target_properties(boringssl::crypto PROPERTIES
  IMPORTED_LOCATION ${ZELK_BORINGSSL_CRYPTO}
  INTERFACE_INCLUDE_DIRECTORIES /usr/include/android)

pkg_check_modules(LIBZMQ REQUIRED IMPORTED_TARGET GLOBAL libzmq)
