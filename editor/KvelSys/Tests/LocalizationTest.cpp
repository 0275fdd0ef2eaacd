// Texts and files of the user's languages from ".strings" tables in
// ".lproj" folders, and the language codes of names and locales.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "Localization.h"
#include "LocalizationImpWin.h"
#include "OvTestSupport.h"
#include "ResourceLocations.h"
#include "StatusReporting.h"
#include "Uni16Conversions.h"

using KvelSys::FileSpec;
using KvelSys::Core::uni16string;
namespace Loc = KvelSys::Localization;

namespace {

// Checks the localization service from lookup to environment: texts by key, table and language,
// localized files, the scan for available languages, and the codes derived from names, locales and
// environment variables. The fixture writes small English and French tables into a scratch folder;
// a test that wants them visible puts that folder on the resource stack with PushedResources and
// then builds its own service with a list of preferred languages. The last test uses the free
// functions and StatusReporting instead, which are given no service object.
FileSpec ResourcesAt(const std::string& path) {
    uni16string text;
    KvelSys::Core::Utf8ToUni16String(path, text);
    return FileSpec(text);
}

// A ".strings" file as 16-bit little-endian text with its byte-order mark.
void WriteStrings(const std::string& path, const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        // Low byte first: U+00E0 is written as E0 00.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

void MakeLanguageFolder(const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path; }

// Puts a folder on the resource stack for one test.
class PushedResources : public KvelSys::ResourceProvider {
public:
    // The folder is stored before the push, so the provider can answer from the moment it is on
    // the stack.
    explicit PushedResources(const std::string& path) : fFolder(ResourcesAt(path)) {
        KvelSys::ResourceLocations::Push(this);
    }
    ~PushedResources() override { KvelSys::ResourceLocations::Pop(this); }
    bool GetFolder(FileSpec& folder, bool) override {
        folder = fFolder;
        return true;
    }

private:
    FileSpec fFolder;
};

// SetUp only writes the files and pushes nothing, which lets a test add tables first or run
// without any resources. The scratch folder is a member and so outlives the providers and services
// that are local to a test body.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeLanguageFolder(dir.File("en.lproj"));
        MakeLanguageFolder(dir.File("fr.lproj"));
        WriteStrings(dir.File("en.lproj/Localizable.strings"),
                     u"/* greetings */\n\"HELLO\" = \"Hello\";\n\"ONLY_EN\" = \"English\nonly\";\n"
                     u"\"ESCAPES\" = \"a\\nb\\tc\\\"d\\qe\";\n");
        // Only English has this second table; PreferredThenEnglish uses that to tell a missing
        // table from a missing key.
        WriteStrings(dir.File("en.lproj/Other.strings"), u"\"X\" = \"Y\";");
        WriteStrings(dir.File("fr.lproj/Localizable.strings"), u"\"HELLO\" = \"Bonjour \u00E0 vous\";\n");
    }

    uni16string Lookup(Loc::LocalizationImpWin& service, const std::string& key, const std::string& table,
                       const std::string& language, bool* found = nullptr) {
        uni16string result;
        service.GetLocalizedString(result, key, table, language, found);
        return result;
    }

    ovtest::ScratchDir dir;
};

}  // namespace

TEST_F(LocalizationTest, PreferredThenEnglish) {
    PushedResources resources(dir.Path());
    // An empty language walks this list. HELLO is in both tables and comes from fr, the first;
    // ONLY_EN is missing in fr and is taken from en.
    Loc::LocalizationImpWin service({"fr", "en"});
    bool found = false;
    EXPECT_EQ(Lookup(service, "HELLO", "", "", &found), u"Bonjour \u00E0 vous");
    EXPECT_TRUE(found);
    found = false;
    // The line end inside the quoted text is not part of it.
    EXPECT_EQ(Lookup(service, "ONLY_EN", "", "", &found), u"Englishonly");
    EXPECT_TRUE(found);
    found = false;
    EXPECT_EQ(Lookup(service, "MISSING", "", "", &found), u"MISSING");
    EXPECT_FALSE(found);
    EXPECT_EQ(Lookup(service, "HELLO", "", "en"), u"Hello");
    // The language may be given by its English name, and naming Localizable gives the same table
    // as an empty name.
    EXPECT_EQ(Lookup(service, "HELLO", "Localizable", "French"), u"Bonjour \u00E0 vous");
    // de has no folder here, so English answers.
    EXPECT_EQ(Lookup(service, "HELLO", "", "de"), u"Hello");
    EXPECT_EQ(Lookup(service, "X", "Other", "en"), u"Y");
    // fr has a folder of its own but no Other table: the key comes back, although the English
    // table holds it.
    EXPECT_EQ(Lookup(service, "X", "Other", "fr"), u"X");
    EXPECT_EQ(Lookup(service, "ESCAPES", "", "en"), u"a\nb\tc\"d\\qe");
}

TEST_F(LocalizationTest, NoResourcesGivesNothing) {
    Loc::LocalizationImpWin service({"en"});
    FileSpec none;
    // Nothing was pushed, so a folder found here belongs to the machine the test runs on, and the
    // expectations below would not hold.
    KvelSys::ResourceLocations::FindFolder(none, false);
    if (none.IsSet()) GTEST_SKIP() << "a resources folder is installed";
    // Without a resources folder every text is its key.
    EXPECT_EQ(Lookup(service, "HELLO", "", ""), u"HELLO");
    // Set beforehand, so that the unset result shows the call clears the file when it finds
    // nothing.
    FileSpec file = ResourcesAt(dir.Path());
    service.GetLocalizedFile(file, "pic.png", "fr");
    EXPECT_FALSE(file.IsSet());
}

TEST_F(LocalizationTest, BrokenTablesEndCleanly) {
    // A quoted text without end, and a file far beyond what is read.
    WriteStrings(dir.File("fr.lproj/Broken.strings"), u"\"KEY\" = \"one\nline\";\n\"LAST\" = \"never ends\n");
    const std::string huge = dir.File("fr.lproj/Huge.strings");
    WriteStrings(huge, u"\"BIG\" = \"");
    // Grows the file to 3 GiB, more than a signed 32-bit size can hold, by filling it up with zero
    // bytes. The LL suffix keeps the shift itself from overflowing an int.
    ASSERT_EQ(::truncate(huge.c_str(), 3LL << 30), 0);
    // The file ends in a backslash with nothing after it to escape. The entry was complete by then
    // and still counts.
    WriteStrings(dir.File("fr.lproj/Odd.strings"), u"\"ODD\" = \"value\"\\");
    PushedResources resources(dir.Path());
    Loc::LocalizationImpWin service({"fr"});
    EXPECT_EQ(Lookup(service, "KEY", "Broken", "fr"), u"oneline");
    EXPECT_EQ(Lookup(service, "LAST", "Broken", "fr"), u"LAST");
    EXPECT_EQ(Lookup(service, "BIG", "Huge", "fr"), u"BIG");
    EXPECT_EQ(Lookup(service, "ODD", "Odd", "fr"), u"value");
    // The faulty tables leave the other table of the same language usable.
    EXPECT_EQ(Lookup(service, "HELLO", "", "fr"), u"Bonjour \u00E0 vous");
}

TEST_F(LocalizationTest, LocalizedFiles) {
    // English now has two folders, en.lproj from the fixture and this one. The file doc.pdf is
    // only in the second, and a request for de, which has no folder, still reaches it.
    MakeLanguageFolder(dir.File("English.lproj"));
    std::ofstream(dir.File("English.lproj/doc.pdf")) << "en";
    std::ofstream(dir.File("fr.lproj/pic.png")) << "fr";
    PushedResources resources(dir.Path());
    Loc::LocalizationImpWin service({"fr"});
    FileSpec file;
    service.GetLocalizedFile(file, "pic.png", "");
    EXPECT_EQ(std::string(file.GetFullPathUtf8()), dir.File("fr.lproj/pic.png"));
    service.GetLocalizedFile(file, "doc.pdf", "de");
    EXPECT_EQ(std::string(file.GetFullPathUtf8()), dir.File("English.lproj/doc.pdf"));
    // The variable still holds the path of doc.pdf, so this also shows that a failed search clears
    // it.
    service.GetLocalizedFile(file, "absent.png", "fr");
    EXPECT_FALSE(file.IsSet());
}

TEST_F(LocalizationTest, ReloadReadsTheTablesAgain) {
    PushedResources resources(dir.Path());
    Loc::LocalizationImpWin service({"fr"});
    EXPECT_EQ(Lookup(service, "HELLO", "", "fr"), u"Bonjour \u00E0 vous");
    WriteStrings(dir.File("fr.lproj/Localizable.strings"), u"\"HELLO\" = \"Salut\";");
    // The file has changed, but the service answers from the table it already read. Only
    // ReloadPreferredLanguage makes it read again.
    EXPECT_EQ(Lookup(service, "HELLO", "", "fr"), u"Bonjour \u00E0 vous");
    service.ReloadPreferredLanguage();
    EXPECT_EQ(Lookup(service, "HELLO", "", "fr"), u"Salut");
}

TEST_F(LocalizationTest, AvailableLanguages) {
    // A separate folder, since the fixture's own already holds en.lproj, which would hide the
    // fallback to English.
    ovtest::ScratchDir other;
    MakeLanguageFolder(other.File("German.lproj"));
    MakeLanguageFolder(other.File("fr.lproj"));
    MakeLanguageFolder(other.File("notes"));
    MakeLanguageFolder(other.File("Klingon.lproj"));
    // A plain file does not count, even with a fitting name. Klingon.lproj is left out because its
    // name has no code, and notes because it lacks the ending.
    std::ofstream(other.File("it.lproj")) << "a file";
    std::vector<std::string> languages = Loc::ScanAvailableLanguages(ResourcesAt(other.Path()));
    // Sorted so that the order of the scan does not matter.
    std::sort(languages.begin(), languages.end());
    EXPECT_EQ(languages, (std::vector<std::string>{"de", "fr"}));
    ovtest::ScratchDir empty;
    EXPECT_EQ(Loc::ScanAvailableLanguages(ResourcesAt(empty.Path())), std::vector<std::string>{"en"});
    EXPECT_EQ(Loc::ScanAvailableLanguages(FileSpec()), std::vector<std::string>{"en"});
}

TEST_F(LocalizationTest, NamesAndLocales) {
    // An unknown code gives an empty name, and an unknown name an empty code. Names match by case,
    // so "german" is unknown.
    EXPECT_EQ(Loc::LanguageNameFromCode("xx"), "");
    EXPECT_EQ(Loc::LanguageNameFromCode("de"), "German");
    EXPECT_EQ(Loc::LanguageNameFromCode("te"), "Tegulu");
    EXPECT_EQ(Loc::LanguageCodeFromName("Traditional Chinese"), "zh-Hant");
    EXPECT_EQ(Loc::LanguageCodeFromName("german"), "");
    // Of the three values ending in 04 only 0x0404 gives zh-Hant. A locale without a code in this
    // set, such as 0x0411, gives en.
    const struct {
        uint32_t locale;
        const char* code;
    } kLocales[] = {{0x0404, "zh-Hant"}, {0x0C04, "zh-Hans"}, {0x0804, "zh-Hans"}, {0x0411, "en"},
                    {0x0407, "de"},      {0x0C0A, "es"},      {0x040C, "fr"},      {0x0410, "it"},
                    {0x0413, "nl"},      {0x0409, "en"}};
    for (const auto& entry : kLocales) EXPECT_EQ(Loc::LanguageCodeFromLocale(entry.locale), entry.code) << entry.locale;
    // The part after a dot or an at sign is ignored. The territory matters for Chinese, where TW
    // gives zh-Hant while HK and CN give zh-Hans.
    const struct {
        const char* name;
        const char* code;
    } kNames[] = {{"zh_TW.UTF-8", "zh-Hant"}, {"zh_HK", "zh-Hans"}, {"zh_CN.GB2312", "zh-Hans"},
                  {"de_DE.UTF-8", "de"},      {"fr_CA@euro", "fr"}, {"es", "es"},
                  {"ja_JP.UTF-8", "en"},      {"C", "en"},          {"", "en"}};
    for (const auto& entry : kNames) EXPECT_EQ(Loc::LanguageCodeFromLocale(std::string(entry.name)), entry.code);
}

TEST_F(LocalizationTest, EnvironmentLanguages) {
    // The three variables that could come before LANG are emptied, so the settings of the machine
    // cannot decide the result.
    ovtest::ScopedEnv language("LANGUAGE", "");
    ovtest::ScopedEnv all("LC_ALL", "");
    ovtest::ScopedEnv messages("LC_MESSAGES", "");
    ovtest::ScopedEnv lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(Loc::BuildPreferredLanguages("").front(), "de");
    // The language passed in goes to the front, and those of the environment follow.
    EXPECT_EQ(Loc::BuildPreferredLanguages("fr"), (std::vector<std::string>{"fr", "de"}));
    EXPECT_EQ(Loc::GetSystemLanguage(), "de");
    // The empty part before the first colon is skipped and only the next one counts: nl is used,
    // and fr does not appear in the list below.
    ovtest::ScopedEnv first("LANGUAGE", ":nl_NL:fr");
    ovtest::ScopedEnv user("LC_MESSAGES", "it_IT");
    EXPECT_EQ(Loc::GetThreadLanguage(), "nl");
    EXPECT_EQ(Loc::GetUserLanguage(), "it");
    // One language each from LANGUAGE, LC_MESSAGES and LANG, in that order. English is not added.
    EXPECT_EQ(Loc::BuildPreferredLanguages(""), (std::vector<std::string>{"nl", "it", "de"}));
}

TEST_F(LocalizationTest, ServiceFunctions) {
    WriteStrings(dir.File("en.lproj/KvelSystemLanguages.strings"), u"\"LANGUAGE_fr\" = \"French\";");
    // A status phase's text from a key, in whatever language the
    // environment prefers: both tables hold the same text.
    for (const char* language : {"en", "fr"}) {
        // SetPhaseTextFromKey puts "prog/prog/" before its key, so the table must hold the full
        // form. The last expectation shows the same full key when no text is found.
        WriteStrings(dir.File(std::string(language) + ".lproj/Progress.strings"),
                     u"\"prog/prog/Saving\" = \"Saving pages\";");
    }
    PushedResources resources(dir.Path());
    EXPECT_EQ(Loc::GetLocalizedString("HELLO", "", "fr"), u"Bonjour \u00E0 vous");
    EXPECT_EQ(Loc::GetLocalizedLanguageName("fr"), u"French");
    EXPECT_FALSE(Loc::GetPreferredLanguages().empty());
    KvelSys::StatusReporting status;
    status.SetPhaseTextFromKey("Saving", "Progress");
    EXPECT_TRUE(status.GetStatusText() == u"Saving pages");
    // Without a table the default one is asked, which does not hold the key.
    status.SetPhaseTextFromKey("Saving");
    EXPECT_TRUE(status.GetStatusText() == u"prog/prog/Saving");
}
