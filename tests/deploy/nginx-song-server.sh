#!/usr/bin/env bash
# The shipped nginx site (deploy/nginx) on a loopback port with a throw-away certificate, and the real game
# against it: a song pack of two songs fetched at start and listed, a pack song downloaded, cached and played to
# the end, then played again with the server gone. Wrong keys, old stamps, paths outside the folders and plain
# http are refused. Exit 77 (skipped) only when nginx or its JavaScript module is not installed.
#
# usage: nginx-song-server.sh SOURCE_DIR PAWBEAT PAWBEAT_MAP ASSETS_DIR WORK_DIR
set -euo pipefail
source_dir=$1 game=$2 map_tool=$3 assets=$4 work=$5

nginx_bin=$(command -v nginx || true)
js_module=/usr/lib/nginx/modules/ngx_http_js_module.so
if [ -z "$nginx_bin" ] || [ ! -f "$js_module" ]; then
  echo "SKIPPED: nginx or its JavaScript module is not installed (scripts/install-deps installs both)"
  exit 77
fi

rm -rf "$work" && mkdir -p "$work"/{songs,files/packs,pack,keys,tmp,logs}
cd "$work"
song_key=abcdefghijklmnopqrstuvwxyzabcdef   # 32 lower-case letters
file_key=zyxwvutsrqponmlkjihgfedcbazyxwv    # 31
echo "$song_key" > keys/song.keys
echo "$file_key" > keys/file.keys
chmod 600 keys/*.keys

fail() { echo "FAIL: $*"; [ -f logs/error.log ] && tail -20 logs/error.log; exit 1; }

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj /CN=127.0.0.1 \
  -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout server.key -out server.crt 2>/dev/null

# Two pack songs made of two shipped ones, under ids of the pack range.
printf 'id,name,icon,sceneId,speed,isDownload,label,difficult\n2001,Night Market Purr,song_1001,2,9,1,new,\n2002,Rooftop Chase,song_1002,-1,10,1,,hard\n' \
  > pack/songs.csv
for pair in 2001:1001 2002:1002; do
  cp "$assets/Config/SongConfig/${pair#*:}.csv" "pack/${pair%%:*}.csv"
  cp "$assets/mp3/${pair#*:}.mp3" "pack/${pair%%:*}.mp3"
  cp "$assets/mp3/${pair#*:}.mp3" "songs/${pair%%:*}.mp3"
done
"$map_tool" pack pack --out files/packs/index.json || fail "pawbeat-map pack refused the pack"

# The site as shipped, with this test's folders, port and certificate in place of the "site:" lines.
start_nginx() {
  local port=$1
  sed -e "s|^js_path .*|js_path $source_dir/deploy/nginx/;|" \
      -e "s|listen 443 ssl;.*|listen 127.0.0.1:$port ssl;|" -e "/listen \[::\]:443/d" \
      -e "s|server_name .*|server_name localhost;|" \
      -e "s|ssl_certificate .*|ssl_certificate $work/server.crt;|" \
      -e "s|ssl_certificate_key .*|ssl_certificate_key $work/server.key;|" \
      -e "s|/etc/pawbeat/|$work/keys/|" -e "s|/srv/pawbeat/|$work/|" \
      -e "s|/var/log/nginx/pawbeat\.|$work/logs/|" \
      "$source_dir/deploy/nginx/pawbeat-site.conf" > site.conf
  cat > nginx.conf <<CONF
load_module $js_module;
user $(id -un) $(id -gn);
worker_processes 1;
pid $work/nginx.pid;
error_log $work/logs/error.log info;
events { worker_connections 64; }
http {
  include /etc/nginx/mime.types;
  client_body_temp_path $work/tmp/body; proxy_temp_path $work/tmp/proxy; fastcgi_temp_path $work/tmp/fastcgi;
  uwsgi_temp_path $work/tmp/uwsgi; scgi_temp_path $work/tmp/scgi;
  include $work/site.conf;
}
CONF
  "$nginx_bin" -p "$work" -c "$work/nginx.conf" -e "$work/logs/error.log"
}
stop_nginx() { [ -f nginx.pid ] && kill "$(cat nginx.pid)" 2>/dev/null; for _ in $(seq 50); do [ -f nginx.pid ] || break; sleep 0.1; done; }
trap stop_nginx EXIT

port=""
for attempt in $(seq 20); do
  candidate=$((20000 + RANDOM % 40000))
  if start_nginx "$candidate" 2>logs/start.log; then port=$candidate; break; fi
  grep -q "Address already in use" logs/start.log || { cat logs/start.log; echo "SKIPPED: nginx cannot start here"; exit 77; }
done
[ -n "$port" ] || { echo "SKIPPED: no free loopback port for nginx"; exit 77; }
base="https://127.0.0.1:$port"
curl_() { curl -s --cacert server.crt -o /dev/null -w '%{http_code}' "$@"; }
stamp() { TZ=UTC date -d "@$(( $(date +%s) + 8 * 3600 + ${1:-0} * 60 ))" +%Y%m%d%H%M; }
signed() {  # signed PATH KEY [MINUTES]
  local ts; ts=$(stamp "${3:-0}")
  echo "$base/$ts/$(printf '%s' "$2$ts$1" | md5sum | cut -c1-32)$1"
}

# The protocol at the door.
time_answer=$(curl -s --cacert server.crt "$base/rest/api3.do?api=mtop.common.getTimestamp")
echo "$time_answer" | jq -e '.data.t | test("^[0-9]{13}$")' >/dev/null || fail "server time answer: $time_answer"
[ "$(curl_ "$(signed /vorlip/mp3/2001.mp3 $song_key)")" = 200 ] || fail "a signed song is not served"
[ "$(curl_ -r 100-199 "$(signed /vorlip/mp3/2001.mp3 $song_key)")" = 206 ] || fail "Range requests are not served"
[ "$(curl_ "$(signed /packs/index.json $file_key)")" = 200 ] || fail "a signed file is not served"
[ "$(curl_ "$(signed /vorlip/mp3/2001.mp3 wrongkeywrongkeywrongkeywrongkey)")" = 403 ] || fail "a wrong key is served"
[ "$(curl_ "$(signed /packs/index.json $song_key)")" = 403 ] || fail "a file signed with the song key is served"
[ "$(curl_ "$(signed /vorlip/mp3/2001.mp3 $song_key -120)")" = 403 ] || fail "a two-hour-old stamp is served"
for outside in /../keys/song.keys /packs/../../keys/song.keys /%2e%2e/keys/song.keys /_pawbeat_files/x; do
  code=$(curl_ --path-as-is "$(signed "$outside" $file_key)")
  [ "$code" = 403 ] || [ "$code" = 404 ] || fail "a path outside the folders got $code: $outside"
done
[ "$(curl_ "$base/_pawbeat_songs/2001.mp3")" = 404 ] || fail "the internal song folder is reachable"
[ "$(curl_ "$base/2001.mp3")" = 403 ] || fail "an unsigned address is not refused"
[ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$port/rest/api3.do?api=mtop.common.getTimestamp")" = 400 ] \
  || fail "plain http is answered"

# The game, a new player with this server set up.
cat > config.json <<CONF
{"download": {"songBase": "$base/", "fileBase": "$base/", "songKey": "$song_key", "fileKey": "$file_key"},
 "net": {"caFile": "$work/server.crt"}}
CONF
export HOME=$work XDG_CONFIG_HOME=$work/xdg-config XDG_DATA_HOME=$work/xdg-data XDG_CACHE_HOME=$work/xdg-cache
play() {  # play DATA_DIR CONFIG SONG REPORT
  "$game" --headless --assets "$assets" --data-dir "$1" --config "$2" --autoplay=perfect --song "$3" \
    --report "$4" > "$4.log" 2>&1 || true
  jq -r .result "$4"
}
cat > list.script <<'SCRIPT'
wait 3.5
tap LoadingPanel/StartBtn
wait 1
tap GamePanel/SongBtn
# rows out of view are made a few a frame; the pack songs sit at the end of the list
wait 3
expect-open SongPanel
expect-shown SongPanel/SongList/AllViewport/AllContent/Song2001
expect-shown SongPanel/SongList/AllViewport/AllContent/Song2002
quit
SCRIPT
"$game" --headless --assets "$assets" --data-dir "$work/data" --config config.json --script list.script \
  --report list.json > list.log 2>&1 || fail "the pack songs are not in the song list: $(jq -c .script list.json)"
[ -f data/packs/index.json ] || fail "the pack index is not cached"

[ "$(play "$work/data" config.json 2001 first.json)" = finished ] || fail "pack song 2001 did not play: $(tail -5 first.json.log)"
cmp -s data/mp3/2001.mp3 songs/2001.mp3 || fail "the cached song differs from the served one"
grep -q 'GET /[0-9]\{12\}/[0-9a-f]\{32\}/vorlip/mp3/2001.mp3' logs/access.log || fail "the download is not in the access log"

# Offline: the cached pack lists the songs and the cached song plays.
stop_nginx
[ "$(play "$work/data" config.json 2001 offline.json)" = finished ] || fail "the cached song did not play offline"
[ "$(play "$work/data" config.json 2002 offline-new.json)" = load_failed ] || fail "an uncached song played offline"

# A song server with another key refuses the song; nothing is cached.
start_nginx "$port" || fail "nginx did not restart"
jq --arg k nottherightkeynottherightkeynotth '.download.songKey = $k' config.json > wrong-key.json
[ "$(play "$work/wrong" wrong-key.json 2002 wrong.json)" = load_failed ] || fail "a song with the wrong key played"
[ ! -e wrong/mp3/2002.mp3 ] || fail "a refused download was cached"

# A damaged pack: one entry's map broken and another's MP3 digest wrong; the clean entry still loads.
jq '.songs[0].mp3Md5 = "00000000000000000000000000000000" |
    .songs += [.songs[1] | .id = 2003 | .map = "id,time,pos_x,type,other\n1,0,0,c1,0\n"]' \
  files/packs/index.json > damaged.json && mv damaged.json files/packs/index.json
[ "$(play "$work/damaged" config.json 2002 damaged-good.json)" = finished ] || fail "the clean pack entry did not play"
grep -q "song pack server: entry 3 (song 2003) refused" damaged-good.json.log || fail "the broken map was not refused"
[ "$(play "$work/damaged" config.json 2001 damaged-md5.json)" = load_failed ] || fail "a song with a wrong MD5 played"
grep -q "song 2001: the downloaded file's MD5 differs" damaged-md5.json.log || fail "the MD5 refusal was not logged"
[ ! -e damaged/mp3/2001.mp3 ] || fail "a song with a wrong MD5 was kept"

echo "nginx song server: all checks passed on port $port"
