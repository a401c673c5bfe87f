#!/bin/sh
# The daily challenge through the real executable over one day and its midnight: 5, 12 and 20 cat food put into
# the progress record between starts, the chests' gold checked in the record, the last chest claimed, then the
# screen left open over midnight. Usage: run.sh PAWBEAT WORK_DIR SCRIPT_DIR SONG_TABLE
set -eu
game=$1 dir=$2 here=$3 songs=$4
rm -rf "$dir" && mkdir -p "$dir"
export HOME="$dir" XDG_CONFIG_HOME="$dir/config" TZ=UTC
record="$dir/data/json/userData.json"
fail() { echo "daily flow: $*" >&2; exit 1; }
play() {  # play SCRIPT NOW
  "$game" --headless --data-dir "$dir/data" --now "$2" --report "$dir/report.json" --script "$here/$1" \
    > "$dir/out.txt" 2>&1 || { cat "$dir/out.txt"; fail "$1 failed"; }
  if grep -q '\[error\]' "$dir/out.txt"; then cat "$dir/out.txt"; fail "$1 logged an error"; fi
}
field() { jq -r "$1" "$record"; }
# The record's file starts with a byte-order mark, which jq reads past; the edit keeps it out, which the game accepts.
edit() { jq "$1" "$record" > "$dir/edit.json" && mv "$dir/edit.json" "$record"; }
states() { field '[.dailyList[].lockState] | map(tostring) | join("")'; }
difficulty() { awk -F, -v id="$1" '$1 == id { print $8 }' "$songs"; }

"$game" --headless --data-dir "$dir/data" --now 2026-12-23T11:00:00 --script "$here/../../first-start.script" > /dev/null
edit '.NewPlayer = 1'

play first-day.script 2026-12-23T12:00:00
song=$(field .dailySongId)
[ "$song" -gt 0 ] || fail "no song of the day: $song"
[ -z "$(difficulty "$song")" ] || fail "level 1 drew song $song of difficulty $(difficulty "$song")"
grep '"event":"enter_daily_challenge"' "$dir/data/events.jsonl" > /dev/null || fail "enter_daily_challenge not tracked"
[ "$(states)" = 000 ] || fail "chests $(states) with no food"
grep '"event":"enter_ingame"' "$dir/data/events.jsonl" | grep -q '"enter_type":"daily_challenge"' || fail "no daily run was started"
gold=$(field .goldCost)

edit '.cakeNum = 5'
play food-5.script 2026-12-23T13:00:00
[ "$(field .goldCost)" -eq $((gold + 50)) ] || fail "5 food: gold $(field .goldCost), wanted $((gold + 50))"
[ "$(states)" = 200 ] || fail "5 food: chests $(states)"

edit '.cakeNum = 12'
play food-12.script 2026-12-23T14:00:00
[ "$(field .goldCost)" -eq $((gold + 150)) ] || fail "12 food: gold $(field .goldCost), wanted $((gold + 150))"
[ "$(states)" = 220 ] || fail "12 food: chests $(states)"

edit '.cakeNum = 20'
play food-20.script 2026-12-23T15:00:00
[ "$(field .goldCost)" -eq $((gold + 300)) ] || fail "20 food: gold $(field .goldCost), wanted $((gold + 300))"
[ "$(states)" = 222 ] || fail "20 food: chests $(states)"
[ "$(field .dailySongId)" = "$song" ] || fail "the song changed within the day"

play rollover.script 2026-12-23T23:59:52
[ "$(field .cakeNum)" = 0 ] || fail "rollover kept food $(field .cakeNum)"
[ "$(field .dailyIndex)" = 2 ] || fail "rollover after a claimed last chest left level $(field .dailyIndex)"
[ "$(states)" = 000 ] || fail "rollover left chests $(states)"
new=$(field .dailySongId)
[ "$new" -gt 0 ] && [ "$new" != "$song" ] || fail "no new song after the rollover: $new"
[ "$(difficulty "$new")" = hard ] || fail "level 2 drew song $new of difficulty '$(difficulty "$new")'"
echo "daily flow: ok (song $song, then $new; gold $gold -> $((gold + 300)))"
