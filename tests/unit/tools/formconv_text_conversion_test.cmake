# formconv --to-text, as git's text conversion of binary descriptions runs it:
#   - a stream made from forms/Unit2.form prints as that text, byte for byte; so does the text
#   - the same stream under another name and time stamp prints the same bytes
#   - content that is no description (a cut stream, garbage, an empty file, a file over the
#     size limit) prints one line saying so, why and its size, and exits with 0; a file that
#     cannot be read exits with 1, a wrong command line with 2
#   - in a repository set up with the README's two lines, git diff and git log -p show a
#     changed stream as the lines of text that changed, and go on past a commit of blobs
#     that are no description, showing each one's line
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
file(WRITE ${WORK_DIR}/garbage.fstream "not a form at all\n")
file(WRITE ${WORK_DIR}/empty.fstream "")
file(WRITE ${WORK_DIR}/large.fstream "")
math(EXPR past_the_limit "(256 << 20) + 1")
execute_process(COMMAND truncate -s ${past_the_limit} ${WORK_DIR}/large.fstream)
set(no_form "formconv --to-text: ([0-9]+) bytes, not a form description: ")
# expect_line(FILE SIZE WHY_REGEX): FILE prints the one line, exit code 0, nothing on stderr.
function(expect_line file size why)
  formconv(--to-text ${file})
  if(NOT code EQUAL 0 OR NOT text MATCHES "^${no_form}${why}\n$" OR
     NOT CMAKE_MATCH_1 EQUAL size OR errors)
    fail("${file}: exit code ${code}, printed '${text}', message '${errors}'")
  endif()
endfunction()
expect_line(cut.fstream 20 "offset 0x[0-9a-f]+: [^\n]+")
expect_line(garbage.fstream 18 "line 1, column 1: expected 'object'[^\n]+")
expect_line(empty.fstream 0 "line 1, column 1: [^\n]*end of file")
expect_line(large.fstream ${past_the_limit} "larger than the 268435456 bytes a description may have")
file(REMOVE ${WORK_DIR}/large.fstream)
formconv(--to-text missing.fstream)
if(NOT code EQUAL 1 OR NOT errors STREQUAL "missing.fstream: cannot open: No such file or directory\n"
   OR text)
  fail("a missing file: exit code ${code}, printed '${text}', message '${errors}'")
endif()
formconv(--to-text)
if(NOT code EQUAL 2)
  fail("--to-text without a file: exit code ${code}")
endif()
formconv(--help)
if(NOT text MATCHES "--to-text.*exits with 0, in this mode only, so that git diff")
  fail("--help does not say when --to-text exits with 0:\n${text}")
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

# A commit of blobs that are no description, then one more change after it: git log -p
# passes it (git() fails on any exit code but 0), shows each blob's line, and goes on to the
# commits before it.
file(COPY_FILE ${WORK_DIR}/garbage.fstream ${repo}/Garbage.fstream)
file(COPY_FILE ${WORK_DIR}/empty.fstream ${repo}/Empty.fstream)
file(COPY_FILE ${WORK_DIR}/cut.fstream ${repo}/Unit2.fstream)
git(add Garbage.fstream Empty.fstream Unit2.fstream)
git(commit -q -m "blobs that are no description")
formconv(${FORMS_DIR}/Unit2.form ${repo}/Unit2.fstream)
git(commit -q -a -m "a description again")
git(log -p)
foreach(blob "18 bytes, not a form description: line 1, column 1: "
             "0 bytes, not a form description: line 1, column 1: "
             "20 bytes, not a form description: offset 0x")
  string(FIND "${out}" "\n+formconv --to-text: ${blob}" at)
  if(at EQUAL -1)
    fail("git log -p does not show the line for the blob of ${blob}:\n${out}")
  endif()
endforeach()
shows_change(shown)
if(NOT shown)
  fail("git log -p stops before the earlier commits:\n${out}")
endif()
git(diff HEAD~1 HEAD)
string(FIND "${out}" "\n-formconv --to-text: 20 bytes" at)
if(at EQUAL -1)
  fail("git diff from the blobs to the description does not show the cut stream's line:\n${out}")
endif()

finish_checks()
