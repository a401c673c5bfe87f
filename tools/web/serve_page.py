"""Serves a folder over http for the web page: the wasm MIME type, and gzip for what browsers accept it for.

Usage: serve_page.py DIR PORT [--bind ADDRESS]. PORT 0 picks a free one; the chosen port is printed first.
"""
import functools
import gzip
import http.server
import os
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".mp3": "audio/mpeg",
        ".html": "text/html; charset=utf-8",
    }
    # Files compressed once, kept while their modification time holds.
    cache = {}

    def log_message(self, format, *args):
        if os.environ.get("PAWBEAT_SERVE_QUIET") != "1":
            super().log_message(format, *args)

    def send_head(self):
        path = self.translate_path(self.path)
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not accepts or not os.path.isfile(path) or path.endswith(".mp3"):
            return super().send_head()
        stamp = os.stat(path).st_mtime_ns
        cached = self.cache.get(path)
        if cached is None or cached[0] != stamp:
            with open(path, "rb") as source:
                cached = (stamp, gzip.compress(source.read(), 6))
            self.cache[path] = cached
        body = cached[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        import io
        return io.BytesIO(body)


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    bind = sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == "--bind" else "127.0.0.1"
    handler = functools.partial(PageHandler, directory=folder)
    server = http.server.ThreadingHTTPServer((bind, port), handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
