# The build-time tools (formconv, rescomp) always run on the build host. A native build
# makes them itself; a cross build takes them from HOST_TOOLS_DIR, a native build's tools/.
if(CMAKE_CROSSCOMPILING)
  set(HOST_TOOLS_DIR "" CACHE PATH "tools/ folder of a native build of this project")
  if(NOT EXISTS "${HOST_TOOLS_DIR}/formconv/formconv")
    message(FATAL_ERROR "cross build needs the host's formconv: build the 'linux' preset first "
                        "or set HOST_TOOLS_DIR (now '${HOST_TOOLS_DIR}')")
  endif()
  set(FORMCONV_EXECUTABLE "${HOST_TOOLS_DIR}/formconv/formconv")
  set(RESCOMP_EXECUTABLE "${HOST_TOOLS_DIR}/rescomp/rescomp")
else()
  set(FORMCONV_EXECUTABLE $<TARGET_FILE:formconv>)
  set(RESCOMP_EXECUTABLE $<TARGET_FILE:rescomp>)
endif()
