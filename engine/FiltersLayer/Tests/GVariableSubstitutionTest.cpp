/*
 * Checks the two-way rewrite between the text of four special folders and the percent-delimited
 * names that stand for them in stored paths. To and From wrap one call each: UTF-8 text goes into
 * a GString, GVariableSubstitutionImp rewrites it in place under a set of flag bits, and UTF-8
 * comes back. Expected folders are worked out from the environment and the running program, so the
 * engine is not checked against itself. Special folders are state shared outside the substitution
 * objects, and tests override them with SetSpecialFolder; the fixture therefore resets them before
 * and after each test.
 */
#include "GVariableSubstitutionImp.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "GPathName.h"
#include "GSpecialFolder.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GWinAnsiEncoding.h"
#include "OvTestSupport.h"

namespace {

namespace fs = std::filesystem;
using filtertest::RaisedID;
using filtertest::ToString;
using ovtest::ScopedEnv;

// Each flag lets one folder take part; the bits combine with |, and kAll also sets bits that
// belong to none of these four.
constexpr uint32_t kGlobal = 0x1;
constexpr uint32_t kUser = 0x2;
constexpr uint32_t kTemp = 0x4;
constexpr uint32_t kResources = 0x1000;
constexpr uint32_t kAll = 0xFFFFFFFFu;

GString U8(const std::string& text) { return GString(text, GUTF8Encoding::Instance()); }
std::string Std(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }
GPathName PathOf(const std::string& text) { return GPathName(U8(text)); }

std::string To(uint32_t flags, const std::string& text) {
    GString s = U8(text);
    GVariableSubstitutionImp(flags).ToVariables(s);
    return Std(s);
}

std::string From(uint32_t flags, const std::string& text) {
    GString s = U8(text);
    GVariableSubstitutionImp(flags).FromVariables(s);
    return Std(s);
}

// The folders as this machine defines them, worked out from the environment
// and the running program rather than through the engine.
std::string Env(const char* name) {
    // getenv returns null for an unset variable, which must not reach std::string; unset and empty
    // look the same to the callers.
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Keeps a lone slash, so "/tmp//" gives "/tmp" while "/" stays the root.
std::string StripSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string MachineCommonSettings() {
    // Only the first entry of the colon-separated list counts: "/a/:/b" gives "/a". A relative
    // first entry leads to the default even when a later one is absolute. Without a colon, find
    // returns npos and substr takes the whole list.
    const std::string dirs = Env("XDG_CONFIG_DIRS");
    if (dirs.empty() || dirs[0] != '/') return "/etc/xdg";
    return StripSlashes(dirs.substr(0, dirs.find(':')));
}

std::string MachineUserSettings() {
    const std::string home = Env("XDG_CONFIG_HOME");
    if (!home.empty() && home[0] == '/') return StripSlashes(home);
    return StripSlashes(Env("HOME")) + "/.config";
}

std::string MachineTemp() {
    std::string base = Env("TMPDIR");
    if (base.empty() || base[0] != '/') base = "/tmp";
    base = StripSlashes(base);
    // For user 1000 this gives "/tmp/Palvenne-1000", or "/Palvenne-1000" when TMPDIR is "/"; the
    // root is handled apart because another slash would double it.
    return (base == "/" ? "/" : base + "/") + "Palvenne-" + std::to_string(::geteuid());
}

// On Linux /proc/self/exe links to the running binary, so this is the folder beside the test
// program, whatever the working directory. read_symlink throws if the link cannot be read.
std::string MachineResources() { return fs::read_symlink("/proc/self/exe").parent_path().string() + "/Resources"; }

// Starts from the machine's own folders and puts back whatever a test
// stored in their place.
class GVariableSubstitutionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSpecialFolders();
        fCommon = MachineCommonSettings();
        fUser = MachineUserSettings();
        fTemp = MachineTemp();
        fResources = MachineResources();
    }
    void TearDown() override { ResetSpecialFolders(); }

    std::string fCommon, fUser, fTemp, fResources;
};

TEST_F(GVariableSubstitutionTest, EachFlagSubstitutesItsFolderOfThisMachineBothWays) {
    struct Case {
        uint32_t flag;
        const char* variable;
        std::string folder;
    };
    const std::vector<Case> cases = {
        {kGlobal, "%PalvenneGlobalPreferences%", fCommon},
        {kUser, "%PalvenneUserPreferences%", fUser},
        {kTemp, "%SystemGlobalTemp%", fTemp},
        {kResources, "%PalvenneResourceFolder%", fResources},
    };
    // The machine's folders do not lie inside one another, so each case
    // shows its own variable alone.
    for (const Case& a : cases) {
        // If one folder's text contained another's, the kAll checks below could meet the wrong
        // variable. ASSERT stops the test here, since its later expectations would then mean
        // nothing.
        for (const Case& b : cases) {
            if (a.flag != b.flag) {
                ASSERT_EQ(a.folder.find(b.folder), std::string::npos) << a.folder;
            }
        }
    }
    // The same pair of texts is tried with the folder's own flag, with all bits, and with all bits
    // but its own.
    for (const Case& c : cases) {
        const std::string path = c.folder + "/a.pdf";
        const std::string stored = std::string(c.variable) + "/a.pdf";
        EXPECT_EQ(To(c.flag, path), stored) << c.variable;
        EXPECT_EQ(From(c.flag, stored), path) << c.variable;
        EXPECT_EQ(To(kAll, path), stored) << c.variable;
        EXPECT_EQ(From(kAll, stored), path) << c.variable;
        // The other flags leave this folder and this variable alone.
        EXPECT_EQ(To(kAll & ~c.flag, path), path) << c.variable;
        EXPECT_EQ(From(kAll & ~c.flag, stored), stored) << c.variable;
    }
    // Every folder of one text, and back.
    const std::string list = fCommon + "/g.prefs;" + fUser + "/u.prefs;" + fTemp + "/t.pdf;" + fResources + "/ICC";
    const std::string stored =
        "%PalvenneGlobalPreferences%/g.prefs;%PalvenneUserPreferences%/u.prefs;%SystemGlobalTemp%/t.pdf;"
        "%PalvenneResourceFolder%/ICC";
    EXPECT_EQ(To(kGlobal | kUser | kTemp | kResources, list), stored);
    EXPECT_EQ(From(kGlobal | kUser | kTemp | kResources, stored), list);
}

TEST_F(GVariableSubstitutionTest, NoFlagsLeaveEveryTextAsItWas) {
    const std::string text = fCommon + ";" + fUser + ";" + fTemp + "/a.pdf;" + fResources +
                             ";%PalvenneGlobalPreferences%%PalvenneUserPreferences%%SystemGlobalTemp%"
                             "%PalvenneResourceFolder%";
    GString s = U8(text);
    const GBuffer before = s.Bytes();
    GVariableSubstitutionImp none(0);
    // The text holds all four folders and all four variables, so a substitution that ignored its
    // empty flags would show in either direction.
    none.ToVariables(s);
    none.FromVariables(s);
    EXPECT_EQ(s.Encoding(), GUTF8Encoding::Instance());
    EXPECT_EQ(ToString(s.Bytes()), ToString(before));
    EXPECT_EQ(Std(s), text);
}

TEST_F(GVariableSubstitutionTest, TextsWithoutMatchesKeepTheirBytesAndEncoding) {
    const char bytes[] = "Caf\xE9 report.pdf";  // WinAnsi
    GString s(bytes, GWinAnsiEncoding::Instance());
    // A lone E9 byte is é in WinAnsi but is not valid UTF-8, so converting a text without matches
    // would show in its bytes or its encoding.
    GVariableSubstitutionImp all(kAll);
    all.ToVariables(s);
    all.FromVariables(s);
    EXPECT_EQ(s.Encoding(), GWinAnsiEncoding::Instance());
    EXPECT_EQ(ToString(s.Bytes()), bytes);

    GString empty;
    all.ToVariables(empty);
    all.FromVariables(empty);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(GVariableSubstitutionTest, EveryOccurrenceIsReplaced) {
    EXPECT_EQ(To(kTemp, fTemp + "/a.pdf;" + fTemp + "/b.pdf"), "%SystemGlobalTemp%/a.pdf;%SystemGlobalTemp%/b.pdf");
    EXPECT_EQ(From(kTemp, "%SystemGlobalTemp%/a.pdf;%SystemGlobalTemp%/b.pdf"), fTemp + "/a.pdf;" + fTemp + "/b.pdf");
    EXPECT_EQ(From(kTemp, "%SystemGlobalTemp%%SystemGlobalTemp%"), fTemp + fTemp);
    EXPECT_EQ(To(kTemp, fTemp + fTemp), "%SystemGlobalTemp%%SystemGlobalTemp%");
}

TEST_F(GVariableSubstitutionTest, MatchesAreExactInCaseAndSpelling) {
    GString upper = U8(fTemp);
    upper.ToUpper();
    // Guards the first case below: if ToUpper changed nothing, that text would be a true match.
    ASSERT_NE(Std(upper), fTemp);
    struct Case {
        const char* name;
        std::string text;
    };
    // For user 1000 under /tmp the texts begin "/TMP/PALVENNE-1000", "/tmp/Palvenne-100" and
    // "/tmp//Palvenne-1000". The last names the same folder to the file system, yet must not
    // match, because texts are compared and paths are not resolved.
    const std::vector<Case> toCases = {
        {"other case", Std(upper) + "/a.pdf"},
        {"folder cut short", fTemp.substr(0, fTemp.size() - 1) + "/a.pdf"},
        {"separator doubled", StripSlashes(fTemp.substr(0, fTemp.rfind('/'))) + "//Palvenne-" +
                                  std::to_string(::geteuid()) + "/a.pdf"},
    };
    for (const Case& c : toCases) EXPECT_EQ(To(kAll, c.text), c.text) << c.name;

    const std::vector<std::string> fromCases = {"%systemglobaltemp%/a.pdf", "%SYSTEMGLOBALTEMP%/a.pdf",
                                                "%SystemGlobalTemp/a.pdf", "SystemGlobalTemp%/a.pdf",
                                                "%System GlobalTemp%", "%PalvenneResources%"};
    for (const std::string& text : fromCases) EXPECT_EQ(From(kAll, text), text) << text;
}

// A folder's text is replaced wherever it occurs, also where it is only the
// beginning of a longer name; the round trip gives the text back exactly.
TEST_F(GVariableSubstitutionTest, FolderTextsAreReplacedWhereverTheyOccur) {
    // For user 1000 under /tmp this is "/tmp/Palvenne-1000foo/a.pdf", a neighbour of the folder
    // and not a file in it.
    const std::string longer = fTemp + "foo/a.pdf";
    EXPECT_EQ(To(kTemp, longer), "%SystemGlobalTemp%foo/a.pdf");
    EXPECT_EQ(From(kTemp, To(kTemp, longer)), longer);
    const std::string inside = "file://" + fResources + "/x.icc";
    EXPECT_EQ(To(kResources, inside), "file://%PalvenneResourceFolder%/x.icc");
    EXPECT_EQ(From(kResources, "file://%PalvenneResourceFolder%/x.icc"), inside);
    EXPECT_EQ(From(kTemp, "x%SystemGlobalTemp%y"), "x" + fTemp + "y");
}

TEST_F(GVariableSubstitutionTest, AnEmptyFolderIsNotSearchedAndItsVariableIsRemoved) {
    SetSpecialFolder(kSpecialFolderTemporary, GPathName());
    // "./b" and "." are there to catch an empty folder being taken for the current directory.
    const std::string text = fTemp + "/a.pdf;./b;.;" + fUser;
    EXPECT_EQ(To(kTemp, text), text);
    EXPECT_EQ(To(kAll, text), fTemp + "/a.pdf;./b;.;%PalvenneUserPreferences%");
    // The two directions are not inverse here: the variable vanishes, and ToVariables could not
    // restore it from "/a.pdf".
    EXPECT_EQ(From(kTemp, "%SystemGlobalTemp%/a.pdf"), "/a.pdf");
    EXPECT_EQ(From(kAll, "%SystemGlobalTemp%/a.pdf;%PalvenneUserPreferences%/u"), "/a.pdf;" + fUser + "/u");
}

TEST_F(GVariableSubstitutionTest, EarlierFoldersOfTheOrderWinForNestedFolders) {
    const std::string resources = fUser + "/Palvenne/Resources";
    SetSpecialFolder(kSpecialFolderResources, PathOf(resources));
    const std::string path = resources + "/ICC/x.icc";
    // Both folders match at the start of this path. The user's pass comes first and consumes the
    // shared beginning, so the resources pass finds nothing left; with kResources alone the longer
    // folder is matched.
    EXPECT_EQ(To(kUser | kResources, path), "%PalvenneUserPreferences%/Palvenne/Resources/ICC/x.icc");
    EXPECT_EQ(To(kResources, path), "%PalvenneResourceFolder%/ICC/x.icc");
    EXPECT_EQ(From(kUser | kResources, To(kUser | kResources, path)), path);
    EXPECT_EQ(From(kUser | kResources, "%PalvenneResourceFolder%/ICC/x.icc"), path);
}

TEST_F(GVariableSubstitutionTest, InsertedTextIsOnlySearchedByLaterVariables) {
    // One pass per variable: a name split by another variable is not joined
    // into a match of the same pass.
    EXPECT_EQ(From(kAll, "%Sys%SystemGlobalTemp%temGlobalTemp%"), "%Sys" + fTemp + "temGlobalTemp%");

    // A folder whose text holds its own variable name: the inserted text is
    // not searched again, so the rewrite ends.
    SetSpecialFolder(kSpecialFolderTemporary, PathOf("/data/%SystemGlobalTemp%"));
    // Scanning goes on behind the inserted text; starting again from the front would find the name
    // again without end.
    EXPECT_EQ(From(kTemp, "%SystemGlobalTemp%|%SystemGlobalTemp%"),
              "/data/%SystemGlobalTemp%|/data/%SystemGlobalTemp%");
    EXPECT_EQ(To(kTemp, "/data/%SystemGlobalTemp%/a"), "%SystemGlobalTemp%/a");

    // A variable name inside an earlier folder's text is expanded by the
    // later variable's pass; one inside a later folder's text stays.
    SetSpecialFolder(kSpecialFolderCommonApplicationData, PathOf("/shared/%SystemGlobalTemp%"));
    SetSpecialFolder(kSpecialFolderTemporary, PathOf("/t/%PalvenneGlobalPreferences%"));
    // The global pass gives "/shared/%SystemGlobalTemp%/a", then the temporary pass replaces the
    // name inside it. The global pass is over by then, so the name it would look for stays. The
    // double slash is where the two texts meet.
    EXPECT_EQ(From(kGlobal | kTemp, "%PalvenneGlobalPreferences%/a"), "/shared//t/%PalvenneGlobalPreferences%/a");

    // With the temporary folder empty, removing its name can join the halves
    // of a later variable's name, which that variable's pass then finds.
    SetSpecialFolder(kSpecialFolderTemporary, GPathName());
    // Here the halves join into the name of the very pass that is running, which does not look
    // back, so the name stays. In the next check they join into the resource folder's name, whose
    // pass is still to come.
    EXPECT_EQ(From(kAll, "%SystemGlobal%SystemGlobalTemp%Temp%"), "%SystemGlobalTemp%");
    EXPECT_EQ(From(kAll, "%PalvenneResource%SystemGlobalTemp%Folder%/x"), fResources + "/x");
    EXPECT_EQ(From(kAll & ~kResources, "%PalvenneResource%SystemGlobalTemp%Folder%/x"),
              "%PalvenneResourceFolder%/x");
}

TEST_F(GVariableSubstitutionTest, TextsOfAnyEncodingAreComparedAsUnicode) {
    const std::string folder = "/home/zo\xC3\xAB/.config";  // UTF-8 "zoë"
    SetSpecialFolder(kSpecialFolderUserApplicationData, PathOf(folder));

    // The same path in WinAnsi bytes matches the UTF-8 folder.
    const std::string winAnsi = "/home/zo\xEB/.config/caf\xE9.prefs";
    // ë is the single byte EB in WinAnsi but C3 AB in UTF-8, so a comparison of raw bytes would
    // miss the folder. The é lies outside the match and must survive as well.
    GString s(winAnsi.c_str(), GWinAnsiEncoding::Instance());
    GVariableSubstitutionImp(kUser).ToVariables(s);
    EXPECT_EQ(Std(s), "%PalvenneUserPreferences%/caf\xC3\xA9.prefs");
    GVariableSubstitutionImp(kUser).FromVariables(s);
    EXPECT_EQ(Std(s), folder + "/caf\xC3\xA9.prefs");
}

TEST_F(GVariableSubstitutionTest, AFolderThatCannotBeHadRaisesItsErrorAndLeavesTheText) {
    ovtest::ScratchDir dir;
    std::ofstream(dir.File("plain")) << "x";
    const std::string text = fCommon + "/g.prefs;%SystemGlobalTemp%";
    GString s = U8(text);
    {
        // The user's settings folder would have to be made inside a file.
        ScopedEnv env("XDG_CONFIG_HOME", dir.File("plain") + "/config");
        ResetSpecialFolders();
        GVariableSubstitutionImp all(kAll);
        // The text also holds the common folder, which could be replaced without trouble. That it
        // stays shows an error leaves no half-finished rewrite.
        EXPECT_EQ(RaisedID([&] { all.ToVariables(s); }), 40072);
        EXPECT_EQ(Std(s), text);
        EXPECT_EQ(RaisedID([&] { all.FromVariables(s); }), 40072);
        EXPECT_EQ(Std(s), text);
        // Without that folder's flag the others are substituted.
        GVariableSubstitutionImp(kAll & ~kUser).ToVariables(s);
        EXPECT_EQ(Std(s), "%PalvenneGlobalPreferences%/g.prefs;%SystemGlobalTemp%");
    }
    // Nothing was stored for the folder, so it is asked for again.
    s = U8(fUser + "/u");
    GVariableSubstitutionImp(kAll).ToVariables(s);
    EXPECT_EQ(Std(s), "%PalvenneUserPreferences%/u");
}

TEST_F(GVariableSubstitutionTest, FoldersAreLookedUpAtEveryCall) {
    // One object serves both calls while the folder changes between them, so a path remembered
    // from construction or from the first call would give a wrong text.
    GVariableSubstitutionImp temp(kTemp);
    GString s = U8("%SystemGlobalTemp%/a");
    SetSpecialFolder(kSpecialFolderTemporary, PathOf("/first"));
    temp.FromVariables(s);
    EXPECT_EQ(Std(s), "/first/a");
    SetSpecialFolder(kSpecialFolderTemporary, PathOf("/second"));
    s = U8("/first/a;/second/a");
    temp.ToVariables(s);
    EXPECT_EQ(Std(s), "/first/a;%SystemGlobalTemp%/a");
}

TEST(GVariableSubstitution, TestFlagAnswersTheLowestBitOfItsArgument) {
    struct Case {
        int32_t value;
        bool expected;
    };
    // -1 has every bit set and INT32_MIN only the top one, hence true and false. 0x1000 gives
    // false although it is one of the flags above.
    const std::vector<Case> cases = {{0, false}, {1, true},           {2, false},  {3, true},
                                     {-1, true}, {INT32_MIN, false}, {0x1000, false}, {INT32_MAX, true}};
    // The object's own flags play no part in the answer: with flags 0, the value 1 still gives
    // true.
    for (uint32_t flags : {0u, 1u, kAll}) {
        std::unique_ptr<GVariableSubstitution> substitution(new GVariableSubstitutionImp(flags));
        for (const Case& c : cases) EXPECT_EQ(substitution->TestFlag(c.value), c.expected) << c.value;
    }
}

// The tools' kind of substitution: the engine's first, then a folder of its own.
class ExtendedSubstitution : public GVariableSubstitutionImp {
public:
    ExtendedSubstitution() : GVariableSubstitutionImp(kAll) {}
    // The base class runs first in both directions, so the added replacement also sees whatever
    // text the base class inserted.
    void ToVariables(GString& text) const override {
        GVariableSubstitutionImp::ToVariables(text);
        text.ReplaceAll(0, GString("/profiles"), GString("%Profiles%"));
    }
    void FromVariables(GString& text) const override {
        GVariableSubstitutionImp::FromVariables(text);
        text.ReplaceAll(0, GString("%Profiles%"), GString("/profiles"));
    }
};

TEST_F(GVariableSubstitutionTest, DerivedSubstitutionsRunTheEnginesFirst) {
    // Held through the base class, so the calls have to reach the overrides; otherwise "/profiles"
    // would stay in the text.
    std::unique_ptr<GVariableSubstitution> substitution(new ExtendedSubstitution);
    const std::string text = fTemp + "/a;/profiles/p";
    GString s = U8(text);
    substitution->ToVariables(s);
    EXPECT_EQ(Std(s), "%SystemGlobalTemp%/a;%Profiles%/p");
    substitution->FromVariables(s);
    EXPECT_EQ(Std(s), text);
}

TEST(GVariableSubstitution, ColorProfileFolderIsTheSystemsAndIsKept) {
    // The second call must give the same path as the first.
    const GPathName first = GVariableSubstitutionImp::GetColorProfileFolder();
    EXPECT_EQ(Std(first.GetString()), "/usr/share/color/icc");
    EXPECT_EQ(Std(GVariableSubstitutionImp::GetColorProfileFolder().GetString()), "/usr/share/color/icc");
}

}  // namespace
