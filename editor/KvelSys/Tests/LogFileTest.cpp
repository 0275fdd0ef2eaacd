// The log file: its redirection and cut, the banner, the line header, the
// stream that discards, and the debug-message hook.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "LogFile.h"
#include "OvTestSupport.h"
#include "Uni16Conversions.h"

using namespace KvelSys::Core;

namespace {

// Tests the log output from the file down to single lines: LogFileRedirection sends a stream to
// the log and cuts an overgrown one, and further tests cover the banner, the line header, DevNull,
// the debug-message hook and the assert listener. The fixture points HOME and XDG_CONFIG_HOME into
// a scratch folder, so that the log path derived from them lies there. The file tests prepare a
// log with WriteLog, or leave it missing, open a redirection in an inner block, and compare the
// bytes after its destructor has run.
class LogFileTest : public ::testing::Test {
protected:
    LogFileTest() : fHome("HOME", fDir.File("home")), fConfig("XDG_CONFIG_HOME", fDir.File("config")) {
        mkdir(fDir.File("home").c_str(), 0700);
        mkdir(fDir.File("config").c_str(), 0700);
    }
    // Has to match the place LogFileRedirection picks below XDG_CONFIG_HOME, or the tests would
    // prepare and read a different file.
    std::string LogFolder() const { return fDir.File("config/NorvaneTelmar/Logs"); }
    std::string LogPath() const {
        return LogFolder() + "/" + Uni16ToUtf8String(KvelSys::GetApplicationName()) + ".log";
    }
    void WriteLog(const std::string& bytes) {
        ASSERT_EQ(ovtest::RunTool({"mkdir", "-p", LogFolder()}), 0);
        std::ofstream(LogPath(), std::ios::binary) << bytes;
    }
    // Lets a test see whether a cut left a second file beside the log. A missing folder gives an
    // empty list.
    std::vector<std::string> LogFolderEntries() const {
        std::vector<std::string> names;
        if (DIR* dir = opendir(LogFolder().c_str())) {
            while (dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            closedir(dir);
        }
        return names;
    }

    // Declared before the two environment guards, because their initializers already ask it for
    // paths.
    ovtest::ScratchDir fDir;
    ovtest::ScopedEnv fHome;
    ovtest::ScopedEnv fConfig;
};

// Bytes that differ along the file, so that a wrong cut shows.
std::string Pattern(size_t n) {
    std::string bytes(n, 0);
    uint32_t state = 12345;
    for (char& c : bytes) {
        // Unsigned arithmetic wraps, so the sequence is the same in every run. The letter comes
        // from the upper bits, as the low bits of such a generator repeat after few steps. The
        // first state is 3554416254; shifted by 16 that is 54236, a multiple of 26, which gives
        // 'a'.
        state = state * 1103515245u + 12345u;
        c = static_cast<char>('a' + (state >> 16) % 26);
    }
    return bytes;
}

int gHookCalls = 0;
std::string gHookText;
// The context must point to an int that lives as long as the hook is set; its value becomes the
// result of DebugMessage. The message is copied into a global, since the hook is a plain function
// without state of its own.
int RecordingHook(void* context, const char* message) {
    ++gHookCalls;
    gHookText = message;
    return *static_cast<int*>(context);
}

}  // namespace

TEST_F(LogFileTest, OvergrownLogKeepsItsTail) {
    // One byte more than twice the 65536 to keep, the smallest size that is cut.
    const std::string original = Pattern(131073);
    WriteLog(original);
    std::string tail;
    // The system's own tail tool supplies the expected bytes, independent of the code under test.
    ASSERT_EQ(ovtest::RunToolCapture({"tail", "-c", "65536", LogPath()}, tail), 0);
    ASSERT_EQ(tail.size(), 65536u);
    std::ostringstream before;
    std::ostream stream(before.rdbuf());
    {
        LogFileRedirection redirection(stream, std::ios::out | std::ios::app, 65536);
        ASSERT_TRUE(redirection.IsOpen());
        // The cut is made by the constructor, before anything is written to the stream.
        EXPECT_EQ(ovtest::ReadFileBytes(LogPath()), tail);
        stream << "next line\n";
    }
    // The destructor has given the stream its former buffer back.
    EXPECT_EQ(stream.rdbuf(), before.rdbuf());
    EXPECT_EQ(ovtest::ReadFileBytes(LogPath()), tail + "next line\n");
    // Nothing of the cut is left beside the log.
    EXPECT_EQ(LogFolderEntries().size(), 1u);
}

// Writing the tail fails (the file-size limit stops it): the log stays whole.
TEST_F(LogFileTest, FailedCutLeavesTheLogWhole) {
    const std::string original = Pattern(131073);
    WriteLog(original);
    std::ostringstream before;
    std::ostream stream(before.rdbuf());
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that the code can handle.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Far below the 65536 bytes of the tail, so writing it must fail. Only the soft limit is
    // lowered, which allows raising it again afterwards.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    {
        LogFileRedirection redirection(stream, std::ios::out | std::ios::app, 65536);
        // Lifted as soon as the constructor has tried the cut, so that later writes of the process
        // are not limited.
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_TRUE(redirection.IsOpen());
    }
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ovtest::ReadFileBytes(LogPath()), original);
    // The partly written tail is gone as well.
    EXPECT_EQ(LogFolderEntries().size(), 1u);
}

TEST_F(LogFileTest, LogOfTwiceTheKeepSizeIsOnlyAppendedTo) {
    // Exactly twice 65536. Together with the 131073 bytes above this pins the rule: only a log
    // larger than twice the keep size is cut.
    const std::string original = Pattern(131072);
    WriteLog(original);
    std::ostringstream before;
    std::ostream stream(before.rdbuf());
    {
        LogFileRedirection redirection(stream, std::ios::out | std::ios::app, 65536);
        ASSERT_TRUE(redirection.IsOpen());
        stream << "x\n";
    }
    EXPECT_EQ(ovtest::ReadFileBytes(LogPath()), original + "x\n");
}

TEST_F(LogFileTest, MissingLogIsCreatedWithTheBannerFirst) {
    std::ostringstream before;
    std::ostream stream(before.rdbuf());
    {
        LogFileRedirection redirection(stream, std::ios::out | std::ios::app, 65536);
        ASSERT_TRUE(redirection.IsOpen());
        // The banner goes first, before the time stamps are enabled, so its line carries no
        // header. The label takes effect for the text after it.
        stream << WriteLogBanner << "\n" << EnableLineTimeStamps << SetLineLabel("App") << "started\n";
    }
    const std::string text = ovtest::ReadFileBytes(LogPath());
    const std::string first = text.substr(0, text.find('\n'));
    EXPECT_NE(first.find(" KvelSys_tests 12.0 Rev0 (48) ~ "), std::string::npos) << first;
    EXPECT_EQ(first.front(), '=');
    EXPECT_EQ(first.back(), '=');
    // The extra 1 skips the line feed that ends the banner.
    EXPECT_TRUE(std::regex_match(text.substr(first.size() + 1),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d: App: started\n)")));
    EXPECT_TRUE(before.str().empty());
}

TEST_F(LogFileTest, UnopenableLogLeavesTheStreamAlone) {
    // Opening must fail here, because a folder cannot be opened as a file for writing.
    ASSERT_EQ(ovtest::RunTool({"mkdir", "-p", LogPath()}), 0);  // a folder where the file would be
    std::ostringstream before;
    std::ostream stream(before.rdbuf());
    LogFileRedirection redirection(stream, std::ios::out | std::ios::app, 65536);
    EXPECT_FALSE(redirection.IsOpen());
    EXPECT_EQ(stream.rdbuf(), before.rdbuf());

    DevNull nothing;
    stream.rdbuf(&nothing);
    const std::string block(1 << 16, 'z');
    // A little over 2 MiB in all, and the stream must not go bad.
    for (int i = 0; i < 32; ++i) stream << block << '\n';
    EXPECT_TRUE(stream.good());
    // The stream outlives the discarding buffer, so it gets its former one back first.
    stream.rdbuf(before.rdbuf());
}

TEST_F(LogFileTest, BannerIsCentredInEightyColumns) {
    const std::string time = "2024-03-07 09:15:02";
    struct Case {
        size_t title;
        size_t length;
        size_t pad;
    };
    // Besides the title the line holds 24 characters: five spaces and tildes and a 19-character
    // time. The padding on each side is half of what is left to 80, rounded down. A title of 30
    // leaves 26, so 13 a side; 31 leaves 25, so 12 a side and 79 in all. From 56 on there is no
    // padding, and longer titles are not cut.
    const Case cases[] = {{30, 80, 13}, {31, 79, 12}, {55, 79, 0}, {56, 80, 0}, {70, 94, 0}, {400, 424, 0}};
    for (const Case& c : cases) {
        const std::string title(c.title, 't');
        const std::string line = LogBannerLine(title, time);
        EXPECT_EQ(line.size(), c.length) << c.title;
        EXPECT_EQ(line, std::string(c.pad, '=') + " " + title + " ~ " + time + " " + std::string(c.pad, '='));
    }
    // A 15-character name makes a 30-character title.
    EXPECT_EQ(LogBannerLine(std::string(15, 'n') + " 12.0 Rev0 (48)", time).size(), 80u);
    EXPECT_EQ(LogBannerLine(std::string(16, 'n') + " 12.0 Rev0 (48)", time).size(), 79u);
}

TEST_F(LogFileTest, EveryLineStartsWithTheHeader) {
    std::ostringstream out;
    std::ostream stream(out.rdbuf());
    stream << EnableLineTimeStamps << SetLineLabel("App");
    stream << "a\nb\n";
    stream.flush();
    const std::regex line(R"((\d{4}-\d\d-\d\d \d\d:\d\d:\d\d: )App: ([ab]))");
    std::istringstream lines(out.str());
    std::string text;
    std::vector<std::string> seen;
    while (std::getline(lines, text)) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(text, match, line)) << text;
        // The time has 19 characters, followed by a colon and a space.
        EXPECT_EQ(match[1].length(), 21);
        seen.push_back(match[2]);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    // No header follows the last line feed; it is written only once a next line begins.
    EXPECT_EQ(out.str().back(), '\n');

    // An empty label removes the "App: " part, while the time stays.
    stream << SetLineLabel("");
    stream << "c\n";
    EXPECT_TRUE(std::regex_search(out.str(), std::regex(R"(\d\d: c\n$)")));
}

TEST_F(LogFileTest, LineHeaderIsInstalledOnce) {
    std::ostringstream out;
    std::ostream stream(out.rdbuf());
    // Without a header in place, an empty label does not install one.
    stream << SetLineLabel("");
    EXPECT_EQ(stream.rdbuf(), out.rdbuf());
    EXPECT_EQ(InstalledLineHeader(stream), nullptr);

    stream << EnableLineTimeStamps;
    std::streambuf* installed = stream.rdbuf();
    EXPECT_NE(installed, out.rdbuf());
    EXPECT_EQ(InstalledLineHeader(stream), installed);
    stream << EnableLineTimeStamps << SetLineLabel("Again");
    EXPECT_EQ(stream.rdbuf(), installed);
    // The header still writes directly to the original buffer. A second one stacked on top would
    // head each line twice.
    EXPECT_EQ(InstalledLineHeader(stream)->Downstream(), out.rdbuf());
}

TEST_F(LogFileTest, DebugMessagePassesAtMost511Bytes) {
    // Without a hook the result is 0.
    SetDebugMessageHook(nullptr, nullptr);
    EXPECT_EQ(DebugMessage("%s", "nowhere"), 0);
    int answer = 7;
    gHookCalls = 0;
    SetDebugMessageHook(RecordingHook, &answer);
    const std::string longText(600, 'd');
    // The full text would have 601 bytes. The hook gets the first 511, so the exclamation mark is
    // lost, and its own result is passed back.
    EXPECT_EQ(DebugMessage("%s!", longText.c_str()), 7);
    EXPECT_EQ(gHookCalls, 1);
    EXPECT_EQ(gHookText, std::string(511, 'd'));
    EXPECT_EQ(DebugMessage("Do not write outside of buffer! %d", 3), 7);
    EXPECT_EQ(gHookText, "Do not write outside of buffer! 3");
    // The hook's context is a local variable, so the hook must be removed before this test
    // returns.
    SetDebugMessageHook(nullptr, nullptr);
}

TEST_F(LogFileTest, AssertListenerIsOnePointer) {
    class Listener : public KvelSys::AssertListener {
    public:
        bool AssertionFailed(const char*, const char*, int32_t, const char*, const char*, bool*) override { return true; }
    } listener;
    KvelSys::SetAssertListener(&listener);
    EXPECT_EQ(KvelSys::GetAssertListener(), &listener);
    EXPECT_TRUE(KvelSys::HasRegisteredAssertListener());
    // The listener is local to this test; a pointer left registered would dangle once it ends.
    KvelSys::SetAssertListener(nullptr);
    EXPECT_EQ(KvelSys::GetAssertListener(), nullptr);
}
