# Five result screens fill the reward ball to 100 percent; the reward screen hands it over for a video and the next
# target starts at 0, in the file too.
. "$(dirname "$0")/returning-player.sh"
"$EXE" --headless --data-dir "$DATA" --now 2027-03-01T10:00:00 --ads ready --report "$DIR/report.json" \
  --script "$(dirname "$0")/five-results.script"
jq -e '.script.failure == ""' "$DIR/report.json" > /dev/null || fail "script: $(jq -c .script "$DIR/report.json")"
[ "$(grep -c '"event":"enter_overpage"' "$EVENTS")" -eq 5 ] || fail "not five result screens"
[ "$(grep -c '"event":"ad_reward_given".*"claim_reward"' "$EVENTS")" -eq 1 ] || fail "the claim video was not rewarded"
selected=$(jq .playerID "$USER_DATA")
[ "$selected" -ne 1 ] || fail "the reward ball was not selected"
jq -e --argjson b "$selected" '[.gainList[] | select(.playerId == $b and .clickState == false)] | length == 1' \
  "$USER_DATA" > /dev/null || fail "ball $selected is not waiting in the store"
jq -e --argjson b "$selected" '.lockPlayer.playerID != $b and .lockPlayer.progressValue == 0' "$USER_DATA" > /dev/null ||
  fail "the next target is $(jq -c .lockPlayer "$USER_DATA")"
echo "reward ball: five result screens, ball $selected taken, next target $(jq -c .lockPlayer "$USER_DATA")"
