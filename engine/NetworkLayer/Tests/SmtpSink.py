"""The network tests' SMTP server on 127.0.0.1, over aiosmtpd: prints its
port and stores each message it takes as <n>.eml with its envelope in
<n>.json in the folder of its first argument, until its standard input
closes. It offers AUTH without TLS and takes the user "mailer" with the
password "letmein"; each attempt is noted in auth.jsonl by user and by
whether a password came (never the password). Mail without AUTH is taken
too."""
import asyncio
import itertools
import json
import os
import sys
import threading
import logging

from aiosmtpd.smtp import SMTP, AuthResult

folder = sys.argv[1]
logging.disable(logging.CRITICAL)
counter = itertools.count(1)


def authenticate(server, session, envelope, mechanism, data):
    login = data.login.decode("utf-8", "replace") if data.login is not None else ""
    password = data.password or b""
    ok = login == "mailer" and password == b"letmein"
    with open(os.path.join(folder, "auth.jsonl"), "a") as log:
        log.write(json.dumps({"user": login, "password_given": len(password) > 0, "ok": ok}) + "\n")
    return AuthResult(success=ok, handled=False)


class Handler:
    async def handle_DATA(self, server, session, envelope):
        n = next(counter)
        with open(os.path.join(folder, "%d.eml" % n), "wb") as out:
            out.write(envelope.original_content)
        with open(os.path.join(folder, "%d.json" % n), "w") as out:
            json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos}, out)
        return "250 OK"


def main():
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    handler = Handler()

    def factory():
        return SMTP(handler, authenticator=authenticate, auth_require_tls=False, auth_required=False,
                    auth_exclude_mechanism=["LOGIN"], hostname="sink.test")

    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    print(server.sockets[0].getsockname()[1], flush=True)

    def watch():
        sys.stdin.buffer.read()
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()
    loop.run_forever()


main()
