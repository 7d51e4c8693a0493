# Runs generate_locale_pack.cmake on small message files and checks what it refuses and what it
# writes. Run with -DWORK_DIR=<scratch folder> -P.
set(script ${CMAKE_CURRENT_LIST_DIR}/generate_locale_pack.cmake)
file(REMOVE_RECURSE ${WORK_DIR})

# run_generator(<case> <expect: ok|fail> <expected text> <file content>)
function(run_generator name expect expected_text content)
  set(dir ${WORK_DIR}/${name})
  file(WRITE ${dir}/en.json "${content}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DMESSAGES=${dir}/en.json -DPACK=kPack -DHEADER=${dir}/t.h
            -DHEADER_INCLUDE=t.h -DSOURCE=${dir}/t.cc -DGUARD=T_H_ -P ${script}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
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
    file(READ ${dir}/t.h header)
    file(READ ${dir}/t.cc source)
    if(NOT "${header}${source}" MATCHES "${expected_text}")
      message(FATAL_ERROR "${name}: expected \"${expected_text}\" in:\n${header}${source}")
    endif()
  endif()
endfunction()

run_generator(not_json fail "is not a JSON object" "[1, 2]")
run_generator(broken fail "is not a JSON object" "{\"IDS_A\": ")
run_generator(empty fail "holds no messages" "{}")
run_generator(bad_name fail "ids_a is no IDS_ name" "{\"ids_a\": {\"id\": 1, \"message\": \"a\"}}")
run_generator(no_id fail "IDS_A needs an id" "{\"IDS_A\": {\"message\": \"a\"}}")
run_generator(text_id fail "IDS_A needs an id" "{\"IDS_A\": {\"id\": \"1\", \"message\": \"a\"}}")
run_generator(big_id fail "IDS_A needs an id" "{\"IDS_A\": {\"id\": 65536, \"message\": \"a\"}}")
run_generator(zero_id fail "IDS_A needs an id" "{\"IDS_A\": {\"id\": 0, \"message\": \"a\"}}")
run_generator(fraction_id fail "IDS_A needs an id" "{\"IDS_A\": {\"id\": 1.5, \"message\": \"a\"}}")
run_generator(no_text fail "IDS_A has no message text" "{\"IDS_A\": {\"id\": 1, \"message\": 2}}")
run_generator(same_id fail "two messages have the id 7"
  "{\"IDS_A\": {\"id\": 7, \"message\": \"a\"}, \"IDS_B\": {\"id\": 7, \"message\": \"b\"}}")

# Identifier order in the pack whatever the file's order; every byte escaped, quotes, backslashes,
# semicolons and multi-byte text included.
run_generator(ok ok
  "#define IDS_B 9\n#define IDS_A 10145\n.*kIDS_A\\[\\] = \"\\\\x22\\\\x5c\\\\x3b\\\\xe2\\\\x80\\\\xa6\\\\x24\\\\x31\";.*{IDS_B, std::string_view\\(kIDS_B, 0\\)},\n    {IDS_A, std::string_view\\(kIDS_A, 8\\)}"
  "{\"IDS_A\": {\"id\": 10145, \"message\": \"\\\"\\\\;\\u2026$1\"}, \"IDS_B\": {\"id\": 9, \"message\": \"\"}}")
