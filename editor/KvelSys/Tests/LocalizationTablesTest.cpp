// The ".strings" table format in each encoding, and which folders and files
// a language's tables are built from.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <string>

#include "LocalizationImpWin.h"
#include "OvTestSupport.h"
#include "ResourceLocations.h"
#include "Uni16Conversions.h"

using KvelSys::FileSpec;
using KvelSys::Core::uni16string;
namespace Loc = KvelSys::Localization;

namespace {

// Checks how ".strings" tables are parsed and which folders and files supply a language's texts.
// The format tests encode a table in the parameter's encoding, write it to a scratch folder and
// pass the file straight to StringTableBuilder::ReadTable. The folder tests lay out ".lproj"
// folders on disk, put the scratch folder on the resource stack through TableResources and then
// query a LocalizationImpWin built with a list of preferred languages. Each declares its
// ScratchDir ahead of the TableResources, so the folder leaves the stack before the ScratchDir is
// destroyed.
enum class Encoding { Utf8, Utf16Little, Utf16Big };

// Only the 16-bit forms begin with a byte-order mark; UTF-8 goes out without one. The unit 4E2D
// becomes the bytes 2D 4E in little-endian and 4E 2D in big-endian order.
std::string EncodeTable(const std::u16string& text, Encoding encoding) {
    if (encoding == Encoding::Utf8) return KvelSys::Core::Uni16ToUtf8String(uni16string(text.begin(), text.end()));
    std::string bytes = encoding == Encoding::Utf16Little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : text) {
        const char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
        bytes.push_back(encoding == Encoding::Utf16Little ? lo : hi);
        bytes.push_back(encoding == Encoding::Utf16Little ? hi : lo);
    }
    return bytes;
}

void WriteTable(const std::string& path, const std::u16string& text, Encoding encoding = Encoding::Utf8) {
    // The temporary stream closes at the end of this statement, so the whole table is on disk
    // before a test reads it.
    std::ofstream(path, std::ios::binary) << EncodeTable(text, encoding);
}

FileSpec TableSpecOf(const std::string& path) {
    uni16string text;
    KvelSys::Core::Utf8ToUni16String(path, text);
    return FileSpec(text);
}

// ASSERT_EQ returns from the function it stands in, which therefore must return void.
void MakeTableFolder(const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path; }

// Keeps one folder on the resource stack for the lifetime of the object. The stack is handed the
// object's own address, so the object has to stay where it is until the destructor pops it.
class TableResources : public KvelSys::ResourceProvider {
public:
    explicit TableResources(const std::string& path) : fFolder(TableSpecOf(path)) {
        KvelSys::ResourceLocations::Push(this);
    }
    ~TableResources() override { KvelSys::ResourceLocations::Pop(this); }
    bool GetFolder(FileSpec& folder, bool) override {
        folder = fFolder;
        return true;
    }

private:
    FileSpec fFolder;
};

// Asks with an empty table name, which the folder tests below rely on to reach
// Localizable.strings. A key that is not found comes back as the text itself.
uni16string TextOf(Loc::LocalizationImpWin& service, const std::string& key, const std::string& language,
                   bool* found = nullptr) {
    uni16string result;
    service.GetLocalizedString(result, key, "", language, found);
    return result;
}

// An unset FileSpec becomes an empty string, so a test can compare "no file" and a real path in
// the same way.
std::string LocalFileOf(Loc::LocalizationImpWin& service, const std::string& name, const std::string& language) {
    FileSpec file;
    service.GetLocalizedFile(file, name, language);
    return file.IsSet() ? std::string(file.GetFullPathUtf8()) : std::string();
}

class TableFormatTest : public ::testing::TestWithParam<Encoding> {
protected:
    // Each call overwrites T.strings and fills a new map, so a second Read in one test sees
    // nothing of the first.
    std::map<std::string, uni16string> Read(const std::u16string& text) {
        const std::string path = dir.File("T.strings");
        WriteTable(path, text, GetParam());
        std::map<std::string, uni16string> table;
        Loc::StringTableBuilder::ReadTable(TableSpecOf(path), table);
        return table;
    }
    ovtest::ScratchDir dir;
};

}  // namespace


TEST_P(TableFormatTest, EscapesLineEndsAndRepeats) {
    // The doubled backslash of C reaches the file as two backslashes and an n, and is read as a
    // single line feed. The unknown escape of D keeps its backslash, the CR LF inside E is
    // dropped, and of the two K entries the later wins. U has no closing quote and yields no
    // entry.
    const auto table = Read(
        u"/* escapes */\r\n"
        u"\"A\" = \"x\\ny\";\n"
        u"\"B\" = \"say \\\"hi\\\"\";\n"
        u"\"C\" = \"a\\\\n\";\n"
        u"\"D\" = \"a\\qb\";\n"
        u"\"E\" = \"one\r\n"
        u"two\";\n"
        u"\n"
        u"\"K\" = \"1\";\r"
        u"\"K\" = \"2\";\n"
        u"\"\u00E9t\u00E9\" = \"\u4E2D\u6587\";\n"
        u"\"U\" = \"never closed\n");
    // Keys are byte strings with one byte per character: U+00E9 is the single byte E9 here, even
    // when the file itself was UTF-8.
    const std::map<std::string, uni16string> expected = {
        {"A", u"x\ny"}, {"B", u"say \"hi\""}, {"C", u"a\n"}, {"D", u"a\\qb"},
        {"E", u"onetwo"}, {"K", u"2"}, {"\xE9t\xE9", u"\u4E2D\u6587"}};
    EXPECT_EQ(table, expected);
}

TEST_P(TableFormatTest, OnlyUnescapedQuotesCount) {
    // A quote in a comment shifts the pairing of every later quote.
    auto table = Read(u"/* a \"quote */ \"P\" = \"q\";\n");
    // The first two quotes enclose the key and the next two, around the equals sign, its value.
    // The fifth opens a text that never closes and is dropped.
    EXPECT_EQ(table, (std::map<std::string, uni16string>{{"quote */ ", u" = "}}));
    // An escaped quote between entries is collected and begins the next key.
    table = Read(u"\"A\" = \"1\"; \\\"B\" = \"2\";\n\"Z\";\n");
    // After the pair A and 1 the escaped quote is kept, while B, outside quotes, is not. The next
    // pair encloses the equals sign, which completes the key; the pair after that runs from behind
    // 2 to before Z and gives the semicolon, its line end dropped.
    EXPECT_EQ(table, (std::map<std::string, uni16string>{{"A", u"1"}, {"\" = ", u";"}}));
}

INSTANTIATE_TEST_SUITE_P(Encodings, TableFormatTest,
                         ::testing::Values(Encoding::Utf8, Encoding::Utf16Little, Encoding::Utf16Big));

TEST(LocalizationFolders, WhichFoldersServeALanguage) {
    ovtest::ScratchDir dir;
    TableResources resources(dir.Path());
    {
        // No language folder at all: the key itself, not found.
        Loc::LocalizationImpWin service({"fr"});
        // Starts as true, so that false afterwards shows the call has written it.
        bool found = true;
        EXPECT_EQ(TextOf(service, "X", "", &found), u"X");
        EXPECT_FALSE(found);
    }
    // A table directly in the resources folder, outside the language folders, serves every
    // language asked for below, also de, which has no folder.
    WriteTable(dir.File("Localizable.strings"), u"\"ALL\" = \"everywhere\";", Encoding::Utf16Big);
    MakeTableFolder(dir.File("English.lproj"));
    WriteTable(dir.File("English.lproj/Localizable.strings"), u"\"NAMED\" = \"by name\";");
    // Folder names count by case: EN.lproj does not serve "en", so UPPER comes back as its own
    // key.
    MakeTableFolder(dir.File("EN.lproj"));
    WriteTable(dir.File("EN.lproj/Localizable.strings"), u"\"UPPER\" = \"upper case\";");
    MakeTableFolder(dir.File("fr.lproj"));
    WriteTable(dir.File("fr.lproj/Localizable.strings"), u"\"OWN\" = \"le sien\";", Encoding::Utf16Little);
    MakeTableFolder(dir.File("notes"));
    WriteTable(dir.File("notes/Localizable.strings"), u"\"NOTE\" = \"never read\";");

    // Built only after the whole layout is on disk.
    Loc::LocalizationImpWin service({"de"});
    for (const char* language : {"en", "English", "fr", "de", ""})
        EXPECT_EQ(TextOf(service, "ALL", language), u"everywhere") << language;
    EXPECT_EQ(TextOf(service, "NAMED", "en"), u"by name");
    EXPECT_EQ(TextOf(service, "NAMED", "English"), u"by name");
    EXPECT_EQ(TextOf(service, "UPPER", "en"), u"UPPER");
    EXPECT_EQ(TextOf(service, "NOTE", "en"), u"NOTE");
    // A table that exists answers for its language only.
    EXPECT_EQ(TextOf(service, "NAMED", "fr"), u"NAMED");
    EXPECT_EQ(TextOf(service, "OWN", "fr"), u"le sien");
}

TEST(LocalizationFolders, EmptyPreferredTableTriesTheNextLanguage) {
    ovtest::ScratchDir dir;
    MakeTableFolder(dir.File("de.lproj"));
    MakeTableFolder(dir.File("fr.lproj"));
    MakeTableFolder(dir.File("en.lproj"));
    WriteTable(dir.File("fr.lproj/Localizable.strings"), u"\"K\" = \"fran\u00E7ais\";");
    WriteTable(dir.File("en.lproj/Localizable.strings"), u"\"K\" = \"English\";");
    TableResources resources(dir.Path());
    // de comes first but has a folder without a table. Since en holds K too, the French text shows
    // that the next preferred language is tried before English.
    Loc::LocalizationImpWin service({"de", "fr"});
    bool found = false;
    EXPECT_EQ(TextOf(service, "K", "", &found), u"fran\u00E7ais");
    EXPECT_TRUE(found);
    // Asked for itself, the empty language answers in English, not found.
    found = true;
    EXPECT_EQ(TextOf(service, "K", "de", &found), u"English");
    EXPECT_FALSE(found);
}

TEST(LocalizationFolders, FilesOfLanguageFoldersOnly) {
    ovtest::ScratchDir dir;
    MakeTableFolder(dir.File("English.lproj"));
    std::ofstream(dir.File("English.lproj/pic.png")) << "en";
    MakeTableFolder(dir.File("de.lproj"));
    std::ofstream(dir.File("de.lproj/pic.png")) << "de";
    std::ofstream(dir.File("top.pdf")) << "top";
    MakeTableFolder(dir.File("pictures"));
    std::ofstream(dir.File("pictures/hidden.png")) << "x";
    TableResources resources(dir.Path());
    Loc::LocalizationImpWin service({"de"});
    // fr has no folder, and the file comes from English although the service prefers de. Only the
    // empty language, two lines on, follows the preference.
    EXPECT_EQ(LocalFileOf(service, "pic.png", "fr"), dir.File("English.lproj/pic.png"));
    EXPECT_EQ(LocalFileOf(service, "pic.png", "English"), dir.File("English.lproj/pic.png"));
    EXPECT_EQ(LocalFileOf(service, "pic.png", ""), dir.File("de.lproj/pic.png"));
    // A file directly in the resources folder is found as well, but one in a subfolder without the
    // ".lproj" ending is not.
    EXPECT_EQ(LocalFileOf(service, "top.pdf", "de"), dir.File("top.pdf"));
    EXPECT_EQ(LocalFileOf(service, "hidden.png", "de"), "");
    EXPECT_EQ(LocalFileOf(service, "hidden.png", "English"), "");
}
