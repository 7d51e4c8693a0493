# Generates a compiled-in resource pack from a folder: run with `cmake -P` by zelk_add_resource_pack()
# (cmake/resource_pack.cmake), so the build needs no tool besides CMake itself.
#
# Input variables (-D):
#   ROOT         folder whose files (recursively) become resources
#   PATH_PREFIX  prefix of every table path ("zelk_extension/extension"); empty for none
#   FIRST_ID     identifier of the first entry; the others follow one apart in table order
#   IDS          instead of FIRST_ID: ";"-separated identifiers, one for each entry in table order
#   ORDER        ";"-separated paths (relative to ROOT) that lead the table, in this order; every other
#                file follows, sorted by path
#   IDR_PREFIX   prefix of the generated IDR_ names
#   TABLE        name of the generated path table (webui::ResourcePath[]); its size is <TABLE>Size
#   PACK         name of the generated data pack (ui::DataPackEntry[]); its size is <PACK>Size
#   HEADER       output header (absolute path)
#   HEADER_INCLUDE  the include path of that header, as the source includes it
#   SOURCE       output source (absolute path)
#   GUARD        header guard
#   SOURCE_ROOT  optional; ROOT is named relative to it in the generated files' first line
#
# An entry's IDR_ name is IDR_PREFIX, "_" and its path in upper case with every other character
# turned into "_". Two paths giving one name, a path with a quote or backslash, an ORDER path that is
# not in ROOT, an IDS list of the wrong length and an empty ROOT stop the build with an error.

# zelk_add_resource_pack() passes its lists joined with "|".
string(REPLACE "|" ";" ORDER "${ORDER}")
if(DEFINED IDS)
  string(REPLACE "|" ";" IDS "${IDS}")
endif()

foreach(var ROOT IDR_PREFIX TABLE PACK HEADER HEADER_INCLUDE SOURCE GUARD)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "generate_resource_pack: ${var} is not set")
  endif()
endforeach()
if(NOT DEFINED IDS AND (NOT DEFINED FIRST_ID OR FIRST_ID STREQUAL ""))
  message(FATAL_ERROR "generate_resource_pack: neither FIRST_ID nor IDS is set")
endif()
if(NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "generate_resource_pack: ${ROOT} is not a folder")
endif()

file(GLOB_RECURSE all_files LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/*")
list(SORT all_files COMPARE STRING)
if(NOT all_files)
  message(FATAL_ERROR "generate_resource_pack: ${ROOT} holds no files")
endif()

set(ordered "")
foreach(path IN LISTS ORDER)
  list(FIND all_files "${path}" index)
  if(index EQUAL -1)
    message(FATAL_ERROR "generate_resource_pack: ${path} is listed first but is not in ${ROOT}")
  endif()
  list(APPEND ordered "${path}")
  list(REMOVE_AT all_files ${index})
endforeach()
list(APPEND ordered ${all_files})
list(LENGTH ordered count)
if(DEFINED IDS)
  list(LENGTH IDS id_count)
  if(NOT id_count EQUAL count)
    message(FATAL_ERROR "generate_resource_pack: ${ROOT} holds ${count} files but IDS has ${id_count}")
  endif()
endif()

set(shown_root "${ROOT}")
if(DEFINED SOURCE_ROOT AND NOT SOURCE_ROOT STREQUAL "")
  file(RELATIVE_PATH shown_root "${SOURCE_ROOT}" "${ROOT}")
endif()
set(header "// Generated from ${shown_root} by cmake/generate_resource_pack.cmake. Do not edit.\n")
string(APPEND header "#ifndef ${GUARD}\n#define ${GUARD}\n\n#include <cstddef>\n\n")
string(APPEND header "#include \"ui/base/resource/data_pack.h\"\n")
string(APPEND header "#include \"ui/base/webui/resource_path.h\"\n\n")

set(source "// Generated from ${shown_root} by cmake/generate_resource_pack.cmake. Do not edit.\n")
string(APPEND source "#include \"${HEADER_INCLUDE}\"\n\n#include <iterator>\n\nnamespace {\n\n")

set(table "")
set(pack "")
set(names "")
set(next_id "${FIRST_ID}")
set(position 0)
foreach(path IN LISTS ordered)
  if(DEFINED IDS)
    list(GET IDS ${position} id)
  else()
    set(id ${next_id})
    math(EXPR next_id "${next_id} + 1")
  endif()
  math(EXPR position "${position} + 1")
  if(path MATCHES "[\"\\]")
    message(FATAL_ERROR "generate_resource_pack: the path ${path} holds a quote or backslash")
  endif()
  string(TOUPPER "${path}" name)
  string(REGEX REPLACE "[^A-Z0-9]" "_" name "${name}")
  set(name "${IDR_PREFIX}_${name}")
  list(FIND names "${name}" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "generate_resource_pack: two files of ${ROOT} give the name ${name}")
  endif()
  list(APPEND names "${name}")

  if(PATH_PREFIX STREQUAL "")
    set(table_path "${path}")
  else()
    set(table_path "${PATH_PREFIX}/${path}")
  endif()
  string(APPEND header "#define ${name} ${id}\n")
  string(APPEND table "    {\"${table_path}\", ${name}},\n")

  # The bytes as a string literal of \x escapes, 32 bytes a line; the literal's own NUL is not part
  # of the resource.
  file(READ "${ROOT}/${path}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  set(escaped "")
  set(offset 0)
  while(offset LESS hex_length)
    string(SUBSTRING "${hex}" ${offset} 64 chunk)
    string(REGEX REPLACE "(..)" "\\\\x\\1" chunk "${chunk}")
    string(APPEND escaped "\n    \"${chunk}\"")
    math(EXPR offset "${offset} + 64")
  endwhile()
  if(size EQUAL 0)
    set(escaped " \"\"")
  endif()
  string(APPEND source "// ${table_path}\nconstexpr char k${name}[] =${escaped};\n")
  string(APPEND source "static_assert(sizeof(k${name}) == ${size} + 1);\n\n")
  string(APPEND pack "    {${name}, std::string_view(k${name}, ${size})},\n")
endforeach()

string(APPEND header "\nextern const webui::ResourcePath ${TABLE}[];\nextern const size_t ${TABLE}Size;\n\n")
string(APPEND header "extern const ui::DataPackEntry ${PACK}[];\nextern const size_t ${PACK}Size;\n\n")
string(APPEND header "#endif  // ${GUARD}\n")

string(APPEND source "}  // namespace\n\n")
string(APPEND source "const webui::ResourcePath ${TABLE}[] = {\n${table}};\n")
string(APPEND source "const size_t ${TABLE}Size = std::size(${TABLE});\n\n")
string(APPEND source "const ui::DataPackEntry ${PACK}[] = {\n${pack}};\n")
string(APPEND source "const size_t ${PACK}Size = std::size(${PACK});\n")

# Rewrite only on a change, so that unchanged input rebuilds nothing.
include("${CMAKE_CURRENT_LIST_DIR}/write_if_changed.cmake")
zelk_write_if_changed("${HEADER}" "${header}")
zelk_write_if_changed("${SOURCE}" "${source}")
