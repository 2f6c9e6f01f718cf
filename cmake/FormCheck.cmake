# The form descriptions a program carries, checked against the classes they load into as the
# program is built, so that a description that does not match its class fails the build
# instead of the window's first opening.
#
#   check_form_descriptions(target DESCRIPTION CLASS [DESCRIPTION CLASS...])
#     As part of building target, checks each DESCRIPTION (relative paths are taken from the
#     current source directory) with formcheck against the window class CLASS it loads into.
#     A mismatch fails the build with "DESCRIPTION:LINE:COLUMN: error: ...", the path as the
#     source tree names it. Each check leaves a stamp, ${CMAKE_CURRENT_BINARY_DIR}/NAME.checked,
#     and runs again only when its description or formcheck changes; formcheck carries the
#     class tables, so a change to a window class rebuilds it and checks again. A checker that
#     is missing, or a description it cannot read, fails the build too.
#
# FORMCHECK_EXECUTABLE is the checker, formcheck built with the program's classes: the name of
# a target of this build, or a file (a native build's in a cross build). add_form_windows
# (FormWindows.cmake) sets it to the program's own.

include_guard(GLOBAL)

function(check_form_descriptions target)
  list(LENGTH ARGN count)
  math(EXPR odd "${count} % 2")
  if(count EQUAL 0 OR odd)
    message(FATAL_ERROR "check_form_descriptions: give pairs of a description and its class")
  endif()
  if(NOT FORMCHECK_EXECUTABLE)
    message(FATAL_ERROR "check_form_descriptions: FORMCHECK_EXECUTABLE is not set")
  endif()
  if(TARGET ${FORMCHECK_EXECUTABLE})
    set(checker ${FORMCHECK_EXECUTABLE})
    set(command $<TARGET_FILE:${FORMCHECK_EXECUTABLE}>)
  else()
    set(checker ${FORMCHECK_EXECUTABLE})
    set(command ${FORMCHECK_EXECUTABLE})
  endif()
  set(stamps)
  while(ARGN)
    list(POP_FRONT ARGN description class)
    cmake_path(ABSOLUTE_PATH description BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    cmake_path(GET description FILENAME name)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${description} NORMALIZE inside)
    if(inside)
      cmake_path(RELATIVE_PATH description BASE_DIRECTORY ${PROJECT_SOURCE_DIR}
                 OUTPUT_VARIABLE shown)
    else()
      set(shown ${description})
    endif()
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.checked)
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${command} --stamp ${stamp} ${class} ${shown}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      DEPENDS ${description} ${checker}
      COMMENT "Checking form ${shown} against ${class}"
      VERBATIM)
    list(APPEND stamps ${stamp})
  endwhile()
  # As sources the stamps are made with the target's other generated files, in parallel
  # with the conversion of the same descriptions, and before anything of it is compiled.
  target_sources(${target} PRIVATE ${stamps})
endfunction()
