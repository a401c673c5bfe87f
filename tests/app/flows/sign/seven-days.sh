# Seven sign-ins on seven simulated days (one missed between them, the fourth from the song list), the third doubled
# by a video: the gold credited once each, the two balls, the record's count and one "daily_claim" per sign-in;
# then the calendar is finished.
. "$(dirname "$0")/returning-player.sh"
gold0=$(jq .goldCost "$USER_DATA")
"$EXE" --headless --data-dir "$DATA" --now 2027-03-01T10:00:00 --ads ready --report "$DIR/report.json" \
  --script "$(dirname "$0")/seven-days.script"
jq -e '.script.failure == ""' "$DIR/report.json" > /dev/null || fail "script: $(jq -c .script "$DIR/report.json")"
gold=$(jq .goldCost "$USER_DATA")
# 100 + 2 x 300 + 300 + 500 + 500, each credited exactly once.
[ $((gold - gold0)) -eq 2000 ] || fail "gold went from $gold0 to $gold, not up by 2000"
[ "$(jq .signDay "$USER_DATA")" -eq 7 ] || fail "signDay is $(jq .signDay "$USER_DATA")"
[ "$(jq .playerID "$USER_DATA")" -eq 11 ] || fail "the selected ball is $(jq .playerID "$USER_DATA")"
jq -e '[.gainList[] | select(.clickState == false) | .playerId] | contains([3, 11])' "$USER_DATA" > /dev/null ||
  fail "balls 3 and 11 are not waiting in the store: $(jq -c .gainList "$USER_DATA")"
days=$(jq -r 'select(.sdk == "event_tracking" and .event == "daily_claim") | .properties.day_num' "$EVENTS" | tr '\n' ' ')
[ "$days" = "0 1 2 3 4 5 6 " ] || fail "daily_claim days: $days"
[ "$(grep -c '"event":"ad_reward_given".*"doubledaily"' "$EVENTS")" -eq 1 ] || fail "not one doubled sign-in"
echo "seven sign-ins: gold $gold0 -> $gold, balls 3 and 11, days $days"
