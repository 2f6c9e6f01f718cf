# formconv --to-text, as git's text conversion of binary descriptions runs it:
#   - a stream made from forms/Unit2.form prints as that text, byte for byte; so does the text
#   - the same stream under another name and time stamp prints the same bytes
#   - a stream that does not read fails with 1 and its message; a wrong command line with 2
#   - in a repository set up with the README's two lines, git diff and git log -p show a
#     changed stream as the lines of text that changed
#
#   cmake -DFORMCONV=path -DFORMS_DIR=forms -DWORK_DIR=scratch -P formconv_text_conversion_test.cmake

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/script_checks.cmake)
require_definitions(FORMCONV FORMS_DIR WORK_DIR)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# Sets `code`, `text` (standard output) and `errors` of formconv ARG... in WORK_DIR.
macro(formconv)
  execute_process(COMMAND ${FORMCONV} ${ARGN} WORKING_DIRECTORY ${WORK_DIR}
                  RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE errors)
endmacro()

file(READ ${FORMS_DIR}/Unit2.form original)
formconv(${FORMS_DIR}/Unit2.form Unit2.fstream)
formconv(--to-text Unit2.fstream)
if(NOT code EQUAL 0 OR NOT text STREQUAL original)
  fail("the stream prints (exit code ${code}) other than forms/Unit2.form:\n${text}${errors}")
endif()
set(first "${text}")

file(COPY_FILE ${WORK_DIR}/Unit2.fstream ${WORK_DIR}/other_name.fstream)
execute_process(COMMAND touch -d @1000000000 ${WORK_DIR}/other_name.fstream)
formconv(--to-text other_name.fstream)
if(NOT text STREQUAL first)
  fail("the same stream under another name and time prints other bytes:\n${text}")
endif()
formconv(--to-text ${FORMS_DIR}/Unit2.form)
if(NOT code EQUAL 0 OR NOT text STREQUAL original)
  fail("the text form prints (exit code ${code}) other than itself:\n${text}${errors}")
endif()

file(READ ${WORK_DIR}/Unit2.fstream bytes HEX)
string(SUBSTRING "${bytes}" 0 40 head)
file(WRITE ${WORK_DIR}/cut.hex "${head}")
execute_process(COMMAND xxd -r -p cut.hex cut.fstream WORKING_DIRECTORY ${WORK_DIR})
formconv(--to-text cut.fstream)
if(NOT code EQUAL 1 OR NOT errors MATCHES "^cut.fstream: offset 0x[0-9a-f]+: " OR text)
  fail("a cut stream: exit code ${code}, printed '${text}', message '${errors}'")
endif()
formconv(--to-text)
if(NOT code EQUAL 2)
  fail("--to-text without a file: exit code ${code}")
endif()

# A repository set up as the README says, with formconv where a build puts it.
set(repo ${WORK_DIR}/repo)
file(MAKE_DIRECTORY ${repo}/build/linux/tools/formconv)
file(CREATE_LINK ${FORMCONV} ${repo}/build/linux/tools/formconv/formconv SYMBOLIC)
set(git git -c user.name=test -c user.email=test@example.invalid -c init.defaultBranch=main)
macro(git)
  execute_process(COMMAND ${git} ${ARGN} WORKING_DIRECTORY ${repo} RESULT_VARIABLE code
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    fail("git ${ARGN}: exit code ${code}: ${out}")
  endif()
endmacro()
git(init -q)
file(WRITE ${repo}/.gitattributes "*.fstream diff=formstream\n")
git(config diff.formstream.textconv "build/linux/tools/formconv/formconv --to-text")
file(COPY_FILE ${WORK_DIR}/Unit2.fstream ${repo}/Unit2.fstream)
git(add .gitattributes Unit2.fstream)
git(commit -q -m first)
string(REPLACE "Caption = 'Form2'" "Caption = 'Changed'" changed "${original}")
file(WRITE ${WORK_DIR}/changed.form "${changed}")
formconv(changed.form ${repo}/Unit2.fstream)
# Whether `out` shows the caption's line changed, as text.
macro(shows_change result)
  string(FIND "${out}" "\n-  Caption = 'Form2'\n+  Caption = 'Changed'\n" at)
  string(FIND "${out}" "Binary files" binary)
  if(at EQUAL -1 OR NOT binary EQUAL -1)
    set(${result} FALSE)
  else()
    set(${result} TRUE)
  endif()
endmacro()
git(diff)
shows_change(shown)
if(NOT shown)
  fail("git diff does not show the changed line:\n${out}")
endif()
git(commit -q -a -m second)
git(log -p)
shows_change(shown)
if(NOT shown)
  fail("git log -p does not show the changed line:\n${out}")
endif()

finish_checks()
