# The warnings the project's own code compiles with: an INTERFACE target that every target
# defined in this source tree links, so that sources from elsewhere (GoogleTest's, which the
# cross build compiles) keep their own. CI makes warnings errors with
# -DCMAKE_COMPILE_WARNING_AS_ERROR=ON.
add_library(compiler_warnings INTERFACE)
target_compile_options(compiler_warnings INTERFACE -Wall -Wextra)

# Links compiler_warnings into every target that compiles sources and is defined in `dir`
# or a directory below it inside this source tree. The top-level CMakeLists.txt calls it once,
# after every directory is added, so that no target can be left out. Only in this build: the
# kit's libraries (packaging/kit) do not pass the project's warnings on to their users.
function(link_compiler_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:compiler_warnings>)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${subdirectory} NORMALIZE ours)
    if(ours)
      link_compiler_warnings(${subdirectory})
    endif()
  endforeach()
endfunction()
