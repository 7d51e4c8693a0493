# zelk_add_resource_pack(<target> ROOT <folder> HEADER <include path> TABLE <name> PACK <name>
#                        IDR_PREFIX <prefix> [PATH_PREFIX <prefix>] [FIRST_ID <id> | IDS <ids...>]
#                        [ORDER <paths...>])
# Builds the static library <target> from a header and a source that the build generates, with
# cmake/generate_resource_pack.cmake, from every file under ROOT: IDR_ constants, a path table and
# a compiled-in data pack holding the files' bytes. The generated files live under the build tree;
# code includes the header by HEADER ("zelk/grit/zelk_extension_resources.h").
function(zelk_add_resource_pack target)
  cmake_parse_arguments(ARG "" "ROOT;HEADER;TABLE;PACK;IDR_PREFIX;PATH_PREFIX;FIRST_ID" "IDS;ORDER"
                        ${ARGN})
  set(gen_dir ${CMAKE_CURRENT_BINARY_DIR}/gen)
  set(header ${gen_dir}/${ARG_HEADER})
  string(REGEX REPLACE "\\.h$" ".cc" source ${header})
  string(TOUPPER "${ARG_HEADER}_" guard)
  string(REGEX REPLACE "[^A-Z0-9]" "_" guard "${guard}")
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS LIST_DIRECTORIES false ${ARG_ROOT}/*)

  # Lists travel to the script joined with "|": a ";" would split the command line.
  set(id_args -DFIRST_ID=${ARG_FIRST_ID})
  if(ARG_IDS)
    list(JOIN ARG_IDS "|" ids)
    set(id_args -DIDS=${ids})
  endif()
  list(JOIN ARG_ORDER "|" order)
  set(script ${PROJECT_SOURCE_DIR}/cmake/generate_resource_pack.cmake)
  add_custom_command(
    OUTPUT ${header} ${source}
    COMMAND ${CMAKE_COMMAND} -DROOT=${ARG_ROOT} -DPATH_PREFIX=${ARG_PATH_PREFIX} ${id_args}
            "-DORDER=${order}" -DIDR_PREFIX=${ARG_IDR_PREFIX} -DTABLE=${ARG_TABLE}
            -DPACK=${ARG_PACK} -DHEADER=${header} -DHEADER_INCLUDE=${ARG_HEADER} -DSOURCE=${source}
            -DGUARD=${guard} -DSOURCE_ROOT=${PROJECT_SOURCE_DIR} -P ${script}
    DEPENDS ${inputs} ${script}
    COMMENT "Generating the resource pack ${ARG_HEADER}"
    VERBATIM)
  add_library(${target} STATIC ${source} ${header})
  target_include_directories(${target} PUBLIC ${gen_dir})
  target_link_libraries(${target} PUBLIC ui_base)
endfunction()
