# The settings and out-of-gold dialogs from the home screen of a returning player (the first start's record,
# marked as played): the switches are written to the record, the terms address reaches the (headless) browser, and
# a watched video adds 1500 gold once the flying gold has landed, with its "ad_reward" record posted.
set(DIALOGS_DIR ${CMAKE_CURRENT_BINARY_DIR}/flows/dialogs)
add_test(NAME app.flow_dialogs_settings_gold
  COMMAND sh -c "rm -rf '${DIALOGS_DIR}' && mkdir -p '${DIALOGS_DIR}' && export HOME='${DIALOGS_DIR}' \
      XDG_CONFIG_HOME='${DIALOGS_DIR}/config' && \
    '$<TARGET_FILE:pawbeat>' --headless --data-dir '${DIALOGS_DIR}/data' \
      --script '${CMAKE_CURRENT_SOURCE_DIR}/first-start.script' > /dev/null && \
    sed -i 's/\"NewPlayer\": 0/\"NewPlayer\": 1/' '${DIALOGS_DIR}/data/json/userData.json' && \
    record='${DIALOGS_DIR}/data/json/userData.json' && \
    test $(jq '.soundState' \"$record\") = 1 && test $(jq '.vibrationState' \"$record\") = 1 && \
    gold=$(jq '.goldCost' \"$record\") && \
    '$<TARGET_FILE:pawbeat>' --headless --ads ready --data-dir '${DIALOGS_DIR}/data' \
      --report '${DIALOGS_DIR}/report.json' \
      --script '${CMAKE_CURRENT_SOURCE_DIR}/flows/dialogs/settings-gold.script' > '${DIALOGS_DIR}/out.txt' 2>&1; \
    code=$?; cat '${DIALOGS_DIR}/out.txt'; [ $code -eq 0 ] && \
    jq -e '.script.steps_done == .script.steps and (.script.failure | length) == 0' '${DIALOGS_DIR}/report.json' > /dev/null && \
    test $(jq '.soundState' \"$record\") = 0 && test $(jq '.vibrationState' \"$record\") = 0 && \
    test $(jq '.goldCost' \"$record\") = $((gold + 1500)) && \
    grep -q 'browser: headless, not opening https://pawbeat.app/terms.html' '${DIALOGS_DIR}/out.txt' && \
    grep '\"event\":\"ad_reward\"' '${DIALOGS_DIR}/data/events.jsonl' | grep -q 'gaincoin'")
set_tests_properties(app.flow_dialogs_settings_gold PROPERTIES FAIL_REGULAR_EXPRESSION "\\[error\\]" TIMEOUT 90)
