# The sign-in calendar over seven simulated days, and the reward ball filled by five result screens and claimed,
# through the real executable (scripts and checks in flows/sign/).
foreach(flow seven-days five-results)
  set(FLOW_DIR ${CMAKE_CURRENT_BINARY_DIR}/flows/sign-${flow})
  add_test(NAME app.flow_sign_${flow}
    COMMAND env EXE=$<TARGET_FILE:pawbeat> DIR=${FLOW_DIR} SCRIPTS=${CMAKE_CURRENT_SOURCE_DIR}
            sh ${CMAKE_CURRENT_SOURCE_DIR}/flows/sign/${flow}.sh)
  set_tests_properties(app.flow_sign_${flow} PROPERTIES FAIL_REGULAR_EXPRESSION "\\[error\\]" TIMEOUT 120)
endforeach()
