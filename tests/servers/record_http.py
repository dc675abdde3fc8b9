#!/usr/bin/env python3
"""A results page for the publishing tests, on 127.0.0.1 and a free port.

Usage: record_http.py RECORD-FILE

Every request's request line and header lines are appended to RECORD-FILE, followed by an empty
line. Paths answer as follows:
  /missing...   404 with the reason phrase "Nothing Here At All"
  /moved...     302 to the same request on /results
  anything else 200 with the body "OK <query><BR>second line<br>third"
Prints "ready PORT" once it listens.
"""
import http.server
import sys
from urllib.parse import urlsplit

record_path = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def do_GET(self):
        with open(record_path, "a", encoding="latin-1") as record:
            record.write(self.requestline + "\n")
            for name, value in self.headers.items():
                record.write(f"{name}: {value}\n")
            record.write("\n")
        parts = urlsplit(self.path)
        if parts.path.startswith("/missing"):
            self.send_response(404, "Nothing Here At All")
            self.send_header("Content-Type", "text/html")
            self.end_headers()
            self.wfile.write(b"<html>not here</html>")
        elif parts.path.startswith("/moved"):
            self.send_response(302)
            self.send_header("Location", "/results?" + parts.query)
            self.end_headers()
        else:
            body = ("OK " + parts.query + "<BR>second line<br>third").encode("latin-1")
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("X-Results", "counted")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print("ready", server.server_address[1], flush=True)
server.serve_forever()
