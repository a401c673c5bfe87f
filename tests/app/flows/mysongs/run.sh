#!/bin/sh
# run.sh PAWBEAT SCRATCH SONG_MP3 SHORT_MP3: My songs through the real executable, headless. The first start
# imports the folder's three files (a 40-second song, a text file named .mp3, a 10-second song), lists the song
# and refuses the others with their sentences, and the bot plays the song to the end through the real screens; the
# second start lists it again from its chart record without importing and keeps its best score.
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

"$game" --headless --autoplay=perfect --data-dir "$scratch/data" --report first.json --now 2026-12-20T10:00:00 \
  --script "$flows/import-play.script" > first.log 2>&1 || { cat first.log; fail "the first start failed"; }
jq -e '.script.failure == "" and .script.steps_done == .script.steps' first.json > /dev/null ||
  { cat first.log first.json; fail "the first start's script did not finish"; }
jq -e '.result == "finished" and .progress.song >= 1000000 and .progress.best_score > 0' first.json > /dev/null ||
  { cat first.log first.json; fail "the own song was not played to its end"; }
id=$(jq .progress.song first.json)
best=$(jq .progress.best_score first.json)
imports=$(grep -c 'my songs: importing' data/pawbeat.log || true)
[ "$imports" -eq 3 ] || { cat first.log; fail "$imports imports on the first start, expected 3"; }

"$game" --headless --data-dir "$scratch/data" --report second.json --now 2026-12-20T10:10:00 \
  --script "$flows/restart.script" > second.log 2>&1 || { cat second.log; fail "the second start failed"; }
jq -e '.script.failure == "" and .script.steps_done == .script.steps' second.json > /dev/null ||
  { cat second.log second.json; fail "the second start's script did not finish"; }
# The song is not imported again; the refused files are looked at again (they may have been replaced).
again=$(grep -c 'my songs: importing .*a-song.mp3' second.log || true)
[ "$again" -eq 0 ] || { cat second.log; fail "the imported song was imported again"; }
jq -e --argjson id "$id" --argjson best "$best" \
  '[.songList[] | select(.songID == $id and .score == $best)] | length == 1' data/json/userData.json > /dev/null ||
  { cat data/json/userData.json; fail "the best score $best of song $id did not survive the restart"; }
echo "mysongs flow: ok (song $id, best $best)"
