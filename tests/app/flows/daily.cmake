# The daily challenge over a day: 5, 12 and 20 cat food with their chests' gold, the last chest claimed, then the
# screen left open over midnight (flows/daily/run.sh).
set(DAILY_FLOW_DIR ${CMAKE_CURRENT_BINARY_DIR}/flows/daily)
add_test(NAME app.flow_daily
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/flows/daily/run.sh $<TARGET_FILE:pawbeat> ${DAILY_FLOW_DIR}
          ${CMAKE_CURRENT_SOURCE_DIR}/flows/daily ${PROJECT_SOURCE_DIR}/assets/CSV/song_list.csv)
set_tests_properties(app.flow_daily PROPERTIES FAIL_REGULAR_EXPRESSION "\\[error\\]" TIMEOUT 120)
