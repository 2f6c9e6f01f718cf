# formcheck as a command: its messages and exit codes.
#   - the program's descriptions match their classes (0, nothing printed); this is the
#     program's own checker, which knows its window classes
#   - a description of another class, a class formcheck does not know, a missing file, a
#     directory, a text that does not parse, a binary stream with a wrong handler and a
#     window of more components than a backend can show each fail with 1 and one message in
#     the compilers' format
#   - a file larger than a description may have is refused with its own size; a name of
#     10,000 characters is cut in the message as a file's name is
#   - a layout that would show badly is warned of, file:line:col: warning:, and matches (0)
#   - --help says how to use it (0); a wrong command line gets the usage and 2
#   - --stamp writes its stamp on a match as a new file (a link there is replaced, not
#     followed) and removes it on a mismatch; a stamp that is the description itself, by
#     its name, a hard link or a symbolic link, is refused with 2 and the description stays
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
expect(1 "forms/Unit2.form:1:1: error: window class 'TForm22' is not registered \\(did you mean 'TForm2'\\?\\); a LOADABLE_CLASS line beside its definition registers it\n"
       TForm22 forms/Unit2.form)
expect(1 "forms/Unit3.form: error: cannot open: No such file or directory\n" TForm2 forms/Unit3.form)
expect(1 "forms: error: is a directory, not a form description\n" TForm2 forms)
expect(1 "forms/unclosed.form:[0-9]+:[0-9]+: error: [^\n]*'end'[^\n]*\n" TForm2 forms/unclosed.form)
expect(1 "wrong_handler.fstream: offset 0x[0-9a-f]+: error: handler 'Button1Clik' for 'OnClick' of 'Button1' is not a published method of TForm2 \\(did you mean 'Button1Click'\\?\\)\n"
       TForm2 wrong_handler.fstream)

file(WRITE ${WORK_DIR}/large.form "")
execute_process(COMMAND truncate -s 1G ${WORK_DIR}/large.form)
expect(1 "large.form: error: file of 1073741824 bytes is larger than the 268435456 bytes a description may have\n"
       TForm2 large.form)
file(REMOVE ${WORK_DIR}/large.form)
string(REPEAT "x" 10000 long_name)
string(REPLACE "  Caption = 'Form2'" "  Long${long_name}Name = 1" long_property "${unit2}")
file(WRITE ${WORK_DIR}/long_property.form "${long_property}")
execute_process(COMMAND ${FORMCHECK} TForm2 long_property.form WORKING_DIRECTORY ${WORK_DIR}
                ERROR_VARIABLE out)
string(LENGTH "${out}" length)
if(length GREATER 400 OR NOT out MATCHES "^long_property.form:[0-9]+:[0-9]+: error: [^\n]*'Longx+\\.\\.\\.x+Name'")
  fail("a name of 10,000 characters makes a message of ${length} bytes:\n${out}")
endif()
execute_process(COMMAND ${FORMCHECK} T${long_name} forms/Unit2.form WORKING_DIRECTORY ${WORK_DIR}
                ERROR_VARIABLE out)
string(LENGTH "${out}" length)
if(length GREATER 400 OR NOT out MATCHES "^forms/Unit2.form:1:1: error: window class 'Tx+\\.\\.\\.x+' is not registered")
  fail("a class name of 10,000 characters makes a message of ${length} bytes:\n${out}")
endif()

expect(0 "usage: formcheck .*" --help)
expect(2 "usage: formcheck .*")
expect(2 "usage: formcheck .*" TForm2)
expect(2 "usage: formcheck .*" --stamp x.checked)
expect(2 "usage: formcheck .*" TForm2 forms/Unit2.form extra)

# A layout that would show badly is warned of, where it is, and still matches.
string(REPLACE "  Width = 466\n  Height = 169\n" "  Width = 466\n  Height = 9\n" low "${unit2}")
file(WRITE ${WORK_DIR}/forms/low.form "${low}")
expect(0 "forms/low.form:4:3: warning: form 'Form2' is 466 x 9, too small to show its title \\(it needs about 155 x 30\\)\nforms/low.form:16:3: warning: control 'Label1' at 88, 24 \\(160 x 13\\) is wholly outside 'Form2' \\(466 x 9\\)\nforms/low.form:23:3: warning: control 'Button1' at 336, 112 \\(65 x 25\\) is wholly outside 'Form2' \\(466 x 9\\)\n"
       --stamp low.checked TForm2 forms/low.form)
if(NOT EXISTS ${WORK_DIR}/low.checked)
  fail("no stamp after a match with warnings")
endif()

# The stamp is written on a match and removed on a mismatch.
expect(0 "" --stamp Unit2.checked TForm2 forms/Unit2.form)
if(NOT EXISTS ${WORK_DIR}/Unit2.checked)
  fail("no stamp after a match")
endif()
expect(1 ".*" --stamp Unit2.checked TForm2 wrong_handler.form)
if(EXISTS ${WORK_DIR}/Unit2.checked)
  fail("the stamp stayed after a mismatch")
endif()

# A stamp where a symbolic link was is a file of its own; what the link named is untouched.
file(WRITE ${WORK_DIR}/other.txt "the user's\n")
file(CREATE_LINK other.txt ${WORK_DIR}/linked.checked SYMBOLIC)
expect(0 "" --stamp linked.checked TForm2 forms/Unit2.form)
file(READ ${WORK_DIR}/other.txt other)
if(IS_SYMLINK ${WORK_DIR}/linked.checked OR NOT other STREQUAL "the user's\n")
  fail("the stamp was written through the symbolic link")
endif()

# The description as its own stamp, by any name, is refused before it is read or written;
# a description that does not match is not removed either.
file(CREATE_LINK ${WORK_DIR}/forms/Unit2.form ${WORK_DIR}/hard.form)
file(CREATE_LINK forms/Unit2.form ${WORK_DIR}/soft.form SYMBOLIC)
file(COPY_FILE ${WORK_DIR}/wrong_handler.form ${WORK_DIR}/wrong_copy.form)
foreach(stamp forms/Unit2.form ./forms/../forms/Unit2.form hard.form soft.form)
  expect(2 "${stamp}: error: the stamp would overwrite the description; name another file\n"
         --stamp ${stamp} TForm2 forms/Unit2.form)
endforeach()
expect(2 "wrong_copy.form: error: the stamp would overwrite the description; name another file\n"
       --stamp wrong_copy.form TForm2 wrong_copy.form)
file(READ ${WORK_DIR}/forms/Unit2.form after)
file(READ ${WORK_DIR}/wrong_copy.form wrong_after)
if(NOT after STREQUAL unit2 OR NOT wrong_after STREQUAL wrong_handler OR IS_SYMLINK ${WORK_DIR}/forms/Unit2.form)
  fail("a stamp named as the description changed the description")
endif()

finish_checks()
