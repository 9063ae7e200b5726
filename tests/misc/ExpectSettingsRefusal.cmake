# Runs the settings generator on one table and checks its verdict: nothing is written for a
# refused table, and the refusal names what is wrong.
#   cmake -DPYTHON=... -DGEN=... -DTABLE=... -DOUT=<dir> -DEXPECT=<regex>|accept -P ExpectSettingsRefusal.cmake
file(REMOVE_RECURSE ${OUT})
execute_process(
  COMMAND ${PYTHON} ${GEN} --table ${TABLE} --class Probe --out-dir ${OUT}
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(EXPECT STREQUAL "accept")
  if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT}/ProbeTable.inc)
    message(FATAL_ERROR "the generator refused a good table (exit ${rc}):\n${err}")
  endif()
  file(READ ${OUT}/ProbeTable.inc made)
  if(NOT made MATCHES "mContrast = value;\n    save\\(uint16_t\\(1\\), \"Contrast\", mContrast, \"contrast\"\\);")
    message(FATAL_ERROR "the setter does not write its value through:\n${made}")
  endif()
  # The table of two classes: the clamp hook runs before the write, the after-write step follows
  # it, an array counted by a class constant is bounded by it, a conditional setter neither sets
  # nor writes without its condition, and the other class's rows stay out.
  if(TABLE MATCHES "classes.tsv$")
    if(NOT made MATCHES "value = clampContrast\\(value\\);\n    mContrast = value;\n.*\n    rebuild\\(\\);"
       OR NOT made MATCHES "if \\(axis < 0 \\|\\| axis >= kLevelCount\\)\n        return;"
       OR NOT made MATCHES "if \\(!\\(mContrast > 0\\)\\)\n        return;\n    mMode = value;\n    save\\(uint16_t\\(0\\), \"Mode\", mMode, \"Mode\"\\);"
       OR NOT made MATCHES "mMode = sramRead\\(uint16_t\\(0\\), \"Mode\", uint8_t\\(1\\)\\);"
       OR made MATCHES "mBacklight|mOtherContrast")
      message(FATAL_ERROR "the table of two classes made the wrong rows:\n${made}")
    endif()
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
