#!/bin/sh
# run.sh GAME DIR CASE: a returning player's record (a first start, then marked as played), the case's fixture,
# the case's script through the headless game, then its checks on the report, the record and the events.
set -e
game=$1 dir=$2 case=$3
here=$(dirname "$0")
rm -rf "$dir" && mkdir -p "$dir"
export HOME="$dir" XDG_CONFIG_HOME="$dir/config"
data="$dir/data" record="$dir/data/json/userData.json"
"$game" --headless --data-dir "$data" --script "$here/../../first-start.script" > /dev/null

# The record starts with a byte-order mark, which jq does not take.
edit() {
  sed '1s/^\xEF\xBB\xBF//' "$record" | jq "$1" > "$dir/edited.json" && mv "$dir/edited.json" "$record"
}
edit '.NewPlayer = 1'
# The advert test group is drawn at random at the first start and kept in the preferences: each case sets it.
group() {
  sed '1s/^\xEF\xBB\xBF//' "$data/prefs.json" | jq ".Zandrel108 = $1" > "$dir/prefs.json"
  mv "$dir/prefs.json" "$data/prefs.json"
}
ads=ready
case $case in
  buy) edit '.goldCost = 300' ;;
  videos) group 2 ;;
  one-video) group 1 ;;
esac

"$game" --headless --data-dir "$data" --ads $ads --report "$dir/report.json" --script "$here/$case.script" \
  > "$dir/out.txt" 2>&1 || { cat "$dir/out.txt"; exit 1; }
# Any error line fails the test.
if grep '\[error\]' "$dir/out.txt"; then exit 1; fi
jq -e '.result == "quit" and .script.failure == ""' "$dir/report.json" > /dev/null

view=$(sed '1s/^\xEF\xBB\xBF//' "$record")
unlocks=$(grep '"event":"unlock_skin"' "$data/events.jsonl" || true)
case $case in
  buy)
    echo "$view" | jq -e '.goldCost == 0 and .playerID == 1 and (.playerList | index(1) != null)' ;;
  videos)
    echo "$view" | jq -e '.playerID == 6 and (.playerList | index(6) != null) and
      ([.lockPlayerList[] | select(.playerID == 6) | .progressValue] == [3])'
    [ "$(echo "$unlocks" | grep -c '"skin_id":"6"')" = 1 ] ;;
  one-video)
    echo "$view" | jq -e '.playerID == 6 and ([.lockPlayerList[] | select(.playerID == 6) | .progressValue] == [1])'
    [ "$(echo "$unlocks" | grep -c '"skin_id":"6"')" = 1 ] ;;
esac
