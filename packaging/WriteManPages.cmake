# cmake -DCLI=<examora-cli> -DGUI_PAGE=<examora.1> -DOUT=<folder> -DGZIP=<gzip> -P WriteManPages.cmake
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${CLI} --man OUTPUT_FILE ${OUT}/examora-cli.1 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "examora-cli --man failed: ${rc}")
endif()
# -n leaves out the name and time, so an unchanged page gives the same package.
foreach(page ${OUT}/examora-cli.1 ${GUI_PAGE})
    get_filename_component(name ${page} NAME)
    execute_process(COMMAND ${GZIP} -9 -n -c ${page} OUTPUT_FILE ${OUT}/${name}.gz RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "gzip ${page} failed: ${rc}")
    endif()
endforeach()
