# Sourced by the flows: a fresh data folder under $DIR with the record of a first start, marked as played, and
# `fail` for a check that does not hold. Needs $EXE, $DIR and $SCRIPTS (the shipped first-start script's folder).
set -eu
rm -rf "$DIR" && mkdir -p "$DIR"
export HOME="$DIR" XDG_CONFIG_HOME="$DIR/config"
DATA="$DIR/data"
USER_DATA="$DATA/json/userData.json"
EVENTS="$DATA/events.jsonl"
fail() { echo "FLOW CHECK FAILED: $*"; exit 1; }
"$EXE" --headless --data-dir "$DATA" --script "$SCRIPTS/first-start.script" > /dev/null
sed -i 's/"NewPlayer": 0/"NewPlayer": 1/' "$USER_DATA"
