# cmake -DSOURCE=FILE -DOUTPUT=FILE.gz [-DSCDOC=scdoc] -P Gzip.cmake: FILE compressed as Debian
# keeps documentation (no name or time in the gzip header); with SCDOC, FILE is a manual page's
# scdoc source, turned into roff first.
set(plain ${OUTPUT}.plain)
if(SCDOC)
  execute_process(COMMAND ${SCDOC} INPUT_FILE ${SOURCE} OUTPUT_FILE ${plain} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "scdoc failed on ${SOURCE}")
  endif()
else()
  configure_file(${SOURCE} ${plain} COPYONLY)
endif()
execute_process(COMMAND gzip -9n -c ${plain} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
file(REMOVE ${plain})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${OUTPUT}")
endif()
