# Run by CPack on the staged files of each package: takes the compiler's ident section out of
# the programs, as Debian's own packaging does (CPACK_STRIP_FILES has removed the symbols).
file(GLOB programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/bin/*)
if(NOT programs)
  message(FATAL_ERROR "No program staged in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_BEATLOOM_STRIP} --remove-section=.comment --remove-section=.note ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
