#include "PWinProcessInfo.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"
#include "SystemTestSupport.h"

extern char** environ;

namespace {

using systest::Utf8Of;

// Longer than the kernel's 15-byte short names, so only the program file
// gives it whole.
const char kSleeperName[] = "ovh36-long-sleeper-program";

bool Contains(const GTable<uint32_t>& ids, uint32_t id) {
    for (int32_t i = 0; i < ids.Count(); ++i) {
        if (ids[i] == id) return true;
    }
    return false;
}

bool ContainsName(const GTable<GString>& names, const std::string& name) {
    for (int32_t i = 0; i < names.Count(); ++i) {
        if (Utf8Of(names[i]) == name) return true;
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

// A copy of sleep(1) under a name of its own, running until killed.
class Sleeper {
public:
    explicit Sleeper(const ovtest::ScratchDir& dir) {
        const std::string program = dir.File(kSleeperName);
        std::ifstream in("/bin/sleep", std::ios::binary);
        std::ofstream(program, std::ios::binary) << in.rdbuf();
        ::chmod(program.c_str(), 0755);
        char* argv[] = {const_cast<char*>(kSleeperName), const_cast<char*>("600"), nullptr};
        if (::posix_spawn(&fPid, program.c_str(), nullptr, nullptr, argv, environ) != 0) fPid = 0;
    }
    ~Sleeper() {
        if (fPid > 0) {
            ::kill(fPid, SIGKILL);
            ::waitpid(fPid, nullptr, 0);
        }
    }
    uint32_t Pid() const { return static_cast<uint32_t>(fPid); }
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
    pid_t fPid = 0;
};

}  // namespace

TEST(PWinProcessInfoTest, MemoryFiguresAreThoseOfThisMachine) {
    PWinProcessInfo info;
    const std::string meminfo = systest::FileText("/proc/meminfo");
    const uint64_t total = std::stoull(systest::ValueOf(meminfo, "MemTotal")) * 1024;
    EXPECT_EQ(info.GetTotalPhysicalMemory(), total);

    // free(1) in bytes: "Mem:  total used free shared buff/cache available".
    const std::string free = systest::Tool({"free", "-b"});
    const std::string memLine = free.substr(free.find("Mem:"));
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
    // The available figure moves as the machine works: allow a few percent.
    const uint64_t tolerance = std::max<uint64_t>(total / 20, 256u << 20);
    const uint64_t available = info.GetAvailablePhysicalMemory();
    EXPECT_LE(available, total);
    EXPECT_LE(available > columns[5] ? available - columns[5] : columns[5] - available, tolerance);
    const uint64_t alias = info.GetAvailableMemory();
    EXPECT_LE(alias > available ? alias - available : available - alias, tolerance);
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

    // The posix_spawn'd program may still be this test's copy for an instant
    // before exec: wait until the kernel names it after its program.
    GTable<uint32_t> ids;
    for (int i = 0; i < 1000 && ids.IsEmpty(); ++i) {
        info.FindProcesses(GString(kSleeperName), ids, false);
        if (ids.IsEmpty()) usleep(1000);
    }
    EXPECT_EQ(Ids(ids), std::vector<uint32_t>{sleeper.Pid()});
    info.FindProcesses(GString(kSleeperName), ids, true);
    EXPECT_EQ(Ids(ids), std::vector<uint32_t>{sleeper.Pid()});
    // Exact names only: no other case, no prefix.
    info.FindProcesses(GString("OVH36-LONG-SLEEPER-PROGRAM"), ids, false);
    EXPECT_TRUE(ids.IsEmpty());
    info.FindProcesses(GString("ovh36-long-sleeper"), ids, false);
    EXPECT_TRUE(ids.IsEmpty());
    info.FindProcesses(GString(OwnLeafName().c_str()), ids, false);
    EXPECT_TRUE(Contains(ids, self));

    for (bool own : {false, true}) {
        GTable<GString> names;
        names.Append(GString("stale"));
        info.GetProcessNames(names, own);
        EXPECT_TRUE(ContainsName(names, kSleeperName)) << own;
        EXPECT_TRUE(ContainsName(names, OwnLeafName())) << own;
        EXPECT_FALSE(ContainsName(names, "stale")) << own;
    }

    // Ended but not reaped: no longer running, no longer a child.
    sleeper.KillLeavingZombie();
    const uint32_t ended = sleeper.Pid();
    EXPECT_FALSE(info.IsProcessRunning(ended));
    EXPECT_FALSE(Contains(info.GetChildProcesses(self), ended));
    info.FindProcesses(GString(kSleeperName), ids, false);
    EXPECT_TRUE(ids.IsEmpty());
    sleeper.Reap();
    EXPECT_FALSE(info.IsProcessRunning(ended));
}

// Another user's process keeps its program to itself: a process running as
// "nobody" neither finds nor names this user's processes, but still itself.
TEST(PWinProcessInfoTest, OtherUsersProcessesAreNamedOnlyWherePermitted) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a check as another user";
    ovtest::ScratchDir dir;
    Sleeper sleeper(dir);
    ASSERT_NE(sleeper.Pid(), 0u);
    PWinProcessInfo info;
    GTable<uint32_t> ids;
    for (int i = 0; i < 1000 && ids.IsEmpty(); ++i) {
        info.FindProcesses(GString(kSleeperName), ids, false);
        if (ids.IsEmpty()) usleep(1000);
    }
    ASSERT_FALSE(ids.IsEmpty());
    const std::string ownName = OwnLeafName();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failures = 0;
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
        PWinProcessInfo asNobody;
        GTable<uint32_t> found;
        asNobody.FindProcesses(GString(kSleeperName), found, false);
        if (!found.IsEmpty()) failures |= 1;
        asNobody.FindProcesses(GString(kSleeperName), found, true);
        if (!found.IsEmpty()) failures |= 2;
        GTable<GString> names;
        asNobody.GetProcessNames(names, false);
        if (ContainsName(names, kSleeperName)) failures |= 4;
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
    EXPECT_EQ(Utf8Of(info.GetApplicationPath().GetString()), expected);
}
