# Generates a compiled-in locale pack from one locale's message file: run with `cmake -P` by
# zelk_add_locale_pack() (cmake/locale_pack.cmake).
#
# The message file is a JSON object from each message's IDS_ name to {"id": <number>, "message":
# <text>}; placeholders are written "$1" to "$9" as the platform's formatted messages expect.
#
# Input variables (-D):
#   MESSAGES        the message file (absolute path)
#   PACK            name of the generated data pack (ui::DataPackEntry[]); its size is <PACK>Size
#   HEADER          output header (absolute path): the IDS_ constants and the pack's declaration
#   HEADER_INCLUDE  the include path of that header, as the source includes it
#   SOURCE          output source (absolute path)
#   GUARD           header guard
#   SOURCE_ROOT     optional; MESSAGES is named relative to it in the generated files' first line
#
# A file that is no JSON object, a name that is not IDS_ followed by upper-case letters, digits and
# underscores, an identifier that is not a whole number from 1 to 65535, two messages with one
# identifier and a message that is no text stop the build with an error.

foreach(var MESSAGES PACK HEADER HEADER_INCLUDE SOURCE GUARD)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "generate_locale_pack: ${var} is not set")
  endif()
endforeach()
if(NOT EXISTS "${MESSAGES}")
  message(FATAL_ERROR "generate_locale_pack: ${MESSAGES} does not exist")
endif()

file(READ "${MESSAGES}" json)
string(JSON top_type ERROR_VARIABLE json_error TYPE "${json}")
if(json_error OR NOT top_type STREQUAL "OBJECT")
  message(FATAL_ERROR "generate_locale_pack: ${MESSAGES} is not a JSON object ${json_error}")
endif()
string(JSON count LENGTH "${json}")
if(count EQUAL 0)
  message(FATAL_ERROR "generate_locale_pack: ${MESSAGES} holds no messages")
endif()

# Collect "<id zero-padded>|<name>" so that one sort puts the pack in identifier order.
set(entries "")
set(seen_ids "")
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON name MEMBER "${json}" ${index})
  if(NOT name MATCHES "^IDS_[A-Z0-9_]+$")
    message(FATAL_ERROR "generate_locale_pack: ${name} is no IDS_ name")
  endif()
  string(JSON id_type ERROR_VARIABLE err TYPE "${json}" "${name}" id)
  string(JSON id ERROR_VARIABLE err GET "${json}" "${name}" id)
  if(NOT id_type STREQUAL "NUMBER" OR NOT id MATCHES "^[0-9]+$" OR id LESS 1 OR id GREATER 65535)
    message(FATAL_ERROR "generate_locale_pack: ${name} needs an id from 1 to 65535")
  endif()
  list(FIND seen_ids "${id}" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "generate_locale_pack: two messages have the id ${id}")
  endif()
  list(APPEND seen_ids "${id}")
  string(JSON message_type ERROR_VARIABLE err TYPE "${json}" "${name}" message)
  if(NOT message_type STREQUAL "STRING")
    message(FATAL_ERROR "generate_locale_pack: ${name} has no message text")
  endif()
  string(LENGTH "00000${id}" padded_length)
  math(EXPR start "${padded_length} - 5")
  string(SUBSTRING "00000${id}" ${start} 5 padded)
  list(APPEND entries "${padded}|${name}")
endforeach()
list(SORT entries)

set(shown "${MESSAGES}")
if(DEFINED SOURCE_ROOT AND NOT SOURCE_ROOT STREQUAL "")
  file(RELATIVE_PATH shown "${SOURCE_ROOT}" "${MESSAGES}")
endif()
set(header "// Generated from ${shown} by cmake/generate_locale_pack.cmake. Do not edit.\n")
string(APPEND header "#ifndef ${GUARD}\n#define ${GUARD}\n\n#include <cstddef>\n\n")
string(APPEND header "#include \"ui/base/resource/data_pack.h\"\n\n")
set(source "// Generated from ${shown} by cmake/generate_locale_pack.cmake. Do not edit.\n")
string(APPEND source "#include \"${HEADER_INCLUDE}\"\n\n#include <iterator>\n\nnamespace {\n\n")
set(pack "")

foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^[0-9]+\\|" "" name "${entry}")
  string(JSON id GET "${json}" "${name}" id)
  string(JSON text GET "${json}" "${name}" message)
  string(APPEND header "#define ${name} ${id}\n")
  # The text's UTF-8 bytes as \x escapes, so no character of it can end the literal.
  string(HEX "${text}" hex)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
  string(APPEND source "constexpr char k${name}[] = \"${escaped}\";\n")
  string(APPEND source "static_assert(sizeof(k${name}) == ${size} + 1);\n")
  string(APPEND pack "    {${name}, std::string_view(k${name}, ${size})},\n")
endforeach()

string(APPEND header "\nextern const ui::DataPackEntry ${PACK}[];\nextern const size_t ${PACK}Size;\n\n")
string(APPEND header "#endif  // ${GUARD}\n")
string(APPEND source "\n}  // namespace\n\n")
string(APPEND source "const ui::DataPackEntry ${PACK}[] = {\n${pack}};\n")
string(APPEND source "const size_t ${PACK}Size = std::size(${PACK});\n")

# Rewrite only on a change, so that unchanged input rebuilds nothing.
include("${CMAKE_CURRENT_LIST_DIR}/write_if_changed.cmake")
zelk_write_if_changed("${HEADER}" "${header}")
zelk_write_if_changed("${SOURCE}" "${source}")
