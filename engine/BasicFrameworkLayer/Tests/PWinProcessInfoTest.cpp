#include "PWinProcessInfo.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"
#include "StringTestSupport.h"
#include "SystemTestSupport.h"

extern char** environ;

namespace {

using strtest::Utf8;

// A program name of this test process's own, longer than the kernel's
// 15-byte short names so that only the program file gives it whole. Other
// test processes, of this build or of another, run sleepers at the same
// time: the pid keeps the names apart.
std::string UniqueProgramName(const char* what) {
    static int counter = 0;
    return std::string("ov-long-") + what + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

bool Contains(const GTable<uint32_t>& ids, uint32_t id) {
    for (int32_t i = 0; i < ids.Count(); ++i) {
        if (ids[i] == id) return true;
    }
    return false;
}

bool ContainsName(const GTable<GString>& names, const std::string& name) {
    for (int32_t i = 0; i < names.Count(); ++i) {
        if (Utf8(names[i]) == name) return true;
    }
    return false;
}

std::vector<uint32_t> Ids(const GTable<uint32_t>& table) {
    std::vector<uint32_t> ids;
    for (int32_t i = 0; i < table.Count(); ++i) ids.push_back(table[i]);
    return ids;
}

std::string OwnLeafName() {
    const std::string exe = systest::Trimmed(systest::Tool({"readlink", "/proc/" + std::to_string(getpid()) + "/exe"}));
    return exe.substr(exe.rfind('/') + 1);
}

// A copy of a system program under a name of its own.
std::string CopyOfProgram(const ovtest::ScratchDir& dir, const char* source, const std::string& name) {
    const std::string program = dir.File(name);
    std::ifstream in(source, std::ios::binary);
    std::ofstream(program, std::ios::binary) << in.rdbuf();
    ::chmod(program.c_str(), 0755);
    return program;
}

// A copy of sleep(1) under a name of its own, running until killed.
class Sleeper {
public:
    explicit Sleeper(const ovtest::ScratchDir& dir) : fName(UniqueProgramName("sleeper")) {
        const std::string program = CopyOfProgram(dir, "/bin/sleep", fName);
        char* argv[] = {const_cast<char*>(fName.c_str()), const_cast<char*>("600"), nullptr};
        if (::posix_spawn(&fPid, program.c_str(), nullptr, nullptr, argv, environ) != 0) fPid = 0;
    }
    ~Sleeper() {
        if (fPid > 0) {
            ::kill(fPid, SIGKILL);
            ::waitpid(fPid, nullptr, 0);
        }
    }
    uint32_t Pid() const { return static_cast<uint32_t>(fPid); }
    const std::string& Name() const { return fName; }
    GString NameText() const { return GString(fName.c_str()); }
    // Kills it and waits until it has ended, without reaping it.
    void KillLeavingZombie() {
        ::kill(fPid, SIGKILL);
        siginfo_t info;
        ::waitid(P_PID, static_cast<id_t>(fPid), &info, WEXITED | WNOWAIT);
    }
    void Reap() {
        ::waitpid(fPid, nullptr, 0);
        fPid = 0;
    }

private:
    std::string fName;
    pid_t fPid = 0;
};

// The posix_spawn'd program may still be this test's copy for an instant
// before exec: waits until the kernel names it after its program.
GTable<uint32_t> FindOnceStarted(const PWinProcessInfo& info, const Sleeper& sleeper) {
    GTable<uint32_t> ids;
    for (int i = 0; i < 1000 && ids.IsEmpty(); ++i) {
        info.FindProcesses(sleeper.NameText(), ids, false);
        if (ids.IsEmpty()) usleep(1000);
    }
    return ids;
}

uint64_t MemAvailableOfProc() {
    return std::stoull(systest::ValueOf(systest::FileText("/proc/meminfo"), "MemAvailable")) * 1024;
}

}  // namespace

TEST(PWinProcessInfoTest, MemoryFiguresAreThoseOfThisMachine) {
    PWinProcessInfo info;
    const std::string meminfo = systest::FileText("/proc/meminfo");
    const uint64_t total = std::stoull(systest::ValueOf(meminfo, "MemTotal")) * 1024;
    EXPECT_EQ(info.GetTotalPhysicalMemory(), total);

    // free(1) in bytes: "Mem:  total used free shared buff/cache available".
    const std::string free = systest::Tool({"free", "-b"});
    const size_t memAt = free.find("Mem:");
    ASSERT_NE(memAt, std::string::npos) << free;
    const std::string memLine = free.substr(memAt);
    std::vector<uint64_t> columns;
    size_t p = 4;
    while (columns.size() < 6) {
        p = memLine.find_first_of("0123456789", p);
        ASSERT_NE(p, std::string::npos);
        size_t end = 0;
        columns.push_back(std::stoull(memLine.substr(p), &end));
        p += end;
    }
    EXPECT_EQ(columns[0], total);

    // The available figure moves while other work runs: it must lie within
    // what the kernel said just before and just after, give or take a few
    // percent.
    const uint64_t tolerance = std::max<uint64_t>(total / 20, 256u << 20);
    for (int round = 0; round < 2; ++round) {
        const uint64_t before = MemAvailableOfProc();
        const uint64_t available = round == 0 ? info.GetAvailablePhysicalMemory() : info.GetAvailableMemory();
        const uint64_t after = MemAvailableOfProc();
        EXPECT_LE(available, total);
        EXPECT_GE(available + tolerance, std::min(before, after)) << round;
        EXPECT_LE(available, std::max(before, after) + tolerance) << round;
    }
    EXPECT_LE(std::max(columns[5], MemAvailableOfProc()) - std::min(columns[5], MemAvailableOfProc()), tolerance);
}

TEST(PWinProcessInfoTest, ProcessesOfThisMachine) {
    ovtest::ScratchDir dir;
    Sleeper sleeper(dir);
    ASSERT_NE(sleeper.Pid(), 0u);
    PWinProcessInfo info;
    const uint32_t self = static_cast<uint32_t>(getpid());
    EXPECT_EQ(info.GetCurrentProcessId(), self);
    EXPECT_TRUE(info.IsProcessRunning(self));
    EXPECT_TRUE(info.IsProcessRunning(sleeper.Pid()));
    EXPECT_TRUE(info.IsProcessRunning(1));
    EXPECT_TRUE(Contains(info.GetChildProcesses(self), sleeper.Pid()));

    GTable<uint32_t> ids = FindOnceStarted(info, sleeper);
    EXPECT_EQ(Ids(ids), std::vector<uint32_t>{sleeper.Pid()});
    info.FindProcesses(sleeper.NameText(), ids, true);
    EXPECT_EQ(Ids(ids), std::vector<uint32_t>{sleeper.Pid()});
    // Exact names only: no other case, no prefix.
    std::string upper = sleeper.Name();
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    info.FindProcesses(GString(upper.c_str()), ids, false);
    EXPECT_TRUE(ids.IsEmpty());
    info.FindProcesses(GString(sleeper.Name().substr(0, sleeper.Name().size() - 1).c_str()), ids, false);
    EXPECT_TRUE(ids.IsEmpty());
    info.FindProcesses(GString(), ids, false);
    EXPECT_TRUE(ids.IsEmpty());
    info.FindProcesses(GString(OwnLeafName().c_str()), ids, false);
    EXPECT_TRUE(Contains(ids, self));

    for (bool own : {false, true}) {
        GTable<GString> names;
        names.Append(GString("stale"));
        info.GetProcessNames(names, own);
        EXPECT_TRUE(ContainsName(names, sleeper.Name())) << own;
        EXPECT_TRUE(ContainsName(names, OwnLeafName())) << own;
        EXPECT_FALSE(ContainsName(names, "stale")) << own;
    }

    // Ended but not reaped: no longer running, no longer a child.
    sleeper.KillLeavingZombie();
    const uint32_t ended = sleeper.Pid();
    EXPECT_FALSE(info.IsProcessRunning(ended));
    EXPECT_FALSE(Contains(info.GetChildProcesses(self), ended));
    info.FindProcesses(sleeper.NameText(), ids, false);
    EXPECT_TRUE(ids.IsEmpty());
    sleeper.Reap();
    EXPECT_FALSE(info.IsProcessRunning(ended));
}

// The process list agrees with ps(1): every process that ps lists before
// and after the engine's snapshot (so it ran throughout) is in the snapshot
// with the same parent.
TEST(PWinProcessInfoTest, ChildrenAgreeWithPs) {
    PWinProcessInfo info;
    auto psParents = [] {
        std::map<uint32_t, uint32_t> parents;
        std::istringstream lines(systest::Tool({"ps", "-e", "-o", "pid=,ppid=,stat="}));
        uint32_t pid = 0, parent = 0;
        std::string state;
        while (lines >> pid >> parent >> state) {
            if (state[0] != 'Z') parents[pid] = parent;
        }
        return parents;
    };
    const std::map<uint32_t, uint32_t> before = psParents();
    std::map<uint32_t, GTable<uint32_t>> children;
    for (const auto& entry : before) {
        if (children.count(entry.second) == 0) children[entry.second] = info.GetChildProcesses(entry.second);
    }
    const std::map<uint32_t, uint32_t> after = psParents();
    ASSERT_FALSE(before.empty());
    int compared = 0;
    for (const auto& entry : before) {
        const auto later = after.find(entry.first);
        if (later == after.end() || later->second != entry.second) continue;
        EXPECT_TRUE(Contains(children[entry.second], entry.first)) << entry.first << " of " << entry.second;
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

// Processes start and end all the time while the list is walked. Such
// churn is no error of the walk: the walk never fails, names only processes
// under their own program's name, and always finds what ran throughout.
TEST(PWinProcessInfoTest, ProcessesComingAndGoingDuringTheWalk) {
    ovtest::ScratchDir dir;
    Sleeper sleeper(dir);
    ASSERT_NE(sleeper.Pid(), 0u);
    PWinProcessInfo info;
    ASSERT_EQ(Ids(FindOnceStarted(info, sleeper)), std::vector<uint32_t>{sleeper.Pid()});

    const std::string shortLivedName = UniqueProgramName("short-lived");
    const std::string shortLived = CopyOfProgram(dir, "/bin/true", shortLivedName);
    std::mutex lock;
    std::set<uint32_t> started;
    std::atomic<bool> stop{false};
    std::thread churn([&] {
        for (int i = 0; i < 400 && !stop; ++i) {
            char* argv[] = {const_cast<char*>(shortLivedName.c_str()), nullptr};
            pid_t pid = 0;
            if (::posix_spawn(&pid, shortLived.c_str(), nullptr, nullptr, argv, environ) != 0) continue;
            {
                std::lock_guard<std::mutex> guard(lock);
                started.insert(static_cast<uint32_t>(pid));
            }
            ::waitpid(pid, nullptr, 0);
        }
    });

    std::vector<uint32_t> seenShortLived;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        GTable<uint32_t> ids;
        ASSERT_NO_THROW(info.FindProcesses(sleeper.NameText(), ids, round % 2 == 0));
        EXPECT_EQ(Ids(ids), std::vector<uint32_t>{sleeper.Pid()});
        ASSERT_NO_THROW(info.FindProcesses(GString(shortLivedName.c_str()), ids, false));
        for (uint32_t id : Ids(ids)) seenShortLived.push_back(id);
        GTable<GString> names;
        ASSERT_NO_THROW(info.GetProcessNames(names, round % 2 == 1));
        for (int32_t i = 0; i < names.Count(); ++i) EXPECT_FALSE(names[i].IsEmpty());
        EXPECT_TRUE(ContainsName(names, sleeper.Name()));
        GTable<uint32_t> children;
        ASSERT_NO_THROW(children = info.GetChildProcesses(static_cast<uint32_t>(getpid())));
        EXPECT_TRUE(Contains(children, sleeper.Pid()));
        EXPECT_TRUE(info.IsProcessRunning(sleeper.Pid()));
    }
    stop = true;
    churn.join();
    // Whatever was found under the short-lived program's name was one of
    // its runs.
    for (uint32_t id : seenShortLived) EXPECT_EQ(started.count(id), 1u) << id;
}

// Another user's process keeps its program to itself: a process running as
// "nobody" neither finds nor names this user's processes, but still itself.
TEST(PWinProcessInfoTest, OtherUsersProcessesAreNamedOnlyWherePermitted) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a check as another user";
    ovtest::ScratchDir dir;
    Sleeper sleeper(dir);
    ASSERT_NE(sleeper.Pid(), 0u);
    PWinProcessInfo info;
    ASSERT_FALSE(FindOnceStarted(info, sleeper).IsEmpty());
    const std::string ownName = OwnLeafName();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failures = 0;
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
        PWinProcessInfo asNobody;
        GTable<uint32_t> found;
        asNobody.FindProcesses(sleeper.NameText(), found, false);
        if (!found.IsEmpty()) failures |= 1;
        asNobody.FindProcesses(sleeper.NameText(), found, true);
        if (!found.IsEmpty()) failures |= 2;
        GTable<GString> names;
        asNobody.GetProcessNames(names, false);
        if (ContainsName(names, sleeper.Name())) failures |= 4;
        asNobody.FindProcesses(GString(ownName.c_str()), found, false);
        if (!Contains(found, static_cast<uint32_t>(getpid()))) failures |= 8;
        // The list itself is open to all: the root process is still seen.
        if (!asNobody.IsProcessRunning(sleeper.Pid())) failures |= 16;
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(PWinProcessInfoTest, ApplicationPathIsTheExecutable) {
    PWinProcessInfo info;
    const std::string expected =
        systest::Trimmed(systest::Tool({"readlink", "-f", "/proc/" + std::to_string(getpid()) + "/exe"}));
    EXPECT_EQ(Utf8(info.GetApplicationPath().GetString()), expected);
}
