#pragma once
// Independent sources for the system-information tests: the output of the
// system's own tools and the raw lines of its files, and small helpers to
// run tools and to read the engine's line-oriented texts.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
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

inline std::string Utf8Of(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }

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

}  // namespace systest
