# Runs the text generator on one table and checks its verdict.
#   cmake -DPYTHON=... -DGEN=... -DKEYS=... -DTABLE=... -DOUT=... -DEXPECT=<regex>|accept
#         [-DARGS=<further textgen arguments, separated by commas>] -P ExpectRefusal.cmake
file(REMOVE ${OUT})
string(REPLACE "," ";" ARGS "${ARGS}")
execute_process(
  COMMAND ${PYTHON} ${GEN} --keys ${KEYS} --table ${TABLE} ${ARGS} --out ${OUT}
  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(EXPECT STREQUAL "accept")
  if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT})
    message(FATAL_ERROR "the generator refused a good table (exit ${rc}):\n${err}")
  endif()
  return()
endif()
if(rc EQUAL 0)
  message(FATAL_ERROR "the generator accepted ${TABLE}")
endif()
if(EXISTS ${OUT})
  message(FATAL_ERROR "the generator wrote ${OUT} for a refused table")
endif()
if(NOT err MATCHES "${EXPECT}")
  message(FATAL_ERROR "the refusal does not say '${EXPECT}':\n${err}")
endif()
