#!/usr/bin/env python3
"""A scripted HTTP peer for the integration tests, on 127.0.0.1.

The routes file (JSON, read again for every request, so a test may change it
between calls) is a list of replies; the first whose conditions all hold
answers:
  method, path           exact match ("path" without the query string)
  path_prefix            the path begins with it
  query_contains         text the query string must hold
  body_contains          text the request body must hold
  header                 {"Name": "value"} headers that must be present
then
  status, body, content_type, headers {"Name": "value"}
  delay                  seconds to wait before answering (a peer that hangs)
Nothing matched: 599 with "no route".

Every request is appended to the log file as one JSON line: method, path,
query, headers, body (UTF-8 text).
"""
import argparse
import json
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

parser = argparse.ArgumentParser()
parser.add_argument("--routes", required=True)
parser.add_argument("--log", required=True)
parser.add_argument("--cert")
parser.add_argument("--key")
args = parser.parse_args()
log_lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *unused):
        pass

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace") if length else ""
        parts = urlsplit(self.path)
        record = {"method": self.command, "path": parts.path, "query": parts.query,
                  "headers": {k: v for k, v in self.headers.items()}, "body": body}
        with log_lock:
            with open(args.log, "a", encoding="utf-8") as f:
                f.write(json.dumps(record, ensure_ascii=False) + "\n")
        with open(args.routes, encoding="utf-8") as f:
            routes = json.load(f)
        for r in routes:
            if "method" in r and r["method"] != self.command:
                continue
            if "path" in r and r["path"] != parts.path:
                continue
            if "path_prefix" in r and not parts.path.startswith(r["path_prefix"]):
                continue
            if "query_contains" in r and r["query_contains"] not in parts.query:
                continue
            if "body_contains" in r and r["body_contains"] not in body:
                continue
            if any(self.headers.get(k) != v for k, v in r.get("header", {}).items()):
                continue
            self.reply(r)
            return
        self.reply({"status": 599, "body": "no route"})

    def reply(self, r):
        if r.get("delay"):
            time.sleep(float(r["delay"]))
        data = r.get("body", "").encode("utf-8")
        self.send_response(int(r.get("status", 200)))
        self.send_header("Content-Type", r.get("content_type", "application/json; charset=utf-8"))
        for k, v in r.get("headers", {}).items():
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = handle_any


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
if args.cert:
    import ssl
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
print("PORT %d" % server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
sys.exit(0)
