#include "OvLocalFtpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "OvTestSupport.h"

extern char** environ;

namespace ovtest {

namespace {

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
threading.Timer(60, lambda: os._exit(0)).start()
authorizer = DummyAuthorizer()
authorizer.add_user(sys.argv[2], sys.argv[3], sys.argv[1], perm="elr")
FTPHandler.authorizer = authorizer
FTPHandler.auth_failed_timeout = 0
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.address[1], flush=True)
server.serve_forever(timeout=0.2)
)";

}  // namespace

LocalFtpServer::LocalFtpServer(const std::string& user, const std::string& password, const std::string& home) {
    // The system's Python, which has the Debian packages.
    const std::string python = FindTool("/usr/bin/python3");
    if (python.empty()) return;
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> args = {python, "-c", kServerScript, home, user, password};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&fPid, python.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    fInput = in[1];
    if (spawned != 0) {
        fPid = -1;
        close(out[0]);
        return;
    }
    // The port comes on the first line; a server that does not start within
    // ten seconds counts as missing.
    std::string line;
    for (int rounds = 0; rounds < 100 && line.find('\n') == std::string::npos; ++rounds) {
        pollfd wait = {out[0], POLLIN, 0};
        if (poll(&wait, 1, 100) <= 0) continue;
        char buffer[64];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    if (line.find('\n') != std::string::npos) fPort = std::atoi(line.c_str());
}

LocalFtpServer::~LocalFtpServer() {
    if (fInput >= 0) close(fInput);
    if (fPid > 0) {
        // Closing its input ends it; a server that hangs is killed after a second.
        for (int rounds = 0; rounds < 20; ++rounds) {
            if (waitpid(fPid, nullptr, WNOHANG) == fPid) return;
            usleep(50 * 1000);
        }
        kill(fPid, SIGKILL);
        waitpid(fPid, nullptr, 0);
    }
}

int ClosedLoopbackPort() {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

}  // namespace ovtest
