# A data folder that takes no files (a path under a regular file, which stops root too): the player is told once,
# by one log line and the tip on the loading screen, and the bot still plays a song to its end
# (flows/data-folder/run.sh).
add_test(NAME app.flow_unwritable_data_folder
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/flows/data-folder/run.sh $<TARGET_FILE:pawbeat>
          ${CMAKE_CURRENT_BINARY_DIR}/flows/data-folder)
set_tests_properties(app.flow_unwritable_data_folder PROPERTIES TIMEOUT 120)
