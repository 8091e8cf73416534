# Run by CPack on the staged install before the package is made: removes
# the .comment and .note sections of every ELF file, as Debian's tools do.
# objcopy, not strip: strip would also take the debug information that
# CPack moves to the -dbgsym package next (the build ID note stays).
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(f IN LISTS staged)
  if(IS_SYMLINK ${f})
    continue()
  endif()
  file(READ ${f} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND objcopy --remove-section=.comment --remove-section=.note ${f} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
