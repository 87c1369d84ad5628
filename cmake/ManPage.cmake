# cmake -DSCDOC=... -DSOURCE=page.1.scd -DOUTPUT=page.1.gz -P ManPage.cmake: a manual page from
# its scdoc source, compressed as Debian keeps them (no name or time in the gzip header).
execute_process(COMMAND ${SCDOC} INPUT_FILE ${SOURCE} OUTPUT_FILE ${OUTPUT}.roff
                RESULT_VARIABLE scdoc_status)
if(NOT scdoc_status EQUAL 0)
  message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
execute_process(COMMAND gzip -9n -c ${OUTPUT}.roff OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE gzip_status)
file(REMOVE ${OUTPUT}.roff)
if(NOT gzip_status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${OUTPUT}")
endif()
