/*
 * Feeds literal text to the procfs parsers, then checks the live process list and the clipboard
 * against the running system. The parser tests need nothing from the machine and dwell on the
 * limits where a value turns unknown or a line is refused. The process tests compare the list with
 * /proc, getpid and a forked child. The clipboard tests share one clipboard per process, so each
 * opens and empties it before relying on its content and closes it again. The backend test also
 * relies on a global call log that is empty when it starts.
 */
#include "platform/PlatformSystem.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/PlatformClipboard.h"

using ovplatform::kUnknownFigure;
using ovplatform::ProcessEntry;
namespace procfs = ovplatform::procfs;

// The name runs from the first opening to the last closing parenthesis, because a program name may
// itself hold parentheses and spaces: "42 (a) b (c)) R 7 0 0" gives "a) b (c)". Both pids must fit
// 32 bits, so 4294967295 passes and 4294967296 is refused, and the parent must end at a separator,
// so "1x" is refused.
TEST(PlatformSystemParsers, StatLines) {
    struct Case {
        std::string text;
        bool ok;
        uint32_t pid;
        std::string name;
        char state;
        uint32_t parent;
    } cases[] = {
        {"123 (bash) S 1 123 123 34816 ...\n", true, 123, "bash", 'S', 1},
        {"42 (a) b (c)) R 7 0 0", true, 42, "a) b (c)", 'R', 7},
        {"5 () S 0 ", true, 5, "", 'S', 0},
        {"4294967295 (x) Z 4294967295\n", true, 4294967295u, "x", 'Z', 4294967295u},
        {"", false, 0, "", 0, 0},
        {"abc", false, 0, "", 0, 0},
        {"12 (x", false, 0, "", 0, 0},
        {"12 (x) S", false, 0, "", 0, 0},
        {"12 (x) S abc", false, 0, "", 0, 0},
        {"12 (x) SS 1", false, 0, "", 0, 0},
        {"-1 (x) S 1", false, 0, "", 0, 0},
        {"4294967296 (x) S 1", false, 0, "", 0, 0},
        {"12 (x) S 4294967296 ", false, 0, "", 0, 0},
        {"12 (x) S 1x", false, 0, "", 0, 0},
        {"12(x) S 1", false, 0, "", 0, 0},
    };
    for (const Case& c : cases) {
        ProcessEntry entry;
        // No accepted row expects '?', so a parser that returns true without setting the state
        // fails here.
        char state = '?';
        EXPECT_EQ(procfs::ParseStat(c.text, entry, state), c.ok) << c.text;
        // After a refused line the contents of the entry are left open; only the result is
        // checked.
        if (!c.ok) continue;
        EXPECT_EQ(entry.pid, c.pid) << c.text;
        EXPECT_EQ(entry.shortName, c.name) << c.text;
        EXPECT_EQ(state, c.state) << c.text;
        EXPECT_TRUE(entry.parentKnown);
        EXPECT_EQ(entry.parentPid, c.parent) << c.text;
    }
}

TEST(PlatformSystemParsers, StartTimeIsTheTwentySecondField) {
    // Holds fields 5 to 21, seventeen values, and ends in a space, so whatever a row appends is
    // read as field 22. Dropping or adding one value here shifts the start time in each row that
    // uses it.
    const std::string fields = " 1 1 0 -1 4194560 100 0 0 0 5 6 0 0 20 0 1 0 ";
    struct Case {
        std::string text;
        bool known;
        uint64_t start;
    } cases[] = {
        {"9 (a b) S 1" + fields + "123456 1000 200 18446744073709551615\n", true, 123456},
        {"9 (a b) S 1" + fields + "18446744073709551615\n", true, 18446744073709551615ull},
        {"9 (a b) S 1" + fields + "18446744073709551616\n", false, 0},
        {"9 (a b) S 1" + fields + "12x 5\n", false, 0},
        {"9 (a b) S 1" + fields, false, 0},
        {"9 (a b) S 1 1 1\n", false, 0},
    };
    for (const Case& c : cases) {
        ProcessEntry entry;
        // Starts as the opposite of the expected flag, so the parser has to write it in both
        // directions.
        entry.startKnown = !c.known;
        char state = '?';
        // An unreadable or absent start time does not refuse the line: for "12x", for
        // 18446744073709551616 (one past 64 bits) and for a line that stops early, the result is
        // still true and only startKnown is false.
        ASSERT_TRUE(procfs::ParseStat(c.text, entry, state)) << c.text;
        EXPECT_EQ(entry.startKnown, c.known) << c.text;
        if (c.known) {
            EXPECT_EQ(entry.startTime, c.start) << c.text;
        }
        EXPECT_EQ(entry.parentPid, 1u);
        EXPECT_EQ(entry.shortName, "a b");
    }
}

// The second number of the Uid line is the effective user, so "0 1000 0 0" gives 1000. The key
// must begin its line, which is why "XUid:" does not count, and a value beyond 32 bits or a line
// with one number fails.
TEST(PlatformSystemParsers, StatusUid) {
    uint32_t uid = 7;
    EXPECT_TRUE(procfs::ParseStatusUid("Name:\tx\nUmask:\t0022\nUid:\t0\t1000\t0\t0\nGid:\t0\t0\t0\t0\n", uid));
    EXPECT_EQ(uid, 1000u);
    for (const char* bad : {"", "Name:\tx\n", "Uid:\t0\n", "Uid:\t0\tabc\t0\t0\n", "Uid:\t0\t99999999999\t0\n",
                            "XUid:\t0\t5\n"}) {
        EXPECT_FALSE(procfs::ParseStatusUid(bad, uid)) << bad;
    }
}

// The result is in bytes, so the limit lies in the multiplication: 18014398509481983 * 1024 is
// 2^64 - 1024 and still fits, while one kilobyte more would be 2^64 and becomes unknown. A real
// zero stays 0 and is kept apart from unknown. The unit must be kB and the key must match whole.
TEST(PlatformSystemParsers, KilobyteFields) {
    struct Case {
        const char* text;
        uint64_t bytes;
    } cases[] = {
        {"MemTotal:       24682080 kB\n", 24682080ull * 1024},
        {"A: 1 kB\nMemTotal: 0 kB", 0},
        {"MemTotal: 18014398509481983 kB\n", 18014398509481983ull * 1024},
        {"MemTotal: 18014398509481984 kB\n", kUnknownFigure},
        {"MemTotal: 99999999999999999999999 kB\n", kUnknownFigure},
        {"MemTotal: 100\n", kUnknownFigure},
        {"MemTotal: 100 MB\n", kUnknownFigure},
        {"MemTotal: -5 kB\n", kUnknownFigure},
        {"MemTotal: kB\n", kUnknownFigure},
        {"MemTotalX: 5 kB\n", kUnknownFigure},
        {"", kUnknownFigure},
    };
    for (const Case& c : cases) EXPECT_EQ(procfs::KilobyteField(c.text, "MemTotal"), c.bytes) << c.text;
}

TEST(PlatformSystemParsers, MemInfo) {
    ovplatform::MemoryStatus status;
    procfs::ParseMemInfo(
        "MemTotal: 1000 kB\nMemFree: 100 kB\nMemAvailable: 600 kB\nBuffers: 10 kB\nCached: 200 kB\n"
        "CommitLimit: 2000 kB\nCommitted_AS: 500 kB\n",
        status);
    EXPECT_EQ(status.totalPhysical, 1000u * 1024);
    // MemAvailable wins where it is present; the sum of free, buffers and cache would be 310 kB.
    EXPECT_EQ(status.availablePhysical, 600u * 1024);
    EXPECT_EQ(status.totalCommit, 2000u * 1024);
    // The limit less what is committed: 2000 - 500 = 1500 kB.
    EXPECT_EQ(status.availableCommit, 1500u * 1024);

    // Older kernels: free, buffers and cache; an over-committed system has
    // nothing left to commit.
    procfs::ParseMemInfo("MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 10 kB\nCached: 200 kB\n"
                         "CommitLimit: 2000 kB\nCommitted_AS: 5000 kB\n",
                         status);
    // 100 + 10 + 200 = 310 kB. The status object is the one from the call above, so its 600 kB
    // must not survive.
    EXPECT_EQ(status.availablePhysical, 310u * 1024);
    // 2000 - 5000 would wrap round in unsigned arithmetic, so the difference stops at zero.
    EXPECT_EQ(status.availableCommit, 0u);

    // Figures left from the calls above must turn unknown when their lines are malformed or
    // absent. MemFree alone does not make an available figure, and a limit without Committed_AS
    // gives the total commit but not what is left of it.
    procfs::ParseMemInfo("MemTotal: x kB\nMemFree: 100 kB\nCommitLimit: 2000 kB\n", status);
    EXPECT_EQ(status.totalPhysical, kUnknownFigure);
    EXPECT_EQ(status.availablePhysical, kUnknownFigure);
    EXPECT_EQ(status.totalCommit, 2000u * 1024);
    EXPECT_EQ(status.availableCommit, kUnknownFigure);
}

// Reading stops counting after the first processor's block, so the 99 and 1 of the second one are
// ignored. The "model name" line must not be mistaken for "model".
TEST(PlatformSystemParsers, CpuInfoOfTheFirstProcessor) {
    ovplatform::ProcessorInfo info;
    procfs::ParseCpuInfo("processor\t: 0\nmodel name\t: Some CPU 9\ncpu family\t: 6\nmodel\t\t: 85\n"
                         "stepping\t: 7\n\nprocessor\t: 1\ncpu family\t: 99\nmodel\t\t: 1\nstepping\t: 1\n",
                         info);
    EXPECT_EQ(info.level, 6);
    // Model in the high byte, stepping in the low one: 85 * 256 + 7 = 21767.
    EXPECT_EQ(info.revision, 85 * 256 + 7);
    // A model of 256 does not fit its byte, so the revision is unknown while the level stands.
    procfs::ParseCpuInfo("cpu family: 6\nmodel: 256\nstepping: 1\n", info);
    EXPECT_EQ(info.level, 6);
    EXPECT_EQ(info.revision, -1);
    // 65536 is one past 16 bits. The revision is unknown as well, since there is no stepping line.
    procfs::ParseCpuInfo("cpu family: 65536\nmodel: 1\n", info);
    EXPECT_EQ(info.level, -1);
    EXPECT_EQ(info.revision, -1);
    procfs::ParseCpuInfo("", info);
    EXPECT_EQ(info.level, -1);
}

TEST(PlatformSystemParsers, SessionIdsAndReleases) {
    uint32_t id = 0;
    EXPECT_TRUE(procfs::ParseSessionId("1", id));
    EXPECT_EQ(id, 1u);
    EXPECT_TRUE(procfs::ParseSessionId("2147483647\n", id));
    EXPECT_EQ(id, 2147483647u);
    // Ids end at 2147483647; the next value and the 32-bit maximum are no session, nor is text
    // with anything but digits and a final newline.
    for (const char* none : {"4294967295", "2147483648", "", "12x", "-1", "99999999999999999999"}) {
        EXPECT_FALSE(procfs::ParseSessionId(none, id)) << none;
    }

    struct Case {
        const char* release;
        int32_t major, minor, build;
    } releases[] = {
        {"6.1.0-18-amd64", 6, 1, 0},      {"6.18.44-fc-v2771", 6, 18, 44}, {"5.10", 5, 10, -1},
        {"4.19.0.1", 4, 19, 0},           {"3", 3, -1, -1},               {"abc", -1, -1, -1},
        {"99999999999.1.2", -1, -1, -1},  {"", -1, -1, -1},
    };
    for (const Case& c : releases) {
        ovplatform::OSVersion version;
        procfs::ParseRelease(c.release, version);
        EXPECT_EQ(version.major, c.major) << c.release;
        EXPECT_EQ(version.minor, c.minor) << c.release;
        EXPECT_EQ(version.build, c.build) << c.release;
    }
}

TEST(PlatformSystem, ThisProcessIsListedWithItsParentOwnerAndName) {
    std::vector<ProcessEntry> processes;
    ASSERT_EQ(ovplatform::ListProcesses(processes), 0);
    // The kernel cuts this name to 15 characters, so the entry is compared with it and not with
    // the program's file name.
    std::ifstream commFile("/proc/self/comm");
    std::string comm;
    std::getline(commFile, comm);
    bool found = false;
    for (const ProcessEntry& p : processes) {
        if (p.pid != static_cast<uint32_t>(getpid())) continue;
        found = true;
        EXPECT_TRUE(p.parentKnown);
        EXPECT_EQ(p.parentPid, static_cast<uint32_t>(getppid()));
        EXPECT_TRUE(p.uidKnown);
        EXPECT_EQ(p.effectiveUid, static_cast<uint32_t>(geteuid()));
        EXPECT_EQ(p.shortName, comm);
    }
    EXPECT_TRUE(found);
    std::string exe;
    EXPECT_EQ(ovplatform::ProcessExecutable(static_cast<uint32_t>(getpid()), exe), 0);
    EXPECT_EQ(exe.compare(0, 1, "/"), 0);
    // A kernel thread (a child of the kernel's thread starter, where this
    // process can see it) has no program file.
    uint32_t starter = 0;
    // In a container with its own pid namespace this thread may not be visible; starter then stays
    // 0 and the check below is skipped.
    for (const ProcessEntry& p : processes) {
        if (p.shortName == "kthreadd" && p.parentKnown && p.parentPid == 0) starter = p.pid;
    }
    for (const ProcessEntry& p : processes) {
        if (starter != 0 && p.parentKnown && p.parentPid == starter) {
            EXPECT_EQ(ovplatform::ProcessExecutable(p.pid, exe), ENOENT);
            break;
        }
    }
}

// An entry of the list answers for its own process only: not once that
// process has ended (zombie or reaped), nor for a later process that was
// given the same pid.
TEST(PlatformSystem, SameProcessOnlyWhileTheListedProcessRuns) {
    // The child must stay alive while the list is taken, so it sleeps until the signal sent
    // further down. It leaves through _exit, which runs none of the exit handlers copied from the
    // test program.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        pause();
        _exit(0);
    }
    std::vector<ProcessEntry> processes;
    ASSERT_EQ(ovplatform::ListProcesses(processes), 0);
    ProcessEntry listed;
    for (const ProcessEntry& p : processes) {
        if (p.pid == static_cast<uint32_t>(child)) listed = p;
    }
    ASSERT_EQ(listed.pid, static_cast<uint32_t>(child));
    ASSERT_TRUE(listed.startKnown);
    EXPECT_TRUE(ovplatform::IsSameProcess(listed));

    // Our own start time is that of /proc/self/stat's 22nd field.
    std::string stat;
    std::getline(std::ifstream("/proc/self/stat"), stat);
    // Skips the last parenthesis and the space after it, so the first word read is field 3, the
    // state. The twenty reads from 3 to 22 leave the start time in field.
    std::istringstream afterName(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) afterName >> field;
    ProcessEntry self;
    for (const ProcessEntry& p : processes) {
        if (p.pid == static_cast<uint32_t>(getpid())) self = p;
    }
    EXPECT_EQ(std::to_string(self.startTime), field);

    // Same pid with a start one tick later stands for a process that was given the pid afterwards.
    ProcessEntry later = listed;
    later.startTime += 1;
    EXPECT_FALSE(ovplatform::IsSameProcess(later));
    // Without a start time the pid alone decides, so a running process with that pid is accepted.
    ProcessEntry unknownStart = listed;
    unknownStart.startKnown = false;
    EXPECT_TRUE(ovplatform::IsSameProcess(unknownStart));

    kill(child, SIGKILL);
    siginfo_t info;
    // WNOWAIT reports the end but leaves the child a zombie. Its pid is still in /proc at the next
    // check, which must be false all the same; the waitpid after it reaps the child for the second
    // case.
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_FALSE(ovplatform::IsSameProcess(listed));
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    EXPECT_FALSE(ovplatform::IsSameProcess(listed));
    EXPECT_FALSE(ovplatform::IsSameProcess(unknownStart));
}

// A thread that opens the clipboard while another has it waits, and then
// sees what the other left.
TEST(PlatformClipboard, OneThreadAtATime) {
    ASSERT_TRUE(ovplatform::OpenClipboard());
    // Opening again is not counted: the single close below lets the other thread in.
    EXPECT_TRUE(ovplatform::OpenClipboard());  // the holder may open again
    ASSERT_TRUE(ovplatform::EmptyClipboard());
    std::vector<uint8_t> seen;
    bool gotData = false;
    bool otherOpenedFirst = true;
    std::thread other([&] {
        ovplatform::OpenClipboard();
        gotData = ovplatform::GetClipboardData(ovplatform::kClipboardText, seen);
        ovplatform::CloseClipboard();
    });
    // Only the holder may change it.
    std::vector<uint8_t> data = {'h', 'i', 0};
    // Fails if the other thread took the clipboard while this one held it, which sets the flag.
    otherOpenedFirst = !ovplatform::SetClipboardData(ovplatform::kClipboardText, data);
    // Has to come before the join, or the other thread would wait for the clipboard and this one
    // for the thread. The join also makes it sound to read gotData and seen here.
    ASSERT_TRUE(ovplatform::CloseClipboard());
    other.join();
    EXPECT_FALSE(otherOpenedFirst);
    EXPECT_TRUE(gotData);
    EXPECT_EQ(seen, data);

    // This thread no longer holds the clipboard, so each call that needs it open is refused. The
    // failed read also clears seen, which still held the other thread's copy.
    EXPECT_FALSE(ovplatform::CloseClipboard());
    EXPECT_FALSE(ovplatform::EmptyClipboard());
    EXPECT_FALSE(ovplatform::SetClipboardData(ovplatform::kClipboardText, data));
    EXPECT_FALSE(ovplatform::GetClipboardData(ovplatform::kClipboardText, seen));
    EXPECT_TRUE(seen.empty());
    // Asking for a format needs no open clipboard, and stored text is not offered as Unicode text.
    EXPECT_TRUE(ovplatform::IsClipboardFormatAvailable(ovplatform::kClipboardText));
    EXPECT_FALSE(ovplatform::IsClipboardFormatAvailable(ovplatform::kClipboardUnicodeText));
}

namespace clipboard_backend {
// Calls in the order they arrive. Available leaves no entry, so format queries do not show in the
// expected log.
std::vector<std::string> gCalls;
std::map<uint32_t, std::vector<uint8_t>> gHeld;
bool Open() { gCalls.push_back("open"); return true; }
bool Close() { gCalls.push_back("close"); return true; }
bool Empty() { gCalls.push_back("empty"); gHeld.clear(); return true; }
bool Set(uint32_t format, std::vector<uint8_t> data) {
    gCalls.push_back("set " + std::to_string(format));
    gHeld[format] = std::move(data);
    return true;
}
// A format that is not held returns false and leaves data as it was.
bool Get(uint32_t format, std::vector<uint8_t>& data) {
    gCalls.push_back("get " + std::to_string(format));
    const auto it = gHeld.find(format);
    if (it == gHeld.end()) return false;
    data = it->second;
    return true;
}
bool Available(uint32_t format) { return gHeld.count(format) != 0; }
// Filled by position. The first three functions have the same signature, so swapping them would
// still compile.
const ovplatform::ClipboardBackend kBackend = {&Open, &Close, &Empty, &Set, &Get, &Available};
}  // namespace clipboard_backend

TEST(PlatformClipboard, ABackendTakesEveryCallUntilRemoved) {
    namespace cb = clipboard_backend;
    ASSERT_TRUE(ovplatform::OpenClipboard());
    ASSERT_TRUE(ovplatform::EmptyClipboard());
    // Puts text in the built-in store first, so that the checks below can tell the two stores
    // apart.
    ASSERT_TRUE(ovplatform::SetClipboardData(ovplatform::kClipboardText, {'s', 0}));
    ASSERT_TRUE(ovplatform::CloseClipboard());
    ovplatform::SetClipboardBackend(&cb::kBackend);
    std::vector<uint8_t> seen;
    // The built-in store has this format and the backend does not, so false shows that the query
    // went to the backend.
    EXPECT_FALSE(ovplatform::IsClipboardFormatAvailable(ovplatform::kClipboardText));
    EXPECT_TRUE(ovplatform::OpenClipboard());
    EXPECT_TRUE(ovplatform::EmptyClipboard());
    EXPECT_TRUE(ovplatform::SetClipboardData(ovplatform::kClipboardUnicodeText, {'u', 0, 0, 0}));
    EXPECT_TRUE(ovplatform::GetClipboardData(ovplatform::kClipboardUnicodeText, seen));
    EXPECT_EQ(seen, (std::vector<uint8_t>{'u', 0, 0, 0}));
    EXPECT_TRUE(ovplatform::CloseClipboard());
    EXPECT_EQ(cb::gCalls, (std::vector<std::string>{"open", "empty", "set 13", "get 13", "close"}));
    // Must happen before the test ends, or later clipboard calls would still go to these
    // functions.
    ovplatform::SetClipboardBackend(nullptr);
    // The store kept what it held.
    EXPECT_TRUE(ovplatform::IsClipboardFormatAvailable(ovplatform::kClipboardText));
    EXPECT_FALSE(ovplatform::IsClipboardFormatAvailable(ovplatform::kClipboardUnicodeText));
    ASSERT_TRUE(ovplatform::OpenClipboard());
    EXPECT_TRUE(ovplatform::GetClipboardData(ovplatform::kClipboardText, seen));
    EXPECT_EQ(seen, (std::vector<uint8_t>{'s', 0}));
    ASSERT_TRUE(ovplatform::CloseClipboard());
    // Still the five calls from before: nothing after the removal reached the backend.
    EXPECT_EQ(cb::gCalls.size(), 5u);
}
