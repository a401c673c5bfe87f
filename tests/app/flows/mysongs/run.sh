#!/bin/sh
# run.sh PAWBEAT SCRATCH SONG_MP3 SHORT_MP3: My songs through the real executable, headless. The first start
# imports the folder's three files (a 40-second song, a text file named .mp3, a 10-second song), lists the song
# and refuses the others with their sentences, and its play button starts it; the second start's bot plays it to
# the end through the real screens; the third lists it again from its chart record and the refused files from
# their refusal records, without importing anything, with the best score of the run; the fourth, with the song's
# MP3 gone, starts a packaged song instead.
set -eu
game=$1
scratch=$2
song=$3
short=$4
flows=$(cd "$(dirname "$0")" && pwd)
rm -rf "$scratch"
mkdir -p "$scratch/data/json" "$scratch/data/mysongs"
cd "$scratch"
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" TZ=UTC
fail() { echo "mysongs flow: $*" >&2; exit 1; }

cp "$flows/../song/returning.json" data/json/userData.json
cp "$song" data/mysongs/a-song.mp3
printf 'These are my notes, not a song.\n' > data/mysongs/b-notes.mp3
cp "$short" data/mysongs/c-short.mp3

# Error lines other than the chart maker's own refusals are faults.
errors() { grep '\[error\]' "$1" | grep -v 'refused, \(not audio\|too short\)' || true; }

"$game" --headless --data-dir "$scratch/data" --report first.json --now 2026-12-20T10:00:00 \
  --script "$flows/import.script" > first.log 2>&1 || { cat first.log; fail "the first start failed"; }
jq -e '.script.failure == "" and .script.steps_done == .script.steps' first.json > /dev/null ||
  { cat first.log first.json; fail "the first start's script did not finish"; }
imports=$(grep -c 'my songs: importing' first.log || true)
[ "$imports" -eq 3 ] || { cat first.log; fail "$imports imports on the first start, expected 3"; }
[ -z "$(errors first.log)" ] || { cat first.log; fail "error lines on the first start"; }
id=$(jq .id data/mysongcharts/*.json)
[ "$id" -ge 1000000 ] || fail "song id $id below the own songs' range"

"$game" --headless --autoplay=perfect --song "$id" --data-dir "$scratch/data" --report second.json \
  --now 2026-12-20T10:05:00 --script "$flows/play.script" > second.log 2>&1 ||
  { cat second.log; fail "the second start failed"; }
jq -e --argjson id "$id" '.result == "finished" and .progress.song == $id and .progress.best_score > 0' \
  second.json > /dev/null || { cat second.log second.json; fail "the own song was not played to its end"; }
best=$(jq .progress.best_score second.json)
[ -z "$(errors second.log)" ] || { cat second.log; fail "error lines on the second start"; }

"$game" --headless --data-dir "$scratch/data" --report third.json --now 2026-12-20T10:10:00 \
  --script "$flows/restart.script" > third.log 2>&1 || { cat third.log; fail "the third start failed"; }
jq -e '.script.failure == "" and .script.steps_done == .script.steps' third.json > /dev/null ||
  { cat third.log third.json; fail "the third start's script did not finish"; }
# Nothing is imported again: neither the song nor the unchanged refused files.
again=$(grep -c 'my songs: importing' third.log second.log | grep -vc ':0$' || true)
[ "$again" -eq 0 ] || { cat second.log third.log; fail "a file was imported again"; }
jq -e --argjson id "$id" --argjson best "$best" \
  '[.songList[] | select(.songID == $id and .score == $best)] | length == 1' data/json/userData.json > /dev/null ||
  { cat data/json/userData.json; fail "the best score $best of song $id did not survive the restart"; }
rm data/mysongs/a-song.mp3
"$game" --headless --data-dir "$scratch/data" --report fourth.json --now 2026-12-20T10:15:00 \
  --script "$flows/gone.script" > fourth.log 2>&1 || { cat fourth.log; fail "the fourth start failed"; }
jq -e '.script.failure == "" and .script.steps_done == .script.steps' fourth.json > /dev/null ||
  { cat fourth.log fourth.json; fail "the fourth start's script did not finish"; }
[ -z "$(errors fourth.log)" ] || { cat fourth.log; fail "error lines on the fourth start"; }
echo "mysongs flow: ok (song $id, best $best)"
