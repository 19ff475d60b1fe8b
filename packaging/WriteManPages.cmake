# cmake -DCLI=<examora-cli> -DGUI_PAGE=<examora.1> -DOUT=<folder> -DGZIP=<gzip> -DVERSION=<x.y.z> -DDATE=<YYYY-MM-DD>
#       -P WriteManPages.cmake
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${CLI} --man OUTPUT_VARIABLE cli_page RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "examora-cli --man failed: ${rc}")
endif()
# Both pages carry the release's date in their header, as man shows it in the last line.
string(REPLACE ".TH EXAMORA\\-CLI 1 \"\"" ".TH EXAMORA\\-CLI 1 \"${DATE}\"" cli_page "${cli_page}")
file(WRITE ${OUT}/examora-cli.1 "${cli_page}")
file(READ ${GUI_PAGE} gui_page)
string(CONFIGURE "${gui_page}" gui_page @ONLY)
file(WRITE ${OUT}/examora.1 "${gui_page}")
# -n leaves out the name and time, so an unchanged page gives the same package.
foreach(name examora-cli.1 examora.1)
    execute_process(COMMAND ${GZIP} -9 -n -c ${OUT}/${name} OUTPUT_FILE ${OUT}/${name}.gz RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "gzip ${name} failed: ${rc}")
    endif()
endforeach()
