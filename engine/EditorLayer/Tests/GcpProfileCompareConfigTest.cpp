// Profile-compare configurations: reading and writing them in preferences
// modules and ".pcc" files (checked byte by byte by a small UTF-16 reader of
// the test's own), the file database's factory, and the path variables of
// their reference profiles under folders of the test's own.
#include "GcpProfileCompareConfig.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GFileType.h"
#include "GPathName.h"
#include "GPrefFileModule.h"
#include "GPrefMemoryModule.h"
#include "GSpecialFolder.h"
#include "GUnicodeEncoding.h"
#include "GcpVariableSubstitutionImp.h"
#include "GcpVudurudizData.h"
#include "GfmFileBaseFactory.h"
#include "ProfileTestSupport.h"

namespace {

using gmtest::PathOf;
using gmtest::Text;

// Runs profile-compare configurations through both of their stores, an in-memory preferences
// module and ".pcc" files, and checks what is read, written and refused. The fixture points the
// environment and the special folders at scratch folders before each test, so path variables
// resolve to known places. Input files are built as text and turned into UTF-16 by helpers, and
// saved files are decoded and parsed by code that does not use the engine's reader, so a fault
// shared by the engine's reader and writer would still show. UseFolders can be called again within
// a test to act as another machine.
const GBuffer kProps("ConfigProperties");
const GBuffer kProfiles("ProfileConfig");

// UTF-16 little-endian with the byte-order mark, as the files are written.
std::string Utf16(const std::string& ascii) {
    std::string bytes("\xFF\xFE", 2);
    // The low byte goes first and the high byte is zero, which holds only for ASCII input: "AB"
    // becomes FF FE 41 00 42 00.
    for (char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

// The test's own reading of a file: the mark, then 16-bit units; false for
// anything that is not UTF-16 LE text of ASCII characters.
bool FromUtf16(const std::string& bytes, std::string& text) {
    // The size is tested first, so the two mark bytes can be indexed. Refusing an odd size keeps
    // bytes[i + 1] in range in the loop below.
    if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE' || bytes.size() % 2 != 0) return false;
    text.clear();
    for (size_t i = 2; i < bytes.size(); i += 2) {
        // The cast matters where char is signed: a byte such as 0x80 would otherwise be negative
        // and pass the comparison with 0x7F.
        if (bytes[i + 1] != '\0' || static_cast<unsigned char>(bytes[i]) > 0x7F) return false;
        text.push_back(bytes[i]);
    }
    return true;
}

// A quoted text at `at`, unescaped as the engine's text files escape; `at`
// moves past it.
bool Quoted(const std::string& line, size_t& at, std::string& out) {
    // Without an opening quote neither `at` nor `out` is touched.
    if (at >= line.size() || line[at] != '"') return false;
    out.clear();
    // On success `at` stands one past the closing quote. For the line "a" "b" read from 0, `out`
    // is a and `at` is 3, the space between the two texts.
    for (++at; at < line.size(); ++at) {
        char c = line[at];
        if (c == '"') {
            ++at;
            return true;
        }
        // A backslash that is the last character of the line has nothing to escape. It is taken as
        // it is, and the call then fails for want of a closing quote.
        if (c == '\\' && at + 1 < line.size()) {
            c = line[++at];
            // An escaped n stands for a whole CR LF, not a bare LF, so the expected texts in the
            // tests carry "\r\n". Any character other than n and t stands for itself, which covers
            // the quote and the backslash.
            if (c == 'n')
                out += "\r\n";
            else if (c == 't')
                out += '\t';
            else
                out += c;
            continue;
        }
        out += c;
    }
    return false;
}

using Group = std::map<std::string, std::string>;

// The groups of a preferences text laid out line by line as the format
// gives it; an empty result and a message when the layout is broken.
std::map<std::string, Group> ParsePrefs(const std::string& text, std::string& error) {
    std::map<std::string, Group> groups;
    std::vector<std::string> lines;
    size_t start = 0;
    // The last line needs its CR LF too. The loop ends exactly at the end of the text, so no empty
    // extra line is added, and an empty text gives no lines and fails the frame check.
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            error = "a line without CR LF";
            return {};
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    // The split took out each CR LF pair, so a CR or LF still inside a line stands alone. This
    // sets the message without returning, so a caller has to look at `error` and not only at the
    // map.
    for (const std::string& line : lines)
        if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) error = "a bare line end";
    // The size test comes first because lines[size - 2] is read. The smallest accepted text is
    // #BEGINPREFS, an empty line and #ENDPREFS, which gives no groups.
    if (lines.size() < 3 || lines.front() != "#BEGINPREFS" || lines.back() != "#ENDPREFS" ||
        lines[lines.size() - 2] != "") {
        error = "no #BEGINPREFS or #ENDPREFS frame";
        return {};
    }
    size_t i = 1;
    // At the top of each round `i` is at the empty line before a group. With one group of one
    // entry there are 8 lines: `i` goes from 1 to 4 for the entry, stops at #ENDDICT on 5 and
    // moves to 6, where 6 + 2 is no longer below 8. The closing empty line and #ENDPREFS are
    // therefore not taken for a group.
    while (i + 2 < lines.size()) {
        if (lines[i] != "" || lines[i + 2] != "#BEGINDICT") {
            error = "a group without its empty line or #BEGINDICT";
            return {};
        }
        size_t at = 0;
        std::string name;
        // The second test refuses anything after the closing quote.
        if (!Quoted(lines[i + 1], at, name) || at != lines[i + 1].size()) {
            error = "a group name not quoted alone on its line";
            return {};
        }
        // A group name that occurs twice adds to the same map instead of replacing it.
        Group& group = groups[name];
        // Adding 3 skips the empty line, the name and #BEGINDICT. If #ENDDICT is missing, the loop
        // runs into an unquoted line and reports it as a malformed entry.
        for (i += 3; i < lines.size() && lines[i] != "#ENDDICT"; ++i) {
            size_t pos = 0;
            std::string key, value;
            // The order of the tests carries the position along: the key leaves `pos` at the
            // space, ++pos steps over that one space, and the value must then end the line. Two
            // spaces between key and value are refused.
            if (!Quoted(lines[i], pos, key) || pos >= lines[i].size() || lines[i][pos] != ' ' ||
                !Quoted(lines[i], ++pos, value) || pos != lines[i].size()) {
                error = "a malformed entry: " + lines[i];
                return {};
            }
            group[key] = value;
        }
        ++i;
    }
    return groups;
}

// Gives each test its own settings folders and a started data module. Scratch files come from the
// base class, so its SetUp runs first and its TearDown last.
class GcpProfileCompareConfigTest : public gmtest::TempFolderTest {
protected:
    void SetUp() override {
        gmtest::TempFolderTest::SetUp();
        // The folders are switched before start-up, so that anything start-up looks up already
        // lies in the scratch area.
        UseFolders("machine1");
        // A fatal failure here makes the test framework skip the test body, while TearDown still
        // runs.
        ASSERT_TRUE(GcpVudurudizDataStartUp());
    }
    void TearDown() override {
        GcpVudurudizDataShutDown();
        GfmFileBaseFactory::Instance().UnregisterAll();
        // The overrides go before the folders are reset, so that a later lookup does not meet this
        // test's environment again.
        fEnv.clear();
        ResetSpecialFolders();
        gmtest::TempFolderTest::TearDown();
    }

    // The shared and the user's settings folders of one machine, with the
    // default profile collection inside the shared one.
    void UseFolders(const std::string& machine) {
        // The earlier overrides are destroyed before new ones are made, so those of two machines
        // never overlap.
        fEnv.clear();
        const std::string root = fScratch.File(machine);
        // The root comes first because mkdir makes one level only and its parent must exist. The
        // result is ignored, so a folder that is already there does no harm.
        for (const std::string& dir : {root, root + "/home", root + "/config", root + "/common"})
            mkdir(dir.c_str(), 0700);
        fEnv.emplace_back(new ovtest::ScopedEnv("HOME", root + "/home"));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CONFIG_HOME", root + "/config"));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CONFIG_DIRS", root + "/common"));
        ResetSpecialFolders();
        // This has to follow the reset: Collection() is built on Common(), which must already
        // resolve to the new machine's shared folder.
        SetSpecialFolder(static_cast<GSpecialFolder>(GcpVariableSubstitutionImp::kCollectionFolder),
                         PathOf(Collection()));
    }
    // Asks the engine for the folder at each call instead of keeping a text, so after UseFolders
    // it gives the new machine's folder and expected values follow by themselves.
    std::string Common() const { return GPathName(kSpecialFolderCommonApplicationData).GetString().ToStdString(GUTF8Encoding::Instance()); }
    // The folder is only named here, not created. The tests compare paths below it as text.
    std::string Collection() const { return Common() + "/Palvenne/QvpKxlDb/04/PDF Profiles"; }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = fScratch.File(name);
        // Binary mode keeps CR LF and zero bytes as given. The stream is a temporary that closes
        // at the end of the statement, so the file is complete when the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // A configuration file of the entries, in the format's layout.
    std::string WriteConfigFile(const std::string& name, const Group& properties, const Group& profiles) {
        std::string text = "#BEGINPREFS\r\n";
        for (const auto& group : {std::make_pair("ConfigProperties", properties), std::make_pair("ProfileConfig", profiles)}) {
            // An empty group is left out altogether, so a file without profiles has no
            // "ProfileConfig" heading at all.
            if (group.second.empty()) continue;
            text += "\r\n\"" + std::string(group.first) + "\"\r\n#BEGINDICT\r\n";
            // Entries are written without escaping, so values holding quotes or line breaks must
            // come already escaped, as ProfileEntry gives them.
            for (const auto& entry : group.second) text += "\"" + entry.first + "\" \"" + entry.second + "\"\r\n";
            text += "#ENDDICT\r\n";
        }
        text += "\r\n#ENDPREFS\r\n";
        return Write(name, Utf16(text));
    }
    // Supplies all six keys a valid configuration needs. The count is a text of the caller's
    // choice, so a test can announce more profiles than it stores.
    static Group Properties(const std::string& count) {
        return {{"ConfigName", "Print"},
                {"ConfigDescription", "For print"},
                {"CompareMethod", "MustHaveAllOfTheProfiles"},
                {"StricterProfilesAllowed", "true"},
                {"AdditionalProfilesAllowed", "false"},
                {"NumProfiles", count}};
    }
    static std::string ProfileEntry(const std::string& path) {
        // A profile is a dictionary text stored as one quoted value, so its quotes and line breaks
        // are escaped once here. The backslashes are real characters in the result; reading the
        // outer file removes them and leaves the three lines #BEGINDICT, the path entry and
        // #ENDDICT.
        return "#BEGINDICT\\n\\\"ProfilePath\\\" \\\"" + path + "\\\"\\n#ENDDICT\\n";
    }
    static GFileType* Kind31() { return GFileType::FindByKind(kFileTypeTolvixCompareSettings); }
    static std::vector<std::string> Paths(const GcpProfileCompareConfig& config) {
        std::vector<std::string> paths;
        // The order of the list is kept, so comparing the result also checks the order of the
        // profiles.
        for (int32_t i = 0; i < config.GetProfilePaths().Count(); ++i)
            paths.push_back(Text(config.GetProfilePaths()[i].GetString()));
        return paths;
    }

    // Owns the environment overrides of the machine in use. UseFolders replaces them and TearDown
    // drops them.
    std::vector<std::unique_ptr<ovtest::ScopedEnv>> fEnv;
};

TEST_F(GcpProfileCompareConfigTest, TheFileTypeAndAnEmptyConfiguration) {
    ASSERT_NE(Kind31(), nullptr);
    GcpProfileCompareConfig config;
    EXPECT_EQ(config.GetFileType(), Kind31());
    // A configuration made without any source counts as valid and unchanged, unlike one read from
    // an incomplete module, which the next test finds invalid and modified.
    EXPECT_TRUE(config.IsValid());
    EXPECT_FALSE(config.IsModified());
    GString text;
    config.GetName(text);
    EXPECT_EQ(Text(text), "Untitled");
    EXPECT_EQ(config.GetCompareMethod(), 0);
    EXPECT_TRUE(config.GetStricterProfilesAllowed());
    EXPECT_TRUE(config.GetAdditionalProfilesAllowed());
    EXPECT_EQ(config.GetProfilePaths().Count(), 0);
    config.SetDescription(GString("changed"));
    EXPECT_TRUE(config.IsModified());
    // The cast gives null both for no factory and for one of another class, so one check covers
    // both. The test registers nothing itself and relies on the start-up done in SetUp.
    EXPECT_NE(dynamic_cast<GcpProfileCompareConfigFileFactory*>(GfmFileBaseFactory::Instance().FindClient(Kind31())),
              nullptr);
}

// Only the exact texts read as method 0 and as true.
TEST_F(GcpProfileCompareConfigTest, ReadingKeysOfAModule) {
    // The two texts of a row are independent of each other. "True", "TRUE" and the lower-case
    // "mustHave..." show that case counts, and the empty method shows that an unknown text falls
    // to method 1 without making the configuration invalid.
    const struct {
        const char* method;
        const char* stricter;
        int32_t expectedMethod;
        bool expectedStricter;
    } rows[] = {
        {"MustHaveAtLeastOneOfTheProfiles", "true", 0, true}, {"MustHaveAllOfTheProfiles", "True", 1, false},
        {"something else", "1", 1, false},                     {"", "false", 1, false},
        {"mustHaveAtLeastOneOfTheProfiles", "TRUE", 1, false},
    };
    for (const auto& row : rows) {
        GPrefMemoryModule module;
        for (const auto& entry : Properties("0")) module.Set(kProps, GBuffer(entry.first.c_str()), GString(entry.second.c_str()));
        // These two calls replace values already set from Properties, so all six keys stay present
        // and only the texts under test vary.
        module.Set(kProps, GBuffer("CompareMethod"), GString(row.method));
        module.Set(kProps, GBuffer("StricterProfilesAllowed"), GString(row.stricter));
        GcpProfileCompareConfig config(module);
        EXPECT_TRUE(config.IsValid()) << row.method;
        EXPECT_FALSE(config.IsModified()) << row.method;
        EXPECT_EQ(config.GetCompareMethod(), row.expectedMethod) << row.method;
        EXPECT_EQ(config.GetStricterProfilesAllowed(), row.expectedStricter) << row.stricter;
        EXPECT_FALSE(config.GetAdditionalProfilesAllowed());
    }
    // A missing key leaves the configuration invalid.
    GPrefMemoryModule partial;
    // The other five keys are present, so the missing count alone must make the difference.
    for (const auto& entry : Properties("0"))
        if (entry.first != "NumProfiles") partial.Set(kProps, GBuffer(entry.first.c_str()), GString(entry.second.c_str()));
    GcpProfileCompareConfig incomplete(partial);
    EXPECT_FALSE(incomplete.IsValid());
    EXPECT_TRUE(incomplete.IsModified());
}

TEST_F(GcpProfileCompareConfigTest, FilesThatAreNotConfigurationsAndProfileCounts) {
    GcpProfileCompareConfigFileFactory factory;
    // Four ways of not being a configuration: PDF text, no bytes at all, proper UTF-16 with
    // another opening word, and eight-bit text without a mark that opens with #BEGINPREFX.
    const std::string notConfigs[] = {
        Write("a.pcc", "%PDF-1.4\n%%EOF\n"), Write("empty.pcc", ""),
        Write("other.pcc", Utf16("#BEGINTABLE\r\n\"x\"\r\n#ENDTABLE\r\n")),
        Write("eight-bit.pcc", "#BEGINPREFX\r\n"),
    };
    for (const std::string& path : notConfigs) {
        // A new holder for each path, so nothing from an earlier attempt can affect the next.
        GfmFileHolder holder;
        EXPECT_EQ(factory.OpenFile(PathOf(path), Kind31(), holder), nullptr) << path;
    }
    const std::string none = WriteConfigFile("none.pcc", Properties("0"), {});
    GfmFileHolder holder;
    EXPECT_EQ(factory.OpenFile(PathOf(none), Kind31(), holder), Kind31());
    // Another type is not this factory's.
    EXPECT_EQ(factory.OpenFile(PathOf(none), GFileType::FindByKind(kFileTypeVudurudizProfile), holder), nullptr);
    // With false the file is read as it stands; the tests that pass true start a new configuration
    // over the path.
    GcpProfileCompareConfigFile empty(PathOf(none), false);
    ASSERT_TRUE(empty.IsValid());
    EXPECT_EQ(empty.GetConfig()->GetProfilePaths().Count(), 0);

    // Three announced, two stored: invalid, and the two stay listed.
    const std::string cut = WriteConfigFile(
        "cut.pcc", Properties("3"),
        {{"Profile0", ProfileEntry("/srv/p0.qvp")}, {"Profile1", ProfileEntry("/srv/p1.qvp")}});
    // The factory refuses what the file class still opens: the object made next has a
    // configuration to look at although it is not valid.
    EXPECT_EQ(factory.OpenFile(PathOf(cut), Kind31(), holder), nullptr);
    GcpProfileCompareConfigFile file(PathOf(cut), false);
    ASSERT_NE(file.GetConfig(), nullptr);
    EXPECT_FALSE(file.IsValid());
    EXPECT_EQ(Paths(*file.GetConfig()), (std::vector<std::string>{"/srv/p0.qvp", "/srv/p1.qvp"}));
    // A profile entry that is no dictionary text.
    const std::string broken = WriteConfigFile("broken.pcc", Properties("1"), {{"Profile0", "/srv/p0.qvp"}});
    EXPECT_FALSE(GcpProfileCompareConfigFile(PathOf(broken), false).IsValid());
}

// Writing two profiles over a module that holds more must clear the surplus. Removal starts at
// Profile2 and goes on until a number is missing.
TEST_F(GcpProfileCompareConfigTest, WritingRemovesOnlyTheUnbrokenRunOfLaterProfiles) {
    for (bool gap : {false, true}) {
        GPrefMemoryModule module;
        for (int32_t k = 0; k < 5; ++k) {
            if (gap && k == 3) continue;
            // Only the presence of these entries is checked later, so the path in them does not
            // matter.
            module.Set(kProfiles, GBuffer(("Profile" + std::to_string(k)).c_str()), GString(ProfileEntry("/x").c_str()));
        }
        GcpProfileCompareConfig config;
        config.AddProfilePath(PathOf("/srv/one.qvp"));
        config.AddProfilePath(PathOf("/srv/two.qvp"));
        EXPECT_TRUE(config.IsModified());
        config.WriteConfig(module);
        EXPECT_FALSE(config.IsModified());
        for (int32_t k = 0; k < 5; ++k) {
            // Profile0 and Profile1 are the new ones. Without a gap 2, 3 and 4 all go; with
            // Profile3 missing, removal takes 2, stops at 3 and leaves 4.
            const bool kept = k < 2 || (gap && k == 4);
            EXPECT_EQ(module.Has(kProfiles, GBuffer(("Profile" + std::to_string(k)).c_str())), kept) << gap << k;
        }
        EXPECT_EQ(Text(module.Get(kProps, GBuffer("NumProfiles"))), "2");
        // Reading goes by NumProfiles, so the Profile4 left behind by the gap does not turn up in
        // the list.
        GcpProfileCompareConfig back(module);
        EXPECT_TRUE(back.IsValid());
        EXPECT_EQ(Paths(back), (std::vector<std::string>{"/srv/one.qvp", "/srv/two.qvp"}));
    }
}

// A saved file reads back to the same configuration; its bytes are UTF-16
// LE with the mark and CR LF, in the format's layout, with the collection's
// profile written under the shared settings variable. Keys the
// configuration does not write are kept.
TEST_F(GcpProfileCompareConfigTest, ASavedFileReadsBackAndFollowsTheLayout) {
    const std::string inCollection = Collection() + "/Print.qvp";
    // The file starts with a single foreign key, which must still be there after the save.
    const std::string path = WriteConfigFile("saved.pcc", {{"Other", "kept"}}, {});
    {
        // Not a configuration yet: a new one over the path.
        GcpProfileCompareConfigFile file(PathOf(path), true);
        ASSERT_TRUE(file.IsValid());
        GcpProfileCompareConfig& config = *file.GetConfig();
        // The name and the description together hold a quote, a line break, a tab and a backslash,
        // so each escape of the format is used at least once.
        config.SetName(GString("Print \"A\""));
        config.SetDescription(GString("Line one\nline two\ttab \\ back"));
        // Method 1 and false differ from the defaults 0 and true, so the read-back cannot pass on
        // defaults. Additional profiles are left alone and must be written as "true".
        config.SetCompareMethod(1);
        config.SetStricterProfilesAllowed(false);
        config.AddProfilePath(PathOf(inCollection));
        config.AddProfilePath(PathOf("/srv/other/Web.qvp"));
        EXPECT_TRUE(file.Save());
        EXPECT_FALSE(config.IsModified());
    }
    std::string text, error;
    ASSERT_TRUE(FromUtf16(ovtest::ReadFileBytes(path), text));
    const auto groups = ParsePrefs(text, error);
    ASSERT_TRUE(error.empty()) << error << "\n" << text;
    ASSERT_EQ(groups.size(), 2u) << text;
    const Group& props = groups.at("ConfigProperties");
    EXPECT_EQ(props.at("ConfigName"), "Print \"A\"");
    // The LF that was set is stored as an escaped n, which the test's reader turns into CR LF.
    EXPECT_EQ(props.at("ConfigDescription"), "Line one\r\nline two\ttab \\ back");
    EXPECT_EQ(props.at("CompareMethod"), "MustHaveAllOfTheProfiles");
    EXPECT_EQ(props.at("StricterProfilesAllowed"), "false");
    EXPECT_EQ(props.at("AdditionalProfilesAllowed"), "true");
    EXPECT_EQ(props.at("NumProfiles"), "2");
    EXPECT_EQ(props.at("Other"), "kept");
    const Group& profiles = groups.at("ProfileConfig");
    ASSERT_EQ(profiles.size(), 2u);
    // What follows the shared folder in the path, here "/Palvenne/QvpKxlDb/04/PDF
    // Profiles/Print.qvp". The variable stands for the part cut off.
    const std::string tail = inCollection.substr(Common().size());
    EXPECT_EQ(profiles.at("Profile0"), "#BEGINDICT\r\n\"ProfilePath\" \"%PalvenneGlobalPreferences%" + tail +
                                           "\"\r\n#ENDDICT\r\n");
    EXPECT_EQ(profiles.at("Profile1"), "#BEGINDICT\r\n\"ProfilePath\" \"/srv/other/Web.qvp\"\r\n#ENDDICT\r\n");

    GcpProfileCompareConfigFile back(PathOf(path), false);
    ASSERT_TRUE(back.IsValid());
    GcpProfileCompareConfig& config = *back.GetConfig();
    GString name, description;
    config.GetName(name);
    config.GetDescription(description);
    EXPECT_EQ(Text(name), "Print \"A\"");
    // A line break reads back as this platform's line end.
    EXPECT_EQ(Text(description), "Line one\nline two\ttab \\ back");
    EXPECT_EQ(config.GetCompareMethod(), 1);
    EXPECT_FALSE(config.GetStricterProfilesAllowed());
    EXPECT_TRUE(config.GetAdditionalProfilesAllowed());
    EXPECT_EQ(Paths(config), (std::vector<std::string>{inCollection, "/srv/other/Web.qvp"}));
    EXPECT_EQ(config.GetAcquiredCount(), 2);

    // Nothing changed, or nothing valid: nothing written.
    std::remove(path.c_str());
    EXPECT_TRUE(back.Save());
    struct stat info;
    EXPECT_NE(stat(path.c_str(), &info), 0);
    // One profile is announced and none is stored, so the file is invalid. Save still returns
    // true, and the bytes must be the same as before.
    const std::string cut = WriteConfigFile("cut.pcc", Properties("1"), {});
    const std::string before = ovtest::ReadFileBytes(cut);
    GcpProfileCompareConfigFile invalid(PathOf(cut), false);
    EXPECT_FALSE(invalid.IsValid());
    EXPECT_TRUE(invalid.Save());
    EXPECT_EQ(ovtest::ReadFileBytes(cut), before);
}

// Written on one machine, read on another: the collection's profile is
// found in the other machine's shared settings folder, and a path written
// with the collection's own variable in its collection.
TEST_F(GcpProfileCompareConfigTest, PathsFollowTheFoldersOfTheMachineThatReads) {
    // Taken while the first machine is in use; the same call after the switch gives another
    // folder.
    const std::string first = Collection() + "/Sub/Print.qvp";
    const std::string path = fScratch.File("moved.pcc");
    {
        GcpProfileCompareConfigFile file(PathOf(path), true);
        file.GetConfig()->AddProfilePath(PathOf(first));
        ASSERT_TRUE(file.Save());
    }
    UseFolders("machine2");
    // Makes sure the folders have moved. Otherwise the comparison below would pass even if the
    // path had been stored in full.
    ASSERT_NE(Collection().find("/machine2/"), std::string::npos);
    GcpProfileCompareConfigFile back(PathOf(path), false);
    ASSERT_TRUE(back.IsValid());
    EXPECT_EQ(Paths(*back.GetConfig()), (std::vector<std::string>{Collection() + "/Sub/Print.qvp"}));

    // Written by hand because saving puts the shared settings variable in such paths, as the
    // previous test shows, so a saved file would not exercise this one.
    const std::string own = WriteConfigFile(
        "own.pcc", Properties("1"), {{"Profile0", ProfileEntry("%PalvenneDefaultPDFProfileCollection%/X.qvp")}});
    GcpProfileCompareConfigFile collection(PathOf(own), false);
    ASSERT_TRUE(collection.IsValid());
    EXPECT_EQ(Paths(*collection.GetConfig()), (std::vector<std::string>{Collection() + "/X.qvp"}));
}

// The working copies of the file database: a new configuration is written
// at its first save; a stored one is acquired and saved back; nothing of
// the working copies is left behind.
TEST_F(GcpProfileCompareConfigTest, AcquiredConfigurationsAndTheirWorkingCopies) {
    GcpProfileCompareConfigFileFactory factory;
    const std::string target = fScratch.File("acquired.pcc");
    {
        GfmAcquiredHolder created = factory.CreateNew(Kind31());
        ASSERT_TRUE(created);
        ASSERT_TRUE(created->IsValid());
        // The new configuration is created from a type alone, so it has to be told where to go
        // before it is saved.
        created->SetTarget(PathOf(target));
        EXPECT_TRUE(created->Save());
    }
    {
        GfmAcquiredHolder acquired = factory.Acquire(PathOf(target), Kind31());
        ASSERT_TRUE(acquired);
        // The cast relies on this factory handing out its own class. The configuration belongs to
        // the acquired object, so the pointer is good only while the holder lives.
        auto* config = static_cast<GcpAcquiredProfileCompareConfig*>(acquired.get())->GetConfigFile()->GetConfig();
        GString name;
        config->GetName(name);
        // The default name shows that the first save stored a complete configuration although
        // nothing had been changed.
        EXPECT_EQ(Text(name), "Untitled");
        config->SetName(GString("Renamed"));
        EXPECT_TRUE(acquired->Save());
    }
    GcpProfileCompareConfigFile back(PathOf(target), false);
    ASSERT_TRUE(back.IsValid());
    GString name;
    back.GetConfig()->GetName(name);
    EXPECT_EQ(Text(name), "Renamed");
    EXPECT_FALSE(factory.Acquire(PathOf(Write("pdf.pcc", "%PDF-1.4\n")), Kind31()));
    // Checked after both holders have left their blocks and after the refused Acquire, so the
    // working copies of successes and failures are covered alike.
    EXPECT_TRUE(TempFiles("tmpAcquiredFile_").empty());
}

// Collapse only replaces a folder that begins the path and ends at a "/";
// expand replaces every variable.
TEST_F(GcpProfileCompareConfigTest, PathVariables) {
    const GcpVariableSubstitutionImp substitution;
    const std::string common = Common();
    const std::string upper = [&] {
        std::string s = common;
        // toupper is undefined for negative values, hence the cast to unsigned char first.
        for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        return s;
    }();
    // In order: a path in the collection, which takes the shared variable and not the collection's
    // own; the folder alone; a longer name that merely starts with the folder's; the folder in the
    // middle of a path; the folder in another case; and an unrelated path. Only the first two
    // change.
    const struct {
        std::string text;
        std::string collapsed;
    } rows[] = {
        {Collection() + "/a.qvp", "%PalvenneGlobalPreferences%" + Collection().substr(common.size()) + "/a.qvp"},
        {common, "%PalvenneGlobalPreferences%"},
        {common + "X/a.qvp", common + "X/a.qvp"},
        {"/elsewhere" + common + "/a.qvp", "/elsewhere" + common + "/a.qvp"},
        {upper + "/a.qvp", upper + "/a.qvp"},
        {"/srv/profiles/a.qvp", "/srv/profiles/a.qvp"},
    };
    for (const auto& row : rows) {
        GString text(row.text.c_str());
        substitution.Collapse(text);
        EXPECT_EQ(Text(text), row.collapsed) << row.text;
        // Expanding must undo the collapse. For the four unchanged rows it also shows that text
        // without a variable is left alone.
        substitution.Expand(text);
        EXPECT_EQ(Text(text), row.text) << row.text;
    }
    // None of the rows collapses to this variable, so its expansion is tested separately.
    GString text("%PalvenneDefaultPDFProfileCollection%/b.qvp");
    substitution.Expand(text);
    EXPECT_EQ(Text(text), Collection() + "/b.qvp");
    GString plain("no variables here");
    substitution.Expand(plain);
    EXPECT_EQ(Text(plain), "no variables here");
}

}  // namespace
