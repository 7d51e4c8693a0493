# zelk_add_locale_pack(<target> MESSAGES <file> HEADER <include path> PACK <name>)
# Builds the static library <target> from a header and a source that the build generates, with
# cmake/generate_locale_pack.cmake, from one locale's message file: IDS_ constants and a compiled-in
# locale pack of the messages' UTF-8 texts, which ui::ResourceBundle::AddLocaleDataPackFromEntries
# takes. Code includes the header by HEADER ("zelk/grit/zelk_strings.h").
function(zelk_add_locale_pack target)
  cmake_parse_arguments(ARG "" "MESSAGES;HEADER;PACK" "" ${ARGN})
  set(gen_dir ${CMAKE_CURRENT_BINARY_DIR}/gen)
  set(header ${gen_dir}/${ARG_HEADER})
  string(REGEX REPLACE "\\.h$" ".cc" source ${header})
  string(TOUPPER "${ARG_HEADER}_" guard)
  string(REGEX REPLACE "[^A-Z0-9]" "_" guard "${guard}")
  set(script ${PROJECT_SOURCE_DIR}/cmake/generate_locale_pack.cmake)
  add_custom_command(
    OUTPUT ${header} ${source}
    COMMAND ${CMAKE_COMMAND} -DMESSAGES=${ARG_MESSAGES} -DPACK=${ARG_PACK} -DHEADER=${header}
            -DHEADER_INCLUDE=${ARG_HEADER} -DSOURCE=${source} -DGUARD=${guard}
            -DSOURCE_ROOT=${PROJECT_SOURCE_DIR} -P ${script}
    DEPENDS ${ARG_MESSAGES} ${script}
    COMMENT "Generating the locale pack ${ARG_HEADER}"
    VERBATIM)
  add_library(${target} STATIC ${source} ${header})
  target_include_directories(${target} PUBLIC ${gen_dir})
  target_link_libraries(${target} PUBLIC ui_base)
endfunction()
