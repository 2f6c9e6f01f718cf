# The build-time tools (formconv, formcheck, rescomp) always run on the build host. A native
# build makes them itself; a cross build takes them from HOST_TOOLS_DIR, a native build's
# tools/. formcheck carries the class tables of the window units it was built with, which
# are the same sources on every target.
if(CMAKE_CROSSCOMPILING)
  set(HOST_TOOLS_DIR "" CACHE PATH "tools/ folder of a native build of this project")
  foreach(tool formconv formcheck)
    if(NOT EXISTS "${HOST_TOOLS_DIR}/${tool}/${tool}")
      message(FATAL_ERROR "cross build needs the host's ${tool}: build the 'linux' preset first "
                          "or set HOST_TOOLS_DIR (now '${HOST_TOOLS_DIR}')")
    endif()
  endforeach()
  set(FORMCONV_EXECUTABLE "${HOST_TOOLS_DIR}/formconv/formconv")
  set(FORMCHECK_EXECUTABLE "${HOST_TOOLS_DIR}/formcheck/formcheck")
  set(RESCOMP_EXECUTABLE "${HOST_TOOLS_DIR}/rescomp/rescomp")
  # The names the kit's package and the native build give the tools (tools/CMakeLists.txt).
  foreach(tool formconv formcheck)
    add_executable(${KIT_PACKAGE_NAME}::${tool} IMPORTED GLOBAL)
    set_target_properties(${KIT_PACKAGE_NAME}::${tool} PROPERTIES
                          IMPORTED_LOCATION "${HOST_TOOLS_DIR}/${tool}/${tool}")
  endforeach()
else()
  set(FORMCONV_EXECUTABLE $<TARGET_FILE:formconv>)
  set(FORMCHECK_EXECUTABLE $<TARGET_FILE:formcheck>)
  set(RESCOMP_EXECUTABLE $<TARGET_FILE:rescomp>)
endif()
