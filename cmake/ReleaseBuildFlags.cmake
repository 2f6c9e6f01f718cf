# The flags a Debian package is built with, as dpkg-buildflags gives them with every
# hardening feature on: format checks, fortified functions, strong stack protector, read-only
# relocations bound at start (relro, bindnow); the compiler makes position-independent
# executables by default. dpkg-buildflags maps the folder it runs in to "."; the source and
# build folders are both mapped, so that neither reaches the program and the same sources
# make the same binary wherever they are built.
if(WIN32)
  message(FATAL_ERROR "RELEASE_BUILD_FLAGS are Debian's and apply to the Linux build only")
endif()
foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          dpkg-buildflags --get ${kind}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE dpkg_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# GCC tries the map given last first: the build folder may lie inside the source folder.
set(build_folder_map "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
string(APPEND CMAKE_C_FLAGS " ${dpkg_CPPFLAGS} ${dpkg_CFLAGS} ${build_folder_map}")
string(APPEND CMAKE_CXX_FLAGS " ${dpkg_CPPFLAGS} ${dpkg_CXXFLAGS} ${build_folder_map}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${dpkg_LDFLAGS}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${dpkg_LDFLAGS}")
