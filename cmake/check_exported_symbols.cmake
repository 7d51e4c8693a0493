# cmake -DNM=<nm> -DLIBRARY=<shared library> -DEXPECTED=<symbol;...> -P check_exported_symbols.cmake
# Lists the library's exported defined dynamic symbols (nm -D --defined-only) and fails on any symbol
# outside EXPECTED, and on any of EXPECTED that is missing.
cmake_minimum_required(VERSION 3.25)
foreach(var NM LIBRARY EXPECTED)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "check_exported_symbols: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "check_exported_symbols: ${NM} failed on ${LIBRARY} (${status}): ${errors}")
endif()

# Markers some linkers define in every shared object; they carry no code.
set(linker_markers _init _fini _edata _end __bss_start)

string(REPLACE "\n" ";" lines "${listing}")
set(found "")
set(unexpected "")
foreach(line IN LISTS lines)
  # "<address> <type> <name>", the name possibly versioned ("name@@VERSION").
  if(NOT line MATCHES "^[0-9a-fA-F]+ [A-Za-z] ([^ @]+)")
    continue()
  endif()
  set(symbol ${CMAKE_MATCH_1})
  list(APPEND found ${symbol})
  if(NOT symbol IN_LIST EXPECTED AND NOT symbol IN_LIST linker_markers)
    list(APPEND unexpected ${symbol})
  endif()
endforeach()

set(missing "")
foreach(symbol IN LISTS EXPECTED)
  if(NOT symbol IN_LIST found)
    list(APPEND missing ${symbol})
  endif()
endforeach()

if(unexpected OR missing)
  list(LENGTH unexpected unexpected_count)
  # A leak of a whole archive is thousands of names: the first ones say enough.
  list(SUBLIST unexpected 0 40 shown)
  list(JOIN shown "\n  " unexpected_text)
  if(unexpected_count GREATER 40)
    string(APPEND unexpected_text "\n  ...")
  endif()
  list(JOIN missing ", " missing_text)
  message(FATAL_ERROR "${LIBRARY} exports ${unexpected_count} unexpected symbol(s):\n  ${unexpected_text}\n"
                      "missing: ${missing_text}")
endif()
list(JOIN EXPECTED ", " expected_text)
message(STATUS "${LIBRARY} exports only ${expected_text}")
