// Debug logs: nothing without a current log; categories switched on by
// their file beside the program; the line's prefixes and its length limit;
// several threads printing at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "ApplicationFolders.h"
#include "DebugLog.h"
#include "FileSpec.h"

using KvelSys::DebugLog;
using KvelSys::DebugPrint;

namespace {

class TestLog : public DebugLog {
public:
    void Write(const std::string& line) override { lines.push_back(line); }
    bool WantsTimeStamp() override { return timeStamp; }
    bool WantsFileAndLine() override { return fileAndLine; }

    std::vector<std::string> lines;
    bool timeStamp = false;
    bool fileAndLine = true;
};

// Installs a log for one test and takes it away again.
class Installed {
public:
    explicit Installed(DebugLog& log) : fPrevious(DebugLog::SetCurrent(&log)) {}
    ~Installed() { DebugLog::SetCurrent(fPrevious); }

private:
    DebugLog* fPrevious;
};

// The switch file of a category beside the program, removed afterwards.
class SwitchFile {
public:
    explicit SwitchFile(const std::string& category) {
        KvelSys::FileSpec folder;
        EXPECT_TRUE(KvelSys::GetApplicationParentFolder(folder));
        fPath = std::string(folder.GetFullPathUtf8()) + "/DebugLog_" + category;
        const int fd = ::open(fPath.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0);
        if (fd >= 0) ::close(fd);
    }
    ~SwitchFile() { ::unlink(fPath.c_str()); }

private:
    std::string fPath;
};


}  // namespace

TEST(DebugLogTest, NothingWithoutACurrentLog) {
    ASSERT_EQ(DebugLog::GetCurrent(), nullptr);
    // The format would fault if it were formatted.
    DebugPrint("Coriol", 1, __FILE__, __LINE__, "%s", reinterpret_cast<const char*>(uintptr_t{1}));
    SUCCEED();
}

TEST(DebugLogTest, SwitchFileTurnsItsCategoryOn) {
    SwitchFile file("Coriol");
    TestLog log;
    Installed installed(log);
    EXPECT_TRUE(log.IsOn("Coriol", 500));
    EXPECT_FALSE(log.IsOn("Coriol", 501));
    EXPECT_FALSE(log.IsOn("KvelNet", 1));
    DebugPrint("Coriol", 5, "Db.cpp", 12, "rows %d", 3);
    DebugPrint("KvelNet", 1, "Mime.cpp", 7, "part %d", 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Coriol (Db.cpp, line 12) : rows 3");
    // Settings made later hold over the file.
    log.SetOff("Coriol");
    EXPECT_FALSE(log.IsOn("Coriol", 1));
    log.SetLevel("KvelNet", 2);
    EXPECT_TRUE(log.IsOn("KvelNet", 2));
    log.SetEnabled(false);
    EXPECT_FALSE(log.IsOn("KvelNet", 1));
}

TEST(DebugLogTest, ShortPrefixWithoutFileOrLine) {
    TestLog log;
    log.SetDefaultLevel(3);
    Installed installed(log);
    DebugPrint("KvelSOAP", 3, nullptr, 10, "a");
    DebugPrint("KvelSOAP", 3, "f.cpp", 0, "b");
    DebugPrint("KvelSOAP", 4, "f.cpp", 1, "not shown");
    log.fileAndLine = false;
    DebugPrint("KvelSOAP", 1, "f.cpp", 1, "c");
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0], "KvelSOAP : a");
    EXPECT_EQ(log.lines[1], "KvelSOAP : b");
    EXPECT_EQ(log.lines[2], "KvelSOAP : c");
    log.timeStamp = true;
    DebugPrint("KvelSOAP", 1, nullptr, 0, "d");
    ASSERT_EQ(log.lines.size(), 4u);
    const std::string& stamped = log.lines[3];
    ASSERT_EQ(stamped.size(), 35u);
    EXPECT_EQ(stamped[19], 'Z');
    EXPECT_EQ(stamped.substr(20), " : KvelSOAP : d");
}

TEST(DebugLogTest, LongMessagesAreCutToTheLine) {
    TestLog log;
    log.SetLevel("Coriol", 5);
    Installed installed(log);
    const std::string huge(30000, 'm');
    DebugPrint("Coriol", 1, "Db.cpp", 1, "%s", huge.c_str());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].size(), DebugLog::kLineSize - 1);
    EXPECT_EQ(log.lines[0].rfind("Coriol (Db.cpp, line 1) : mmm", 0), 0u);
    // A prefix alone longer than the line is cut too.
    const std::string file(25000, 'f');
    DebugPrint("Coriol", 1, file.c_str(), 1, "tail");
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1].size(), DebugLog::kLineSize - 1);
}

TEST(DebugLogTest, ThreadsPrintAtOnce) {
    TestLog log;
    Installed installed(log);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            const std::string category = "Cat" + std::to_string(t % 2);
            for (int i = 0; i < 50; ++i) DebugPrint(category, 1, nullptr, 0, "%d", i);
        });
    for (auto& thread : threads) thread.join();
    // No switch files for these: every category is off, and asked once.
    EXPECT_TRUE(log.lines.empty());
    log.SetLevel("Cat0", 1);
    threads.clear();
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 50; ++i) DebugPrint("Cat0", 1, nullptr, 0, "%d", i);
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(log.lines.size(), 200u);
}
