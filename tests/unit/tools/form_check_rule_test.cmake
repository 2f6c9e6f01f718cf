# The build rule of cmake/FormCheck.cmake, in a project of its own that checks a copy of
# forms/Unit2.form against TForm2 with this build's checker of the program's classes:
#   - the unchanged description builds and leaves its stamp; a second build does nothing
#   - each of six mistakes in it fails the build with FILE:LINE:COL: error: and the wrong
#     name, and leaves no stamp; the description put right builds again
#   - a changed checker checks again; a missing one fails the build
#
#   cmake -DFORMCHECK=path -DFORMS_DIR=forms -DMODULE_DIR=cmake -DNINJA=path -DWORK_DIR=scratch
#         -P form_check_rule_test.cmake

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/script_checks.cmake)
require_definitions(FORMCHECK FORMS_DIR MODULE_DIR NINJA WORK_DIR)

file(REMOVE_RECURSE ${WORK_DIR})
set(project ${WORK_DIR}/project)
set(build ${WORK_DIR}/build)
set(stamp ${build}/Unit2.form.checked)
set(description ${project}/forms/Unit2.form)
file(MAKE_DIRECTORY ${project}/forms)
# A copy, so that the checker can be changed and removed without touching this build's.
set(checker ${WORK_DIR}/formcheck)
file(COPY_FILE ${FORMCHECK} ${checker})
file(WRITE ${project}/CMakeLists.txt "
cmake_minimum_required(VERSION 3.25)
project(form_check_rule NONE)
list(APPEND CMAKE_MODULE_PATH ${MODULE_DIR})
include(FormCheck)
set(FORMCHECK_EXECUTABLE ${checker})
add_custom_target(program ALL)
check_form_descriptions(program forms/Unit2.form TForm2)
")
file(READ ${FORMS_DIR}/Unit2.form original)
file(WRITE ${description} "${original}")

execute_process(COMMAND ${CMAKE_COMMAND} -G Ninja -DCMAKE_MAKE_PROGRAM=${NINJA} -S ${project}
                        -B ${build}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "configuring the project failed:\n${out}")
endif()

# Sets `code` and `out` (standard output and error together) of one build.
# The kernel stamps files from a clock that ticks every few milliseconds, and ninja rebuilds
# only what is strictly older than its input: an edit made in the tick the last build ended
# in would look already checked. So each build waits out that tick before it returns.
macro(build_project)
  execute_process(COMMAND ${NINJA} -C ${build} RESULT_VARIABLE code OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.05)
endmacro()

build_project()
if(NOT code EQUAL 0 OR NOT EXISTS ${stamp})
  fail("the unchanged description does not build (exit code ${code}):\n${out}")
endif()
build_project()
if(NOT out MATCHES "no work to do")
  fail("a second build checked again:\n${out}")
endif()

# mistake(NAME FROM TO MESSAGE): FROM in the description replaced by TO fails the build with
# MESSAGE, and leaves no stamp; the description put right builds again.
function(mistake name from to expected)
  string(FIND "${original}" "${from}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${name}: forms/Unit2.form has no '${from}' to change")
    return()
  endif()
  string(REPLACE "${from}" "${to}" edited "${original}")
  file(WRITE ${description} "${edited}")
  build_project()
  string(FIND "${out}" "${expected}\n" found)
  if(code EQUAL 0 OR found EQUAL -1)
    message(SEND_ERROR "${name}: the build (exit code ${code}) does not fail with\n"
                       "  ${expected}\n${out}")
  endif()
  if(EXISTS ${stamp})
    message(SEND_ERROR "${name}: the failed check left its stamp")
  endif()
  file(WRITE ${description} "${original}")
  build_project()
  if(NOT code EQUAL 0)
    message(SEND_ERROR "${name}: the description put right does not build:\n${out}")
  endif()
endfunction()

mistake("unknown handler" "OnClick = Button1Click" "OnClick = Button1Clik"
  "forms/Unit2.form:30:15: error: handler 'Button1Clik' for 'OnClick' of 'Button1' is not a published method of TForm2 (did you mean 'Button1Click'?)")
mistake("unknown property" "    Caption = 'hi" "    Captoin = 'hi"
  "forms/Unit2.form:21:5: error: unknown property 'Captoin' on 'Label1' (class TLabel) (did you mean 'Caption'?)")
mistake("field's component of another class" "object Label1: TLabel" "object Label1: TButton"
  "forms/Unit2.form:16:3: error: published field 'Label1' of TForm2 is a TLabel, but component 'Label1' is a TButton")
mistake("field without a component" "object Label1: TLabel" "object Label2: TLabel"
  "forms/Unit2.form:1:1: error: published field 'Label1' of TForm2 has no component in the description (did you mean component 'Label2' at line 16?)")
mistake("value of the wrong kind" "    Left = 88" "    Left = '88'"
  "forms/Unit2.form:17:12: error: property 'Left' of 'Label1' (class TLabel) expects an integer, found a string")
mistake("unknown class" "object Button1: TButton" "object Button1: TButon"
  "forms/Unit2.form:23:3: error: unknown class 'TButon' of component 'Button1' (did you mean 'TButton'?)")

file(TOUCH ${checker})
build_project()
if(NOT code EQUAL 0 OR NOT out MATCHES "Checking form forms/Unit2.form against TForm2")
  fail("a changed checker did not check again (exit code ${code}):\n${out}")
endif()
file(REMOVE ${checker})
build_project()
if(code EQUAL 0 OR NOT out MATCHES "formcheck")
  fail("the build passed without its checker (exit code ${code}):\n${out}")
endif()

finish_checks()
