/*
 * Writes small settings files into a scratch folder, loads them and checks the resulting flags and
 * texts. A file consists of named groups of quoted keys and values between a begin and an end
 * marker; the group "Defaults" sets the general values and every other group describes a switch. A
 * switch starts from the defaults for its kind, which the last two letters of its name decide, and
 * its own keys then override them. Damaged, oversized or unreadable files must leave usable
 * settings and raise no error. The last tests cover the program's own file path and the
 * process-wide instance, which both rest on state outside the fixture.
 */
#include "GTraceSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "FileTestSupport.h"
#include "GFileSystem.h"
#include "GPathName.h"
#include "GPlatformEncoding.h"
#include "GPrefFileModule.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "OvTestSupport.h"
#include "StringTestSupport.h"

namespace {

using filetest::WriteText;
using strtest::Str;

namespace fs = std::filesystem;

// Returns the bytes as the string holds them, while Str converts to UTF-8: the same character is
// BB here and C2 BB there.
std::string StoredBytes(const GString& text) { return GBufferToStdString(text.Bytes()); }

// Widens each char with a zero high byte, which is right for ASCII but would break up a multi-byte
// UTF-8 character.
std::string UTF16LEWithMark(const std::string& ascii) {
    std::string out("\xFF\xFE", 2);
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

// A settings text from its groups, each "name" followed by its entry lines.
std::string Settings(const std::string& groups) { return "#BEGINPREFS\r\n" + groups + "#ENDPREFS\r\n"; }
// The entries must bring their own line ends, as those from Entry do; an empty string makes a
// group without keys.
std::string Group(const std::string& name, const std::string& entries) {
    return "\"" + name + "\"\r\n#BEGINDICT\r\n" + entries + "#ENDDICT\r\n";
}
// The value goes in unescaped, so a caller writes escapes itself: "\\t" in C++ puts a backslash
// and a t into the file, which are read as a tab.
std::string Entry(const std::string& key, const std::string& value) { return "\"" + key + "\" \"" + value + "\"\r\n"; }

class GTraceSettingsTest : public ::testing::Test {
protected:
    // Settings read from a file holding `bytes`.
    GTraceSettings* Read(const std::string& bytes) {
        const std::string path = fDir.File("program.tpr");
        WriteText(path, bytes);
        // Each call overwrites the same file and deletes the settings from the call before, so a
        // pointer or reference kept from an earlier Read is no longer valid.
        fSettings.reset(new GTraceSettings(GPathName(path.c_str())));
        return fSettings.get();
    }
    uint32_t Flags(const char* name) const {
        // Starts at a value that no test expects, so a lookup that fails or leaves the flags
        // untouched also shows up in the caller's comparison.
        uint32_t flags = 99;
        EXPECT_TRUE(fSettings->FindSwitch(GString(name), flags)) << name;
        return flags;
    }

    ovtest::ScratchDir fDir;
    std::unique_ptr<GTraceSettings> fSettings;
};

void ExpectConstructedDefaults(const GTraceSettings& s) {
    EXPECT_EQ(s.Switches().Count(), 0);
    EXPECT_FALSE(s.Log());
    EXPECT_FALSE(s.LogAssert());
    EXPECT_FALSE(s.LogDetail());
    EXPECT_FALSE(s.AssertOnLog());
    EXPECT_FALSE(s.AssertOnAssert());
    EXPECT_FALSE(s.AssertOnDetail());
    EXPECT_FALSE(s.AlwaysUseNewFile());
    EXPECT_TRUE(s.LogLocation());
    EXPECT_TRUE(s.LogTime());
    EXPECT_EQ(Str(s.Indent()), " ");
    EXPECT_EQ(Str(s.Prefix()), " *** ");
}

TEST_F(GTraceSettingsTest, NoFileLeavesTheDefaults) {
    GTraceSettings missing(GPathName(fDir.File("none.tpr").c_str()));
    ExpectConstructedDefaults(missing);
    // A folder where the file should be, and no path at all.
    fs::create_directory(fDir.File("folder.tpr"));
    ExpectConstructedDefaults(GTraceSettings(GPathName(fDir.File("folder.tpr").c_str())));
    ExpectConstructedDefaults(GTraceSettings(GPathName()));
    ExpectConstructedDefaults(GTraceSettings(GPathName("relative/x.tpr")));
}

TEST_F(GTraceSettingsTest, BooleansAcceptOnlyTrueFalseOneAndZero) {
    // Each value goes to one key that starts false and one that starts true, which tells a refused
    // value from an accepted one: "0" gives false and false, while "no" is refused and leaves
    // false and true.
    const struct {
        const char* value;
        bool log;          // starts false
        bool logLocation;  // starts true
    } cases[] = {
        {"true", true, true},   {"True", true, true},    {"TRUE", true, true},   {"1", true, true},
        {"false", false, false}, {"FaLsE", false, false}, {"0", false, false},    {"yes", false, true},
        {"no", false, true},    {"", false, true},       {" true", false, true}, {"10", false, true},
        {"on", false, true},
    };
    for (const auto& c : cases) {
        Read(Settings(Group("Defaults", Entry("Log", c.value) + Entry("LogLocation", c.value))));
        EXPECT_EQ(fSettings->Log(), c.log) << '"' << c.value << '"';
        EXPECT_EQ(fSettings->LogLocation(), c.logLocation) << '"' << c.value << '"';
    }
}

TEST_F(GTraceSettingsTest, ReadsEveryDefaultAndDoesNotListThemAsASwitch) {
    // Every key gets a value different from its constructed default, so a key that was not read
    // cannot pass unnoticed.
    Read(Settings(Group("Defaults", Entry("Log", "1") + Entry("LogAssert", "true") + Entry("LogDetail", "TRUE") +
                                        Entry("AssertOnLog", "1") + Entry("AssertOnAssert", "1") +
                                        Entry("AssertOnDetail", "1") + Entry("Indent", "\\t") +
                                        Entry("Prefix", ">> ") + Entry("LogLocation", "false") +
                                        Entry("LogTime", "0") + Entry("AlwaysUseNewFile", "true"))));
    const GTraceSettings& s = *fSettings;
    EXPECT_TRUE(s.Log());
    EXPECT_TRUE(s.LogAssert());
    EXPECT_TRUE(s.LogDetail());
    EXPECT_TRUE(s.AssertOnLog());
    EXPECT_TRUE(s.AssertOnAssert());
    EXPECT_TRUE(s.AssertOnDetail());
    EXPECT_FALSE(s.LogLocation());
    EXPECT_FALSE(s.LogTime());
    EXPECT_TRUE(s.AlwaysUseNewFile());
    EXPECT_EQ(Str(s.Indent()), "\t");
    EXPECT_EQ(Str(s.Prefix()), ">> ");
    EXPECT_EQ(s.Switches().Count(), 0);
    uint32_t flags = 0;
    EXPECT_FALSE(s.FindSwitch(GString("Defaults"), flags));
}

TEST_F(GTraceSettingsTest, TextsAreKeptInThePlatformEncoding) {
    // "» " and "·" in UTF-16 become Windows-1252 bytes; an empty value keeps the default.
    const std::string text = "#BEGINPREFS\r\n\"Defaults\"\r\n#BEGINDICT\r\n\"Prefix\" \"\xBB \"\r\n\"Indent\" \"\"\r\n"
                             "#ENDDICT\r\n#ENDPREFS\r\n";
    std::string utf16("\xFF\xFE", 2);
    // The text holds the Latin-1 byte BB, and a zero high byte turns it into U+00BB. The unsigned
    // type keeps the byte's value at 0xBB.
    for (unsigned char c : text) {
        utf16.push_back(static_cast<char>(c));
        utf16.push_back('\0');
    }
    Read(utf16);
    EXPECT_EQ(fSettings->Prefix().Encoding(), GPlatformEncoding::Default());
    EXPECT_EQ(StoredBytes(fSettings->Prefix()), "\xBB ");
    EXPECT_EQ(Str(fSettings->Prefix()), "\xC2\xBB ");
    EXPECT_EQ(Str(fSettings->Indent()), " ");
    EXPECT_EQ(fSettings->Indent().Encoding(), GPlatformEncoding::Default());
}

TEST_F(GTraceSettingsTest, EachKindOfSwitchStartsFromItsOwnDefaults) {
    // Plain: log only; assertion: assert only; detail: both.
    const std::string defaults =
        Group("Defaults", Entry("Log", "1") + Entry("AssertOnLog", "0") + Entry("LogAssert", "0") +
                              Entry("AssertOnAssert", "1") + Entry("LogDetail", "1") + Entry("AssertOnDetail", "1"));
    // The switches come before "Defaults" in the file: the defaults apply all the same.
    Read(Settings(Group("ParserAS", "") + Group("ImageDE", "") + Group("X", "") + Group("AS", "") +
                  Group("DE", "") + Group("S", "") + Group("", "") + Group("Fontas", "") + Group("ASX", "") +
                  defaults));
    // Only the last two characters count, and they may be the whole name: "AS" is an assertion
    // switch, but "ASX" is a plain one.
    const struct {
        const char* name;
        uint32_t flags;
    } cases[] = {
        {"ParserAS", GTraceSettings::kAssertFlag},
        {"ImageDE", GTraceSettings::kLogFlag | GTraceSettings::kAssertFlag},
        {"X", GTraceSettings::kLogFlag},  // one character: plain
        {"AS", GTraceSettings::kAssertFlag},
        {"DE", GTraceSettings::kLogFlag | GTraceSettings::kAssertFlag},
        {"S", GTraceSettings::kLogFlag},
        {"", GTraceSettings::kLogFlag},
        {"Fontas", GTraceSettings::kLogFlag},  // the suffix is case-sensitive
        {"ASX", GTraceSettings::kLogFlag},
    };
    // The group with the empty name counts as a switch, while "Defaults" does not.
    EXPECT_EQ(fSettings->Switches().Count(), 9);
    for (const auto& c : cases) {
        EXPECT_EQ(Flags(c.name), c.flags) << c.name;
        EXPECT_EQ(fSettings->IsLogging(GString(c.name)), (c.flags & GTraceSettings::kLogFlag) != 0) << c.name;
        EXPECT_EQ(fSettings->IsAsserting(GString(c.name)), (c.flags & GTraceSettings::kAssertFlag) != 0) << c.name;
    }
}

TEST_F(GTraceSettingsTest, ASwitchsOwnKeysOverrideItsDefaults) {
    Read(Settings(Group("Defaults", Entry("LogAssert", "1") + Entry("AssertOnAssert", "1")) +
                  Group("FontAS", Entry("Log", "false")) + Group("CacheAS", Entry("Assert", "0") + Entry("Log", "x")) +
                  Group("Plain", Entry("Assert", "true")) + Group("Both", Entry("Log", "1") + Entry("Assert", "1")) +
                  Group("Other", Entry("Unrelated", "1"))));
    // The defaults give an AS switch both flags. "FontAS" turns logging off and keeps the
    // assertion; "CacheAS" turns the assertion off and keeps logging, because "x" is no valid
    // value and leaves the inherited flag alone. The plain switches start with neither flag, so
    // "Other" ends at 0.
    EXPECT_EQ(Flags("FontAS"), GTraceSettings::kAssertFlag);
    EXPECT_EQ(Flags("CacheAS"), GTraceSettings::kLogFlag);
    EXPECT_EQ(Flags("Plain"), GTraceSettings::kAssertFlag);
    EXPECT_EQ(Flags("Both"), GTraceSettings::kLogFlag | GTraceSettings::kAssertFlag);
    EXPECT_EQ(Flags("Other"), 0u);
}

TEST_F(GTraceSettingsTest, UnlistedSwitchesFollowTheDefaultsOfTheirKind) {
    Read(Settings(Group("Defaults", Entry("LogDetail", "1") + Entry("AssertOnAssert", "1"))));
    uint32_t flags = 0;
    // FindSwitch reports only switches listed in the file, whereas IsLogging and IsAsserting also
    // answer for unknown names, going by the suffix. "ReaderDE" thus logs through LogDetail.
    EXPECT_FALSE(fSettings->FindSwitch(GString("ReaderDE"), flags));
    EXPECT_TRUE(fSettings->IsLogging(GString("ReaderDE")));
    EXPECT_FALSE(fSettings->IsAsserting(GString("ReaderDE")));
    EXPECT_FALSE(fSettings->IsLogging(GString("ReaderAS")));
    EXPECT_TRUE(fSettings->IsAsserting(GString("ReaderAS")));
    EXPECT_FALSE(fSettings->IsLogging(GString("Reader")));
    EXPECT_FALSE(fSettings->IsAsserting(GString("Reader")));
}

TEST_F(GTraceSettingsTest, ReadsAFileThatThePreferencesWriterWrote) {
    const std::string path = fDir.File("written.tpr");
    {
        GPrefFileModule writer(GPathName(path.c_str()), GUnicodeEncoding::Instance());
        writer.Set("Defaults", "Log", GString("true"));
        // The number sign stands inside a quoted value and must not be taken for the start of a
        // marker.
        writer.Set("Defaults", "Prefix", GString("# "));
        writer.Set("SaveDE", "Assert", GString("1"));
        writer.Set("LoadAS", "Log", GString("TRUE"));
        // The text has to be in the file before the settings below open it.
        writer.Flush();
    }
    GTraceSettings s{GPathName(path.c_str())};
    EXPECT_TRUE(s.Log());
    EXPECT_EQ(Str(s.Prefix()), "# ");
    uint32_t flags = 0;
    ASSERT_TRUE(s.FindSwitch(GString("SaveDE"), flags));
    EXPECT_EQ(flags, GTraceSettings::kAssertFlag);
    ASSERT_TRUE(s.FindSwitch(GString("LoadAS"), flags));
    EXPECT_EQ(flags, GTraceSettings::kLogFlag);
    EXPECT_EQ(s.Switches().Count(), 2);
}

TEST_F(GTraceSettingsTest, MalformedTextsKeepWhatCameBeforeTheFault) {
    // No begin marker: nothing.
    Read("#BEGINDICT\r\n" + Group("Defaults", Entry("Log", "1")));
    ExpectConstructedDefaults(*fSettings);
    Read("");
    ExpectConstructedDefaults(*fSettings);

    // A broken group ends the reading; the groups before it stay.
    Read(Settings(Group("A", Entry("Log", "1")) + "\"B\"\r\n#BEGINDICT\r\n\"Log\"\r\n#ENDDICT\r\n" +
                  Group("C", Entry("Log", "1"))));
    // The key in "B" has no value, so reading stops there. "B" is not listed and "C" is never
    // reached, although it is well formed itself.
    EXPECT_EQ(fSettings->Switches().Count(), 1);
    EXPECT_EQ(Flags("A"), GTraceSettings::kLogFlag);

    // A text cut off inside a quoted string, and one without the end marker.
    Read("#BEGINPREFS\r\n" + Group("A", Entry("Log", "1")) + "\"B\"\r\n#BEGINDICT\r\n\"Log\" \"tr");
    // A group counts only once it is complete: "B" breaks off inside its first value and leaves no
    // switch behind.
    EXPECT_EQ(fSettings->Switches().Count(), 1);
    Read("#BEGINPREFS\r\n" + Group("A", Entry("Log", "1")) + Group("Defaults", Entry("Log", "1")));
    EXPECT_EQ(fSettings->Switches().Count(), 1);
    // Without the end marker, groups that are themselves complete still count, including the
    // defaults.
    EXPECT_TRUE(fSettings->Log());

    // A stray word between groups: the groups read so far stay.
    Read("#BEGINPREFS\r\n" + Group("A", "") + "junk\r\n" + Group("B", "") + "#ENDPREFS\r\n");
    EXPECT_EQ(fSettings->Switches().Count(), 1);

    // A repeated group replaces the earlier one.
    Read(Settings(Group("A", Entry("Log", "1")) + Group("A", Entry("Assert", "1"))));
    // The groups are not merged: Log from the first "A" is gone, and only the assertion flag of
    // the second remains.
    EXPECT_EQ(Flags("A"), GTraceSettings::kAssertFlag);
}

TEST_F(GTraceSettingsTest, RandomBytesNeverBreakTheReader) {
    // The fixed seed makes the generator repeat the same sequence in every run, so the round
    // number in a failure message is enough to find the bytes again.
    std::mt19937 random(20240611);
    const std::string valid = Settings(Group("Defaults", Entry("Log", "1")) + Group("FontAS", Entry("Assert", "1")));
    for (int round = 0; round < 200; ++round) {
        std::string bytes = valid;
        if (round % 2 == 0) {
            // Damage a valid text in a few places.
            for (int i = 0; i < 4; ++i) bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
        } else {
            // Odd rounds use up to 299 random bytes. Every second one of them gets a mark in
            // front, by turns little-endian (round 1) and big-endian (round 5), so that the UTF-16
            // path is tried as well.
            bytes.assign(random() % 300, '\0');
            for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
            if (round % 4 == 1) bytes = std::string(round % 8 == 1 ? "\xFF\xFE" : "\xFE\xFF", 2) + bytes;
        }
        ASSERT_NO_THROW(Read(bytes)) << round;
        // The valid text has two groups, and damage to the name "Defaults" can turn that group
        // into a switch too, which makes two the most to expect.
        EXPECT_LE(fSettings->Switches().Count(), 2) << round;
    }
}

TEST_F(GTraceSettingsTest, FilesLargerThanTheLimitAreIgnored) {
    const std::string head = "#BEGINPREFS\r\n" + Group("Defaults", Entry("Log", "1"));
    const std::string tail = "\r\n#ENDPREFS\r\n";
    const size_t limit = static_cast<size_t>(GTraceSettings::kMaxFileSize);
    // Spaces between the last group and the end marker fill the file to exactly the limit without
    // changing its meaning.
    std::string atLimit = head + std::string(limit - head.size() - tail.size(), ' ') + tail;
    ASSERT_EQ(atLimit.size(), limit);
    Read(atLimit);
    EXPECT_TRUE(fSettings->Log());

    // One more space takes the file a byte over the limit. It is then ignored as a whole and not
    // cut, or Log would still be true.
    atLimit.insert(head.size(), " ");
    Read(atLimit);
    ExpectConstructedDefaults(*fSettings);
}

TEST_F(GTraceSettingsTest, ALinkThatLoopsLeavesTheDefaults) {
    const std::string path = fDir.File("loop.tpr");
    // The link points to itself, so the system gives up resolving the path and the file cannot be
    // opened.
    fs::create_symlink(path, path);
    GTraceSettings s{GPathName(path.c_str())};
    ExpectConstructedDefaults(s);
}

TEST_F(GTraceSettingsTest, AnUnreadableFileLeavesTheDefaults) {
    // The super-user can read a file of mode 0, so the defaults expected below would not come
    // about.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
    const std::string path = fDir.File("locked.tpr");
    WriteText(path, Settings(Group("Defaults", Entry("Log", "1"))));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    GTraceSettings s{GPathName(path.c_str())};
    ExpectConstructedDefaults(s);
    ::chmod(path.c_str(), 0600);
}

// Points the engine's temporary folder into the test's own scratch folder.
class TemporaryFolderScope {
public:
    explicit TemporaryFolderScope(const std::string& folder) {
        const char* old = std::getenv("TMPDIR");
        fHadOld = old != nullptr;
        // The value is copied because the pointer from getenv may become invalid once setenv
        // changes the variable. The separate flag tells an unset variable from an empty one, so
        // that the destructor can restore either state.
        if (fHadOld) fOld = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderScope() {
        if (fHadOld) {
            ::setenv("TMPDIR", fOld.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

private:
    bool fHadOld = false;
    std::string fOld;
};

TEST_F(GTraceSettingsTest, TheProgramsFileLiesInTheDebugFolder) {
    // Must come before the first path is asked for, since the debug folder is expected inside this
    // temporary folder.
    TemporaryFolderScope temporary(fDir.Path());
    const GPathName path = GTraceSettings::SettingsFilePath();
    GPathName debug;
    GFileSystem::GetDebugFolder(debug);
    ASSERT_FALSE(debug.GetString().IsEmpty());
    EXPECT_EQ(Str(debug.GetLeafName()), "PalvenneDebug");
    EXPECT_TRUE(debug.IsWithin(GPathName(fDir.Path().c_str())));
    EXPECT_EQ(path.GetParent(), debug);
    // On Linux this link names the running executable; stem drops its last extension, if it has
    // one, before ".tpr" is added.
    const std::string program = fs::read_symlink("/proc/self/exe").stem().string();
    EXPECT_EQ(Str(path.GetLeafName()), program + ".tpr");

    // No file yet: the defaults.
    ExpectConstructedDefaults(GTraceSettings());

    // Asking for the path does not create the folder, so it is made here before the file can be
    // written.
    fs::create_directories(Str(debug.GetPlatformString()));
    WriteText(Str(path.GetPlatformString()),
                   UTF16LEWithMark(Settings(Group("Defaults", Entry("LogTime", "0")) + Group("MainDE", ""))));
    GTraceSettings s;
    EXPECT_FALSE(s.LogTime());
    uint32_t flags = 99;
    EXPECT_TRUE(s.FindSwitch(GString("MainDE"), flags));
    // The group is empty and the file sets no defaults for detail switches, so both flags are off;
    // 0 in place of the initial 99 shows that the lookup wrote its result.
    EXPECT_EQ(flags, 0u);
}

TEST_F(GTraceSettingsTest, TheProcessWideSettings) {
    // SetInstance takes over the object it is given, so the test deletes neither of its two.
    // Starting and ending with null keeps the test independent of earlier settings and leaves none
    // behind for later tests.
    GTraceSettings::SetInstance(nullptr);
    EXPECT_EQ(GTraceSettings::Instance(), nullptr);
    auto* first = new GTraceSettings(GPathName(fDir.File("none.tpr").c_str()));
    GTraceSettings::SetInstance(first);
    EXPECT_EQ(GTraceSettings::Instance(), first);
    GTraceSettings::SetInstance(first);  // the same again: kept
    EXPECT_EQ(GTraceSettings::Instance(), first);
    auto* second = new GTraceSettings(GPathName(fDir.File("none.tpr").c_str()));
    GTraceSettings::SetInstance(second);  // deletes the first
    EXPECT_EQ(GTraceSettings::Instance(), second);
    GTraceSettings::SetInstance(nullptr);
    EXPECT_EQ(GTraceSettings::Instance(), nullptr);
}

}  // namespace
