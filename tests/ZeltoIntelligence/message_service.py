#!/usr/bin/env python3
"""A local stand-in for the remote messages service, for tests.

    message_service.py REPLIES RECORD [CERTIFICATE KEY]

Listens on 127.0.0.1 on a port the system chooses and prints that port as one line. With a
certificate and its key, it speaks HTTPS.

REPLIES is a JSON array of replies, served in order (the last one again once all were served):
    {"status": 200, "headers": [["retry-after", "30"]], "json": value | "body": text | "filler": bytes,
     "delay": seconds, "omitLength": true}
"omitLength" leaves out the content length: the body then ends when the connection closes.
RECORD receives one JSON line per request, written before the reply:
    {"method": ..., "path": ..., "headers": [[name, value], ...], "body": text}
"""

import http.server
import json
import sys
import threading
import time

replies_path, record_path = sys.argv[1], sys.argv[2]
with open(replies_path, encoding="utf-8") as replies_file:
    replies = json.load(replies_file)
lock = threading.Lock()
served = 0


def next_reply():
    global served
    with lock:
        reply = replies[min(served, len(replies) - 1)]
        served += 1
    return reply


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_POST(self):
        self.answer()

    def do_GET(self):
        self.answer()

    def answer(self):
        body = self.rfile.read(int(self.headers.get("content-length", "0")))
        record = {
            "method": self.command,
            "path": self.path,
            "headers": [[name, value] for name, value in self.headers.items()],
            "body": body.decode("utf-8", "replace"),
        }
        with lock, open(record_path, "a", encoding="utf-8") as record_file:
            record_file.write(json.dumps(record) + "\n")
        reply = next_reply()
        time.sleep(reply.get("delay", 0))
        if "json" in reply:
            payload = json.dumps(reply["json"]).encode("utf-8")
        elif "filler" in reply:
            payload = b" " * reply["filler"]
        else:
            payload = reply.get("body", "").encode("utf-8")
        try:
            self.send_response(reply.get("status", 200))
            for name, value in reply.get("headers", []):
                self.send_header(name, value)
            if reply.get("omitLength"):
                self.close_connection = True
                self.send_header("connection", "close")
            else:
                self.send_header("content-length", str(len(payload)))
            self.end_headers()
            self.wfile.write(payload)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client gave up, as it may

    def log_message(self, *arguments):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
if len(sys.argv) == 5:
    import ssl  # only here: it is slow to load

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[3], sys.argv[4])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
