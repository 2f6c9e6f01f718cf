# The build-time tools (formconv, rescomp, and each program's own formcheck) always run on the
# build host. A native build makes them itself; a cross build takes them from a native build
# of this project: formconv from HOST_TOOLS_DIR, its tools/, and the programs' checkers from
# FORM_TOOLS_HOST_DIR, its form_tools/ (see FormWindows.cmake).
if(CMAKE_CROSSCOMPILING)
  set(HOST_TOOLS_DIR "" CACHE PATH "tools/ folder of a native build of this project")
  if(NOT EXISTS "${HOST_TOOLS_DIR}/formconv/formconv")
    message(FATAL_ERROR "cross build needs the host's formconv: build the 'linux' preset first "
                        "or set HOST_TOOLS_DIR (now '${HOST_TOOLS_DIR}')")
  endif()
  set(FORMCONV_EXECUTABLE "${HOST_TOOLS_DIR}/formconv/formconv")
  cmake_path(GET HOST_TOOLS_DIR PARENT_PATH host_build_dir)
  set(FORM_TOOLS_HOST_DIR "${host_build_dir}/form_tools" CACHE PATH
      "form_tools/ folder of a native build of this project")
  set(RESCOMP_EXECUTABLE "${HOST_TOOLS_DIR}/rescomp/rescomp")
  # The names the kit's package and the native build give the tools (tools/CMakeLists.txt).
  foreach(tool formconv formcheck)
    add_executable(${KIT_PACKAGE_NAME}::${tool} IMPORTED GLOBAL)
    set_target_properties(${KIT_PACKAGE_NAME}::${tool} PROPERTIES
                          IMPORTED_LOCATION "${HOST_TOOLS_DIR}/${tool}/${tool}")
  endforeach()
else()
  set(FORMCONV_EXECUTABLE $<TARGET_FILE:formconv>)
  set(RESCOMP_EXECUTABLE $<TARGET_FILE:rescomp>)
endif()
