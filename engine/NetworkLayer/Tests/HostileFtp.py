"""An FTP server over pyftpdlib whose long listings of folders named
"hostile" carry three lines more than the folder holds: "..", "." and a
file named "../victim.pdf", as a hostile server might send them; folders
named "dos" are listed in the DOS style of some servers. Serves
"user" (password "secret") from the folder of its first argument with every
permission; prints its port and ends when its standard input closes."""
import logging
import os
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

EXTRA = [
    "drwxr-xr-x   2 owner    group        4096 Dec 29 12:00 ..\r\n",
    "drwxr-xr-x   2 owner    group        4096 Dec 29 12:00 .\r\n",
    "-rw-r--r--   1 owner    group           5 Dec 29 12:00 ../victim.pdf\r\n",
]


class HostileFS(AbstractedFS):
    def format_list(self, basedir, listing, ignore_err=True):
        if os.path.basename(os.path.normpath(basedir)) == "dos":
            for name in listing:
                path = os.path.join(basedir, name)
                when = time.strftime("%m-%d-%y  %I:%M%p", time.gmtime(os.stat(path).st_mtime))
                if os.path.isdir(path):
                    yield ("%s       <DIR>          %s\r\n" % (when, name)).encode("utf8")
                else:
                    yield ("%s %20d %s\r\n" % (when, os.path.getsize(path), name)).encode("utf8")
            return
        yield from super().format_list(basedir, listing, ignore_err)
        if os.path.basename(os.path.normpath(basedir)) == "hostile":
            for line in EXTRA:
                yield line.encode("utf8")


def main():
    logging.disable(logging.CRITICAL)

    def watch():
        sys.stdin.buffer.read()
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()
    authorizer = DummyAuthorizer()
    authorizer.add_user("user", "secret", sys.argv[1], perm="elradfmwMT")
    FTPHandler.authorizer = authorizer
    FTPHandler.abstracted_fs = HostileFS
    server = FTPServer(("127.0.0.1", 0), FTPHandler)
    print(server.address[1], flush=True)
    server.serve_forever(timeout=0.2)


main()
