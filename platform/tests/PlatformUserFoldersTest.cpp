// The user's settings and cache folders of a user without a usable home.
// Each case runs in a child process of its own (the warning is given once per
// process), as an ordinary user: a read-only folder stays writable for root.
#include "platform/PlatformFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "OvTestSupport.h"

namespace {

// Used only when the tests run as root, which must give up its rights for the read-only case to
// mean anything.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// A file that cannot be opened gives an empty string, so a child that ended early shows up as
// empty answers.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds a fresh set of folders for each test and asks for the user's folders from child
// processes, so that changes to the environment and the user id never reach the test program
// itself.
class PlatformUserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        fScratch = std::make_unique<ovtest::ScratchDir>();
        fRoot = fScratch->Path();
        // The ordinary user must reach the folders made here.
        chmod(fRoot.c_str(), 0755);
        mkdir((fRoot + "/tmp").c_str(), 0777);
        // Set again after mkdir, because the umask may have taken bits from the requested mode.
        // The other two folders get the same treatment.
        chmod((fRoot + "/tmp").c_str(), 01777);
        mkdir((fRoot + "/readonly").c_str(), 0555);
        chmod((fRoot + "/readonly").c_str(), 0555);
        mkdir((fRoot + "/writable").c_str(), 0777);
        chmod((fRoot + "/writable").c_str(), 0777);
        fUser = geteuid() == 0 ? kNobody : geteuid();
    }
    void TearDown() override { fScratch.reset(); }

    // The status stays -1 if the fork failed or a signal ended the child; 90 to 94 tell which step
    // in the child failed.
    struct Answer {
        int status = -1;
        std::string config;
        std::string cache;
        std::string err;
    };

    // The two folders as the ordinary user with only these variables set
    // (a null value unsets it); the child's error stream is kept.
    Answer Ask(const char* home, const char* configHome, const char* cacheHome) {
        // The answer is written after the child has given up root, so it goes into the folder open
        // to everyone; the error file is opened before that and can lie in the root folder. The
        // counter gives each call its own pair, so an earlier answer is not read again.
        const std::string out = fRoot + "/tmp/answer." + std::to_string(fAsked), err = fRoot + "/err." + std::to_string(fAsked);
        ++fAsked;
        const pid_t pid = fork();
        if (pid == 0) {
            const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (errFd < 0 || dup2(errFd, 2) < 0) _exit(90);
            const auto set = [](const char* name, const char* value) {
                if (value) setenv(name, value, 1);
                else unsetenv(name);
            };
            set("HOME", home);
            set("XDG_CONFIG_HOME", configHome);
            set("XDG_CACHE_HOME", cacheHome);
            // Keeps the fallback folder inside the scratch folder.
            setenv("TMPDIR", (fRoot + "/tmp").c_str(), 1);
            // The group goes first: once the user id has changed, the process may no longer change
            // its group.
            if (geteuid() == 0 && (setgid(kNoGroup) != 0 || setuid(kNobody) != 0)) _exit(91);
            std::string config, cache;
            if (ovplatform::GetShellFolder(ovplatform::ShellFolder::UserData, true, config) != 0) _exit(92);
            if (ovplatform::GetShellFolder(ovplatform::ShellFolder::UserCache, true, cache) != 0) _exit(93);
            FILE* file = std::fopen(out.c_str(), "w");
            if (!file) _exit(94);
            std::fprintf(file, "%s\n%s\n", config.c_str(), cache.c_str());
            // Needed before _exit, which does not flush stdio buffers.
            std::fclose(file);
            // Returning instead would let the child carry on with the remaining tests.
            _exit(0);
        }
        Answer answer;
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) answer.status = WEXITSTATUS(status);
        std::istringstream lines(ReadAll(out));
        std::getline(lines, answer.config);
        std::getline(lines, answer.cache);
        answer.err = ReadAll(err);
        return answer;
    }

    std::unique_ptr<ovtest::ScratchDir> fScratch;
    std::string fRoot;
    uid_t fUser = 0;
    int fAsked = 0;
};

TEST_F(PlatformUserFoldersTest, WithoutAWritableHomeAPrivateFolderServes) {
    const std::string missing = fRoot + "/missing/home";
    const std::string readonly = fRoot + "/readonly";
    const std::string writable = fRoot + "/writable";
    const std::string fallback = fRoot + "/tmp/Palvenne-" + std::to_string(fUser) + "-home";
    // An empty configHome or cacheHome means the variable is unset. In the fourth row both are set
    // to places under the writable folder, so the read-only home does not matter and no fallback
    // is expected.
    const struct {
        const char* what;
        const char* home;
        bool onlyAsRoot;  // the ordinary user's own passwd home stands in for an unset HOME
        std::string configHome, cacheHome;
        std::string config, cache;
    } cases[] = {
        {"unset", nullptr, true, "", "", fallback + "/config", fallback + "/cache"},
        {"missing", missing.c_str(), false, "", "", fallback + "/config", fallback + "/cache"},
        {"read-only", readonly.c_str(), false, "", "", fallback + "/config", fallback + "/cache"},
        {"read-only, XDG folders writable", readonly.c_str(), false, writable + "/c", writable + "/k",
         writable + "/c", writable + "/k"},
        {"writable", writable.c_str(), false, "", "", writable + "/.config", writable + "/.cache"},
    };
    // The rows share one scratch folder, so a later fallback row finds the folders an earlier one
    // made and must accept them with the same result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.onlyAsRoot && geteuid() != 0) continue;
        const Answer answer = Ask(c.home, c.configHome.empty() ? nullptr : c.configHome.c_str(),
                                  c.cacheHome.empty() ? nullptr : c.cacheHome.c_str());
        ASSERT_EQ(answer.status, 0) << answer.err;
        EXPECT_EQ(answer.config, c.config);
        EXPECT_EQ(answer.cache, c.cache);
        // Read from the expected path, not from the answer, so a wrong answer cannot choose its
        // own checks.
        const bool fellBack = c.config.compare(0, fallback.size(), fallback) == 0;
        // The child asks for two folders, yet the whole error stream must equal this single line.
        if (fellBack) {
            // One line, naming the folder.
            EXPECT_EQ(answer.err, "ovplatform_tests: warning: no writable home folder; preferences and caches are kept in " +
                                      fallback + "\n");
            for (const std::string& folder : {fallback, c.config, c.cache}) {
                struct stat st;
                // Does not follow links, so a symbolic link in place of the folder fails the
                // directory check. The mask 07777 takes in the set-id and sticky bits too, so the
                // mode must be exactly 0700.
                ASSERT_EQ(lstat(folder.c_str(), &st), 0) << folder;
                EXPECT_TRUE(S_ISDIR(st.st_mode)) << folder;
                EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
                EXPECT_EQ(st.st_uid, fUser) << folder;
            }
        } else {
            EXPECT_EQ(answer.err, "");
        }
        // A missing home is not made.
        struct stat st;
        EXPECT_NE(stat(missing.c_str(), &st), 0);
    }
}

}  // namespace
