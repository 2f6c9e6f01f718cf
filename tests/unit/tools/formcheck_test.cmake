# formcheck as a command: its messages and exit codes.
#   - the program's descriptions match their classes (0, nothing printed)
#   - a description of another class, a class formcheck does not know, a missing file, a
#     directory, a text that does not parse, a binary stream with a wrong handler and a
#     window of more components than a backend can show each fail with 1 and one message in
#     the compilers' format
#   - --help says how to use it (0); a wrong command line gets the usage and 2
#
#   cmake -DFORMCHECK=path -DFORMCONV=path -DFORMS_DIR=forms -DWORK_DIR=scratch
#         -P formcheck_test.cmake

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/script_checks.cmake)
require_definitions(FORMCHECK FORMCONV FORMS_DIR WORK_DIR)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/forms)
file(COPY ${FORMS_DIR}/Unit1.form ${FORMS_DIR}/Unit2.form DESTINATION ${WORK_DIR}/forms)
file(READ ${FORMS_DIR}/Unit2.form unit2)
string(REPLACE "Button1Click" "Button1Clik" wrong_handler "${unit2}")
file(WRITE ${WORK_DIR}/wrong_handler.form "${wrong_handler}")
execute_process(COMMAND ${FORMCONV} wrong_handler.form wrong_handler.fstream
                WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "formconv could not make the stream")
endif()
string(REPLACE "  end\nend\n" "end\n" unclosed "${unit2}")
file(WRITE ${WORK_DIR}/forms/unclosed.form "${unclosed}")
# One component more than a window may hold: Form2, Label1, Button1 and 16382 buttons.
set(buttons "")
foreach(i RANGE 1 16382)
  string(APPEND buttons "  object B${i}: TButton\n  end\n")
endforeach()
string(REGEX REPLACE "end\n$" "${buttons}end\n" crowded "${unit2}")
file(WRITE ${WORK_DIR}/forms/crowded.form "${crowded}")

# expect(EXIT_CODE OUTPUT_REGEX ARG...): formcheck ARG... in WORK_DIR exits with EXIT_CODE
# and prints what OUTPUT_REGEX matches as a whole (standard output and error together).
function(expect exit_code regex)
  execute_process(COMMAND ${FORMCHECK} ${ARGN} WORKING_DIRECTORY ${WORK_DIR}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT code EQUAL exit_code OR NOT out MATCHES "^${regex}$")
    message(SEND_ERROR "formcheck ${ARGN}: exit code ${code}, expected ${exit_code}; printed:\n"
                       "${out}\nexpected what matches:\n${regex}")
  endif()
endfunction()

expect(0 "" TForm1 forms/Unit1.form)
expect(0 "" TForm2 forms/Unit2.form)
expect(1 "forms/Unit1.form:1:1: error: description is for class TForm1, not TForm2\n"
       TForm2 forms/Unit1.form)
expect(1 "forms/Unit2.form: error: formcheck knows no window class 'TForm3': a window class is added to forms/window_classes.cpp\n"
       TForm3 forms/Unit2.form)
expect(1 "forms/Unit3.form: error: cannot open: No such file or directory\n" TForm2 forms/Unit3.form)
expect(1 "forms: error: is a directory, not a form description\n" TForm2 forms)
expect(1 "forms/unclosed.form:[0-9]+:[0-9]+: error: [^\n]*'end'[^\n]*\n" TForm2 forms/unclosed.form)
expect(1 "wrong_handler.fstream: offset 0x[0-9a-f]+: error: handler 'Button1Clik' for 'OnClick' of 'Button1' is not a published method of TForm2 \\(did you mean 'Button1Click'\\?\\)\n"
       TForm2 wrong_handler.fstream)

expect(1 "forms/crowded.form:[0-9]+:3: error: more than 16384 components in one window\n"
       TForm2 forms/crowded.form)

expect(0 "usage: formcheck .*" --help)
expect(2 "usage: formcheck .*")
expect(2 "usage: formcheck .*" TForm2)
expect(2 "usage: formcheck .*" --stamp x.checked)
expect(2 "usage: formcheck .*" TForm2 forms/Unit2.form extra)

# The stamp is written on a match and removed on a mismatch.
expect(0 "" --stamp Unit2.checked TForm2 forms/Unit2.form)
if(NOT EXISTS ${WORK_DIR}/Unit2.checked)
  fail("no stamp after a match")
endif()
expect(1 ".*" --stamp Unit2.checked TForm2 wrong_handler.form)
if(EXISTS ${WORK_DIR}/Unit2.checked)
  fail("the stamp stayed after a mismatch")
endif()

finish_checks()
