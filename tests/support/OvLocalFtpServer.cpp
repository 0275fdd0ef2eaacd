/*
 * Starts a pyftpdlib server through LocalPythonServer, passing the script on the command line and
 * the settings as its arguments. The script prints the port it was given, which the base server
 * object reads back. A separate helper finds a port number for tests of refused connections.
 */
#include "OvLocalFtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ovtest {

namespace {

// With "-c", sys.argv[1] is the first argument after the script. os._exit is used because it ends
// the whole process from a side thread. The port is flushed at once, since output to a pipe is
// otherwise held back.
const char kServerScript[] = R"(
import logging, os, sys, threading
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.disable(logging.CRITICAL)
def watch():
    sys.stdin.buffer.read()
    os._exit(0)
threading.Thread(target=watch, daemon=True).start()
threading.Timer(int(sys.argv[5]), lambda: os._exit(0)).start()
authorizer = DummyAuthorizer()
authorizer.add_user(sys.argv[2], sys.argv[3], sys.argv[1], perm=sys.argv[4])
FTPHandler.authorizer = authorizer
FTPHandler.auth_failed_timeout = 0
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.address[1], flush=True)
server.serve_forever(timeout=0.2)
)";

}  // namespace

// The order after the script must match its sys.argv[1] to [5].
LocalFtpServer::LocalFtpServer(const std::string& user, const std::string& password, const std::string& home,
                               const std::string& permissions, int lifetimeSeconds)
    : fServer({"-c", kServerScript, home, user, password, permissions, std::to_string(lifetimeSeconds)}) {}

int ClosedLoopbackPort() {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    int port = 0;
    // Port 0 lets the system choose, and getsockname tells which it chose; a failure leaves 0.
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

}  // namespace ovtest
