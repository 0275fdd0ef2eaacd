/*
 * Writes small string files into a scratch folder and checks what the reader makes of them, then
 * which files are picked by name, how a language is loaded from them, and how the tables are
 * written back. The syntax tests go through Collector, which records tables and entries as the
 * reader reports them, so the shared tables stay out of the result. The later tests use
 * GStringTable itself, where the file location or dump prefix has to be set before the call that
 * uses it. Tables and line-end settings are shared by the whole process, so the fixture resets
 * them around each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "GASCIIEncoding.h"
#include "GException.h"
#include "GLocalizedMessage.h"
#include "GPrefFileModule.h"
#include "GStringFileReader.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GWinAnsiEncoding.h"
#include "OvTestSupport.h"
#include "TextFileTestSupport.h"

namespace {

using textfiletest::EngineText;
using textfiletest::Path;
using textfiletest::ReadBytes;
using textfiletest::U;
using textfiletest::Utf8;
using textfiletest::WriteBytes;

// Encodings are compared by address, which works because each one is reached through a single
// shared instance. A null encoding stands for a name the reader did not know.
struct Item {
    std::string language;
    int32_t id;
    std::string text;
    GEncoding* encoding;
    bool operator==(const Item& o) const {
        return std::tie(language, id, text, encoding) == std::tie(o.language, o.id, o.text, o.encoding);
    }
};

// Lets a failed comparison print the entries in readable form.
std::ostream& operator<<(std::ostream& os, const Item& item) {
    return os << "{" << item.language << ", " << item.id << ", \"" << item.text << "\", " << item.encoding << "}";
}

// Collects what a file holds, without touching the string tables.
class Collector : public GStringFileReaderBase {
public:
    using GStringFileReaderBase::GStringFileReaderBase;
    std::vector<Item> items;
    std::vector<std::string> tables;

protected:
    // Called for a table even if it holds no strings, so the list of tables can be longer than the
    // set of languages found in the items.
    void BeginTable() override { tables.push_back(Utf8(Language())); }
    // Language and encoding are taken from the reader at the moment of the call, since both change
    // with the next table header.
    void AddString(int32_t id, const GString& text) override {
        items.push_back(Item{Utf8(Language()), id, Utf8(text), Encoding()});
    }
};

class GStringFileTest : public ::testing::Test {
protected:
    // The tables are dropped so that nothing loaded earlier is found, and the line ends are saved
    // because some tests change them.
    void SetUp() override {
        GStringTable::Terminate();
        fCR = GBufferWritesCR();
        fLF = GBufferWritesLF();
    }
    void TearDown() override {
        GStringTable::Terminate();
        GBufferSetLineEnds(fCR, fLF);
    }

    // Reads one file written from `utf8` (as the engine writes, unless raw).
    std::vector<Item> Read(const std::string& utf8, bool raw = false) {
        // The same name is reused, so each call overwrites the file of the one before.
        const std::string file = fDir.File("t.lng");
        WriteBytes(file, raw ? utf8 : EngineText(utf8));
        Collector reader(Path(file));
        reader.ReadFile();
        // The table list and last language are copied out because the reader ends with this call.
        fTables = reader.tables;
        fLastLanguage = Utf8(reader.Language());
        return reader.items;
    }

    ovtest::ScratchDir fDir;
    std::vector<std::string> fTables;
    std::string fLastLanguage;
    bool fCR = false;
    bool fLF = true;
};

GEncoding* Uni() { return GUnicodeEncoding::Instance(); }

}  // namespace

TEST_F(GStringFileTest, IdentifiersAndNext) {
    // Next is the previous id plus one and starts at 1 in each table: after 4000 it gives 4001,
    // and in the deDE table it is 1 again. Numbers too large for 32 bits stop at 2147483647, and a
    // word without digits counts as 0.
    const auto items = Read(
        "StringTable frFR UnicodeEncoding\n"
        "\tString\tNext,\t\"one\"\n"
        "\tString\t4000,\t\"four thousand\"\n"
        "\tString\tNext,\t\"and one\"\n"
        "\tString\t-7,\t\"negative\"\n"
        "\tString\t99999999999,\t\"held at the limit\"\n"
        "\tString\tabc,\t\"no digits\"\n"
        "EndStringTable\n"
        "StringTable deDE UnicodeEncoding\n"
        "String Next, \"again one\"\n"
        "EndStringTable\n");
    const std::vector<Item> expected = {
        {"frFR", 1, "one", Uni()},           {"frFR", 4000, "four thousand", Uni()},
        {"frFR", 4001, "and one", Uni()},     {"frFR", -7, "negative", Uni()},
        {"frFR", 2147483647, "held at the limit", Uni()}, {"frFR", 0, "no digits", Uni()},
        {"deDE", 1, "again one", Uni()},
    };
    EXPECT_EQ(items, expected);
    // The reader still reports the language of the last table after it has finished.
    EXPECT_EQ(fLastLanguage, "deDE");
}

TEST_F(GStringFileTest, TextsJoinEscapeAndKeepTheirLineBreaks) {
    for (const bool crlf : {false, true}) {
        // Only the line feed is on in the first round, and both characters in the second. The \n
        // escape follows this setting.
        GBufferSetLineEnds(crlf, true);
        const std::string br = crlf ? "\r\n" : "\n";
        // Quoted texts on the following lines are appended to the entry, while words after a
        // closing quote are skipped. String 4 has a comma but no text, and must become an empty
        // entry without swallowing the keyword of String 5.
        const auto items = Read(
            "StringTable enUS UnicodeEncoding ignored words\n"
            "String 1, \"first \"  trailing words ignored\n"
            "   \t\"second\"\n"
            "\"third\"\n"
            "String 2, \"a\\nb\\qc\\t\\\"\\'\\\\\"\n"
            "String 3, \"two\n"
            "lines\"\n"
            "String 4,\n"
            "String 5, \"Ünïcödé\"\n"
            "EndStringTable\n");
        // The unknown escape \q keeps its backslash. The real line break inside the quotes of
        // String 3 comes back as \r\n in both rounds, whatever the setting for the escape is.
        const std::vector<Item> expected = {
            {"enUS", 1, "first secondthird", Uni()},
            {"enUS", 2, "a" + br + "b\\qc\t\"'\\", Uni()},
            {"enUS", 3, "two\r\nlines", Uni()},
            {"enUS", 4, "", Uni()},
            {"enUS", 5, "Ünïcödé", Uni()},
        };
        EXPECT_EQ(items, expected) << crlf;
    }
}

TEST_F(GStringFileTest, ConditionalBlocks) {
    // The expected result needs Unix_ENV to be defined and MAC_ENV and WIN not to be. Inside a
    // skipped block the nested #ifndef and #ifdef are still counted, so their #endif lines do not
    // close the outer block and String 4 stays skipped. #else is not a known directive: it ends
    // the table, and String 8 then stands outside any table.
    const auto items = Read(
        "StringTable enUS UnicodeEncoding\n"
        "#ifdef Unix_ENV\n"
        "String 1, \"kept\"\n"
        "#endif\n"
        "#ifdef MAC_ENV\n"
        "String 2, \"skipped\"\n"
        "  #ifndef Unix_ENV\n"
        "  String 3, \"skipped too\"\n"
        "  #endif\n"
        "  #ifdef WIN\n"
        "  #endif\n"
        "String 4, \"still skipped\"\n"
        "#endif\n"
        "#ifndef MAC_ENV\n"
        "String 5, \"kept too\"\n"
        "#endif the rest of the line is ignored\n"
        "#ifdef WIN\n"
        "String 6, \"not on this platform\"\n"
        "#endif\n"
        "String 7, \"after\"\n"
        "#else\n"
        "String 8, \"the table ended\"\n"
        "EndStringTable\n");
    const std::vector<Item> expected = {
        {"enUS", 1, "kept", Uni()}, {"enUS", 5, "kept too", Uni()}, {"enUS", 7, "after", Uni()}};
    EXPECT_EQ(items, expected);
}

TEST_F(GStringFileTest, ABlockCutOffByTheEndOfTheFileIsAnError) {
    std::string nested = "StringTable enUS UnicodeEncoding\n#ifdef MAC_ENV\n";
    // Twenty thousand open blocks would use up the stack of a reader that called itself for each
    // level. They must end in the same error as the single open block.
    for (int i = 0; i < 20000; ++i) nested += "#ifdef X\n";
    nested += "String 1, \"x\"\n";
    for (const std::string& text : {std::string("StringTable enUS UnicodeEncoding\n#ifdef MAC_ENV\nString 1, \"x\"\n"),
                                    nested}) {
        const std::string file = fDir.File("cut.lng");
        WriteBytes(file, EngineText(text));
        Collector reader(Path(file));
        try {
            reader.ReadFile();
            FAIL() << "no error";
        } catch (const GSimpleException& e) {
            // 2453 is the id for an unexpected end of data. The context message has to name the
            // file, since the id alone does not tell which one was cut off.
            EXPECT_EQ(e.GetID(), 2453);
            ASSERT_NE(e.GetContextMessage(), nullptr);
            EXPECT_NE(Utf8(e.GetFullMessageText()).find("cut.lng"), std::string::npos);
        }
    }
}

TEST_F(GStringFileTest, CommentsAndTableEnds) {
    const auto items = Read(
        "// outside tables every token but the keyword is ignored: String 99, \"x\"\n"
        "StringTable enUS UnicodeEncoding\n"
        "// String 1, \"commented out\"\n"
        "/*/ String 2, \"in a comment\" */String 3, \"after the comment\"\n"
        "/*\n"
        "String 4, \"in a long comment\"\n"
        "*/ String 5, \"after the long one\"\n"
        "String 6 , \"a comma on its own ends the table\"\n"
        "String 7, \"not read\"\n"
        "StringTable frFR UnicodeEncoding\n"
        "String 8, \"read\"\n"
        "StringTable deDE UnicodeEncoding\n"
        "String 9, \"skipped: its keyword ended the table before\"\n"
        "EndStringTable\n"
        "StringTable esES UnicodeEncoding\n"
        "String 10, \"no end keyword\"\n");
    const std::vector<Item> expected = {
        {"enUS", 3, "after the comment", Uni()}, {"enUS", 5, "after the long one", Uni()},
        {"enUS", 6, "", Uni()},                  {"frFR", 8, "read", Uni()},
        {"esES", 10, "no end keyword", Uni()},
    };
    EXPECT_EQ(items, expected);
    // The tables are compared as well as the items, to show that deDE was not even started.
    EXPECT_EQ(fTables, (std::vector<std::string>{"enUS", "frFR", "esES"}));

    // A comment that the file does not close ends the table.
    EXPECT_EQ(Read("StringTable enUS UnicodeEncoding\nString 1, \"a\"\n/* open\nString 2, \"b\"\n"),
              (std::vector<Item>{{"enUS", 1, "a", Uni()}}));
}

// The bytes are written raw, so the same é is E9 under WinAnsiEncoding and 8E under
// MacRomanEncoding and decodes only if each header takes effect for its own table. English
// language names become codes, such as French to frFR, while codes and the quoted Neutral are kept
// as written.
TEST_F(GStringFileTest, LanguagesAndEncodings) {
    // An 8-bit file: no mark, the platform's encoding until the header names one.
    const auto items = Read(
        "StringTable French WinAnsiEncoding\r\nString 1, \"caf\xE9\"\r\nEndStringTable\r\n"
        "StringTable English MacRomanEncoding\r\nString 2, \"caf\x8E\"\r\nEndStringTable\r\n"
        "StringTable \"Neutral\" NoSuchEncoding\r\nString 3, \"plain\"\r\nEndStringTable\r\n"
        "StringTable German x\r\nString 4, \"x\"\r\nEndStringTable\r\n"
        "StringTable Spanish x\r\nEndStringTable\r\n"
        "StringTable itIT x\r\nEndStringTable\r\n",
        true);
    // The lines below index into the list, so a wrong count has to stop the test here.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], (Item{"frFR", 1, "café", GWinAnsiEncoding::Instance()}));
    EXPECT_EQ(items[1].language, "enUS");
    EXPECT_EQ(items[1].text, "café");
    // An unknown encoding name gives a null encoding, yet the text is still read.
    EXPECT_EQ(items[2], (Item{"Neutral", 3, "plain", nullptr}));
    EXPECT_EQ(items[3].language, "deDE");
    // Six tables but four items: the Spanish and itIT tables are empty and are reported all the
    // same.
    EXPECT_EQ(fTables, (std::vector<std::string>{"frFR", "enUS", "Neutral", "deDE", "esES", "itIT"}));
}

TEST_F(GStringFileTest, HostileFilesEndCleanly) {
    // One megabyte of text, one megabyte of ignored words after it, and a second text that the
    // file cuts off before its closing quote.
    std::string longLine = "StringTable enUS UnicodeEncoding\nString 1, \"";
    longLine += std::string(1 << 20, 'x');
    longLine += "\" " + std::string(1 << 20, 'y') + "\nString 2, \"" + std::string(600000, 'z');
    // The case with an embedded null is built with an explicit length, because a string made from
    // the bare literal would stop at the null. The others are lone or partial byte order marks,
    // headers whose encoding disagrees with the file, and files that stop in the middle of a
    // header, an escape or an entry.
    const std::string cases[] = {
        EngineText(longLine),
        EngineText("StringTable enUS UnicodeEncoding\nString 1, \"ok\"\n") + "\x41",  // odd byte count
        "\xFF\xFE",
        "\xFE\xFF",
        "\xFF",
        std::string("StringTable\0enUS\x80\x81\xFF UnicodeEncoding \"\\", 37),
        "StringTable enUS UnicodeEncoding\r\nString 1, \"8-bit after a Unicode header\"\r\n",
        EngineText("StringTable enUS WinAnsiEncoding\nString 1, \"8-bit inside UTF-16\"\n"),
        EngineText("StringTable enUS UnicodeEncoding\nString 1, \"\\"),
        EngineText("StringTable enUS UnicodeEncoding\nString Next,"),
        EngineText("StringTable"),
        EngineText("StringTable enUS"),
    };
    for (const std::string& bytes : cases) {
        const std::string file = fDir.File("hostile.lng");
        WriteBytes(file, bytes);
        Collector reader(Path(file));
        // The failure message shows just the first 40 bytes, as the first case runs to megabytes.
        EXPECT_NO_THROW(reader.ReadFile()) << bytes.substr(0, 40);
    }

    // The long text is read whole; the one cut off by the end is dropped.
    const auto items = Read(longLine);
    // One entry is left: String 2 has no closing quote and must not appear with half its text.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text.size(), 1u << 20);

    // Random bytes, with and without a mark: an engine error at worst.
    uint32_t seed = 12345;
    // The seed is fixed, so a failing round can be repeated. Odd rounds begin with a byte order
    // mark.
    for (int round = 0; round < 200; ++round) {
        std::string bytes = round % 2 ? "\xFF\xFE" : "";
        // Dropping two bytes takes away the mark that EngineText puts in front, which leaves the
        // choice to the line above. The open #ifdef and the open comment lead the random bytes
        // into those branches of the reader.
        bytes += EngineText("StringTable enUS UnicodeEncoding\n#ifdef X\n/* String 1, \"a\\n\"\n").substr(2);
        for (int i = 0; i < 300; ++i) {
            seed = seed * 1103515245u + 12345u;
            const char pool[] = "\"\\ \t\r\n#/*SabcStringTable,0123456789\x80\xFF";
            // About two bytes in three come from characters that mean something to the reader, the
            // rest are arbitrary. The minus one leaves out the null that ends the pool.
            bytes += (seed >> 24) % 3 ? pool[(seed >> 16) % (sizeof pool - 1)] : static_cast<char>(seed >> 8);
        }
        const std::string file = fDir.File("random.lng");
        WriteBytes(file, bytes);
        Collector reader(Path(file));
        // Only the engine's own exceptions are accepted; one of another type would escape and fail
        // the test.
        try {
            reader.ReadFile();
        } catch (const GException&) {
        }
    }
}

TEST_F(GStringFileTest, FileNamesThatLoad) {
    struct Case {
        const char* name;
        bool loads;
    } cases[] = {
        {"PV4000frFR.lng", true},        {"PV5000_frFR_more.LNG", true}, {"pv4500FRFR.Lng", true},
        {"PV3999frFR.lng", false},       {"PV5001frFR.lng", false},      {"PV4000deDE.lng", false},
        {"XX4000frFR.lng", false},       {"PV4000frFR.txt", false},      {"PV4000frF.lng", false},
        {".PV4000frFR.lng", false},      {"PV4000frFRé.lng", false},     {"PV40a0frFR.lng", false},
    };
    // The range includes both ends, and case is ignored in prefix, language and extension. Words
    // may follow the language, but the name has to start with the prefix, so a leading dot rules
    // it out.
    for (const Case& c : cases) {
        EXPECT_EQ(GStringFileReader::MatchesName(U(c.name), U("PV"), 4000, 5000, 4, U("frFR")), c.loads) << c.name;
        // Each name is also written as a real file, which gives LoadFolder the same candidates
        // further down.
        WriteBytes(fDir.File(c.name), EngineText("StringTable frFR UnicodeEncoding\nString 1, \"x\"\n"));
    }
    // An empty prefix and language match every version in range.
    EXPECT_TRUE(GStringFileReader::MatchesName(U("4000.lng"), GString(), 4000, 4000, 4, GString()));
    // 400 lies within 0 to 9999, but the name has three digits where four are asked for.
    EXPECT_FALSE(GStringFileReader::MatchesName(U("400.lng"), GString(), 0, 9999, 4, GString()));
    // The name of this folder would match, so the count below shows that folders are passed over.
    std::filesystem::create_directory(fDir.File("PV4000frFR_folder.lng"));

    // Three files, the same three that the table above marks as loading.
    EXPECT_EQ(GStringFileReader::LoadFolder(Path(fDir.Path()), U("PV"), 4000, 5000, 4, U("frFR")), 3);
    EXPECT_EQ(GStringFileReader::LoadFolder(Path(fDir.Path()), U("PV"), 4000, 5000, 4, U("itIT")), 0);
    // A folder that does not exist, like the empty path below, counts as nothing to load and
    // raises no error.
    EXPECT_EQ(GStringFileReader::LoadFolder(Path(fDir.File("missing")), U("PV"), 4000, 5000, 4, U("frFR")), 0);
    EXPECT_EQ(GStringFileReader::LoadFolder(GPathName(), U("PV"), 4000, 5000, 4, U("frFR")), 0);
}

TEST_F(GStringFileTest, SetLanguageFindsTheFrenchFile) {
    // The French file also carries an enUS table. Its entry 2450 is used too, because entries go
    // to the language in their table header and not to the one asked for.
    WriteBytes(fDir.File("PV4010_frFR.lng"), EngineText("// French texts\n"
                                                         "StringTable frFR UnicodeEncoding\n"
                                                         "\tString\t2453,\t\"Fin inattendue des données\"\n"
                                                         "\tString\t900001,\t\"Fichier « %1 » : %2\"\n"
                                                         "EndStringTable\n"
                                                         "StringTable enUS UnicodeEncoding\n"
                                                         "\tString\t2450,\t\"Replaced general exception\"\n"
                                                         "EndStringTable\n"));
    // Built-in texts exist before the files are read; a reference to one of
    // them stays valid when a file replaces its text.
    const GString& general = GStringTable::GetString(2450);
    EXPECT_EQ(Utf8(general), "General Exception");
    // Has to come before SetLanguage, which looks for files in this place. The version 4010 in the
    // file name is the upper end of the range and still counts.
    GStringTable::SetStringFilesLocation(Path(fDir.Path()), U("PV"), 4000, 4010, 4);

    EXPECT_TRUE(GStringTable::SetLanguage(U("frFR")));
    GString current;
    GStringTable::GetCurrentLanguage(current);
    EXPECT_EQ(Utf8(current), "frFR");
    EXPECT_EQ(Utf8(GStringTable::GetString(2453)), "Fin inattendue des données");
    EXPECT_EQ(Utf8(GStringTable::GetString(2452)), "Invalid data to decode");  // English per id
    EXPECT_EQ(Utf8(general), "Replaced general exception");
    // The same address as before: the new text was put into the existing entry, which is what
    // keeps earlier references valid.
    EXPECT_EQ(&general, &GStringTable::GetString(2450));

    // %1 is filled with the given text and %2 with the text of id 2453, looked up in the current
    // language and therefore French.
    GLocalizedMessage message(900001);
    message.AddString(U("a.pdf"));
    message.AddStringID(2453);
    EXPECT_EQ(Utf8(message.GetText()), "Fichier « a.pdf » : Fin inattendue des données");
    EXPECT_EQ(Utf8(GLocalizedMessage(2452).GetText()), "Invalid data to decode");

    // A language without files falls back to enUS, and is looked for once.
    EXPECT_FALSE(GStringTable::SetLanguage(U("deDE")));
    GStringTable::GetCurrentLanguage(current);
    EXPECT_EQ(Utf8(current), "enUS");
    // This file comes too late: the failed search for deDE is remembered, so the next attempt does
    // not look in the folder again.
    WriteBytes(fDir.File("PV4010_deDE.lng"), EngineText("StringTable deDE UnicodeEncoding\nString 1, \"x\"\n"));
    EXPECT_FALSE(GStringTable::SetLanguage(U("deDE")));

    // The files on offer, read for their language.
    const GTable<GString>& available = GStringTable::GetAvailableLanguages();
    std::vector<std::string> codes;
    for (int32_t i = 0; i < available.Count(); ++i) codes.push_back(Utf8(available[i]));
    // deDE is on offer although it could not be selected, because this list is gathered from the
    // folder itself, where the file now exists.
    EXPECT_EQ(codes, (std::vector<std::string>{"enUS", "frFR", "deDE"}));

    // Disabled string files are not looked for.
    GStringTable::DisableStringFiles();
    GTable<GString> listed;
    // The old element shows that the list is emptied even when there is nothing to put into it.
    listed.Append(U("stale"));
    GStringTable::ListFileLanguages(listed);
    EXPECT_EQ(listed.Count(), 0);
    EXPECT_EQ(GStringTable::LoadLanguageFiles(U("itIT")), 0);
}

TEST_F(GStringFileTest, WriteStringFilesRoundTrip) {
    // Line feed only, so that the break in the Neutral text below is a single character and is
    // written as one \n escape.
    GBufferSetLineEnds(false, true);
    GStringTable::SetDumpFilePrefix(U("Dump"));
    GStringTableLanguage* neutral = GStringTable::GetOrCreateTable(U("Neutral"));
    // With no encoding given, the header names it Unknown and the text goes into a file in the
    // engine's Unicode form.
    neutral->Set(2000000, U("Palvenne \"Pro\"\ttab\nline"), nullptr);
    GStringTableLanguage* french = GStringTable::GetOrCreateTable(U("fr/../FR"));
    // Two encodings in one language lead to two files, since a file holds a single encoding.
    french->Set(5, U("cinq"), GStringTable::EncodingFromName(GBuffer("WinAnsiEncoding")));
    french->Set(6, U("six"), GStringTable::EncodingFromName(GBuffer("UnicodeEncoding")));

    // Neither folder level exists yet; writing has to create both.
    const std::string folder = fDir.File("out/deeper");
    GStringTable::WriteStringFiles(Path(folder));

    EXPECT_EQ(ReadBytes(folder + "/Dump__StringFile_Neutral_0.lng"),
              EngineText("StringTable Neutral Unknown\n"
                         "\tString\t2000000,\t\"Palvenne \\\"Pro\\\"\\ttab\\nline\"\n"
                         "EndStringTable\n"));
    // A language code from a file does not leave the folder.
    const bool winAnsiFirst = reinterpret_cast<uintptr_t>(GStringTable::EncodingFromName(GBuffer("WinAnsiEncoding"))) <
                              reinterpret_cast<uintptr_t>(GStringTable::EncodingFromName(GBuffer("UnicodeEncoding")));
    // The number at the end follows the order of the encodings' addresses, which can differ
    // between runs, so the expected name is worked out from them. Slashes become underscores in
    // the file name, while the header inside keeps the code unchanged.
    EXPECT_EQ(ReadBytes(folder + "/Dump__StringFile_fr_.._FR_" + (winAnsiFirst ? "0" : "1") + ".lng"),
              "StringTable fr/../FR WinAnsiEncoding\r\n\tString\t5,\t\"cinq\"\r\nEndStringTable\r\n");

    // The English file reads back to the same texts.
    GStringTable::Terminate();
    GStringTableLanguage* english = GStringTable::GetOrCreateTable(U("enUS"));
    // A line break in the text checks that it is escaped on writing and restored on reading.
    english->Set(2452, U("changed\nin memory"), GWinAnsiEncoding::Instance());
    GTable<int32_t> ids;
    english->GetIDs(ids);
    std::vector<std::pair<int32_t, std::string>> before;
    // The WinAnsi texts (the name of English in Japanese script is Unicode
    // and goes into a file of its own).
    for (int32_t i = 0; i < ids.Count(); ++i)
        if (english->Find(ids[i])->encoding == GWinAnsiEncoding::Instance())
            before.emplace_back(ids[i], Utf8(english->Find(ids[i])->text));
    const std::string second = fDir.File("second");
    GStringTable::WriteStringFiles(Path(second));
    GStringTable::Terminate();
    GStringTableLanguage* fresh = GStringTable::GetOrCreateTable(U("enUS"));
    // First use registers the built-in texts again, so most entries would match even if nothing
    // were read. This changed one matches only if the file replaces it.
    fresh->Set(2452, U("old"), nullptr);
    // The English texts also use two encodings, so the same address order decides which number the
    // WinAnsi file has.
    GStringFileReader reader(Path(second + "/Dump__StringFile_enUS_" + (winAnsiFirst ? "0" : "1") + ".lng"));
    reader.ReadFile();
    for (const auto& [id, text] : before) {
        const GStringTableEntry* entry = fresh->Find(id);
        // Stops before the entry is used if the file did not bring the id back.
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(Utf8(entry->text), text) << id;
        EXPECT_EQ(entry->encoding, GWinAnsiEncoding::Instance()) << id;
    }
}

TEST_F(GStringFileTest, DumpBesideTheProgram) {
    // On Linux this link leads to the running program, and the preferences file that switches
    // dumping on is looked for in the same folder.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    const std::string marker = (program.parent_path() / "PalvenneStringFiles.prefs").string();
    // A file left there would make the first dump write something, and the test would then
    // overwrite and delete it.
    ASSERT_FALSE(std::filesystem::exists(marker));
    GStringTable::SetDumpFilePrefix(U("Run"));
    GStringTable::DumpStringFiles(U("one"));  // no marker: nothing

    // Removes the marker even when an ASSERT leaves the test early; left behind, it would make the
    // next run fail at the check above.
    struct Remove {
        std::string path;
        ~Remove() { std::remove(path.c_str()); }
    } removeMarker{marker};
    {
        GPrefFileModule prefs(Path(marker), GUnicodeEncoding::Instance());
        // Sends the dump to the scratch folder instead of the program's own.
        prefs.Set(GBuffer("General"), GBuffer("OutputFolder"), GString(fDir.Path(), GUTF8Encoding::Instance()));
        prefs.Save();
    }
    // SetUp dropped the tables; this lookup makes them again, so there are texts to write.
    GStringTable::GetString(1);
    GStringTable::DumpStringFiles(U("two"));
    std::vector<std::string> runs;
    for (const auto& entry : std::filesystem::directory_iterator(fDir.File("StringFiles")))
        runs.push_back(entry.path().filename().string());
    // A single folder, from the second call. The first one, made without the marker, has left
    // nothing behind.
    ASSERT_EQ(runs.size(), 1u);
    const std::string suffix = "_" + std::to_string(::getpid());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(runs[0].rfind("strings from run two UTC_", 0), 0u) << runs[0];
    // The time of the run is not known in advance, so only its length is checked. The process id
    // at the end has a varying number of digits and is added separately.
    EXPECT_EQ(runs[0].size(), std::string("strings from run two UTC_ddmmyyyy_hhmmss").size() + suffix.size());
    EXPECT_EQ(runs[0].substr(runs[0].size() - suffix.size()), suffix);
    EXPECT_TRUE(std::filesystem::exists(fDir.File("StringFiles/" + runs[0] + "/Run__StringFile_enUS_0.lng")));
}
