// Documents, folders and URLs reach the desktop's opener, and applications
// their document, as exactly one argument each, never through a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FileSpecURL.h"
#include "Launcher.h"
#include "OvTestSupport.h"
#include "Uni16Conversions.h"

using KvelSys::FileSpec;
using KvelSys::Core::uni16string;

namespace {

FileSpec LaunchSpecOf(const std::string& path) {
    uni16string text;
    KvelSys::Core::Utf8ToUni16String(path, text);
    return FileSpec(text);
}

// A program that writes its arguments, each ended by a zero byte, to the
// file it is told, and exits with the status it is told.
void WriteRecorder(const std::string& path, const std::string& record, int status = 0) {
    // The quoted "$@" keeps each argument whole, and a zero byte can end it because no argument
    // can contain one. The redirection empties the record first, so it shows the latest run only.
    // The record's path stands between single quotes and must not contain one itself.
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" << record
                        << "'\nexit " << status << "\n";
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
}

std::vector<std::string> Recorded(const std::string& record) {
    std::ifstream in(record, std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function. If the
    // record does not exist, the bytes are empty and so is the result.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::size_t start = 0;
    // Each zero byte closes one argument, so an empty argument is kept as an empty string: "a",
    // zero, zero gives "a" and "". Bytes after the last zero are ignored.
    for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        arguments.push_back(bytes.substr(start, end - start));
    return arguments;
}

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::mkdir(dir.File("bin").c_str(), 0755), 0);
        WriteRecorder(dir.File("bin/xdg-open"), dir.File("opened"));
    }
    // Must be declared before the variable below, which uses it. Members are destroyed in reverse,
    // so the search path is put back before the folder goes.
    ovtest::ScratchDir dir;
    // The scratch folder comes first, so its xdg-open is found ahead of an installed one, while
    // the tools the script needs are still found further on.
    ovtest::ScopedEnv path{"PATH", dir.File("bin") + ":" + std::getenv("PATH")};
};

}  // namespace

TEST_F(LauncherTest, EachRequestIsOneArgument) {
    ASSERT_EQ(::mkdir(dir.File("a folder").c_str(), 0755), 0);
    // A shell would split this name at the spaces and run the parts in $( ) and backquotes. The
    // record shows whether it arrived unchanged.
    const std::string document = dir.File("my report $(id) `x`.pdf");
    std::ofstream(document) << "%PDF";
    WriteRecorder(dir.File("viewer"), dir.File("viewed"));
    FileSpec folder = LaunchSpecOf(dir.File("a folder") + "/");
    FileSpec file = LaunchSpecOf(document);
    FileSpec application = LaunchSpecOf(dir.File("viewer"));
    FileSpec none;
    const std::string url = "https://example.org/a b?q=\"1\";r=$(x)";
    KvelSys::Launcher launcher;

    // An empty application spec means that the desktop's opener is used.
    EXPECT_TRUE(launcher.OpenDocument(folder, none, true));
    // The record is read right after the call, which works because the opener has finished by the
    // time the request returns.
    EXPECT_EQ(Recorded(dir.File("opened")), std::vector<std::string>{folder.GetFullPathUtf8()});
    EXPECT_TRUE(KvelSys::LaunchFile(file, false));
    EXPECT_EQ(Recorded(dir.File("opened")), std::vector<std::string>{document});
    EXPECT_TRUE(launcher.OpenURL(url));
    EXPECT_EQ(Recorded(dir.File("opened")), std::vector<std::string>{url});
    EXPECT_TRUE(launcher.OpenURL(KvelSys::FileSpecURL(std::string("https://example.org/x"))));
    EXPECT_EQ(Recorded(dir.File("opened")), std::vector<std::string>{"https://example.org/x"});

    // Removes the earlier record, so that an empty result below proves the opener was not run when
    // an application is named.
    std::remove(dir.File("opened").c_str());
    EXPECT_TRUE(launcher.OpenDocument(file, application, true));
    EXPECT_EQ(Recorded(dir.File("viewed")), std::vector<std::string>{document});
    EXPECT_TRUE(Recorded(dir.File("opened")).empty());
}

TEST_F(LauncherTest, RefusedRequests) {
    KvelSys::Launcher launcher;
    // Text that the opener could read as an option never reaches it.
    for (const char* text : {"--help", "-x", ""}) EXPECT_FALSE(launcher.OpenURL(std::string(text))) << text;
    EXPECT_TRUE(Recorded(dir.File("opened")).empty());
    // A program that fails, or none at all, is a refused request.
    WriteRecorder(dir.File("bin/xdg-open"), dir.File("opened"), 3);
    // The opener is found and run this time, but its exit status of 3 makes the request fail.
    EXPECT_FALSE(launcher.OpenURL(std::string("https://example.org/")));
    // The folder "empty" is never made, so no program can be found. This variable goes out of
    // scope before the fixture's own, so the two settings are undone in the right order.
    ovtest::ScopedEnv nowhere("PATH", dir.File("empty"));
    EXPECT_FALSE(launcher.OpenURL(std::string("https://example.org/")));
    FileSpec none;
    EXPECT_FALSE(KvelSys::LaunchFile(none, true));
}

TEST_F(LauncherTest, RealOpenerHandsTheURLToTheBrowser) {
    if (!ovtest::HaveTool("/usr/bin/xdg-open")) GTEST_SKIP() << "xdg-open is not installed";
    // With the recorder gone, the search goes on to the installed opener.
    ASSERT_EQ(std::remove(dir.File("bin/xdg-open").c_str()), 0);
    WriteRecorder(dir.File("browser"), dir.File("browsed"));
    // The settings folders point into the scratch folder, and the desktop and display variables
    // below are emptied. The opener then sees no desktop session or personal settings and turns to
    // the BROWSER variable.
    ovtest::ScopedEnv home("HOME", dir.Path());
    ovtest::ScopedEnv config("XDG_CONFIG_HOME", dir.File("config"));
    ovtest::ScopedEnv data("XDG_DATA_HOME", dir.File("data"));
    ovtest::ScopedEnv desktop("XDG_CURRENT_DESKTOP", "");
    ovtest::ScopedEnv display("DISPLAY", "");
    ovtest::ScopedEnv wayland("WAYLAND_DISPLAY", "");
    ovtest::ScopedEnv session("DESKTOP_SESSION", "");
    ovtest::ScopedEnv kde("KDE_FULL_SESSION", "");
    ovtest::ScopedEnv gnome("GNOME_DESKTOP_SESSION_ID", "");
    ovtest::ScopedEnv browser("BROWSER", dir.File("browser"));
    const std::string url = "https://example.org/a b?x=1";
    EXPECT_TRUE(KvelSys::Launcher().OpenURL(url));
    EXPECT_EQ(Recorded(dir.File("browsed")), std::vector<std::string>{url});
}

TEST(RunProgramTest, StartsWithoutAShell) {
    ovtest::ScratchDir dir;
    WriteRecorder(dir.File("tool"), dir.File("ran"));
    // Each of these would be changed by a shell: the second split, the third run as a command and
    // the empty one lost.
    const std::vector<std::string> arguments = {"-v", "a b", "$(id)", ""};
    auto run = KvelSys::RunProgram(LaunchSpecOf(dir.File("tool")), arguments);
    // A status of 0 tells that the program was started, not that it has ended.
    EXPECT_EQ(run->GetExitStatus(), 0);
    // The program runs on its own; wait (bounded) for its record.
    for (int i = 0; i < 500 && Recorded(dir.File("ran")).size() < arguments.size(); ++i) ::usleep(20000);
    // By now either all four arguments are there or 500 waits of 20 ms, 10 seconds in all, have
    // passed.
    EXPECT_EQ(Recorded(dir.File("ran")), arguments);
    EXPECT_NE(KvelSys::RunProgram(LaunchSpecOf(dir.File("missing")), {})->GetExitStatus(), 0);
}
