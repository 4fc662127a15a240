# Run by CPack before it packs the staged files: strips the program as Debian's dh_strip does,
# debugging symbols and the compiler's .comment and .note sections.
file(GLOB_RECURSE _programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/orbitrax")
if(NOT _programs)
    message(FATAL_ERROR "StripPackage: no bin/orbitrax under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(_program ${_programs})
    execute_process(COMMAND strip --remove-section=.comment --remove-section=.note
                            --strip-unneeded ${_program}
                    RESULT_VARIABLE _status)
    if(NOT _status EQUAL 0)
        message(FATAL_ERROR "StripPackage: strip ${_program} failed")
    endif()
endforeach()
