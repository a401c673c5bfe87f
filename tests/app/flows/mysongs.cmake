# My songs through the real executable (flows/mysongs/run.sh): MP3s in the data folder's mysongs folder are
# imported by the real chart maker, a 40-second song plays to its end and keeps its best across a restart, a text
# file named .mp3 and a 10-second song are refused with their sentences. The two songs are composed at build time
# (a few seconds). The chart maker logs its refusals as error lines, so the scripts look for other error lines
# themselves.
set(MYSONGS_FLOW_DIR ${CMAKE_CURRENT_LIST_DIR}/mysongs)
set(MYSONGS_SONG ${CMAKE_CURRENT_BINARY_DIR}/flows/mysongs-song.mp3)
set(MYSONGS_SHORT ${CMAKE_CURRENT_BINARY_DIR}/flows/mysongs-short.mp3)
add_custom_command(OUTPUT ${MYSONGS_SONG} ${MYSONGS_SHORT}
  COMMAND pawbeat-song-composer ${MYSONGS_FLOW_DIR}/song.json --mp3 ${MYSONGS_SONG}
          --map ${CMAKE_CURRENT_BINARY_DIR}/flows/mysongs-song-map.csv
  COMMAND pawbeat-song-composer ${MYSONGS_FLOW_DIR}/short.json --mp3 ${MYSONGS_SHORT}
          --map ${CMAKE_CURRENT_BINARY_DIR}/flows/mysongs-short-map.csv
  DEPENDS ${MYSONGS_FLOW_DIR}/song.json ${MYSONGS_FLOW_DIR}/short.json pawbeat-song-composer
  COMMENT "Composing the My songs fixtures"
  VERBATIM)
add_custom_target(mysongs_fixtures ALL DEPENDS ${MYSONGS_SONG} ${MYSONGS_SHORT})

add_test(NAME app.flow_mysongs
  COMMAND sh ${MYSONGS_FLOW_DIR}/run.sh $<TARGET_FILE:pawbeat> ${CMAKE_CURRENT_BINARY_DIR}/flows/mysongs
          ${MYSONGS_SONG} ${MYSONGS_SHORT})
set_tests_properties(app.flow_mysongs PROPERTIES TIMEOUT 180)

# The same in the window under Xvfb: drops through SDL's event, the screenshot of the tab with an importing, an
# imported and a refused row (flows/mysongs/my-songs.png in the test's folder), frames kept coming during an import.
add_test(NAME app.window_mysongs
  COMMAND sh ${MYSONGS_FLOW_DIR}/window.sh $<TARGET_FILE:pawbeat> ${CMAKE_CURRENT_BINARY_DIR}/flows/mysongs-window
          ${MYSONGS_SONG} ${MYSONGS_SHORT})
set_tests_properties(app.window_mysongs PROPERTIES TIMEOUT 180)
