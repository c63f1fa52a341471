#!/usr/bin/env python3
"""Serves a folder over HTTP for the web build: serve.py DIR [--host ADDR] [--port N]."""
import argparse
import functools
import http.server


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
        ".js": "text/javascript",
    }

    def end_headers(self):
        # Always revalidate: the service worker decides what is kept.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    a = parser.parse_args()
    handler = functools.partial(Handler, directory=a.dir)
    with http.server.ThreadingHTTPServer((a.host, a.port), handler) as server:
        shown = "127.0.0.1" if a.host in ("0.0.0.0", "") else a.host
        print(f"Vorelund is served at http://{shown}:{a.port}/ (Ctrl-C stops)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
