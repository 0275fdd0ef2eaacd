#pragma once
// Independent sources for the system-information tests: the output of the
// system's own tools and the raw lines of its files, and small helpers to
// run tools, to read the engine's line-oriented texts and to make network
// interfaces in a namespace of a test's own.
#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_tun.h>
#include <net/if_arp.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GString.h"
#include "GUTF8Encoding.h"

extern char** environ;

namespace systest {

// Runs a program (found on PATH) with its arguments, no shell; its standard
// output, and its exit status in `status` (-1 when it could not start).
inline std::string Tool(const std::vector<std::string>& argv, int* status = nullptr) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof(buffer))) > 0) out.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int result = -1;
    if (error == 0) {
        int wstatus = 0;
        ::waitpid(pid, &wstatus, 0);
        result = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
    if (status) *status = result;
    return out;
}

inline std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) text.pop_back();
    return text;
}

inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The value of the line "key:   value" (as /proc/meminfo and lscpu write
// them), or "" when there is none.
inline std::string ValueOf(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, key.size() + 1, key + ":") != 0) continue;
        std::string value = line.substr(key.size() + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        return Trimmed(value);
    }
    return std::string();
}

// The lines "label<TAB>value" of a system-information text, by label.
inline std::map<std::string, std::string> Fields(const std::string& text) {
    std::map<std::string, std::string> fields;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) fields[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return fields;
}

// A tap interface with the given hardware address, living while the
// returned descriptor is open; -1 when it cannot be made.
inline int MakeTap(const char* name, const uint8_t (&address)[6]) {
    const int fd = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
    if (fd < 0) return -1;
    ifreq request = {};
    request.ifr_flags = IFF_TAP | IFF_NO_PI;
    std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    bool made = ::ioctl(fd, TUNSETIFF, &request) == 0 && s >= 0;
    if (made) {
        request.ifr_hwaddr.sa_family = ARPHRD_ETHER;
        std::memcpy(request.ifr_hwaddr.sa_data, address, 6);
        made = ::ioctl(s, SIOCSIFHWADDR, &request) == 0;
    }
    if (s >= 0) ::close(s);
    if (!made) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Runs this test program again in a new process, only the tests that
// `filter` names, with the environment variable `variable` set to `value`
// so that a child test knows it is the child; its standard output, and its
// exit status in `status` (-1 when it could not start).
inline std::string RunSelfAsChild(const char* variable, const char* value, const std::string& filter, int& status) {
    status = -1;
    std::string exe(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", &exe[0], exe.size());
    if (n <= 0) return std::string();
    exe.resize(static_cast<size_t>(n));
    ::setenv(variable, value, 1);
    const std::string out = Tool({exe, "--gtest_filter=" + filter}, &status);
    ::unsetenv(variable);
    return out;
}

}  // namespace systest
