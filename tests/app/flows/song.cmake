# The song list through the real executable, headless, on a returning player's record (song/returning.json) with
# the calendar set by the test (--now) in UTC: browsing the tabs and two previews, unlocking a song by video and
# playing it at once, and the rating screen offered once.
set(SONG_FLOW_DIR ${CMAKE_CURRENT_LIST_DIR}/song)
set(SONG_FLOW_NOW 2026-12-20T10:00:00)

# song_flow(NAME SCRIPT JQ_FILTER_FOR_THE_RECORD EXTRA_ARGS CHECK): a fresh data folder holding the fixture
# (edited by the jq filter), one run of SCRIPT, then the script must have finished and CHECK (shell) must hold.
function(song_flow name script record_filter extra check)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/flows/song-${name})
  add_test(NAME app.flow_song_${name}
    COMMAND sh -c "rm -rf '${dir}' && mkdir -p '${dir}/data/json' && export HOME='${dir}' \
        XDG_CONFIG_HOME='${dir}/config' TZ=UTC && \
      jq '${record_filter}' '${SONG_FLOW_DIR}/returning.json' > '${dir}/data/json/userData.json' && \
      '$<TARGET_FILE:pawbeat>' --headless --data-dir '${dir}/data' --report '${dir}/report.json' \
        --now ${SONG_FLOW_NOW} ${extra} --script '${SONG_FLOW_DIR}/${script}' && \
      jq -e '.script.failure == \"\" and .script.steps_done == .script.steps' '${dir}/report.json' > /dev/null && \
      cd '${dir}' && ${check}")
  set_tests_properties(app.flow_song_${name} PROPERTIES TIMEOUT 120 ${ARGN})
endfunction()

# Tabs: 20 songs under All, the 4 "hot" ones under Hot and the 13 "new" ones under Popular (each listed twice),
# My songs empty; the first preview plays, the second sends the first row back to its play button.
song_flow(browse_preview browse-preview.script "." "" "true"
  FAIL_REGULAR_EXPRESSION "\\[error\\]")

# A video on a locked row: the song is unlocked (lock type 1), "unlock_song" is tracked with the video as the
# way, and the run that starts at once is entered as "ad".
song_flow(unlock_video unlock-video.script "." "--ads ready"
  "jq -e '.songList[] | select(.songID == 1010) | .lockType == 1' data/json/userData.json > /dev/null && \
   jq -e -s 'map(select(.sdk == \"event_tracking\" and .event == \"unlock_song\" and \
       .properties.songname == \"Sunbeam Skank\" and .properties.unlock_way == \"ad\")) | length == 1' \
     data/events.jsonl > /dev/null && \
   jq -e -s 'map(select(.sdk == \"event_tracking\" and .event == \"enter_ingame\" and \
       .properties.songname == \"Sunbeam Skank\" and .properties.enter_type == \"ad\")) | length >= 1' \
     data/events.jsonl > /dev/null"
  FAIL_REGULAR_EXPRESSION "\\[error\\]")

# Three result screens seen and a second run played: the first opening of the list offers the rating screen and
# counts it (4), so the second opening offers nothing.
song_flow(rating rating.script ".totalGameNum = 2 | .celebrateCount = 3" ""
  "jq -e '.celebrateCount == 4' data/json/userData.json > /dev/null && \
   jq -e '.script.open_panels == [\"SongPanel\"]' report.json > /dev/null"
  FAIL_REGULAR_EXPRESSION "\\[error\\]")
