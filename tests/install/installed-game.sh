#!/bin/sh
# Installs the build into a fresh prefix and plays the installed game as a player would: from another working
# directory, with no PAWBEAT_ variable set, so it must find its assets from its own location.
#   installed-game.sh BUILD_DIR SCRATCH_DIR
set -eu
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/elsewhere" "$scratch/home"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" > "$scratch/install.log"

# The player's environment: a home of its own, the XDG folders from it, no override of ours.
for var in $(env | sed -n 's/^\(PAWBEAT_[A-Za-z0-9_]*\)=.*/\1/p'); do unset "$var"; done
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_STATE_HOME
export HOME="$scratch/home"
cd "$scratch/elsewhere"

fail() { echo "installed-game: $*" >&2; exit 1; }

for tool in pawbeat pawbeat-map pawbeat-cdn; do
  "$prefix/bin/$tool" --version | grep -q "^$tool [0-9]" || fail "$tool --version does not name its version"
done
"$prefix/bin/pawbeat-map" --help | grep -q '^usage: pawbeat-map' || fail "pawbeat-map --help prints no usage"

# The desktop files as the desktop reads them (the validators run when installed).
share=$prefix/share
for size in 48x48 64x64 128x128 256x256 512x512; do
  [ -s "$share/icons/hicolor/$size/apps/app.pawbeat.Pawbeat.png" ] || fail "no $size icon"
done
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$share/applications/app.pawbeat.Pawbeat.desktop" || fail "desktop entry invalid"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$share/metainfo/app.pawbeat.Pawbeat.metainfo.xml" > appstream.txt 2>&1 ||
    { cat appstream.txt; fail "metainfo invalid"; }
fi

"$prefix/bin/pawbeat" --paths > paths.json
cat paths.json
jq -e --arg p "$prefix/share/pawbeat" '.assets == $p and .files.packaged_settings == ($p + "/Config/settings.json")' \
  paths.json > /dev/null || fail "the installed game does not read its assets from $prefix/share/pawbeat"
jq -e --arg h "$HOME/" '[.persistent, .files.settings, .log, .cache] | all(startswith($h))' paths.json > /dev/null ||
  fail "the installed game keeps its files outside the player's home"
jq -e --arg h "$HOME" '.log == ($h + "/.local/state/pawbeat/pawbeat.log") and
  .files.song_cache == ($h + "/.cache/pawbeat/mp3")' paths.json > /dev/null || fail "log or cache not where XDG says"

# A song an earlier version cached in the data folder moves to the cache on the first start.
mkdir -p "$HOME/.local/share/pawbeat/mp3"
cp "$prefix/share/pawbeat/mp3/1001.mp3" "$HOME/.local/share/pawbeat/mp3/1001.mp3"

"$prefix/bin/pawbeat" --headless --autoplay=perfect --song 1001 --report report.json > run.log 2>&1 ||
  { cat run.log; fail "the headless run failed"; }
jq -e '.result == "finished"' report.json > /dev/null || { cat run.log report.json; fail "the run did not finish"; }
[ -s "$HOME/.local/share/pawbeat/json/userData.json" ] || fail "no progress saved in the player's data folder"
[ -s "$HOME/.cache/pawbeat/mp3/1001.mp3" ] && [ ! -e "$HOME/.local/share/pawbeat/mp3" ] ||
  fail "the old song cache was not moved to $HOME/.cache/pawbeat"
grep -q 'song cache: moved 1 songs' "$HOME/.local/state/pawbeat/pawbeat.log" || fail "the log file misses the run"
echo "installed-game: ok"
