# separate_debug_file(TARGET): after each link, TARGET's debug data moves into a file of its
# own beside it (NAME.debug), and the image keeps only a debug link to that file, as the
# package would ship it. Wine copies every section of an image whose file alignment is below
# a page into memory of the process, the debug sections included, so an image carrying them
# costs its process their size in resident memory. Debuggers that follow the link (gdb) find
# the symbols in the .debug file next to the image.
function(separate_debug_file target)
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "separate_debug_file: no objcopy for this toolchain")
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${target}>
            $<TARGET_FILE_NAME:${target}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all
            --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
            $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    COMMENT "Moving the debug data of ${target} into $<TARGET_FILE_NAME:${target}>.debug"
    VERBATIM)
endfunction()
