# The framework's build shape: where the launcher, the framework library and the companion land, and
# how a shared library keeps the static archives it is made of out of its export table.
include_guard(GLOBAL)

# The one folder of the launcher zelk_browser, libzelk_browser_framework.so and browser-control: the
# launcher loads the library from its own folder, and the library's module directory is where the
# control thread finds the companion.
set(ZELK_FRAMEWORK_DIR ${CMAKE_BINARY_DIR}/shell CACHE INTERNAL "The folder of the launcher, the framework and the companion")

# zelk_hide_static_libraries(<shared library target> EXPORTS <symbols...>)
# The library exports <symbols...> and nothing else: not the static archives linked in
# (--exclude-libs), not its own code unless it says __attribute__((visibility("default"))), and not
# the template instances of the standard library's headers, whose namespace asks for default
# visibility whatever the flags say (the version script). Its copy of base, the platform and the
# product then binds to itself, never to another copy in the process.
function(zelk_hide_static_libraries target)
  cmake_parse_arguments(ARG "" "" "EXPORTS" ${ARGN})
  if(NOT ARG_EXPORTS)
    message(FATAL_ERROR "zelk_hide_static_libraries(${target}) needs EXPORTS")
  endif()
  list(JOIN ARG_EXPORTS "; " globals)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
  file(CONFIGURE OUTPUT ${script} CONTENT "{\n  global: ${globals};\n  local: *;\n};\n")
  set_target_properties(${target} PROPERTIES
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${script})
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,--version-script=${script})
endfunction()

# zelk_add_exported_symbols_test(<name> <shared library target> <symbols...>)
# A test that fails when the library's exported defined dynamic symbols are not exactly <symbols...>
# (besides the linker's own section markers), naming each symbol that differs.
function(zelk_add_exported_symbols_test name target)
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:${target}>
                   "-DEXPECTED=${ARGN}" -P ${PROJECT_SOURCE_DIR}/cmake/check_exported_symbols.cmake)
endfunction()
