// The store of the independent programs' answers: a call seen before gives
// back the same standard output and files without running again, in
// whatever folders the new call names; anything that could change the
// answer runs the program again.
#include "OvTestSupport.h"
#include "OvToolCache.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>

namespace {

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class OvToolCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(fStore.File("store"));
        fStoreEnv.reset(new ovtest::ScopedEnv("OV_TOOL_CACHE", fStore.File("store")));
        fCountEnv.reset(new ovtest::ScopedEnv("OV_TOOL_CACHE_TEST_COUNT", fStore.File("runs")));
        // The script counts its runs in a file the call does not name, so
        // a served call leaves the count as it was.
        WriteText(fScripts.File("upper.py"),
                  "import os, sys\n"
                  "open(os.environ['OV_TOOL_CACHE_TEST_COUNT'], 'a').write('x')\n"
                  "text = open(sys.argv[1]).read()\n"
                  "open(sys.argv[2], 'w').write(text.upper())\n"
                  "print('wrote', sys.argv[2])\n"
                  "sys.exit(3 if 'fail' in text else 0)\n");
    }

    // Runs the script on `text` in a new folder; its standard output, the
    // file it wrote, and how many times the script has run so far.
    struct Answer {
        int status;
        std::string out;
        std::string file;
        std::string folder;
    };
    Answer Run(const std::string& text) {
        ovtest::ScratchDir& work = *fWork.emplace_back(new ovtest::ScratchDir());
        WriteText(work.File("in.txt"), text);
        Answer answer;
        answer.folder = work.Path();
        answer.status = ovtest::RunToolCapture(
            {"/usr/bin/python3", fScripts.File("upper.py"), work.File("in.txt"), work.File("out.txt")}, answer.out);
        answer.file = ovtest::ReadFileBytes(work.File("out.txt"));
        return answer;
    }
    size_t Runs() { return ovtest::ReadFileBytes(fStore.File("runs")).size(); }

    ovtest::ScratchDir fStore, fScripts;
    std::vector<std::unique_ptr<ovtest::ScratchDir>> fWork;
    std::unique_ptr<ovtest::ScopedEnv> fStoreEnv, fCountEnv;
};

TEST_F(OvToolCacheTest, ASeenCallIsServedInItsOwnFolders) {
    const Answer first = Run("hello");
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.file, "HELLO");
    EXPECT_EQ(first.out, "wrote " + first.folder + "/out.txt\n");
    EXPECT_EQ(Runs(), 1u);

    const Answer second = Run("hello");
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.file, "HELLO");
    // The folder in the output is the new call's, not the stored one's.
    EXPECT_EQ(second.out, "wrote " + second.folder + "/out.txt\n");
    EXPECT_EQ(Runs(), 1u);
}

TEST_F(OvToolCacheTest, WhatCouldChangeTheAnswerRunsTheProgram) {
    Run("hello");
    ASSERT_EQ(Runs(), 1u);
    // Other input bytes.
    EXPECT_EQ(Run("hellO").file, "HELLO");
    EXPECT_EQ(Runs(), 2u);
    // A file beside the script, which it could import.
    WriteText(fScripts.File("helper.py"), "x = 1\n");
    EXPECT_EQ(Run("hello").file, "HELLO");
    EXPECT_EQ(Runs(), 3u);
    // Another environment.
    {
        ovtest::ScopedEnv other("OV_TOOL_CACHE_TEST_OTHER", "1");
        Run("hello");
        EXPECT_EQ(Runs(), 4u);
    }
    // A failure is not kept.
    EXPECT_EQ(Run("fail").status, 3);
    EXPECT_EQ(Run("fail").status, 3);
    EXPECT_EQ(Runs(), 6u);
    // With the store off every call runs.
    ovtest::ScopedEnv off("OV_TOOL_CACHE", "off");
    Run("hello");
    Run("hello");
    EXPECT_EQ(Runs(), 8u);
}

// What only says who started the run (a CI job, ctest) leaves the answer
// as it was: a call made by hand answers the same call made under ctest.
TEST_F(OvToolCacheTest, WhoStartedTheRunDoesNotChangeTheAnswer) {
    Run("hello");
    ASSERT_EQ(Runs(), 1u);
    {
        ovtest::ScopedEnv ci("CI", "true");
        ovtest::ScopedEnv ctest("CTEST_INTERACTIVE_DEBUG_MODE", "1");
        ovtest::ScopedEnv dashboard("DASHBOARD_TEST_FROM_CTEST", "3.25.1");
        ovtest::ScopedEnv compiler("CCACHE_BASEDIR", "/somewhere/else");
        ovtest::ScopedEnv sanitizer("ASAN_OPTIONS", "detect_leaks=0");
        EXPECT_EQ(Run("hello").file, "HELLO");
    }
    EXPECT_EQ(Runs(), 1u);
}

// Tests give the programs a new temporary folder every run; where their
// temporary files go leaves the answer as it was.
TEST_F(OvToolCacheTest, WhereTemporaryFilesGoDoesNotChangeTheAnswer) {
    ovtest::ScratchDir first, second;
    {
        ovtest::ScopedEnv tmp("TMPDIR", first.Path());
        EXPECT_EQ(Run("hello").file, "HELLO");
    }
    ASSERT_EQ(Runs(), 1u);
    {
        ovtest::ScopedEnv tmp("TMPDIR", second.Path());
        const Answer answer = Run("hello");
        EXPECT_EQ(answer.file, "HELLO");
        EXPECT_EQ(answer.out, "wrote " + answer.folder + "/out.txt\n");
    }
    EXPECT_EQ(Runs(), 1u);
}

// A test that points TMPDIR at its own folder gets the captured output in a
// folder made inside the folder the call names; writing the output there is
// no reason to run the call every time, and a folder the program itself
// makes is given back with the rest.
TEST_F(OvToolCacheTest, OutputCapturedInsideTheCallsFolderIsServed) {
    for (int i = 0; i < 2; ++i) {
        ovtest::ScratchDir work;
        WriteText(work.File("in.txt"), "hello");
        ovtest::ScopedEnv tmp("TMPDIR", work.Path());
        std::string out;
        EXPECT_EQ(ovtest::RunToolCapture(
                      {"/usr/bin/python3", fScripts.File("upper.py"), work.File("in.txt"), work.File("out.txt")}, out),
                  0);
        EXPECT_EQ(out, "wrote " + work.Path() + "/out.txt\n");
        EXPECT_EQ(ovtest::ReadFileBytes(work.File("out.txt")), "HELLO");
    }
    EXPECT_EQ(Runs(), 1u);
    WriteText(fScripts.File("mkdir.py"),
              "import os, sys\n"
              "open(os.environ['OV_TOOL_CACHE_TEST_COUNT'], 'a').write('x')\n"
              "os.mkdir(sys.argv[1] + '.d')\n"
              "open(sys.argv[1], 'w').write('made')\n");
    for (int i = 0; i < 2; ++i) {
        ovtest::ScratchDir work;
        ovtest::ScopedEnv tmp("TMPDIR", work.Path());
        std::string out;
        EXPECT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", fScripts.File("mkdir.py"), work.File("made")}, out), 0);
        EXPECT_TRUE(std::filesystem::is_directory(work.File("made.d")));
        EXPECT_EQ(ovtest::ReadFileBytes(work.File("made")), "made");
    }
    EXPECT_EQ(Runs(), 2u);
}

// A test whose temporary folder lies inside the folder a call names sees
// that folder change as the program makes and removes its scratch files
// there: the call is served all the same. A change to any other folder
// that was there before still runs the program every time.
TEST_F(OvToolCacheTest, ScratchFilesInTheTemporaryFolderInsideTheCallsFolderAreNoChange) {
    WriteText(fScripts.File("scratch.py"),
              "import os, sys, tempfile\n"
              "open(os.environ['OV_TOOL_CACHE_TEST_COUNT'], 'a').write('x')\n"
              "with tempfile.TemporaryDirectory() as folder:\n"
              "    open(os.path.join(folder, 'part'), 'w').write('scratch')\n"
              "if len(sys.argv) > 2:\n"
              "    open(os.path.join(os.path.dirname(sys.argv[1]), 'other', 'note'), 'w').write('kept')\n"
              "print(open(sys.argv[1]).read().upper())\n");
    const std::pair<bool, size_t> cases[] = {{false, 1u}, {true, 2u}};
    size_t before = 0;
    for (const auto& c : cases) {
        for (int i = 0; i < 2; ++i) {
            ovtest::ScratchDir work;
            std::filesystem::create_directories(work.File("tmp"));
            std::filesystem::create_directories(work.File("other"));
            WriteText(work.File("in.txt"), "hello");
            ovtest::ScopedEnv tmp("TMPDIR", work.File("tmp"));
            std::vector<std::string> args{"/usr/bin/python3", fScripts.File("scratch.py"), work.File("in.txt")};
            if (c.first) args.push_back("note");
            std::string out;
            EXPECT_EQ(ovtest::RunToolCapture(args, out), 0);
            EXPECT_EQ(out, "HELLO\n");
            EXPECT_TRUE(std::filesystem::is_empty(work.File("tmp")));
            if (c.first) EXPECT_EQ(ovtest::ReadFileBytes(work.File("other/note")), "kept");
        }
        EXPECT_EQ(Runs() - before, c.second) << c.first;
        before = Runs();
    }
}

// The store stays where the program's start put it when a test then gives
// itself a cache folder of its own.
TEST_F(OvToolCacheTest, AnOwnCacheFolderOfATestKeepsTheProgramsStore) {
    ovtest::ScratchDir cache, own;
    ovtest::ScopedEnv unset("OV_TOOL_CACHE", "");
    {
        ovtest::ScopedEnv xdg("XDG_CACHE_HOME", cache.Path());
        ovtest::toolcache::PinStore();
    }
    const std::string store = cache.Path() + "/ov-tool-outputs";
    EXPECT_EQ(std::string(std::getenv("OV_TOOL_CACHE")), store);
    ovtest::ScopedEnv ownXdg("XDG_CACHE_HOME", own.Path());
    ovtest::toolcache::PinStore();
    EXPECT_EQ(std::string(std::getenv("OV_TOOL_CACHE")), store);
    EXPECT_EQ(Run("hello").file, "HELLO");
    EXPECT_EQ(Run("hello").file, "HELLO");
    EXPECT_EQ(Runs(), 1u);
    EXPECT_FALSE(std::filesystem::is_empty(store));
    EXPECT_FALSE(std::filesystem::exists(own.File("ov-tool-outputs")));
}

// A home a test made for itself has a new name every run: a call is
// served to another home that holds the same, and runs again for a home
// that holds something else.
TEST_F(OvToolCacheTest, AHomeOfTheTestsOwnIsKeyedByWhatItHolds) {
    const std::pair<const char*, size_t> cases[] = {{"a", 1u}, {"a", 1u}, {"b", 2u}, {nullptr, 3u}, {nullptr, 3u}};
    for (const auto& c : cases) {
        ovtest::ScratchDir home;
        if (c.first != nullptr) {
            std::filesystem::create_directories(home.File(".config/tool"));
            WriteText(home.File(".config/tool/settings"), c.first);
        }
        ovtest::ScopedEnv env("HOME", c.first != nullptr ? home.Path() : home.File("missing"));
        EXPECT_EQ(Run("hello").file, "HELLO");
        EXPECT_EQ(Runs(), c.second) << (c.first ? c.first : "no home");
    }
}

TEST_F(OvToolCacheTest, ARendererServedFromTheStoreWritesTheSameImages) {
    if (!ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "needs pdftoppm";
    const std::string pdf = ovtest::PdfOfBodies(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 20 10] /Contents 4 0 R >>",
         "<< /Length 21 >>\nstream\n0 0 1 rg 0 0 5 5 re f\nendstream"});
    std::vector<std::string> images;
    for (int i = 0; i < 2; ++i) {
        ovtest::ScratchDir work;
        WriteText(work.File("page.pdf"), pdf);
        ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-r", "72", work.File("page.pdf"), work.File("p")}), 0);
        images.push_back(ovtest::ReadFileBytes(work.File("p-1.ppm")));
        ASSERT_FALSE(images.back().empty());
    }
    EXPECT_EQ(images[0], images[1]);
    size_t entries = 0;
    for (const auto& top : std::filesystem::directory_iterator(fStore.File("store")))
        if (top.is_directory() && top.path().filename().string().size() == 2)
            entries += static_cast<size_t>(std::distance(std::filesystem::directory_iterator(top.path()),
                                                         std::filesystem::directory_iterator()));
    EXPECT_EQ(entries, 1u);
}

TEST_F(OvToolCacheTest, CallsItCannotFollowAreRunEveryTime) {
    // A path relative to the working folder.
    ovtest::ScratchDir work;
    WriteText(work.File("in.txt"), "abc");
    const std::string relative = std::filesystem::relative(work.File("in.txt")).string();
    std::string out;
    for (int i = 0; i < 2; ++i)
        ovtest::RunToolCapture({"/usr/bin/python3", fScripts.File("upper.py"), relative, work.File("out.txt")}, out);
    EXPECT_EQ(Runs(), 2u);
    EXPECT_EQ(ovtest::ReadFileBytes(work.File("out.txt")), "ABC");
}

// A call bounded by timeout answers as the call it bounds: served once
// seen, with or without the bound; a bound with options runs every time.
TEST_F(OvToolCacheTest, ACallBoundedByTimeoutIsServedAsTheCallItBounds) {
    if (!ovtest::HaveTool("timeout")) GTEST_SKIP() << "needs timeout";
    ovtest::ScratchDir work;
    WriteText(work.File("in.txt"), "abc");
    const std::vector<std::string> call = {"/usr/bin/python3", fScripts.File("upper.py"), work.File("in.txt"),
                                           work.File("out.txt")};
    auto bounded = [&](std::vector<std::string> bound) {
        bound.insert(bound.end(), call.begin(), call.end());
        std::string out;
        std::filesystem::remove(work.File("out.txt"));
        const int status = ovtest::RunToolCapture(bound, out);
        EXPECT_EQ(ovtest::ReadFileBytes(work.File("out.txt")), "ABC");
        return status;
    };
    const struct {
        std::vector<std::string> bound;
        size_t runs;
    } cases[] = {
        {{"timeout", "120"}, 1}, {{"timeout", "120"}, 1}, {{"timeout", "2.5m"}, 1}, {{}, 1},
        {{"timeout", "-s", "KILL", "120"}, 2}, {{"timeout", "-s", "KILL", "120"}, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bounded(c.bound), 0);
        EXPECT_EQ(Runs(), c.runs) << ::testing::PrintToString(c.bound);
    }
    // A failure within the bound is not kept either.
    WriteText(work.File("in.txt"), "fail");
    EXPECT_EQ(ovtest::RunTool({"timeout", "120", "/usr/bin/python3", fScripts.File("upper.py"), work.File("in.txt"),
                               work.File("out.txt")}),
              3);
    EXPECT_EQ(ovtest::RunTool({"timeout", "120", "/usr/bin/python3", fScripts.File("upper.py"), work.File("in.txt"),
                               work.File("out.txt")}),
              3);
    EXPECT_EQ(Runs(), 5u);
}

// A script given on the command line is the call's own text: the same
// text on the same files is served, and a file it names in quotes counts
// as one the call names.
TEST_F(OvToolCacheTest, ACommandLineScriptIsServedAndFollowsTheFilesItNames) {
    ovtest::ScratchDir work;
    WriteText(work.File("in.txt"), "abc");
    WriteText(work.File("named.txt"), "one");
    const std::string code = "import os, sys\n"
                             "open(os.environ['OV_TOOL_CACHE_TEST_COUNT'], 'a').write('x')\n"
                             "names = ['/Type', '/Annots']\n"
                             "print(open(sys.argv[1]).read() + '/' + open('" + work.File("named.txt") + "').read())\n";
    auto run = [&]() {
        std::string out;
        EXPECT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", "-c", code, work.File("in.txt")}, out), 0);
        return out;
    };
    EXPECT_EQ(run(), "abc/one\n");
    EXPECT_EQ(run(), "abc/one\n");
    EXPECT_EQ(Runs(), 1u);
    WriteText(work.File("named.txt"), "two");
    EXPECT_EQ(run(), "abc/two\n");
    EXPECT_EQ(Runs(), 2u);
    // A name relative to the working folder is not followed: it runs.
    const std::string relative = std::filesystem::relative(work.File("named.txt")).string();
    const std::string reads = "import os\n"
                              "open(os.environ['OV_TOOL_CACHE_TEST_COUNT'], 'a').write('x')\n"
                              "print(open('" + relative + "').read())\n";
    std::string out;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", "-c", reads}, out), 0);
    EXPECT_EQ(out, "two\n");
    EXPECT_EQ(Runs(), 4u);
}

// An oracle that names its input on every line of a long listing: the
// served listing names the new call's folder on every line.
TEST_F(OvToolCacheTest, AListingNamingItsFolderOnEveryLineIsServedWhole) {
    WriteText(fScripts.File("list.py"),
              "import os, sys\n"
              "open(os.environ['OV_TOOL_CACHE_TEST_COUNT'], 'a').write('x')\n"
              "for i in range(20000): print(sys.argv[1], i)\n");
    std::vector<std::string> outputs, folders;
    for (int i = 0; i < 2; ++i) {
        ovtest::ScratchDir work;
        WriteText(work.File("in.txt"), "abc");
        std::string out;
        ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", fScripts.File("list.py"), work.File("in.txt")}, out), 0);
        std::string expected;
        for (int line = 0; line < 20000; ++line) expected += work.File("in.txt") + " " + std::to_string(line) + "\n";
        EXPECT_EQ(out, expected);
    }
    EXPECT_EQ(Runs(), 1u);
}

// Output sent to a device stays with the device: a served call writes
// nothing there, and never puts a file in the device's place.
TEST_F(OvToolCacheTest, OutputIntoADeviceIsLeftToTheDevice) {
    ovtest::ToolStreams streams;
    streams.output = "/dev/null";
    for (int i = 0; i < 2; ++i) {
        ovtest::ScratchDir work;
        WriteText(work.File("in.txt"), "abc");
        EXPECT_EQ(ovtest::RunTool({"/usr/bin/python3", fScripts.File("upper.py"), work.File("in.txt"), work.File("out.txt")},
                                  streams),
                  0);
        EXPECT_EQ(ovtest::ReadFileBytes(work.File("out.txt")), "ABC");
    }
    EXPECT_EQ(Runs(), 1u);
    struct stat st;
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// A folder named through a link is judged by where the link leads: one that
// leads into the device tree is not the call's to replay, so the call runs.
TEST_F(OvToolCacheTest, AFolderLinkedIntoTheDeviceTreeRunsEveryTime) {
    struct stat st;
    if (stat("/dev/shm", &st) != 0 || !S_ISDIR(st.st_mode) || access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "needs a writable /dev/shm";
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    ovtest::ScratchDir work;
    ASSERT_EQ(symlink("/dev/shm", work.File("shm").c_str()), 0);
    WriteText(work.File("in.pdf"), ovtest::PdfOfBodies({"<< /Type /Catalog /Pages 2 0 R >>",
                                                        "<< /Type /Pages /Kids [] /Count 0 >>"}));
    ovtest::ScopedEnv log("OV_TOOL_CACHE_LOG", fStore.File("log"));
    const std::string name = "ov-tool-cache-test-" + std::to_string(getpid()) + ".pdf";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", work.File("in.pdf"), work.File("shm") + "/" + name}), 0);
        EXPECT_FALSE(ovtest::ReadFileBytes("/dev/shm/" + name).empty());
        // The second call finds the folder as the first did.
        std::remove(("/dev/shm/" + name).c_str());
    }
    const std::string calls = ovtest::ReadFileBytes(fStore.File("log"));
    EXPECT_EQ(calls.find("served"), std::string::npos) << calls;
    EXPECT_NE(calls.find("cannot follow"), std::string::npos) << calls;
}

// A list the test writes into its new folder names files there and
// elsewhere by their paths: the same list naming the same bytes is served
// from a new folder, and a change to any file it names, however deep in
// lists of lists, runs the program again.
TEST_F(OvToolCacheTest, AListNamingItsFilesIsServedAndFollowsThem) {
    WriteText(fScripts.File("lists.py"),
              "import os, sys\n"
              "open(os.environ['OV_TOOL_CACHE_TEST_COUNT'], 'a').write('x')\n"
              "def read(list):\n"
              "    for path in open(list).read().split():\n"
              "        if path.endswith('.list'): read(path)\n"
              "        else: print(path, open(path).read().upper())\n"
              "read(sys.argv[1])\n");
    ovtest::ScratchDir shared;
    WriteText(shared.File("c.txt"), "three");
    WriteText(shared.File("d.txt"), "four");
    WriteText(shared.File("inner.list"), shared.File("d.txt") + "\n");
    auto run = [&](const std::string& b) {
        ovtest::ScratchDir& work = *fWork.emplace_back(new ovtest::ScratchDir());
        WriteText(work.File("a.txt"), "one");
        WriteText(work.File("b.txt"), b);
        WriteText(work.File("pairs.list"), work.File("a.txt") + "\t" + work.File("b.txt") + "\n" +
                                               shared.File("c.txt") + "\n" + shared.File("inner.list") + "\n");
        std::string out;
        EXPECT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", fScripts.File("lists.py"), work.File("pairs.list")}, out),
                  0);
        return std::make_pair(work.Path(), out);
    };
    auto expected = [&](const std::string& folder, const std::string& b, const std::string& c, const std::string& d) {
        return folder + "/a.txt ONE\n" + folder + "/b.txt " + b + "\n" + shared.File("c.txt") + " " + c + "\n" +
               shared.File("d.txt") + " " + d + "\n";
    };
    const auto first = run("two");
    EXPECT_EQ(first.second, expected(first.first, "TWO", "THREE", "FOUR"));
    ASSERT_EQ(Runs(), 1u);
    const auto second = run("two");
    EXPECT_EQ(second.second, expected(second.first, "TWO", "THREE", "FOUR"));
    EXPECT_EQ(Runs(), 1u);
    // A file of the new folder the list names.
    const auto third = run("deux");
    EXPECT_EQ(third.second, expected(third.first, "DEUX", "THREE", "FOUR"));
    EXPECT_EQ(Runs(), 2u);
    // A file named only in the list, outside the call's folders.
    WriteText(shared.File("c.txt"), "trois");
    const auto fourth = run("two");
    EXPECT_EQ(fourth.second, expected(fourth.first, "TWO", "TROIS", "FOUR"));
    EXPECT_EQ(Runs(), 3u);
    // A file named only in a list the list names.
    WriteText(shared.File("d.txt"), "quatre");
    const auto fifth = run("two");
    EXPECT_EQ(fifth.second, expected(fifth.first, "TWO", "TROIS", "QUATRE"));
    EXPECT_EQ(Runs(), 4u);
    const auto sixth = run("two");
    EXPECT_EQ(sixth.second, expected(sixth.first, "TWO", "TROIS", "QUATRE"));
    EXPECT_EQ(Runs(), 4u);
}

// Folders a program makes inside the call's folders come back with all they
// hold, and files it writes that name the call's folders name the new
// call's.
TEST_F(OvToolCacheTest, MadeFoldersAndFilesNamingTheFoldersAreGivenBack) {
    WriteText(fScripts.File("tree.py"),
              "import os, sys\n"
              "open(os.environ['OV_TOOL_CACHE_TEST_COUNT'], 'a').write('x')\n"
              "top = sys.argv[1]\n"
              "os.makedirs(top + '/out/sub/deeper')\n"
              "open(top + '/out/sub/deeper/x.bin', 'wb').write(bytes(range(256)) * 3)\n"
              "open(top + '/out/y.txt', 'w').write(open(top + '/in.txt').read())\n"
              "open(top + '/out/run.sh', 'w').write('#!/bin/sh\\n')\n"
              "os.chmod(top + '/out/run.sh', 0o755)\n"
              "os.mkdir(top + '/empty')\n"
              "open(top + '/listing.txt', 'w').write(top + '/out/y.txt\\n' + top + '/in.txt\\n')\n");
    for (int i = 0; i < 2; ++i) {
        ovtest::ScratchDir work;
        WriteText(work.File("in.txt"), "hello");
        std::string out;
        ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", fScripts.File("tree.py"), work.Path()}, out), 0);
        std::string bytes;
        for (int n = 0; n < 3; ++n)
            for (int c = 0; c < 256; ++c) bytes.push_back(static_cast<char>(c));
        EXPECT_EQ(ovtest::ReadFileBytes(work.File("out/sub/deeper/x.bin")), bytes);
        EXPECT_EQ(ovtest::ReadFileBytes(work.File("out/y.txt")), "hello");
        EXPECT_EQ(ovtest::ReadFileBytes(work.File("out/run.sh")), "#!/bin/sh\n");
        EXPECT_EQ(access(work.File("out/run.sh").c_str(), X_OK), 0);
        EXPECT_TRUE(std::filesystem::is_directory(work.File("empty")));
        EXPECT_EQ(ovtest::ReadFileBytes(work.File("listing.txt")),
                  work.File("out/y.txt") + "\n" + work.File("in.txt") + "\n");
    }
    EXPECT_EQ(Runs(), 1u);
}

// The code under test runs every time: a call that names a program of the
// build, directly, in a list or through the environment, is never stored.
TEST_F(OvToolCacheTest, AProgramOfTheBuildIsNeverStored) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    WriteText(fScripts.File("size.py"),
              "import os, sys\n"
              "open(os.environ['OV_TOOL_CACHE_TEST_COUNT'], 'a').write('x')\n"
              "for path in sys.argv[1:]: print(os.path.getsize(path.strip()))\n");
    ovtest::ScopedEnv log("OV_TOOL_CACHE_LOG", fStore.File("log"));
    std::string out;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", fScripts.File("size.py"), self}, out), 0);
    EXPECT_EQ(Runs(), 2u);
    ovtest::ScratchDir work;
    WriteText(work.File("programs.txt"), self + "\n");
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", "-c",
                                          "import os, sys\n"
                                          "open(os.environ['OV_TOOL_CACHE_TEST_COUNT'], 'a').write('x')\n"
                                          "print(open(sys.argv[1]).read())\n",
                                          work.File("programs.txt")},
                                         out),
                  0);
    EXPECT_EQ(Runs(), 4u);
    {
        ovtest::ScopedEnv program("OV_TOOL_CACHE_TEST_PROGRAM", self);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", fScripts.File("upper.py"), work.File("programs.txt"),
                                              work.File("out.txt")},
                                             out),
                      0);
        EXPECT_EQ(Runs(), 6u);
    }
    const std::string calls = ovtest::ReadFileBytes(fStore.File("log"));
    EXPECT_EQ(calls.find("served"), std::string::npos) << calls;
    EXPECT_NE(calls.find("it runs a program under test"), std::string::npos) << calls;
}

// Pruning removes only what the store made: anything else kept in its
// folder stays, however far the store is over its bound.
TEST_F(OvToolCacheTest, PruningLeavesWhatTheStoreDidNotMake) {
    const std::string other = fStore.File("store") + "/ab";
    std::filesystem::create_directories(other + "/notes");
    WriteText(other + "/notes/keep.txt", "mine");
    ovtest::ScopedEnv tiny("OV_TOOL_CACHE_MAX", "1");
    Run("hello");
    EXPECT_EQ(ovtest::ReadFileBytes(other + "/notes/keep.txt"), "mine");
}

}  // namespace
