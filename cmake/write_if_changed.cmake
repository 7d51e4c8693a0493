# zelk_write_if_changed(<path> <content>): writes the file only when its content differs, so that a
# generated file that did not change rebuilds nothing. Shared by the pack generators (cmake -P).
function(zelk_write_if_changed path content)
  set(old "")
  if(EXISTS "${path}")
    file(READ "${path}" old)
  endif()
  if(NOT old STREQUAL "${content}")
    file(WRITE "${path}" "${content}")
  endif()
endfunction()
