# What the tools' script tests share. Include it before the first check:
#   require_definitions(VAR...)  stops the script unless each -DVAR=... was given
#   fail(TEXT)                   reports a failed check and counts it; the script goes on
#   finish_checks()              fails the script when any check failed
set(failures 0)

macro(fail text)
  message(SEND_ERROR "${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

function(require_definitions)
  cmake_path(GET CMAKE_SCRIPT_MODE_FILE FILENAME script)
  foreach(var IN LISTS ARGN)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "${script} needs -D${var}=...")
    endif()
  endforeach()
endfunction()

macro(finish_checks)
  if(failures GREATER 0)
    message(FATAL_ERROR "${failures} check(s) failed")
  endif()
endmacro()
