# A program's windows, named in one call:
#
#   add_form_windows(target unit...)
#
# A unit is a path without extension, relative to the current source directory: UNIT.cpp and
# UNIT.h, and for a window UNIT.form, the description its class loads. For each unit:
#   - UNIT.cpp is compiled into target (in the object library target_windows, so that every
#     class it marks LOADABLE_CLASS is linked and registered);
#   - with UNIT.form: the description is converted to its stream (UNIT.fstream), checked
#     against the class its root names (object Form2: TForm2) as target is built, and carried
#     as the resource named after that class in upper case (TFORM2), on every target; a unit
#     without one holds code only, such as a control class of the program's own.
# The program's own resource script (target_add_resources) keeps the rest: icon, version,
# manifest. Each step reruns only for what changed; a description's root class is read when
# CMake configures, and a changed description makes it configure again.
#
# In a native build it also makes the program's tools, beside the other made tools in
# ${CMAKE_BINARY_DIR}/form_tools:
#   target_formcheck  the checker the build runs: formcheck with the program's classes
#   target_formview   formview with the program's classes, so that a preview fails where the
#                     build does (made when FORM_WINDOWS_PREVIEW_MAIN names a target)
# Call it in the directory that makes target, after add_executable.
#
# What it expects, set by this source tree (cmake/HostTools.cmake, platform/, tools/) or by an
# installed kit's package configuration:
#   FORMCONV_EXECUTABLE        the form converter, a path or $<TARGET_FILE:...>; and, on
#   RESCOMP_EXECUTABLE         Linux, the resource compiler (see Resources.cmake)
#   FORM_WINDOWS_CONTROLS      target of the layer's controls the units use
#                              (default: platform_controls)
#   FORM_WINDOWS_CHECKER_MAIN  target holding formcheck's main (default: formcheck_main)
#   FORM_WINDOWS_PREVIEW_MAIN  target holding formview's main (default: formview_main);
#                              without it no preview is made
#   FORM_TOOLS_HOST_DIR        in a cross build only: the form_tools/ folder of a native build
#                              of the same program, whose target_formcheck checks here

include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/FormCheck.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Resources.cmake)

# The class a text description's root names, read as CMake configures.
function(_form_windows_root_class out_var form)
  file(STRINGS ${form} lines LIMIT_COUNT 40)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(object|inherited|inline)[ \t]+[A-Za-z_][A-Za-z_0-9]*[ \t]*:[ \t]*([A-Za-z_][A-Za-z_0-9]*)")
      set(${out_var} ${CMAKE_MATCH_2} PARENT_SCOPE)
      return()
    endif()
    if(NOT line MATCHES "^[ \t]*$")
      break()
    endif()
  endforeach()
  message(FATAL_ERROR "add_form_windows: ${form} does not begin with 'object NAME: CLASS'")
endfunction()

# One of the program's tools: the tool's main linked with the program's units.
function(_form_windows_tool target kind main)
  set(tool ${target}_${kind})
  add_executable(${tool})
  target_link_libraries(${tool} PRIVATE ${main} ${target}_windows)
  set_target_properties(${tool} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/form_tools)
  # It carries no resources; the units' load code still needs the (empty) table.
  target_add_resources(${tool})
endfunction()

function(add_form_windows target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "add_form_windows: no target '${target}'")
  endif()
  if(NOT ARGN)
    message(FATAL_ERROR "add_form_windows: no units given for ${target}")
  endif()
  foreach(var_default IN ITEMS "FORM_WINDOWS_CONTROLS;platform_controls"
                               "FORM_WINDOWS_CHECKER_MAIN;formcheck_main"
                               "FORM_WINDOWS_PREVIEW_MAIN;formview_main")
    list(GET var_default 0 var)
    list(GET var_default 1 default)
    if(NOT DEFINED ${var})
      set(${var} ${default})
    endif()
  endforeach()

  set(sources)
  set(include_dirs)
  set(forms)
  foreach(unit IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH unit BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    if(NOT EXISTS ${unit}.cpp)
      message(FATAL_ERROR "add_form_windows: unit ${unit} has no ${unit}.cpp")
    endif()
    list(APPEND sources ${unit}.cpp)
    cmake_path(GET unit PARENT_PATH dir)
    list(APPEND include_dirs ${dir})
    if(EXISTS ${unit}.form)
      list(APPEND forms ${unit}.form)
    endif()
  endforeach()
  list(REMOVE_DUPLICATES include_dirs)

  add_library(${target}_windows OBJECT ${sources})
  target_include_directories(${target}_windows PUBLIC ${include_dirs})
  target_link_libraries(${target}_windows PUBLIC ${FORM_WINDOWS_CONTROLS})
  target_link_libraries(${target} PRIVATE ${target}_windows)
  if(NOT forms)
    return()
  endif()

  if(CMAKE_CROSSCOMPILING)
    if(NOT EXISTS "${FORM_TOOLS_HOST_DIR}/${target}_formcheck")
      message(FATAL_ERROR "add_form_windows: a cross build checks ${target}'s descriptions with "
                          "the ${target}_formcheck of a native build of the same program: build "
                          "that first and set FORM_TOOLS_HOST_DIR to its form_tools/ folder "
                          "(now '${FORM_TOOLS_HOST_DIR}')")
    endif()
    set(checker "${FORM_TOOLS_HOST_DIR}/${target}_formcheck")
  else()
    _form_windows_tool(${target} formcheck ${FORM_WINDOWS_CHECKER_MAIN})
    if(TARGET ${FORM_WINDOWS_PREVIEW_MAIN})
      _form_windows_tool(${target} formview ${FORM_WINDOWS_PREVIEW_MAIN})
    endif()
    set(checker ${target}_formcheck)
  endif()

  add_form_streams(streams ${forms})
  set(checks)
  string(CONCAT script "// Generated by add_form_windows for ${target}; do not edit.\n"
                "LANGUAGE 0, 0  // neutral\n")
  foreach(form stream IN ZIP_LISTS forms streams)
    _form_windows_root_class(class ${form})
    list(APPEND checks ${form} ${class})
    string(TOUPPER ${class} resource)
    cmake_path(GET stream FILENAME stream_name)
    string(APPEND script "${resource} RCDATA \"${stream_name}\"\n")
    # The root class is read from the description: a changed one configures again.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${form})
  endforeach()
  set(FORMCHECK_EXECUTABLE ${checker})  # for this call only: a function's own scope
  check_form_descriptions(${target} ${checks})

  set(script_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_windows.rc)
  file(CONFIGURE OUTPUT ${script_file} CONTENT "${script}" @ONLY)
  target_add_resources(${target} SCRIPT ${script_file} INCLUDE_DIRS ${CMAKE_CURRENT_BINARY_DIR}
                       DEPENDS ${streams})
endfunction()
