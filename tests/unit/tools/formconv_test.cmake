# formconv on sample forms and on bad inputs:
#   - every DATA_DIR/*.form and FORMS_DIR/*.form converts to a stream (opening with TPF0)
#     and back, to a file and to standard output, giving the same text; an unchanged result
#     leaves the existing file alone
#   - every DATA_DIR/bad/NAME.form or NAME.bin fails with exit code 1, prints exactly
#     bad/NAME.expected and leaves the output as it was: absent, or an earlier run's
#     (what OUT may be and what becomes of it is tested by formconv_output_test)
#
#   cmake -DFORMCONV=path -DDATA_DIR=tests/data/forms -DFORMS_DIR=forms -DWORK_DIR=scratch
#         [-DPRINT_ACTUAL=ON] -P formconv_test.cmake
# PRINT_ACTUAL shows what each bad input prints, for writing a new .expected by hand; it
# never writes one.

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/script_checks.cmake)
require_definitions(FORMCONV DATA_DIR FORMS_DIR WORK_DIR)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(GLOB samples ${DATA_DIR}/*.form ${FORMS_DIR}/*.form)
if(NOT samples)
  fail("no sample forms found in ${DATA_DIR} or ${FORMS_DIR}")
endif()
foreach(form IN LISTS samples)
  cmake_path(GET form STEM name)
  set(stream ${WORK_DIR}/${name}.bin)
  set(back ${WORK_DIR}/${name}.form)
  execute_process(COMMAND ${FORMCONV} ${form} ${stream} RESULT_VARIABLE code ERROR_VARIABLE stderr)
  if(NOT code EQUAL 0)
    fail("${form} to a stream: exit code ${code}: ${stderr}")
    continue()
  endif()
  file(READ ${stream} signature LIMIT 4 HEX)
  if(NOT signature STREQUAL "54504630")  # TPF0
    fail("${stream} does not open with TPF0 but with the bytes ${signature}")
  endif()

  file(READ ${form} original)
  execute_process(COMMAND ${FORMCONV} ${stream} - RESULT_VARIABLE code OUTPUT_VARIABLE printed
                  ERROR_VARIABLE stderr)
  if(NOT code EQUAL 0 OR NOT printed STREQUAL original)
    fail("${stream} to standard output (exit code ${code}) differs from ${form}:\n${printed}${stderr}")
  endif()

  execute_process(COMMAND ${FORMCONV} ${stream} ${back} RESULT_VARIABLE code ERROR_VARIABLE stderr)
  if(NOT code EQUAL 0)
    fail("${stream} to a file: exit code ${code}: ${stderr}")
  else()
    file(READ ${back} written)
    if(NOT written STREQUAL original)
      fail("${back} differs from ${form}")
    endif()
  endif()

  # The same result again: the file must keep its time stamp.
  execute_process(COMMAND touch -d @1000000000 ${stream})
  execute_process(COMMAND ${FORMCONV} ${form} ${stream} RESULT_VARIABLE code)
  file(TIMESTAMP ${stream} stamp "%s" UTC)
  if(NOT code EQUAL 0 OR NOT stamp STREQUAL "1000000000")
    fail("${stream}: rewritten although unchanged (exit code ${code})")
  endif()
endforeach()

# Paths are relative to DATA_DIR, so the messages do not depend on where the tree is.
file(GLOB bad_inputs RELATIVE ${DATA_DIR} ${DATA_DIR}/bad/*.form ${DATA_DIR}/bad/*.bin)
list(SORT bad_inputs)
if(NOT bad_inputs)
  fail("no bad inputs found in ${DATA_DIR}/bad")
endif()
set(stems)
foreach(input IN LISTS bad_inputs)
  cmake_path(GET input STEM name)
  if(name IN_LIST stems)
    fail("bad/${name}: a .form and a .bin of one name would share bad/${name}.expected")
  endif()
  list(APPEND stems ${name})
  set(out ${WORK_DIR}/${name}.out)
  set(earlier ${WORK_DIR}/${name}.earlier)
  file(WRITE ${earlier} "left by an earlier good run\n")
  execute_process(
    COMMAND ${FORMCONV} ${input} ${out}
    WORKING_DIRECTORY ${DATA_DIR}
    RESULT_VARIABLE code
    OUTPUT_VARIABLE stdout
    ERROR_VARIABLE stderr)
  execute_process(COMMAND ${FORMCONV} ${input} ${earlier} WORKING_DIRECTORY ${DATA_DIR}
                  RESULT_VARIABLE earlier_code ERROR_QUIET)
  string(STRIP "${stderr}" stderr)
  if(PRINT_ACTUAL)
    message(STATUS "${input} (exit ${code}):\n${stderr}")
    continue()
  endif()
  if(NOT EXISTS ${DATA_DIR}/bad/${name}.expected)
    fail("${input}: no bad/${name}.expected; actual message:\n${stderr}")
    continue()
  endif()
  file(READ ${DATA_DIR}/bad/${name}.expected expected)
  string(STRIP "${expected}" expected)
  if(NOT code EQUAL 1)
    fail("${input}: exit code ${code}, expected 1")
  endif()
  if(NOT stderr STREQUAL expected)
    fail("${input}: message differs\n  expected: ${expected}\n  actual:   ${stderr}")
  endif()
  if(NOT stdout STREQUAL "")
    fail("${input}: printed to standard output: ${stdout}")
  endif()
  if(EXISTS ${out})
    fail("${input}: output left behind in ${WORK_DIR}")
  endif()
  file(READ ${earlier} kept)
  if(NOT earlier_code EQUAL 1 OR NOT kept STREQUAL "left by an earlier good run\n")
    fail("${input}: an earlier run's output was changed (exit code ${earlier_code})")
  endif()
endforeach()

# A wrong command line is told apart from a bad form.
execute_process(COMMAND ${FORMCONV} only-one-argument RESULT_VARIABLE code ERROR_VARIABLE stderr)
if(NOT code EQUAL 2 OR NOT stderr MATCHES "^usage: formconv IN OUT")
  fail("formconv with one argument: exit code ${code}: ${stderr}")
endif()
execute_process(COMMAND ${FORMCONV} --help RESULT_VARIABLE code OUTPUT_VARIABLE stdout)
if(NOT code EQUAL 0 OR NOT stdout MATCHES "^usage: formconv IN OUT.*symbolic link.*followed")
  fail("formconv --help: exit code ${code}: ${stdout}")
endif()
execute_process(COMMAND ${FORMCONV} ${WORK_DIR}/missing.form ${WORK_DIR}/missing.bin
                RESULT_VARIABLE code ERROR_VARIABLE stderr)
string(STRIP "${stderr}" stderr)
if(NOT code EQUAL 1 OR NOT stderr STREQUAL "${WORK_DIR}/missing.form: cannot open: No such file or directory"
   OR EXISTS ${WORK_DIR}/missing.bin)
  fail("formconv on a missing file: exit code ${code}: ${stderr}")
endif()

finish_checks()
