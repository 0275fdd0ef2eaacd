/*
 * Runs a Python server as a child process tied to this object by two pipes. The constructor starts
 * it and waits for the first output line, which holds the port; the destructor closes the child's
 * input and then reaps it.
 */
#include "OvLocalServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "OvTestSupport.h"

extern char** environ;

namespace ovtest {

LocalPythonServer::LocalPythonServer(const std::vector<std::string>& arguments) {
    // The system's Python, which has the Debian packages.
    const std::string python = FindTool("/usr/bin/python3");
    if (python.empty()) return;
    int in[2], out[2];
    // Close-on-exec matters: a child that inherited the write end of its own input would never see
    // it close. The copies made by dup2 do stay open.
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
    std::vector<std::string> args = {python};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&fPid, python.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // With the parent's copy closed, read reports the end if the child dies early.
    close(out[1]);
    fInput = in[1];
    if (spawned != 0) {
        fPid = -1;
        close(out[0]);
        return;
    }
    // The port comes on the first line.
    std::string line;
    // A hundred waits of 100 ms make the ten seconds.
    for (int rounds = 0; rounds < 100 && line.find('\n') == std::string::npos; ++rounds) {
        pollfd wait = {out[0], POLLIN, 0};
        if (poll(&wait, 1, 100) <= 0) continue;
        char buffer[64];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    if (line.find('\n') != std::string::npos) {
        fLine = line.substr(0, line.find('\n'));
        // atoi stops at the first non-digit, so "2121 ready" gives 2121.
        fPort = std::atoi(line.c_str());
    }
}

// After a failed start fPid is -1 and there is nothing to reap.
LocalPythonServer::~LocalPythonServer() {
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

}  // namespace ovtest
