"""The network tests' HTTP server on 127.0.0.1, over http.server: prints
"<http port> <https port>" (0 without a certificate) and serves until its
standard input closes.

  POST /echo      the request body back, with its Content-Length
  POST /nolength  a body without Content-Length (the connection closes)
  POST /longer    a chunked body longer than the Content-Length it names
  POST /slow      10 of 1000 bytes, then nothing for 5 seconds
  POST /upload    the multipart parts as JSON: name, file name, size and
                  SHA-256 of files, value of variables
Arguments: [certificate key] for the HTTPS server.
"""
import email.parser
import email.policy
import hashlib
import http.server
import json
import os
import ssl
import sys
import threading
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def body(self):
        return self.rfile.read(int(self.headers.get("Content-Length", "0")))

    def reply(self, data, length=True, extra=()):
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        for name, value in extra:
            self.send_header(name, value)
        if length:
            self.send_header("Content-Length", str(len(data)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(data)

    def do_POST(self):
        data = self.body()
        if self.path == "/echo":
            self.reply(data)
        elif self.path == "/nolength":
            self.reply(b"x" * 5000, length=False)
        elif self.path == "/longer":
            self.send_response(200)
            self.send_header("Content-Length", "5")
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            chunk = b"y" * 100
            self.wfile.write(b"%x\r\n%s\r\n0\r\n\r\n" % (len(chunk), chunk))
        elif self.path == "/slow":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"z" * 10)
            self.wfile.flush()
            time.sleep(5)
            self.close_connection = True
        elif self.path == "/upload":
            head = b"Content-Type: " + self.headers["Content-Type"].encode() + b"\r\n\r\n"
            message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + data)
            parts = []
            for part in message.iter_parts():
                payload = part.get_payload(decode=True) or b""
                entry = {"name": part.get_param("name", header="content-disposition")}
                filename = part.get_filename()
                if filename is not None:
                    entry.update(filename=filename, size=len(payload), sha256=hashlib.sha256(payload).hexdigest())
                else:
                    entry["value"] = payload.decode("utf-8")
                parts.append(entry)
            self.reply(json.dumps(parts, sort_keys=True).encode())
        else:
            self.send_error(404)


def serve(server):
    server.serve_forever(poll_interval=0.2)


def main():
    http_server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    http_server.daemon_threads = True
    https_port = 0
    if len(sys.argv) > 2:
        https_server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        https_server.daemon_threads = True
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[1], sys.argv[2])
        https_server.socket = context.wrap_socket(https_server.socket, server_side=True)
        https_port = https_server.server_address[1]
        threading.Thread(target=serve, args=(https_server,), daemon=True).start()
    threading.Thread(target=serve, args=(http_server,), daemon=True).start()
    print(http_server.server_address[1], https_port, flush=True)
    sys.stdin.buffer.read()
    os._exit(0)


main()
