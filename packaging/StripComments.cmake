# Run by CPack once the package's files lie in its staging folder and are stripped of their debugging
# information: the compiler's and the linker's notes in .comment and .note say only which tools built the
# program, so they leave the package as Debian's own packaging leaves them out.
foreach(program IN LISTS CPACK_EXAMORA_PROGRAMS)
    set(file "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${program}")
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "not in the package: ${file}")
    endif()
    execute_process(COMMAND "${CPACK_EXAMORA_STRIP}" --remove-section=.comment --remove-section=.note "${file}"
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${CPACK_EXAMORA_STRIP} ${file} failed: ${rc}")
    endif()
endforeach()
