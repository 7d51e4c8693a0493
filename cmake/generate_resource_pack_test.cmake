# Runs generate_resource_pack.cmake on small folders and checks what it refuses and what it writes.
# Run with -DWORK_DIR=<scratch folder> -P.
set(script ${CMAKE_CURRENT_LIST_DIR}/generate_resource_pack.cmake)
file(REMOVE_RECURSE ${WORK_DIR})

# run_generator(<case> <expect: ok|fail> <expected text> <args...>)
function(run_generator name expect expected_text)
  set(out ${WORK_DIR}/${name}/out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${WORK_DIR}/${name}/in -DIDR_PREFIX=IDR_T -DTABLE=kTable
            -DPACK=kPack -DHEADER=${out}/t.h -DHEADER_INCLUDE=t.h -DSOURCE=${out}/t.cc -DGUARD=T_H_
            ${ARGN} -P ${script}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # CMake wraps its error text; match on one line.
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  if(expect STREQUAL "fail")
    if(result EQUAL 0)
      message(FATAL_ERROR "${name}: the generator accepted what it must refuse")
    endif()
    if(NOT output MATCHES "${expected_text}")
      message(FATAL_ERROR "${name}: expected \"${expected_text}\" in:\n${output}")
    endif()
  else()
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${name}: the generator failed:\n${output}")
    endif()
    file(READ ${out}/t.h header)
    file(READ ${out}/t.cc source)
    if(NOT "${header}${source}" MATCHES "${expected_text}")
      message(FATAL_ERROR "${name}: expected \"${expected_text}\" in:\n${header}${source}")
    endif()
  endif()
endfunction()

file(WRITE ${WORK_DIR}/clash/in/a-b.js "1")
file(WRITE ${WORK_DIR}/clash/in/a_b.js "2")
run_generator(clash fail "two files of .* give the name IDR_T_A_B_JS" -DFIRST_ID=1)

file(WRITE ${WORK_DIR}/missing_first/in/b.js "1")
run_generator(missing_first fail "a.js is listed first but is not in" -DFIRST_ID=1 -DORDER=a.js)

file(WRITE ${WORK_DIR}/ids_count/in/a.js "1")
file(WRITE ${WORK_DIR}/ids_count/in/b.js "2")
run_generator(ids_count fail "holds 2 files but IDS has 1" -DIDS=7)

file(MAKE_DIRECTORY ${WORK_DIR}/empty/in)
run_generator(empty fail "holds no files" -DFIRST_ID=1)

file(WRITE ${WORK_DIR}/quote/in/a\"b.js "1")
run_generator(quote fail "holds a quote or backslash" -DFIRST_ID=1)

# Explicit identifiers follow table order: the ORDER file first, then the rest sorted.
file(WRITE ${WORK_DIR}/ids/in/z/manifest.json "{}")
file(WRITE ${WORK_DIR}/ids/in/b.js "")
file(WRITE ${WORK_DIR}/ids/in/a.js "é")
run_generator(ids ok
  "#define IDR_T_Z_MANIFEST_JSON 247\n#define IDR_T_A_JS 250\n#define IDR_T_B_JS 16601\n.*\"\\\\xc3\\\\xa9\".*{IDR_T_B_JS, std::string_view\\(kIDR_T_B_JS, 0\\)}"
  "-DIDS=247|250|16601" -DORDER=z/manifest.json)
