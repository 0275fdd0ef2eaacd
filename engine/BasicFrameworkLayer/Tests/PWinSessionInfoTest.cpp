/*
 * Checks session numbers and session namespace prefixes against what Linux reports under /proc.
 * Fixed inputs pin the prefixes; the other tests compare the class with the kernel's own sessionid
 * file, first for this process and then for a forked child that starts a login session. Two pipes
 * keep that child alive while the parent takes the session list.
 */
#include "PWinSessionInfo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "PWin32System.h"
#include "StringTestSupport.h"
#include "SystemTestSupport.h"

namespace {

using strtest::Str;

bool ContainsSession(const GTable<int32_t>& ids, int32_t id) {
    for (int32_t i = 0; i < ids.Count(); ++i) {
        if (ids[i] == id) return true;
    }
    return false;
}

// The session id the kernel gives a process, or -1 for none.
int32_t KernelSessionOf(const std::string& pid) {
    // A file that cannot be opened reads as empty text and so gives -1. The kernel's unset value
    // 4294967295 lies above 2147483647 and also becomes -1.
    const std::string text = systest::Trimmed(systest::FileText("/proc/" + pid + "/sessionid"));
    if (text.empty()) return -1;
    const unsigned long long id = std::stoull(text);
    return id > 0x7FFFFFFFull ? -1 : static_cast<int32_t>(id);
}

}  // namespace

TEST(PWinSessionInfoTest, NamespacePrefixes) {
    ASSERT_EQ(PWin32GetOSVersionCode(), kPWin32VersionNotNT);
    PWinSessionInfo info;
    EXPECT_EQ(Str(info.GetNamespacePrefix(-1)), "Global\\");
    EXPECT_EQ(Str(info.GetNamespacePrefix(-7)), "Global\\");
    EXPECT_EQ(Str(info.GetNamespacePrefix(0)), "Session\\0\\");
    EXPECT_EQ(Str(info.GetNamespacePrefix(1)), "Session\\1\\");
    EXPECT_EQ(Str(info.GetNamespacePrefix(2147483647)), "Session\\2147483647\\");
}

TEST(PWinSessionInfoTest, SessionOfThisProcessAndTheListBeginWithTheKernelsView) {
    PWinSessionInfo info;
    EXPECT_EQ(info.GetSessionId(), KernelSessionOf("self"));
    GTable<int32_t> sessions;
    // The stray 99 shows that GetSessions replaces the table's contents instead of adding to them.
    sessions.Append(99);
    info.GetSessions(sessions);
    ASSERT_GE(sessions.Count(), 1);
    EXPECT_EQ(sessions[0], -1);
    EXPECT_FALSE(ContainsSession(sessions, 99));
    if (info.GetSessionId() >= 0) {
        EXPECT_TRUE(ContainsSession(sessions, info.GetSessionId()));
    }
    // Starting at 2 leaves the leading -1 out; the real ids must rise strictly, which also rules
    // out duplicates.
    for (int32_t i = 2; i < sessions.Count(); ++i) EXPECT_LT(sessions[i - 1], sessions[i]);
}

// A process that logs in anew (sets its login uid) gets a session of its
// own: it reads that id, and the list of the machine's sessions has it.
TEST(PWinSessionInfoTest, ANewLoginSessionIsSeen) {
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(toParent[0]);
        close(toChild[1]);
        // The -2 stays when the login uid cannot be written, so the parent skips the test just as
        // it does for the kernel's -1.
        int32_t answer[2] = {-2, -2};
        const int fd = open("/proc/self/loginuid", O_WRONLY);
        const std::string uid = std::to_string(getuid());
        if (fd >= 0 && write(fd, uid.data(), uid.size()) == static_cast<ssize_t>(uid.size())) {
            answer[0] = KernelSessionOf("self");
            answer[1] = PWinSessionInfo().GetSessionId();
        }
        if (write(toParent[1], answer, sizeof(answer)) != sizeof(answer)) _exit(1);
        // Blocks until the parent closes its end, which keeps the new session in existence while
        // the parent lists sessions.
        char done;
        (void)!read(toChild[0], &done, 1);
        _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies early gives end of file
    // instead of a hang.
    close(toParent[1]);
    close(toChild[0]);
    int32_t answer[2] = {-3, -3};
    const bool read = ::read(toParent[0], answer, sizeof(answer)) == sizeof(answer);
    GTable<int32_t> sessions;
    PWinSessionInfo().GetSessions(sessions);
    close(toChild[1]);
    close(toParent[0]);
    waitpid(child, nullptr, 0);
    // Checked only after the child is released and reaped, because a failed assertion returns at
    // once.
    ASSERT_TRUE(read);
    if (answer[0] < 0) GTEST_SKIP() << "this kernel keeps no login sessions, or the login uid cannot be set here";
    EXPECT_EQ(answer[1], answer[0]);
    EXPECT_TRUE(ContainsSession(sessions, answer[0]));
}
