"""Plays a song on the web page that the page must download from pawbeat-cdn through the signed-address scheme.

Usage: cdn_page_test.py PAGE_DIR OUT_DIR --cdn PAWBEAT_CDN --map PAWBEAT_MAP --assets ASSETS_DIR

Makes a scratch certificate and keys, a song pack of one song (2001, Morning Whiskers' chart and MP3 under a
pack id, so the page has no copy of it), and starts pawbeat-cdn over HTTPS letting the page's origin read its
answers. The page gets a settings file (?config=) pointing its song and file servers at pawbeat-cdn; a first load
fetches the pack index, a second plays song 2001 with the bot to the result screen. Checks that the run finished,
that the song came through signed addresses (pawbeat-cdn's log) and that the page cached the same bytes.
Exits 0 when all pass, 1 otherwise, 77 when no Chromium or page is there (1 with PAWBEAT_WEB_REQUIRED=1).
"""
import argparse
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_test  # noqa: E402
import serve_page  # noqa: E402

SONG_KEY = "abcdefghijklmnopqrstuvwxyzabcdef"
FILE_KEY = "zyxwvutsrqponmlkjihgfedcbazyxwv"
SIGNED_SONG = re.compile(r"200 /[0-9]{12}/[0-9a-f]{32}/vorlip/mp3/2001\.mp3")
SIGNED_INDEX = re.compile(r"200 /[0-9]{12}/[0-9a-f]{32}/packs/index\.json")
# A refusal's own line ("pawbeat-cdn: 403 why /path"), not any "403" in a time stamp or a byte count.
REFUSAL = re.compile(r"pawbeat-cdn: 403 ")


def make_server_files(work, assets, map_tool):
    for folder in ("songs", "files/packs", "pack"):
        os.makedirs(os.path.join(work, folder), exist_ok=True)
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                    "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
                    "-keyout", os.path.join(work, "server.key"), "-out", os.path.join(work, "server.crt")],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.chmod(os.path.join(work, "server.key"), 0o600)
    for name, key in (("song.key", SONG_KEY), ("file.key", FILE_KEY)):
        with open(os.path.join(work, name), "w") as out:
            out.write(key + "\n")
        os.chmod(os.path.join(work, name), 0o600)
    with open(os.path.join(work, "pack", "songs.csv"), "w") as out:
        out.write("id,name,icon,sceneId,speed,isDownload,label,difficult\n2001,Night Market Purr,song_1001,1,9,1,new,\n")
    shutil.copy(os.path.join(assets, "Config", "SongConfig", "1001.csv"), os.path.join(work, "pack", "2001.csv"))
    shutil.copy(os.path.join(assets, "mp3", "1001.mp3"), os.path.join(work, "pack", "2001.mp3"))
    shutil.copy(os.path.join(assets, "mp3", "1001.mp3"), os.path.join(work, "songs", "2001.mp3"))
    subprocess.run([map_tool, "pack", os.path.join(work, "pack"), "--out", os.path.join(work, "files/packs/index.json")],
                   check=True, stdout=subprocess.DEVNULL)


def start_cdn(cdn, work, origin):
    port_file = os.path.join(work, "port")
    log = open(os.path.join(work, "cdn.log"), "w")
    process = subprocess.Popen([cdn, "--cert", os.path.join(work, "server.crt"), "--key", os.path.join(work, "server.key"),
                                "--songs", os.path.join(work, "songs"), "--files", os.path.join(work, "files"),
                                "--song-key-file", os.path.join(work, "song.key"),
                                "--file-key-file", os.path.join(work, "file.key"), "--port", "0",
                                "--port-file", port_file, "--allow-origin", origin],
                               stdout=log, stderr=subprocess.STDOUT)
    deadline = time.time() + 10
    while not (os.path.exists(port_file) and open(port_file).read().strip()):
        if time.time() > deadline or process.poll() is not None:
            raise RuntimeError("pawbeat-cdn did not start: " + open(os.path.join(work, "cdn.log")).read())
        time.sleep(0.05)
    return process, int(open(port_file).read())


def read_page_file(browser, path):
    """The bytes of a file in the page's file system, or None."""
    text = browser.evaluate(
        "(function(){ try { const b = FS.readFile(%s); let s = ''; for (const c of b) s += String.fromCharCode(c);"
        " return btoa(s); } catch (e) { return null; } })()" % json.dumps(path))
    return base64.b64decode(text) if text is not None else None


def sync_page(browser):
    browser.evaluate("window.pawbeatSynced = false; FS.syncfs(false, () => { window.pawbeatSynced = true; })")
    browser.wait_for("window.pawbeatSynced === true", 20, "the page's files synced to IndexedDB")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page_dir")
    parser.add_argument("out_dir")
    parser.add_argument("--cdn", required=True)
    parser.add_argument("--map", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--timeout", type=float, default=240)
    options = parser.parse_args()
    required = os.environ.get("PAWBEAT_WEB_REQUIRED") == "1"
    if not os.path.isfile(os.path.join(options.page_dir, "pawbeat.wasm")):
        print("cdn_page_test: no page built in %s (scripts/build-web)%s" %
              (options.page_dir, "" if required else "; skipped"))
        return 1 if required else 77
    chromium = page_test.find_chromium()
    if not chromium:
        print("cdn_page_test: no Chromium installed%s" % ("" if required else "; skipped"))
        return 1 if required else 77
    os.makedirs(options.out_dir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="pawbeat-cdn-page-")
    profile = os.path.join(work, "profile")
    failures = []

    def check(ok, text):
        print(("ok   " if ok else "FAIL ") + text)
        if not ok:
            failures.append(text)

    os.environ["PAWBEAT_SERVE_QUIET"] = "1"
    handler = lambda *a, **k: serve_page.PageHandler(*a, directory=options.page_dir, **k)  # noqa: E731
    server = serve_page.http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    origin = "http://127.0.0.1:%d" % server.server_address[1]
    page = origin + "/pawbeat.html"
    cdn = None
    browser = None
    try:
        started = time.time()
        make_server_files(work, options.assets, options.map)
        cdn, cdn_port = start_cdn(options.cdn, work, origin)
        base = "https://127.0.0.1:%d/" % cdn_port
        # The scratch certificate is trusted by nobody: this browser alone skips the check.
        browser = page_test.Browser(chromium, profile, (450, 975), ["--ignore-certificate-errors"])
        settings = {"download": {"songBase": base, "fileBase": base, "songKey": SONG_KEY, "fileKey": FILE_KEY,
                                 "packIndex": "/packs/index.json"}}
        browser.page("Page.navigate", {"url": page})
        browser.wait_for("window.pawbeat && window.pawbeat.firstFrameMs", 60, "the first frame")
        browser.evaluate("FS.writeFile('/data/cdn.json', %s)" % json.dumps(json.dumps(settings)))
        sync_page(browser)
        # With the settings, the page fetches the pack index at start and keeps it.
        browser.page("Page.navigate", {"url": page + "?config=/data/cdn.json"})
        browser.wait_for("window.pawbeat && window.pawbeat.firstFrameMs", 60, "the first frame with the settings")
        browser.wait_for("(function(){ try { return FS.stat('/data/packs/index.json').size > 0; }"
                         " catch (e) { return false; } })()", 30, "the pack index from pawbeat-cdn")
        sync_page(browser)
        browser.page("Page.navigate", {"url": page + "?config=/data/cdn.json&autoplay=perfect&tap-start&song=2001"})
        where = browser.wait_for("window.pawbeat && window.pawbeat.startButton", 60, "the START button")
        browser.tap(where["x"], where["y"], False)
        report = browser.wait_for("window.pawbeat && window.pawbeat.report", options.timeout, "the result screen")
        browser.screenshot(os.path.join(options.out_dir, "cdn-result.png"))
        with open(os.path.join(options.out_dir, "cdn-report.json"), "w") as out:
            json.dump(report, out, indent=1)
        check(report.get("result") == "finished", "the downloaded song 2001 played to the end (result %r)" %
              report.get("result"))
        check(bool(browser.evaluate("window.pawbeat.resultShown === true")), "the result screen is shown")
        log = open(os.path.join(work, "cdn.log")).read()
        check(bool(SIGNED_INDEX.search(log)), "pawbeat-cdn served the pack index at a signed address")
        check(bool(SIGNED_SONG.search(log)), "pawbeat-cdn served song 2001 at a signed address")
        check(not REFUSAL.search(log), "pawbeat-cdn refused nothing the page asked for")
        served = open(os.path.join(work, "songs", "2001.mp3"), "rb").read()
        cached = read_page_file(browser, "/data/mp3/2001.mp3")
        check(cached == served, "the page cached the song as served (%s of %d bytes)" %
              (len(cached) if cached is not None else "none", len(served)))
        print("cdn page test: %.1f s" % (time.time() - started))
    except Exception as error:  # one clear line, the logs behind it
        check(False, str(error))
        if browser:
            print("page log: " + "\n  ".join(browser.console[-30:]))
        if os.path.exists(os.path.join(work, "cdn.log")):
            print("pawbeat-cdn log: " + open(os.path.join(work, "cdn.log")).read()[-3000:])
    finally:
        if browser:
            browser.close()
        if cdn:
            cdn.terminate()
            try:
                cdn.wait(timeout=10)
            except subprocess.TimeoutExpired:
                cdn.kill()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
