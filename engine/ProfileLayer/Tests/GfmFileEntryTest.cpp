// File-database entries: the text form of information records (exact bytes,
// escapes, hostile blocks, a round trip over generated texts), unique names,
// the entries' records, link files checked against md5sum, and the factory
// registry that makes entries for paths.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <random>
#include <string>

#include "GBin2TextStream.h"
#include "GBufferUtilities.h"
#include "GDate.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GMemoryInStream.h"
#include "GMemoryOutStream.h"
#include "GText2BinStream.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GfmFileBaseFactory.h"
#include "GfmFileCollection.h"
#include "GfmFileInfo.h"
#include "GfmFileLink.h"
#include "GfmFileSingle.h"
#include "GfmInfoRecord.h"
#include "GmAcquiredFile.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "OvTestSupport.h"
#include "ProfileTestSupport.h"

namespace {

using gmtest::PathOf;
using gmtest::Text;

// Names the encoding so that characters beyond ASCII in the tests' literals are read as UTF-8.
GString EntryTestText(const std::string& utf8) { return GString(utf8.c_str(), GUTF8Encoding::Instance()); }

// Returns the bytes of a record as they would stand in a file. The inner scope ends the writer and
// then the stream before the buffer is read, so nothing they still hold can be missed.
std::string EntryTestWrite(const GfmInfoRecord& record, const GEncoding* encoding) {
    GBuffer bytes;
    {
        GMemoryOutStream out(bytes);
        GText2BinStream writer(out, encoding);
        WriteInfoText(record, writer);
    }
    return Text(bytes);
}

// Takes the length from the string and not from a terminator, since UTF-16 text contains null
// bytes. On failure the record may still hold the pairs read up to the error, and a test below
// counts them.
bool EntryTestRead(const std::string& bytes, GfmInfoRecord& record, const GEncoding* encoding) {
    const GBuffer buffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    GMemoryInStream in(buffer);
    GBin2TextStream reader(in, encoding);
    return ReadInfoText(record, reader);
}

// Gives "<absent>" for a missing key, so that a key that is not there can be told from one with an
// empty value.
std::string EntryTestValue(const GfmInfoRecord& record, const char* key) {
    GString value;
    if (!GfmGetInfo(record, key, value)) return "<absent>";
    return Text(value);
}

// The platform line end that "\n" in a file reads as.
std::string EntryTestLineEnd() {
    GString end;
    GLineEndString(end);
    return Text(end);
}

// Binary mode keeps the bytes as given, which matters for the tests that depend on exact line
// ends.
void EntryTestWriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Pins the written form byte for byte: a quote, a backslash and a tab each become a two-character
// escape, and the pair CR LF becomes a single \n escape.
TEST(GfmInfoRecordText, WrittenExactlyAndReadBack) {
    GfmInfoRecord record;
    GfmSetInfo(record, "Name", EntryTestText("a\"b\\c\td\r\ne"));
    const std::string written = EntryTestWrite(record, GUTF8Encoding::Instance());
    EXPECT_EQ(written, "#BEGINDICT\r\n\"Name\" \"a\\\"b\\\\c\\td\\ne\"\r\n#ENDDICT\r\n");
    GfmInfoRecord back;
    ASSERT_TRUE(EntryTestRead(written, back, GUTF8Encoding::Instance()));
    // The escape for a line end does not remember which one was written, so CR LF comes back as
    // whatever the platform uses.
    EXPECT_EQ(EntryTestValue(back, "Name"), "a\"b\\c\td" + EntryTestLineEnd() + "e");
    EXPECT_EQ(back.Count(), 1);
}

TEST(GfmInfoRecordText, BlocksThatReadAndBlocksThatFail) {
    // A block, whether it must read, and how many pairs the record holds afterwards. The count is
    // checked on failure as well: a bad third line gives false but leaves the one pair before it
    // in the record.
    struct Case {
        const char* text;
        bool ok;
        int32_t pairs;
    } cases[] = {
        {"#BEGINDICT\r\n\"A\" \"1\"\r\n#ENDDICT\r\n", true, 1},
        {"  #BEGINDICT\n\n\"A\"   \"1\"  trailing words\n\"B\" \"2\"\n#END\n", true, 2},
        {"#BEGINDICT\r\n\"A\" \"1\"\r\n#BEGINDICT\r\n\"B\" \"2\"\r\n", true, 1},  // any "#" word ends it
        {"#BEGINDICT\r\n\"A\" \"1\"\r\n\"A\" \"2\"\r\n#ENDDICT\r\n", true, 1},     // the later value wins
        {"BEGINDICT\r\n\"A\" \"1\"\r\n#ENDDICT\r\n", false, 0},
        {"", false, 0},
        {"#BEGINDICT\r\n\"A\" \"1\"\r\nA \"2\"\r\n#ENDDICT\r\n", false, 1},
        {"#BEGINDICT\r\n\"A\" \"1\"\r\n\"B\"\r\n#ENDDICT\r\n", false, 1},
        {"#BEGINDICT\r\n\"A\" \"1\"\r\n", false, 1},
        {"#BEGINDICT\r\n\"A\" \"unterminated\r\n", false, 0},
        {"#BEGINDICT\r\n\"A", false, 0},
    };
    for (const Case& c : cases) {
        GfmInfoRecord record;
        EXPECT_EQ(EntryTestRead(c.text, record, GUTF8Encoding::Instance()), c.ok) << c.text;
        EXPECT_EQ(record.Count(), c.pairs) << c.text;
    }
    GfmInfoRecord record;
    // Case 3 holds the key "A" twice. The count of 1 above shows that the values were merged, and
    // this shows that the second one was kept.
    ASSERT_TRUE(EntryTestRead(cases[3].text, record, GUTF8Encoding::Instance()));
    EXPECT_EQ(EntryTestValue(record, "A"), "2");
    // The line that ends a block is consumed: the next block follows.
    const std::string two = "#BEGINDICT\r\n\"A\" \"1\"\r\n#ENDDICT\r\n#BEGINDICT\r\n\"B\" \"2\"\r\n#ENDDICT\r\n";
    const GBuffer buffer(two.data(), static_cast<int32_t>(two.size()));
    GMemoryInStream in(buffer);
    GBin2TextStream reader(in, GUTF8Encoding::Instance());
    ASSERT_TRUE(ReadInfoText(record, reader));
    // Reads into the same record as the call before. "A" is gone afterwards, so reading clears
    // what the record held and does not merge the two blocks.
    ASSERT_TRUE(ReadInfoText(record, reader));
    EXPECT_EQ(EntryTestValue(record, "B"), "2");
    EXPECT_EQ(EntryTestValue(record, "A"), "<absent>");
    // Both blocks are used up, so a further read reports failure. A caller can therefore read
    // blocks until one fails.
    EXPECT_FALSE(ReadInfoText(record, reader));
}

// Each block breaks exactly one limit, by one, and is otherwise well formed, so a failure can only
// come from that limit.
TEST(GfmInfoRecordText, OversizedBlocksFail) {
    std::string many = "#BEGINDICT\r\n";
    // The loop runs up to and including the limit, which makes one pair too many. The keys are
    // numbered because equal keys would merge and stay below it.
    for (int32_t i = 0; i <= kGfmMaxRecordPairs; ++i) many += "\"k" + std::to_string(i) + "\" \"v\"\r\n";
    many += "#ENDDICT\r\n";
    GfmInfoRecord record;
    EXPECT_FALSE(EntryTestRead(many, record, GUTF8Encoding::Instance()));
    // ASCII letters take one unit each, so the number of characters is the number of units the
    // limit counts.
    const std::string longKey = "#BEGINDICT\r\n\"" + std::string(kGfmMaxRecordKeyUnits + 1, 'k') + "\" \"v\"\r\n#ENDDICT\r\n";
    EXPECT_FALSE(EntryTestRead(longKey, record, GUTF8Encoding::Instance()));
    const std::string longValue =
        "#BEGINDICT\r\n\"k\" \"" + std::string(kGfmMaxRecordValueUnits + 1, 'v') + "\"\r\n#ENDDICT\r\n";
    EXPECT_FALSE(EntryTestRead(longValue, record, GUTF8Encoding::Instance()));
}

// Generated keys and values, with every character the escapes touch and text
// beyond ASCII (a surrogate pair included), come back equal in both file
// encodings (line ends as the platform writes them). The texts are made as
// UTF-16, the engine's own form of text.
std::u16string EntryTestUnits(const GString& text) {
    // Converts a copy, so the caller's text keeps its own encoding. Units are compared rather than
    // characters, which makes a surrogate pair count as two.
    GString unicode(text);
    unicode.ConvertToUnicode();
    std::u16string units;
    for (int32_t i = 0; i < unicode.UnitLength(); ++i) units += unicode.UnitAt(i);
    return units;
}

TEST(GfmInfoRecordText, GeneratedRecordsComeBackEqual) {
    // The fixed seed makes each run produce the same records, so a failing round can be repeated
    // by its number.
    std::mt19937 random(20261218);
    // Holds each character that has an escape, and also a backslash followed by the letter n,
    // which must come back as two characters and not as a line end. Single CR and LF pieces may
    // fall next to each other and then form a pair.
    const std::vector<std::u16string> pieces = {u"a", u"Z", u"0", u" ", u"\t", u"\r", u"\n", u"\r\n", u"\n\r",
                                                u"\"", u"\\", u"#", u"\\n", u"\u00e9", u"\u4e2d", u"\U0001F600",
                                                u"'", u"\\\""};
    std::u16string lineEnd;
    {
        GString end;
        GLineEndString(end);
        lineEnd = EntryTestUnits(end);
    }
    // Works out what a text must read back as. CR LF and LF CR each count as one line end, while
    // two equal ones count as two. "\r\n\r" therefore gives two: the pair, then the CR left over.
    auto normalised = [&](const std::u16string& text) {
        std::u16string out;
        for (size_t i = 0; i < text.size(); ++i) {
            const char16_t c = text[i];
            if (c == u'\r' || c == u'\n') {
                // Skips the second half of a pair, which is the opposite character only; without
                // this a CR LF would be expected as two line ends.
                if (i + 1 < text.size() && text[i + 1] == (c == u'\r' ? u'\n' : u'\r')) ++i;
                out += lineEnd;
            } else {
                out += c;
            }
        }
        return out;
    };
    // The casts give both elements of the list one pointer type, which a loop over a braced list
    // needs.
    for (const GEncoding* encoding : {static_cast<const GEncoding*>(GUTF8Encoding::Instance()),
                                      static_cast<const GEncoding*>(GUnicodeEncoding::Instance())}) {
        for (int round = 0; round < 200; ++round) {
            GfmInfoRecord record;
            std::map<std::string, std::u16string> expected;
            const int pairs = static_cast<int>(random() % 6);
            for (int p = 0; p < pairs; ++p) {
                // The running number makes the keys of a record differ even when the random part
                // repeats, so the expected number of pairs equals the number set.
                const std::string key = "K" + std::to_string(p) + "_" + std::to_string(random() % 1000);
                std::u16string value;
                // 0 to 12 pieces, so empty values are generated too.
                const size_t n = random() % 13;
                for (size_t i = 0; i < n; ++i) value += pieces[random() % pieces.size()];
                // The length is given in bytes, two for each UTF-16 unit.
                record.Set(GName(GBuffer(key.c_str())),
                           GString(value.data(), static_cast<int32_t>(value.size() * 2), GUnicodeEncoding::Instance()));
                expected[key] = normalised(value);
            }
            GfmInfoRecord back;
            ASSERT_TRUE(EntryTestRead(EntryTestWrite(record, encoding), back, encoding)) << round;
            ASSERT_EQ(back.Count(), static_cast<int32_t>(expected.size()));
            for (const auto& pair : expected) {
                GString value;
                ASSERT_TRUE(GfmGetInfo(back, pair.first.c_str(), value));
                EXPECT_TRUE(EntryTestUnits(value) == pair.second) << round << " " << pair.first;
            }
        }
    }
}

// A number in brackets at the end is counted up, with or without a space before it, and anything
// else gets " (2)" added. A number does not count when nothing stands before it, when it has
// leading zeros or when it is too large, so "A(007)" becomes "A(007) (2)".
TEST(GfmNames, NextNameVariant) {
    struct Case {
        const char* name;
        // 0 means no limit. Otherwise the name is cut and the number kept: with 10, " (2)" takes 4
        // and leaves "Long n"; with 8, counting 99 up to 100 needs 5 characters and leaves only
        // "Nam".
        int32_t maxLength;
        const char* next;
    } cases[] = {
        {"Name", 0, "Name (2)"},           {"Name (2)", 0, "Name (3)"},       {"Name(9)", 0, "Name(10)"},
        {"Report (x)", 0, "Report (x) (2)"}, {"(5)", 0, "(5) (2)"},         {"A(7)", 0, "A(8)"},
        {"A(007)", 0, "A(007) (2)"},       {"A(-1)", 0, "A(0)"},              {"Long name here", 10, "Long n (2)"},
        {"Name (99)", 8, "Nam(100)"},      {"", 0, " (2)"},                   {"x)", 0, "x) (2)"},
        {"A(99999999999999999999)", 0, "A(99999999999999999999) (2)"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(NextNameVariant(EntryTestText(c.name), c.maxLength)), c.next) << c.name;
}

// Characters that separate paths or are reserved in file names each become "_". The names "." and
// ".." are replaced as a whole because they mean folders, while "..." and ".hidden" are ordinary
// names and stay.
TEST(GfmNames, FileNamesNeverLeaveTheirFolder) {
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"a/b", "a_b"}, {"..", "__"}, {".", "_"}, {"", "_"}, {"a:b*c?d\"e<f>g|h\\i", "a_b_c_d_e_f_g_h_i"},
        {"../../etc", ".._.._etc"}, {"...", "..."}, {".hidden", ".hidden"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(GfmFileNameFrom(EntryTestText(c.name))), c.file) << c.name;
}

// Gives each test an empty folder "db" and both file types, but no client. Tests register one
// themselves, because several of them check what happens without it.
class GfmEntryTest : public gmtest::TempFolderTest {
protected:
    void SetUp() override {
        gmtest::TempFolderTest::SetUp();
        fTrash.reset(new ovtest::ScopedEnv("XDG_DATA_HOME", fScratch.File("xdg")));
        mkdir(fScratch.File("db").c_str(), 0700);
        fActionType = GFileType::FindByKind(kFileTypeActionList);
        fProfileType = GFileType::FindByKind(kFileTypeVudurudizProfile);
    }
    // UnregisterAll destroys the registered clients, so the raw client pointers that tests keep
    // are valid only until here.
    void TearDown() override {
        GfmFileBaseFactory::Instance().UnregisterAll();
        fTrash.reset();
        gmtest::TempFolderTest::TearDown();
    }
    std::string File(const std::string& name) const { return fScratch.File("db/" + name); }
    // An empty name would leave a slash at the end, so tests that need the folder itself take its
    // path from fScratch.
    GPathName Path(const std::string& name) const { return PathOf(File(name)); }

    // A stored action list with the given name, author and description.
    void MakeList(const std::string& name, const std::string& listName, const std::string& author = "",
                  const std::string& description = "") {
        GmActionListFile file(Path(name), true);
        file.GetActionList()->SetName(EntryTestText(listName));
        // An author or description that is not given is left unset in the file, not stored as
        // empty text.
        if (!author.empty()) file.GetActionList()->SetAuthor(EntryTestText(author));
        if (!description.empty()) file.GetActionList()->SetDescription(EntryTestText(description));
        ASSERT_TRUE(file.WriteToFile());
    }

    std::unique_ptr<ovtest::ScopedEnv> fTrash;
    GFileType* fActionType = nullptr;
    GFileType* fProfileType = nullptr;
};

typedef gmtest::ActionListClient EntryTestClient;

// Takes an entry from file to record to text and back, then compares the copy with the first entry
// field by field. At the end the date of the file is changed to show that the copy still checks
// itself against the disk.
TEST_F(GfmEntryTest, ASingleFileRecordComesBackWhole) {
    MakeList("Checks.kxl", "Checks", "Ann", "line one\rline two");
    GfmFileBaseFactory::Instance().RegisterClient(fActionType, new EntryTestClient(), true);
    GfmFileRef entry = GfmFileBaseFactory::Instance().CreateSingle(Path("Checks.kxl"), fActionType, false);
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->GetKind(), GfmFileBase::kSingle);
    // An extra value is the caller's own. In the record its key gets the prefix "QV_", which keeps
    // it apart from built-in keys such as "Name", and the prefix is gone again after reading.
    entry->GetExtraValues().Set(GName("Colour"), EntryTestText("red"));
    GString text;
    entry->GetDescription(text);
    // The description was stored with a lone CR between its lines, and the entry gives it out with
    // the platform's line end.
    EXPECT_EQ(Text(text), "line one" + EntryTestLineEnd() + "line two");
    EXPECT_FALSE(entry->IsOutdated());

    GfmInfoRecord record;
    entry->WriteInfo(record);
    EXPECT_EQ(EntryTestValue(record, "InfoType"), "File");
    EXPECT_EQ(EntryTestValue(record, "FileType"), "kxl");
    EXPECT_EQ(EntryTestValue(record, "QV_Colour"), "red");
    EXPECT_EQ(EntryTestValue(record, "Company"), "<absent>");  // empty: no key
    EXPECT_EQ(EntryTestValue(record, "Author"), "Ann");

    GfmInfoRecord back;
    ASSERT_TRUE(EntryTestRead(EntryTestWrite(record, GUnicodeEncoding::Instance()), back, GUnicodeEncoding::Instance()));
    GfmFileRef copy = GfmFileBaseFactory::Instance().CreateFromInfo(back, fActionType);
    ASSERT_TRUE(copy);
    GfmFileSingle* single = static_cast<GfmFileSingle*>(copy.Get());
    EXPECT_EQ(single->GetPathName(), entry->GetPathName());
    EXPECT_EQ(single->GetFileType(), fActionType);
    EXPECT_TRUE(single->GetModificationDate() == static_cast<GfmFileSingle*>(entry.Get())->GetModificationDate());
    // Runs the same comparison over four getters through member pointers. All four fill a string
    // passed to them, which is what lets them share a loop.
    for (auto get : {&GfmFileBase::GetName, &GfmFileBase::GetAuthor, &GfmFileBase::GetCompany,
                     &GfmFileBase::GetDescription}) {
        GString a, b;
        ((*entry).*get)(a);
        ((*copy).*get)(b);
        EXPECT_EQ(Text(a), Text(b));
    }
    GString colour;
    ASSERT_TRUE(copy->GetExtraValues().Get(GName("Colour"), colour));
    EXPECT_EQ(Text(colour), "red");
    EXPECT_FALSE(copy->IsOutdated());
    // The file changes on disk: the entry is outdated.
    const GDate later(1, 1, 2030, 0, 0, 0, true);
    GFileSystem::SetModificationDate(Path("Checks.kxl"), later);
    EXPECT_TRUE(copy->IsOutdated());
}

// Entries are made from the record alone. Nothing creates these paths on disk, yet a record with
// type and path is enough for a file or a folder, so existence is a matter for later checks.
TEST_F(GfmEntryTest, RecordsWithoutRequiredKeysMakeNoEntry) {
    struct Case {
        const char* infoType;
        const char* pathName;
        bool made;
    } cases[] = {
        {"File", "/x/a.kxl", true},        {"File", nullptr, false},    {"Collection", "/x", true},
        {"Collection", nullptr, false},    {"UnknownFile", "/x", false}, {"SortingInfoFile", "/x", false},
        {"Link", "/x/l.ln_", false},  // a link needs its original, type and checksum
    };
    for (const Case& c : cases) {
        GfmInfoRecord record;
        GfmSetInfo(record, "InfoType", GString(c.infoType));
        // A null path leaves the key out of the record altogether, which is the case being tested,
        // and not the same as an empty path.
        if (c.pathName) GfmSetInfo(record, "PathName", GString(c.pathName));
        EXPECT_EQ(static_cast<bool>(GfmFileBaseFactory::Instance().CreateFromInfo(record, fActionType)), c.made)
            << c.infoType;
    }
    // Without "InfoType" there is nothing to choose a kind of entry by, so no entry is made.
    GfmInfoRecord none;
    EXPECT_FALSE(GfmFileBaseFactory::Instance().CreateFromInfo(none, fActionType));
}

// The file type in a record may be a word such as "PDFProfile" or an extension such as "qvp", and
// both lead to the same type object.
TEST_F(GfmEntryTest, CollectionsReadTheirTypeByWordOrExtension) {
    struct Case {
        const char* fileType;
        GFileType* type;
    } cases[] = {{"PDFProfile", fProfileType}, {"ActionList", fActionType}, {"kxl", fActionType},
                 {"qvp", fProfileType},        {"", nullptr}};
    for (const Case& c : cases) {
        GfmInfoRecord record;
        GfmSetInfo(record, "InfoType", GString("Collection"));
        GfmSetInfo(record, "PathName", PathOf(File("")).GetString());
        GfmSetInfo(record, "FileType", GString(c.fileType));
        // The record claims that the folder is broken although it exists. The entry repeats the
        // claim until it is refreshed, and reports itself outdated because the disk disagrees.
        GfmSetInfo(record, "Broken", GString("true"));
        // No type is passed along, so the type that comes out can only have been read from the
        // record.
        GfmFileRef entry = GfmFileBaseFactory::Instance().CreateFromInfo(record, nullptr);
        ASSERT_TRUE(entry) << c.fileType;
        EXPECT_EQ(entry->GetFileType(), c.type) << c.fileType;
        EXPECT_TRUE(entry->IsBroken());
        EXPECT_TRUE(entry->IsOutdated());  // the folder is there after all
    }
    GfmFileCollection missing(Path("gone"), fActionType);
    EXPECT_TRUE(missing.IsBroken());
    // A missing folder is broken but not outdated: what the entry says agrees with the disk, so a
    // refresh would change nothing.
    EXPECT_FALSE(missing.IsOutdated());
    GfmInfoRecord record;
    missing.WriteInfo(record);
    EXPECT_EQ(EntryTestValue(record, "Broken"), "true");
    // Types are read in both forms but written as the extension.
    EXPECT_EQ(EntryTestValue(record, "FileType"), "kxl");
    GString name;
    missing.GetName(name);
    EXPECT_EQ(Text(name), "gone");
}

TEST_F(GfmEntryTest, NewSubCollectionsTakeTheNextFreeName) {
    GfmFileCollection folder(PathOf(fScratch.File("db")), fActionType);
    mkdir(File("Name").c_str(), 0700);
    // A plain file blocks a name just as a folder does, so the new folder must skip "Name (2)" and
    // become "Name (3)".
    EntryTestWriteFile(File("Name (2)"), "");
    GPathName made;
    folder.CreateSubCollection(EntryTestText("Name"), made);
    EXPECT_EQ(Text(made.GetString()), File("Name (3)"));
    EXPECT_TRUE(GFileSystem::FolderExists(made));
    // Names from outside never reach beyond the folder.
    for (const char* hostile : {"..", "../escape", "/abs"}) {
        folder.CreateSubCollection(EntryTestText(hostile), made);
        // File("") ends in a slash, which is cut off to compare with the parent path. Each hostile
        // name must end up directly inside the folder.
        EXPECT_EQ(Text(made.GetParent().GetString()), File("").substr(0, File("").size() - 1)) << hostile;
    }
    EXPECT_FALSE(GFileSystem::FolderExistsNoThrow(PathOf(fScratch.File("escape"))));
    // The listing leaves hidden files out.
    EntryTestWriteFile(File(".infofile"), "");
    GTable<GPathName> children;
    folder.ListFolder(children);
    for (int32_t i = 0; i < children.Count(); ++i) EXPECT_NE(Text(children[i].GetLeafName()), ".infofile");
    // Name, Name (2), Name (3), "__" and "_abs"; ".._escape" is hidden.
    EXPECT_EQ(children.Count(), 5);
    GfmFileCollection gone(Path("gone"), fActionType);
    // The table still holds five paths from the listing above, so this shows that listing a
    // missing folder empties it and is not an error.
    gone.ListFolder(children);
    EXPECT_EQ(children.Count(), 0);
}

// The number goes in front of the extension, so "Report.kxl" with two names taken becomes "Report
// (3).kxl" and keeps its type.
TEST_F(GfmEntryTest, UniqueNamesKeepTheExtensionAndFitTheLength) {
    EntryTestWriteFile(File("Report.kxl"), "");
    EntryTestWriteFile(File("Report (2).kxl"), "");
    GPathName path = Path("Report.kxl");
    MakeUniqueName(path, 0);
    EXPECT_EQ(Text(path.GetLeafName()), "Report (3).kxl");
    path = Path("A very long report name.kxl");
    // The limit covers the whole file name. ".kxl" takes 4 of the 12, which leaves 8 for "A very
    // l"; no number is added because the shortened name is free.
    MakeUniqueName(path, 12);
    EXPECT_EQ(Text(path.GetLeafName()), "A very l.kxl");
    path = Path(".infofile");
    // The leading dot belongs to the name. No such file exists in this folder, so the name stays
    // as it is.
    MakeUniqueName(path, 0);
    EXPECT_EQ(Text(path.GetLeafName()), ".infofile");
}

TEST_F(GfmEntryTest, CopiesIntoAFolderNeverOverwrite) {
    mkdir(File("into").c_str(), 0700);
    EntryTestWriteFile(File("a.kxl"), "first");
    // The two files have the same name but different contents, so reading them afterwards shows
    // whether the copy overwrote the old one or went beside it.
    EntryTestWriteFile(File("into/a.kxl"), "old");
    GfmFileCollection folder(Path("into"), fActionType);
    GPathName copy;
    folder.CopyInto(Path("a.kxl"), copy);
    EXPECT_NE(copy, Path("into/a.kxl"));
    EXPECT_EQ(ovtest::ReadFileBytes(File("into/a.kxl")), "old");
    EXPECT_EQ(ovtest::ReadFileBytes(Text(copy.GetString())), "first");
    EXPECT_EQ(Text(copy.GetParent().GetString()), File("into"));
    folder.DeletePath(copy);
    EXPECT_FALSE(GFileSystem::FileExistsNoThrow(copy));
    folder.DeletePath(Path("into/none"));  // nothing there: nothing happens
}

// The new file is named after the description of its type, while the wanted name is stored inside
// it. Creating a second file therefore clashes on the file name even though "Again" differs from
// "Fresh".
TEST_F(GfmEntryTest, CreateFileSavesANewNamedFileOfTheType) {
    GfmFileCollection folder(PathOf(fScratch.File("db")), fActionType);
    GPathName made;
    folder.CreateFile(EntryTestText("Fresh"), made);
    EXPECT_TRUE(made.GetString().IsEmpty());  // no client yet
    GfmFileBaseFactory::Instance().RegisterClient(fActionType, new EntryTestClient(), true);
    folder.CreateFile(EntryTestText("Fresh"), made);
    ASSERT_FALSE(made.GetString().IsEmpty());
    GString description;
    GFileType::GetDescription(*fActionType, description);
    EXPECT_EQ(Text(made.GetLeafName()), Text(GfmFileNameFrom(description)) + ".kxl");
    // Opened anew from disk with false, where creating a list uses true, so the check sees what
    // was really saved.
    GmActionListFile file(made, false);
    ASSERT_TRUE(file.IsValid());
    GString name;
    file.GetActionList()->GetName(name);
    EXPECT_EQ(Text(name), "Fresh");
    GPathName second;
    folder.CreateFile(EntryTestText("Again"), second);
    EXPECT_EQ(Text(second.GetLeafName()), Text(GfmFileNameFrom(description)) + " (2).kxl");
    // The new file is built under a temporary name first, and none of those may be left behind.
    EXPECT_TRUE(TempFiles("tmpAcquiredFile_").empty());
}

// Follows a link file through its life: created for an original, checked as bytes, read back by
// path, then read again after the original has been deleted.
TEST_F(GfmEntryTest, LinkFilesCarryTheOriginalsDigest) {
    // The tab and the quotes in the description are there to show that link files use the same
    // escapes as other records.
    MakeList("Original.kxl", "Press checks", "Ann", "for\tthe \"press\"");
    GfmFileBaseFactory& factory = GfmFileBaseFactory::Instance();
    factory.RegisterClient(fActionType, new EntryTestClient(), true);
    GfmFileRef original = factory.CreateSingle(Path("Original.kxl"), fActionType, false);
    ASSERT_TRUE(original);
    mkdir(File("links").c_str(), 0700);
    GfmFileRef link = factory.CreateLinkFile(Path("links/Press checks.ln_"), *original);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetKind(), GfmFileBase::kLink);
    EXPECT_FALSE(link->IsBroken());
    GfmFileLink* asLink = static_cast<GfmFileLink*>(link.Get());
    // The digest is compared with an independent tool where one is installed. md5sum prints 32 hex
    // digits and then the file name, so only the first 32 characters are taken.
    if (ovtest::HaveTool("md5sum")) {
        std::string out;
        ASSERT_EQ(ovtest::RunToolCapture({"md5sum", File("Original.kxl")}, out), 0);
        EXPECT_EQ(Text(asLink->GetOriginalCheckSum()), out.substr(0, 32));
    }
    // The link file is a plain UTF-8 record.
    const std::string bytes = ovtest::ReadFileBytes(File("links/Press checks.ln_"));
    // These 12 bytes are the opening word and its line end. Finding them at position 0 also shows
    // that no byte order mark is written, unlike in the cache file.
    EXPECT_EQ(bytes.compare(0, 12, "#BEGINDICT\r\n"), 0);
    EXPECT_NE(bytes.find("\"InfoType\" \"Link\"\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\"Original\" \"" + File("Original.kxl") + "\"\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\"Description\" \"for\\tthe \\\"press\\\"\"\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\"FileType\" \"kxl\"\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("PathName"), std::string::npos);  // no state in the file
    EXPECT_EQ(bytes.substr(bytes.size() - 10), "#ENDDICT\r\n");
    EXPECT_TRUE(asLink->IsOriginalOf(*original));
    EXPECT_TRUE(TempFiles("tmpGfmRecord_").empty());  // written aside, nothing left behind

    // Read back through the path, as the database finds it.
    GfmFileRef read = factory.CreateForPath(Path("links/Press checks.ln_"), fActionType);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetKind(), GfmFileBase::kLink);
    GString name;
    read->GetName(name);
    EXPECT_EQ(Text(name), "Press checks");
    EXPECT_FALSE(read->IsBroken());
    EXPECT_FALSE(read->IsOutdated());
    // The link records type "kxl", so asking for it as a profile gives no entry, although the file
    // itself is in order.
    EXPECT_FALSE(factory.ReadLinkFile(Path("links/Press checks.ln_"), fProfileType, false));  // another type

    // The original goes: the link reads, refreshes and reports broken.
    ASSERT_EQ(unlink(File("Original.kxl").c_str()), 0);
    GfmFileRef broken = factory.ReadLinkFile(Path("links/Press checks.ln_"), fActionType, false);
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->IsBroken());
    // Outside the database: broken and never outdated.
    GfmFileRef outside = factory.ReadLinkFile(Path("links/Press checks.ln_"), fActionType, true);
    ASSERT_TRUE(outside);
    EXPECT_TRUE(outside->IsBroken());
    // Both entries come from the same file and see the same new date. Only the one read as part of
    // the database reacts to it; the other stays as it was read.
    GFileSystem::SetModificationDate(Path("links/Press checks.ln_"), GDate(1, 1, 2035, 0, 0, 0, true));
    EXPECT_FALSE(outside->IsOutdated());
    EXPECT_TRUE(broken->IsOutdated());
}

TEST_F(GfmEntryTest, DamagedLinkFilesAreNoLinks) {
    // A valid record without its closing line. The cases add their own ending, and the one that
    // uses it unchanged shows that the closing line is required.
    const std::string good = "#BEGINDICT\r\n\"InfoType\" \"Link\"\r\n\"Original\" \"/nowhere/a.kxl\"\r\n"
                             "\"OriginalCheckSum\" \"\"\r\n\"FileType\" \"kxl\"\r\n";
    // Version 1 and no version at all are accepted, version 2 is not. The large case puts
    // 2,097,152 spaces before a good record; spaces in front are allowed in a small block, so it
    // is the size that rules it out.
    struct Case {
        std::string bytes;
        bool link;
    } cases[] = {
        {good + "#ENDDICT\r\n", true},
        {good + "\"Version\" \"1\"\r\n#ENDDICT\r\n", true},
        {good + "\"Version\" \"2\"\r\n#ENDDICT\r\n", false},
        {good, false},
        {"#BEGINDICT\r\n\"InfoType\" \"Link\"\r\n\"FileType\" \"kxl\"\r\n#ENDDICT\r\n", false},
        {"%PDF-1.4\n", false},
        {"", false},
        {std::string(2 << 20, ' ') + good + "#ENDDICT\r\n", false},  // too big for a link file
        {"#BEGINDICT\r\n\"" + std::string(100000, '\\'), false},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string name = "l" + std::to_string(i++) + ".ln_";
        EntryTestWriteFile(File(name), c.bytes);
        GfmFileRef link = GfmFileBaseFactory::Instance().ReadLinkFile(Path(name), fActionType, false);
        EXPECT_EQ(static_cast<bool>(link), c.link) << name;
        if (link) {
            // The originals named in these files do not exist. A link that reads correctly is
            // still an entry, only a broken one.
            EXPECT_TRUE(link->IsBroken());
        }
    }
}

// Checks the order in which the factory tries things: first the client, then folder, link file and
// single file. Without a client a folder still gets an entry but a list does not, since only the
// client can open lists.
TEST_F(GfmEntryTest, CreateForPathTriesClientFolderLinkSingleInOrder) {
    GfmFileBaseFactory& factory = GfmFileBaseFactory::Instance();
    MakeList("List.kxl", "List");
    mkdir(File("Folder").c_str(), 0700);
    EntryTestWriteFile(File("notes.txt"), "plain text");
    // Without a client: folders and links, but no single files.
    EXPECT_EQ(factory.CreateForPath(Path("Folder"), fActionType)->GetKind(), GfmFileBase::kCollection);
    EXPECT_FALSE(factory.CreateForPath(Path("List.kxl"), fActionType));
    EXPECT_FALSE(factory.Acquire(Path("List.kxl"), fActionType));

    // The registry owns the client from the next line on. The pointer stays good until TearDown
    // and is used to steer the client and to read what it was asked.
    EntryTestClient* client = new EntryTestClient();
    factory.RegisterClient(fActionType, client, true);
    EXPECT_EQ(factory.FindClient(fActionType), client);
    EXPECT_EQ(factory.FindClient(fProfileType), nullptr);
    GfmFileRef single = factory.CreateForPath(Path("List.kxl"), fActionType);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->GetKind(), GfmFileBase::kSingle);
    EXPECT_FALSE(factory.CreateForPath(Path("notes.txt"), fActionType));
    EXPECT_FALSE(factory.CreateForPath(Path("missing.kxl"), fActionType));
    // What the client makes for a path wins over the built-in kinds.
    client->claimed = Path("List.kxl");
    GfmFileRef claimed = factory.CreateForPath(Path("List.kxl"), fActionType);
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->GetKind(), GfmFileBase::kCollection);
    // The client is told which kind is wanted: 0 when any will do, as here, and otherwise the
    // number passed to CreateByKind, as the checks below show.
    EXPECT_EQ(client->kinds.back(), 0);

    // The path is a folder, so asking for it as kind 3 gives nothing: CreateByKind does not fall
    // back to another kind that would fit.
    EXPECT_FALSE(factory.CreateByKind(Path("Folder"), fActionType, 3));
    EXPECT_EQ(factory.CreateByKind(Path("Folder"), fActionType, 1)->GetKind(), GfmFileBase::kCollection);
    EXPECT_EQ(client->kinds.back(), 1);
    // The claim is dropped first, because otherwise the client would answer for List.kxl with a
    // folder again.
    client->claimed = GPathName();
    EXPECT_EQ(factory.CreateByKind(Path("List.kxl"), fActionType, 2)->GetKind(), GfmFileBase::kSingle);
    EXPECT_EQ(client->kinds.back(), 2);
    EXPECT_FALSE(factory.CreateByKind(Path("List.kxl"), fActionType, 4));
    EXPECT_FALSE(factory.CreateCollection(Path("nowhere"), fActionType, false, false));
    // The third argument forces an entry for a folder that does not exist. It comes back broken,
    // where the call before it, without force, gives none.
    GfmFileRef forced = factory.CreateCollection(Path("nowhere"), fActionType, true, false);
    ASSERT_TRUE(forced);
    EXPECT_TRUE(forced->IsBroken());
    EXPECT_TRUE(factory.Acquire(Path("List.kxl"), fActionType));
}

// Counts its own destruction.
class EntryTestCountedClient : public EntryTestClient {
public:
    // Keeps a reference to the test's counter, so the counter must outlive the client.
    explicit EntryTestCountedClient(int& deaths) : fDeaths(deaths) {}
    ~EntryTestCountedClient() override { ++fDeaths; }
    int& fDeaths;
};

TEST_F(GfmEntryTest, RegisteringReplacesOnlyWhenAsked) {
    int deaths = 0;
    GfmFileBaseFactory& factory = GfmFileBaseFactory::Instance();
    EntryTestCountedClient* first = new EntryTestCountedClient(deaths);
    factory.RegisterClient(fActionType, first, true);
    // The registry owns a client from the call on, even one it turns down: with false the first
    // client stays and the new one is destroyed at once, which makes the count 1.
    factory.RegisterClient(fActionType, new EntryTestCountedClient(deaths), false);
    EXPECT_EQ(factory.FindClient(fActionType), first);
    EXPECT_EQ(deaths, 1);
    EntryTestCountedClient* second = new EntryTestCountedClient(deaths);
    // With true the new client takes the place of the first, which is destroyed and makes the
    // count 2.
    factory.RegisterClient(fActionType, second, true);
    EXPECT_EQ(factory.FindClient(fActionType), second);
    EXPECT_EQ(deaths, 2);
    // Registering the client that is already there must not destroy it, or the registry would keep
    // a pointer to a dead object.
    factory.RegisterClient(fActionType, second, true);  // the same client again
    EXPECT_EQ(deaths, 2);
    // Done here and not left to TearDown, which runs after "deaths" has gone out of scope; the
    // last client's destructor would then write to a variable that no longer exists.
    factory.UnregisterAll();
    EXPECT_EQ(deaths, 3);
}

// A file that no client recognises still gets an entry, which remembers only its path and date.
// The database can then skip the file until the date changes.
TEST_F(GfmEntryTest, UnknownFilesFollowTheirDate) {
    EntryTestWriteFile(File("notes.txt"), "x");
    GfmUnknownFile file(Path("notes.txt"));
    EXPECT_EQ(file.GetKind(), 0);
    EXPECT_FALSE(file.IsOutdated());
    GfmInfoRecord record;
    file.WriteInfo(record);
    EXPECT_EQ(EntryTestValue(record, "InfoType"), "UnknownFile");
    GfmUnknownFile back;
    // Reads into an empty entry, so the path and date compared below can only have come from the
    // record.
    ASSERT_TRUE(back.ReadInfo(record));
    EXPECT_EQ(back.GetPathName(), file.GetPathName());
    EXPECT_FALSE(back.IsOutdated());
    GFileSystem::SetModificationDate(Path("notes.txt"), GDate(1, 1, 2031, 0, 0, 0, true));
    EXPECT_TRUE(back.IsOutdated());
    // Without a date the entry could never tell that its file has changed, so a record that lacks
    // one is refused.
    GfmRemoveInfo(record, "ModificationDate");
    EXPECT_FALSE(back.ReadInfo(record));
}

}  // namespace
