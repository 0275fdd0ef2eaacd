"""An HTTP (or, with a certificate and key, HTTPS) server on 127.0.0.1 for
tests: it records every request it receives and answers by the path.

    ov_http_recorder.py RECORD_DIR [CERT KEY]

Prints its port on the first line, then serves until its standard input
closes. Each request is written to RECORD_DIR/request-N (N from 1) as it
came: the request line, the header lines in their order, the empty line and
the body, lines ended by CR LF.

Answers by path:
    /empty      200 OK without a body
    /fail       500 Internal Server Error with a text/plain body "broken"
    /echo       200 OK, text/xml, the request's body
    /multipart  200 OK, a multipart/related body of two text parts
    anything else 404 with a text/plain body "missing"
"""
import http.server
import os
import socketserver
import ssl
import sys
import threading

RECORD_DIR = sys.argv[1]
COUNT = [0]
LOCK = threading.Lock()

MULTIPART = (b"--part\r\nContent-Type: text/plain\r\n\r\nfirst\r\n"
             b"--part\r\nContent-Type: text/xml\r\n\r\n<second/>\r\n--part--\r\n")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self, body):
        with LOCK:
            COUNT[0] += 1
            name = os.path.join(RECORD_DIR, "request-%d" % COUNT[0])
        lines = [self.requestline] + ["%s: %s" % (k, v) for k, v in self.headers.items()]
        with open(name, "wb") as out:
            out.write(("\r\n".join(lines) + "\r\n\r\n").encode("latin-1") + body)

    def answer(self, status, reason, content_type, body):
        self.send_response_only(status, reason)
        if content_type:
            self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def serve(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        self.record(body)
        path = self.path.split("?")[0]
        if path == "/empty":
            self.answer(200, "OK", None, b"")
        elif path == "/fail":
            self.answer(500, "Internal Server Error", "text/plain", b"broken")
        elif path == "/echo":
            self.answer(200, "OK", "text/xml", body)
        elif path == "/multipart":
            self.answer(200, "OK", 'multipart/related; boundary="part"', MULTIPART)
        else:
            self.answer(404, "Not Found", "text/plain", b"missing")

    do_GET = do_POST = do_PUT = do_HEAD = serve


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


server = Server(("127.0.0.1", 0), Handler)
if len(sys.argv) > 3:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
os._exit(0)
