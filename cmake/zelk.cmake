# Helpers shared by every directory.

# zelk_add_unittests(<target> SOURCES <files...> LIBS <libs...>)
# Builds one GoogleTest binary and registers each of its tests with CTest.
function(zelk_add_unittests target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "ZELK_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}")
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
