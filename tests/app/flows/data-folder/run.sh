#!/bin/sh
# run.sh PAWBEAT SCRATCH: an unwritable data folder is told once, on screen and in the log.
set -eu
game=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/home"
cd "$scratch"
touch not-a-folder
data=$scratch/not-a-folder/data
export HOME="$scratch/home"
fail() { echo "data-folder: $*" >&2; exit 1; }

printf 'expect-open TipPanel\nexpect-text TipPanel/Text Progress cannot be saved: %s is not writable.\nquit\n' \
  "$data" > tip.script
"$game" --headless --data-dir "$data" --script tip.script --report tip.json > tip.log 2>&1 ||
  { cat tip.log; fail "the tip run failed"; }
jq -e '.result == "quit"' tip.json > /dev/null || { cat tip.log tip.json; fail "no tip on the loading screen"; }

"$game" --headless --data-dir "$data" --autoplay=perfect --song 1001 --report run.json > run.log 2>&1 ||
  { cat run.log; fail "the run failed"; }
jq -e '.result == "finished"' run.json > /dev/null || { cat run.log; fail "the run did not finish"; }
errors=$(grep -c '\[error\]' run.log || true)
[ "$errors" -eq 1 ] || { cat run.log; fail "$errors error lines for one unwritable folder, expected 1"; }
grep -q "\[error\] storage: cannot save in $data (Not a directory); progress is not kept this session" run.log ||
  { cat run.log; fail "the one line does not say what and where"; }
echo "data-folder: ok"
