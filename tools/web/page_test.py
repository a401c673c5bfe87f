"""Plays the web page in headless Chromium (SwiftShader's WebGL 2) through the DevTools protocol.

Usage: page_test.py PAGE_DIR OUT_DIR [--touch] [--song ID] [--timeout S]

Serves PAGE_DIR on a free loopback port, opens pawbeat.html?autoplay=perfect&song=ID, taps START with a real
pointer (or a finger with --touch, in a 390x844 phone viewport), waits for the bot's run to reach the result
screen, checks the run (every tile landed, three stars, the result screen shown), saves screenshots in OUT_DIR,
then reloads the page without the bot and checks that the progress came back from IndexedDB.
Prints one line per check and exits 0 when all pass, 1 otherwise, 77 when no Chromium is installed.
"""
import argparse
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import websocket  # Debian's python3-websocket

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve_page  # noqa: E402


class Browser:
    """One headless Chromium and one page in it, spoken to over the DevTools websocket."""

    def __init__(self, chromium, profile, size, extra_args=()):
        args = [chromium, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--remote-debugging-port=0", "--user-data-dir=" + profile, "--no-first-run",
                "--no-default-browser-check", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-quic",
                "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
                "--window-size=%d,%d" % size, *extra_args, "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to start as root with its sandbox
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or len(open(port_file).read().split()) < 2:
            if time.time() > deadline or self.process.poll() is not None:
                raise RuntimeError("Chromium did not start")
            time.sleep(0.1)
        port, path = open(port_file).read().split()[:2]
        self.socket = websocket.create_connection("ws://127.0.0.1:%s%s" % (port, path), timeout=60)
        self.next_id = 0
        self.console = []
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime"):
            self.call(domain + ".enable", session=True)

    def call(self, method, params=None, session=False):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = self.session
        self.socket.send(json.dumps(message))
        while True:
            reply = json.loads(self.socket.recv())
            if reply.get("method") == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in reply["params"]["args"])
                self.console.append(text)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})

    def page(self, method, params=None):
        return self.call(method, params, session=True)

    def evaluate(self, expression):
        result = self.page("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        return result.get("result", {}).get("value")

    def wait_for(self, expression, seconds, what):
        deadline = time.time() + seconds
        while time.time() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            if self.evaluate("window.pawbeat && window.pawbeat.failed"):
                raise RuntimeError("the page failed: %s" % self.evaluate("window.pawbeat.failed"))
            time.sleep(0.25)
        raise RuntimeError("timed out after %d s waiting for %s" % (seconds, what))

    def screenshot(self, path):
        data = self.page("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def tap(self, x, y, touch):
        if touch:
            point = [{"x": x, "y": y, "id": 1}]
            self.page("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
            time.sleep(0.1)
            self.page("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        else:
            for kind in ("mousePressed", "mouseReleased"):
                self.page("Input.dispatchMouseEvent",
                          {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})
                time.sleep(0.1)

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def find_chromium():
    for name in (os.environ.get("PAWBEAT_CHROMIUM", ""), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page_dir")
    parser.add_argument("out_dir")
    parser.add_argument("--touch", action="store_true")
    parser.add_argument("--song", default="1001")
    parser.add_argument("--timeout", type=float, default=240)
    options = parser.parse_args()
    required = os.environ.get("PAWBEAT_WEB_REQUIRED") == "1"
    if not os.path.isfile(os.path.join(options.page_dir, "pawbeat.wasm")):
        print("page_test: no page built in %s (scripts/build-web)%s" % (options.page_dir, "" if required else "; skipped"))
        return 1 if required else 77
    chromium = find_chromium()
    if not chromium:
        print("page_test: no Chromium installed%s" % ("" if required else "; skipped"))
        return 1 if required else 77
    os.makedirs(options.out_dir, exist_ok=True)
    name = "touch" if options.touch else "pointer"

    os.environ["PAWBEAT_SERVE_QUIET"] = "1"
    handler = lambda *a, **k: serve_page.PageHandler(*a, directory=options.page_dir, **k)  # noqa: E731
    server = serve_page.http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/pawbeat.html" % server.server_address[1]

    profile = tempfile.mkdtemp(prefix="pawbeat-page-")
    size = (390, 844) if options.touch else (450, 975)
    browser = Browser(chromium, profile, size)
    failures = []

    def check(ok, text):
        print(("ok   " if ok else "FAIL ") + text)
        if not ok:
            failures.append(text)

    try:
        if options.touch:
            browser.page("Emulation.setDeviceMetricsOverride",
                         {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True})
            browser.page("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        started = time.time()
        browser.page("Page.navigate", {"url": base + "?autoplay=perfect&tap-start&song=" + options.song})
        first_frame = browser.wait_for("window.pawbeat && window.pawbeat.firstFrameMs", 60, "the first frame")
        print("first frame: %d ms after the module started, %.2f s after navigation" %
              (first_frame, time.time() - started))
        # START is the loading screen's button; the page says where it is once the screen offers it.
        where = browser.wait_for("window.pawbeat && window.pawbeat.startButton", 60, "the START button")
        browser.screenshot(os.path.join(options.out_dir, name + "-loading.png"))
        browser.tap(where["x"], where["y"], options.touch)
        report = browser.wait_for("window.pawbeat && window.pawbeat.report", options.timeout, "the result screen")
        time.sleep(2.5)  # the stars fly in
        browser.screenshot(os.path.join(options.out_dir, name + "-result.png"))
        with open(os.path.join(options.out_dir, name + "-report.json"), "w") as out:
            json.dump(report, out, indent=1)
        landings = report.get("landings", {})
        tiles = report.get("tiles")
        check(report.get("result") == "finished", "the run finished (result %r)" % report.get("result"))
        landed = landings.get("perfect", 0) + landings.get("good", 0)
        check(bool(tiles) and landed == tiles and landings.get("missed", 1) == 0,
              "every tile landed (%s of %s, %s missed)" % (landed, tiles, landings.get("missed")))
        check(report.get("stars") == 3, "three stars (%s)" % report.get("stars"))
        progress = report.get("progress", {})
        check(progress.get("stars") == 3, "the result screen booked three stars (%s)" % progress.get("stars"))
        shown = browser.evaluate("window.pawbeat.resultShown === true")
        check(bool(shown), "the result screen is shown")
        audio = browser.evaluate("window.pawbeat.audio || ''")
        state = browser.evaluate("window.pawbeatAudio ? window.pawbeatAudio.context.state : 'none'")
        heard = browser.evaluate("window.pawbeatAudio ? window.pawbeatAudio.context.currentTime : 0")
        timing = report.get("timing", {})
        print("audio: %s, context %s at %.1f s; landings %.1f ms off the beat on average, %.1f ms at most" %
              (audio, state, heard or 0, timing.get("mean_ms", 0), timing.get("max_ms", 0)))
        started_clips = browser.evaluate("window.pawbeat.clipsStarted || 0")
        print("clips the browser played: %s" % started_clips)
        if audio == "Web Audio":
            check(started_clips > 0, "the song played through Web Audio (%s clips started)" % started_clips)
            check(state == "running", "the tap on START let the song play through Web Audio (context %s)" % state)
        # Reload without the bot: the progress must come back from IndexedDB.
        browser.wait_for("(window.pawbeat.syncs || 0) > 0", 20, "a save synced to IndexedDB")
        browser.page("Page.navigate", {"url": base})
        browser.wait_for("window.pawbeat && window.pawbeat.firstFrameMs", 60, "the first frame after reload")
        text = browser.evaluate(
            "(function(){ try { return new TextDecoder().decode(FS.readFile('/data/json/userData.json')); }"
            " catch (e) { return ''; } })()")
        record = {}
        try:
            record = json.loads(text.lstrip("\ufeff")) if text else {}
        except ValueError:
            pass
        with open(os.path.join(options.out_dir, name + "-progress.json"), "w") as out:
            json.dump(record, out, indent=1)
        check(bool(record), "the progress record is there after a reload")
        check(options.song in json.dumps(record), "the record after the reload knows song %s" % options.song)
        saved = browser.evaluate("window.pawbeat.saved") or {}
        check(str(saved.get("last_song")) == options.song and saved.get("stars") == 3 and not saved.get("new_player"),
              "after a reload the game starts with song %s's three stars (%s)" % (options.song, saved))
        browser.screenshot(os.path.join(options.out_dir, name + "-reload.png"))
        print("page log tail: " + " | ".join(browser.console[-5:]))
    except Exception as error:  # one clear line, the log behind it
        check(False, str(error))
        print("page log: " + "\n  ".join(browser.console[-30:]))
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
