"""The network tests' HTTP proxy on 127.0.0.1: prints its port, writes one
line per request it is sent to the log file it is given, forwards the
request and serves until its standard input closes.

A line is the request line ("CONNECT host:port HTTP/1.1" for a tunnel,
"POST http://host:port/path HTTP/1.1" for a plain request), then
" auth=" and the Proxy-Authorization value when there is one.
Arguments: the log file.
"""
import socket
import socketserver
import sys
import threading
import urllib.parse

LOG = sys.argv[1]
LOG_LOCK = threading.Lock()


def note(line):
    with LOG_LOCK:
        with open(LOG, "a", encoding="latin-1") as log:
            log.write(line + "\n")


def pipe(source, target):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            target.sendall(data)
    except OSError:
        pass
    for s in (source, target):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def join(client, upstream, already=b""):
    if already:
        upstream.sendall(already)
    back = threading.Thread(target=pipe, args=(upstream, client), daemon=True)
    back.start()
    pipe(client, upstream)
    back.join(30)
    upstream.close()


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        client = self.request
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = client.recv(65536)
            if not chunk:
                return
            data += chunk
            if len(data) > 65536:
                return
        head, rest = data.split(b"\r\n\r\n", 1)
        lines = head.decode("latin-1").split("\r\n")
        method, target, version = lines[0].split(" ", 2)
        headers = [l for l in lines[1:] if l]
        auth = [l.split(":", 1)[1].strip() for l in headers if l.lower().startswith("proxy-authorization:")]
        note(lines[0] + ("" if not auth else " auth=" + auth[0]))
        if method == "CONNECT":
            host, port = target.rsplit(":", 1)
            try:
                upstream = socket.create_connection((host, int(port)), timeout=10)
            except OSError:
                client.sendall(b"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n")
                return
            upstream.settimeout(None)
            client.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
            join(client, upstream, rest)
            return
        url = urllib.parse.urlsplit(target)
        try:
            upstream = socket.create_connection((url.hostname, url.port or 80), timeout=10)
        except OSError:
            client.sendall(b"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
            return
        upstream.settimeout(None)
        path = url.path + ("?" + url.query if url.query else "")
        kept = [l for l in headers if not l.lower().startswith(("proxy-", "connection:"))]
        request = "\r\n".join([method + " " + (path or "/") + " " + version] + kept + ["Connection: close", "", ""])
        join(client, upstream, request.encode("latin-1") + rest)


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    open(LOG, "a").close()
    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


main()
