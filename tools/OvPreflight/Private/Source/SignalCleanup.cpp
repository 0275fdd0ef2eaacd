/*
 * Keeps a set of file paths and one folder path behind a single mutex, and deletes them when a
 * stop signal arrives. Callers change that state under the lock; the thread started by Install
 * sleeps in sigwait, then takes the same lock, so it sees whole registrations only.
 */
#include "SignalCleanup.h"

#include <ftw.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>

namespace {

std::mutex& ScLock() {
    static std::mutex lock;
    return lock;
}

std::set<std::string>& ScFiles() {
    static std::set<std::string> files;
    return files;
}

std::string& ScFolder() {
    static std::string folder;
    return folder;
}

sigset_t ScSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

int ScRemove(const char* path, const struct stat*, int flag, struct FTW*) {
    // FTW_DEPTH reports a folder after its contents, as FTW_DP, so rmdir finds it already emptied.
    if (flag == FTW_DP) rmdir(path);
    else unlink(path);
    // Zero keeps nftw walking, even when one removal failed.
    return 0;
}

void* ScWatch(void*) {
    const sigset_t set = ScSignals();
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
    }
    // The lock is never given back: no file is made or kept after this.
    ScLock().lock();
    for (const std::string& file : ScFiles()) unlink(file.c_str());
    if (!ScFolder().empty()) SignalCleanup::RemoveTree(ScFolder());
    // _exit runs no static destructors, which could destroy the set while other threads still run;
    // SIGTERM (15) gives 143.
    _exit(128 + signal);
}

}  // namespace

namespace SignalCleanup {

void Install() {
    const sigset_t set = ScSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    pthread_t thread;
    if (pthread_create(&thread, nullptr, ScWatch, nullptr) == 0) pthread_detach(thread);
}

std::string MakeFile(const std::string& pattern) {
    std::lock_guard<std::mutex> guard(ScLock());
    std::string name = pattern;
    // mkstemp overwrites the X's in place, so the copy becomes the real path.
    const int fd = mkstemp(&name[0]);
    if (fd < 0) return std::string();
    close(fd);
    ScFiles().insert(name);
    return name;
}

void AddFile(const std::string& path) {
    std::lock_guard<std::mutex> guard(ScLock());
    ScFiles().insert(path);
}

void Forget(const std::string& path) {
    std::lock_guard<std::mutex> guard(ScLock());
    ScFiles().erase(path);
}

void SetFolder(const std::string& path) {
    std::lock_guard<std::mutex> guard(ScLock());
    ScFolder() = path;
}

void RemoveTree(const std::string& path) {
    if (!path.empty()) nftw(path.c_str(), ScRemove, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace SignalCleanup
