/*
 * Pins down the process-wide table that turns special-folder numbers into paths: the defaults,
 * what SetSpecialFolder replaces, what is recomputed, and what a failure leaves behind. Lookups
 * run through the Folder helper, and the fixture points the environment variables that feed the
 * defaults at a scratch folder. A default is stored when it is first asked for, so a test has to
 * set its variables before the first lookup or call ResetSpecialFolders in between. The last test
 * combines the table with the path variables, swapping folder text for a variable name and back.
 */
#include "GSpecialFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GException.h"
#include "GFileSystem.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "FileTestSupport.h"
#include "OvTestSupport.h"
#include "StringTestSupport.h"

namespace {

using strtest::PathOf;
using strtest::TextOf;

using filetest::EngineID;

namespace fs = std::filesystem;
using ovtest::ScopedEnv;

// Takes a raw number so that tests can also ask for values without a default, such as 99.
// Constructing the GPathName is itself the lookup, so a call can compute and store a default as a
// side effect.
GPathName Folder(int32_t id) { return GPathName(static_cast<GSpecialFolder>(id)); }

// On Linux /proc/self/exe is a symbolic link to the running binary. The error_code overload gives
// an empty path on failure instead of throwing.
std::string ExecutablePath() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

// The user's and the shared settings folders live in a scratch folder; the
// table starts and ends empty.
class GSpecialFolderTest : public ::testing::Test {
protected:
    // Only "tmp" is created here; "config" and "shared" stay missing so that a test can see a
    // lookup create them. The table is emptied after the variables are set, so no default from the
    // earlier environment survives.
    GSpecialFolderTest()
        : fConfig("XDG_CONFIG_HOME", fDir.File("config")),
          fConfigDirs("XDG_CONFIG_DIRS", fDir.File("shared") + ":/etc/xdg"),
          fTemp("TMPDIR", fDir.File("tmp")) {
        fs::create_directory(fDir.File("tmp"));
        ResetSpecialFolders();
    }
    // This body runs before the members are destroyed, so paths into the scratch folder leave the
    // table before the next test can see them.
    ~GSpecialFolderTest() override { ResetSpecialFolders(); }

    std::string F(const std::string& name) const { return fDir.File(name); }
    GPathName P(const std::string& name) const { return PathOf(F(name)); }

    // Has to stay the first data member: the three variables below are initialised from its paths,
    // and members are built in declaration order.
    ovtest::ScratchDir fDir;
    ScopedEnv fConfig;
    ScopedEnv fConfigDirs;
    ScopedEnv fTemp;
};

TEST_F(GSpecialFolderTest, DefaultsOfThisSystem) {
    const GPathName program = PathOf(ExecutablePath());
    // The resource folder is expected beside the binary: a program at /x/bin/tests gives
    // /x/bin/Resources.
    const GPathName resources = PathOf(TextOf(program.GetParent()) + "/Resources");
    GPathName temporary;
    GFileSystem::GetTemporaryFolder(temporary);
    // With an empty temporary folder, row -2 below would compare empty with empty and prove
    // nothing.
    ASSERT_FALSE(temporary.GetString().IsEmpty());
    GPathName systemFolder, windowsFolder;
    GFileSystem::GetShellFolder(GFileSystem::kShellFolderSystem, systemFolder);
    GFileSystem::GetShellFolder(GFileSystem::kShellFolderWindows, windowsFolder);
    struct Case {
        int32_t id;
        GPathName expected;
    };
    // Numbers -8 and -4 share one default. Row -3 expects the first entry of XDG_CONFIG_DIRS, so
    // "shared" wins over /etc/xdg. Rows 33 and 35 use the same subfolder name, once below the
    // shared and once below the user's folder.
    const Case cases[] = {
        {-8, P("config")},
        {-7, systemFolder},
        {-6, program},
        {-5, program},
        {-4, P("config")},
        {-3, P("shared")},
        {-2, temporary},
        {-1, windowsFolder},
        {7, PathOf(TextOf(resources) + "/CMap")},
        {11, resources},
        {21, PathOf(TextOf(resources) + "/FontMetrics")},
        {22, PathOf(TextOf(resources) + "/lng")},
        {23, PathOf(TextOf(resources) + "/ICC")},
        {33, P("shared/Palvenne Prefs Folder")},
        {35, P("config/Palvenne Prefs Folder")},
        {50, PathOf(TextOf(resources) + "/xml")},
        {51, P("config/Palvenne")},
        {52, PathOf(TextOf(resources) + "/Telmar")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(TextOf(Folder(c.id)), TextOf(c.expected));
    }
    // Shell folders are made when missing; nothing else is.
    EXPECT_TRUE(fs::is_directory(F("config")));
    EXPECT_TRUE(fs::is_directory(F("shared")));
    EXPECT_FALSE(fs::exists(F("config/Palvenne Prefs Folder")));
    EXPECT_FALSE(fs::exists(F("config/Palvenne")));
}

TEST_F(GSpecialFolderTest, UserCachesFollowTheCacheHome) {
    {
        ScopedEnv cacheHome("XDG_CACHE_HOME", F("cache"));
        EXPECT_EQ(TextOf(Folder(36)), F("cache/Palvenne"));
        EXPECT_FALSE(fs::exists(F("cache")));  // made by whoever writes there
    }
    // Number 36 is already stored as cache/Palvenne; without this reset the next lookup would
    // return that path and never look at the changed variables.
    ResetSpecialFolders();
    {
        // A relative cache home is ignored, and the path falls back to .cache below HOME.
        ScopedEnv cacheHome("XDG_CACHE_HOME", "relative");
        fs::create_directory(F("home"));
        ScopedEnv home("HOME", F("home"));
        EXPECT_EQ(TextOf(Folder(36)), F("home/.cache/Palvenne"));
    }
    ResetSpecialFolders();
}

TEST_F(GSpecialFolderTest, NumbersWithoutDefaultAnswerTheEmptyPath) {
    EXPECT_TRUE(Folder(99).GetString().IsEmpty());
    // Asked a second time to show that the first unanswered lookup left nothing in the table that
    // changes the answer.
    EXPECT_TRUE(Folder(99).GetString().IsEmpty());
    EXPECT_TRUE(Folder(0).GetString().IsEmpty());
    // Until a path is stored for them.
    SetSpecialFolder(static_cast<GSpecialFolder>(99), P("configured"));
    EXPECT_EQ(Folder(99), P("configured"));
    SetSpecialFolder(static_cast<GSpecialFolder>(99), P("replaced"));
    EXPECT_EQ(Folder(99), P("replaced"));
    // The engine's start-up may replace a default.
    SetSpecialFolder(kSpecialFolderTemporary, P("mytemp"));
    EXPECT_EQ(Folder(-2), P("mytemp"));
}

TEST_F(GSpecialFolderTest, ResourceFoldersFollowTheResourceFolder) {
    const GPathName before = Folder(7);  // computes and stores 11 on the way
    EXPECT_EQ(before, PathOf(TextOf(Folder(11)) + "/CMap"));
    SetSpecialFolder(kSpecialFolderResources, P("res"));
    EXPECT_EQ(Folder(7), before);  // computed before: kept
    // None of these was asked for earlier in the test, so each is computed now from the replaced
    // folder: 21 becomes res/FontMetrics, whose parent is res.
    for (int32_t id : {21, 22, 23, 50, 52}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Folder(id).IsWithin(P("res")));
        EXPECT_EQ(Folder(id).GetParent(), P("res"));
    }
    // Computing a default again sees the stored folder.
    ComputeDefaultSpecialFolder(kSpecialFolderCMap);
    EXPECT_EQ(Folder(7), P("res/CMap"));
}

TEST_F(GSpecialFolderTest, DefaultsAreComputedOncePerReset) {
    // 51 asks the table for -8 and so stores it.
    EXPECT_EQ(Folder(51), P("config/Palvenne"));
    {
        // Number -8 was stored on the way to 51 and keeps its path, while -4 has its own entry,
        // still empty, and so picks up the new variable.
        ScopedEnv moved("XDG_CONFIG_HOME", F("moved"));
        EXPECT_EQ(Folder(-8), P("config"));
        EXPECT_EQ(Folder(-4), P("moved"));  // first asked now
        ResetSpecialFolders();
        EXPECT_EQ(Folder(-8), P("moved"));
        EXPECT_EQ(Folder(51), P("moved/Palvenne"));
    }
}

TEST_F(GSpecialFolderTest, AFailedDefaultIsTriedAgain) {
    // The settings folder cannot be made under a file.
    { std::ofstream(F("blocker")) << "x"; }
    {
        ScopedEnv blocked("XDG_CONFIG_HOME", F("blocker/config"));
        EXPECT_EQ(EngineID([] { Folder(-4); }), 40072);
        // Number 35 lies below the user's settings folder, so it fails with the same ID as that
        // folder.
        EXPECT_EQ(EngineID([] { Folder(35); }), 40072);
        EXPECT_EQ(EngineID([] { ComputeDefaultSpecialFolder(kSpecialFolderApplicationData); }), 40072);
    }
    // The failed lookups stored nothing, so the same numbers resolve normally once the blocking
    // variable is out of scope.
    EXPECT_EQ(Folder(-4), P("config"));
    EXPECT_EQ(Folder(35), P("config/Palvenne Prefs Folder"));
}

TEST_F(GSpecialFolderTest, UnavailableTemporaryFolderIsEmpty) {
    // Hides the fixture's TMPDIR with a folder that does not exist. Unlike the settings folders,
    // this lookup does not raise 40072 but answers an empty path.
    ScopedEnv missing("TMPDIR", F("missing/deeper"));
    EXPECT_EQ(EngineID([] { Folder(-2); }), -1);
    EXPECT_TRUE(Folder(-2).GetString().IsEmpty());
}

TEST_F(GSpecialFolderTest, PathVariablesStandForTheirFolders) {
    SetSpecialFolder(kSpecialFolderCommonApplicationData, P("common"));
    SetSpecialFolder(kSpecialFolderUserApplicationData, P("user"));
    SetSpecialFolder(kSpecialFolderTemporary, P("temp"));
    SetSpecialFolder(kSpecialFolderResources, P("program/Resources"));
    // Rows must stand in the same order as kPathVariables, because the loop compares both tables
    // by index.
    const struct {
        const char* name;
        const char* folder;
    } expected[kPathVariableCount] = {
        {"%PalvenneGlobalPreferences%", "common"},
        {"%PalvenneUserPreferences%", "user"},
        {"%SystemGlobalTemp%", "temp"},
        {"%PalvenneResourceFolder%", "program/Resources"},
    };
    for (int32_t i = 0; i < kPathVariableCount; ++i) {
        SCOPED_TRACE(kPathVariables[i].name);
        EXPECT_STREQ(kPathVariables[i].name, expected[i].name);
        const GString folderText = Folder(kPathVariables[i].folder).GetString();
        EXPECT_EQ(TextOf(Folder(kPathVariables[i].folder)), F(expected[i].folder));
        // Folder to variable and back, every occurrence.
        const GString original = folderText + GString("/a.pdf;") + folderText + GString("/b.pdf");
        GString text = original;
        text.ReplaceAll(0, folderText, GString(kPathVariables[i].name));
        EXPECT_EQ(text.ToStdString(GUTF8Encoding::Instance()),
                  std::string(expected[i].name) + "/a.pdf;" + expected[i].name + "/b.pdf");
        text.ReplaceAll(0, GString(kPathVariables[i].name), folderText);
        EXPECT_EQ(text, original);
    }
}

}  // namespace
