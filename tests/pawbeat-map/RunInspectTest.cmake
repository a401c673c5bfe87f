# Runs `pawbeat-map inspect` as built (on its default assets folder): a buildable map prints its JSON, an
# unbuildable one exits 1 with its error on standard error only.
execute_process(COMMAND ${TOOL} inspect ${GOOD} --speed 10 RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT out MATCHES "\"TotalLength\": 3.0" OR NOT err STREQUAL "")
  message(FATAL_ERROR "buildable map: exit code ${code}\n${out}${err}")
endif()
execute_process(COMMAND ${TOOL} inspect ${BAD} --speed 10 RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 1 OR NOT out STREQUAL "" OR NOT err MATCHES "closes no open \"d1\"")
  message(FATAL_ERROR "unbuildable map: exit code ${code}\n${out}${err}")
endif()
