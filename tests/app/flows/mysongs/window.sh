#!/bin/sh
# window.sh PAWBEAT SCRATCH SONG_MP3 SHORT_MP3: My songs in the window (a private Xvfb server when there is no
# display). A song and a text file named .mp3 are in the folder at start; on the My songs tab a 10-second MP3 and a
# second song are dropped on the window (through SDL's drop event); the screenshot shows an imported row, a refused
# row and a row importing with its ring. The game logs the frames while each import runs: they must keep coming
# (the import is off the main thread), and their longest time is in the log for the report.
set -eu
game=$1
scratch=$2
song=$3
short=$4
flows=$(cd "$(dirname "$0")" && pwd)
rm -rf "$scratch"
mkdir -p "$scratch/data/json" "$scratch/data/mysongs" "$scratch/drops"
cd "$scratch"
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" TZ=UTC
fail() { echo "mysongs window: $*" >&2; exit 1; }

cp "$flows/../song/returning.json" data/json/userData.json
cp "$song" data/mysongs/a-song.mp3
printf 'These are my notes, not a song.\n' > data/mysongs/b-notes.mp3
cp "$short" drops/c-short.mp3
# Another song to the importer: the same music with other bytes after it (another hash, another song).
cp "$song" "drops/d another song.mp3"
printf 'another take' >> "drops/d another song.mp3"

cat > steps.script <<STEPS
wait 4.5
expect-open GamePanel
wait-imports 60
tap GamePanel/SongBtn
wait 0.5
tap SongPanel/MySongsBtn
wait 0.2
drop $scratch/drops/c-short.mp3
wait-imports 30
drop $scratch/drops/d another song.mp3
wait 0.3
screenshot $scratch/my-songs.png
wait-imports 60
expect-children SongPanel/MySongsContent 4
expect-shown SongPanel/SongList/MySongsViewport/MySongsContent/MySong4/PlayBtn
quit
STEPS
sh "$flows/../../../render/with-display.sh" "$game" --data-dir "$scratch/data" --report report.json \
  --script steps.script > out.txt 2>&1 || { cat out.txt; fail "the window run failed"; }
jq -e '.script.failure == "" and .script.steps_done == .script.steps' report.json > /dev/null ||
  { cat out.txt report.json; fail "the script did not finish"; }
[ -s my-songs.png ] || fail "no screenshot"
[ -f "data/mysongs/d another song.mp3" ] || fail "the dropped song was not kept in the folder"
[ ! -f data/mysongs/c-short.mp3 ] || fail "the refused drop was copied"
grep 'my songs: import of d another song.mp3 took' out.txt || fail "no frame figures for the dropped song's import"
frames=$(sed -n 's/.*import of d another song.mp3 took [0-9]* ms; \([0-9]*\) frames meanwhile.*/\1/p' out.txt)
[ "${frames:-0}" -ge 5 ] || { cat out.txt; fail "only ${frames:-0} frames while the song was imported"; }
echo "mysongs window: ok"
