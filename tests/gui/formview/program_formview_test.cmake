# A program's formview (add_form_windows' PROGRAM_formview) previews with the program's
# classes, so a description fails in the preview exactly as the program's build fails it:
#   - the program's own descriptions preview (0, a picture)
#   - a mistyped handler, a mistyped root class, an unknown control class: the preview exits
#     with 1 and prints the line the program's formcheck prints
#   - a layout that would show badly previews, with the warnings formcheck prints
#   - the plain formview, which knows no program, still shows the mistyped handler
#
#   cmake -DFORMVIEW=path -DPROGRAM_FORMVIEW=path -DPROGRAM_FORMCHECK=path -DFORMS_DIR=forms
#         -DWORK_DIR=scratch -P program_formview_test.cmake

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../unit/tools/script_checks.cmake)
require_definitions(FORMVIEW PROGRAM_FORMVIEW PROGRAM_FORMCHECK FORMS_DIR WORK_DIR)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(ENV{QT_QPA_PLATFORM} offscreen)
file(READ ${FORMS_DIR}/Unit2.form unit2)

# run(VIEWER FILE): sets `code` and `out` (standard output and error together) of a screenshot.
macro(run viewer file)
  execute_process(COMMAND ${viewer} --screenshot ${WORK_DIR}/shot.png ${file}
                  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE code OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
endmacro()

foreach(unit Unit1 Unit2)
  file(REMOVE ${WORK_DIR}/shot.png)
  run(${PROGRAM_FORMVIEW} ${FORMS_DIR}/${unit}.form)
  if(NOT code EQUAL 0 OR NOT EXISTS ${WORK_DIR}/shot.png)
    fail("${unit}.form does not preview (exit code ${code}):\n${out}")
  endif()
endforeach()

# mistake(NAME CLASS FROM TO): Unit2.form with FROM replaced by TO fails the preview with the
# message formcheck gives it checked against CLASS.
function(mistake name class from to)
  string(REPLACE "${from}" "${to}" edited "${unit2}")
  set(file ${name}.form)
  file(WRITE ${WORK_DIR}/${file} "${edited}")
  execute_process(COMMAND ${PROGRAM_FORMCHECK} ${class} ${file} WORKING_DIRECTORY ${WORK_DIR}
                  RESULT_VARIABLE check_code ERROR_VARIABLE expected)
  if(check_code EQUAL 0 OR NOT expected MATCHES "^${file}:[0-9]+:[0-9]+: error: ")
    fail("${name}: formcheck does not refuse it (exit code ${check_code}):\n${expected}")
  endif()
  run(${PROGRAM_FORMVIEW} ${file})
  if(NOT code EQUAL 1 OR NOT out STREQUAL expected)
    fail("${name}: the preview (exit code ${code}) printed\n${out}instead of\n${expected}")
  endif()
endfunction()

mistake(handler TForm2 "OnClick = Button1Click" "OnClick = Button1Clik")
mistake(root_class TFrom2 "object Form2: TForm2" "object Form2: TFrom2")
mistake(control_class TForm2 "object Button1: TButton" "object Button1: TButon")

# A layout that would show badly: the preview shows it with the warnings formcheck gives.
string(REPLACE "  Height = 169\n" "  Height = 9\n" low "${unit2}")
file(WRITE ${WORK_DIR}/low.form "${low}")
execute_process(COMMAND ${PROGRAM_FORMCHECK} TForm2 low.form WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE check_code ERROR_VARIABLE expected)
if(NOT check_code EQUAL 0 OR NOT expected MATCHES "^low.form:4:3: warning: form 'Form2' is 466 x 9")
  fail("formcheck does not warn of the low form (exit code ${check_code}):\n${expected}")
endif()
foreach(viewer ${PROGRAM_FORMVIEW} ${FORMVIEW})
  run(${viewer} low.form)
  if(NOT code EQUAL 0 OR NOT out STREQUAL expected)
    fail("${viewer} (exit code ${code}) printed\n${out}instead of\n${expected}")
  endif()
endforeach()

run(${FORMVIEW} handler.form)
if(NOT code EQUAL 0)
  fail("the plain formview refuses a handler it cannot know of (exit code ${code}):\n${out}")
endif()

finish_checks()
