/*
 * Checks preferences from their text form up to the registry that serves them by module id. Text
 * goes through GDictBufferReader into a table of groups, each a table of keys and values; memory
 * and file modules hold such tables, and static GPrefModule calls reach the modules registered
 * under an id. The registry and the line-end flags are shared by the whole process, so tests that
 * change them put them back. Modules on the stack are registered as not owned and must be
 * unregistered before they go out of scope. File tests work in scratch folders and compare raw
 * bytes, folder contents and rereads by a second module.
 */
#include "GASCIIEncoding.h"
#include "FileTestSupport.h"
#include "GBuffer.h"
#include "GDictBufferReader.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GMemoryInStream.h"
#include "GMemoryOutStream.h"
#include "GPathName.h"
#include "GPrefFileModule.h"
#include "GPrefMemoryModule.h"
#include "GPrefModule.h"
#include "GString.h"
#include "GTable.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GWinAnsiEncoding.h"
#include "PWin32SystemException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "OvTestSupport.h"
#include "StringTestSupport.h"

namespace {

using filetest::WriteText;
using strtest::Str;
using strtest::U16;
using strtest::U8;

namespace fs = std::filesystem;

// Binary mode keeps CR LF and byte-order marks as they are on disk. A file that cannot be opened
// gives an empty string, so a missing file shows up as a failed comparison.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// UTF-16LE bytes of an ASCII text (the tests' expected files are ASCII).
std::string UTF16LE(const std::string& ascii) {
    // The low byte comes first and the high byte is zero: 'A' becomes 41 00. This holds for
    // characters below 0x80 alone.
    std::string out;
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

// The engine's start-up makes "\n" in quoted strings read as CR LF, the
// platform's line break; the tests that read it do the same for their duration.
class PlatformLineEnds {
public:
    // Both old flags are read before the body changes them, and the destructor puts them back, so
    // tests that run later see the settings they would have had.
    PlatformLineEnds() : fCR(GBufferWritesCR()), fLF(GBufferWritesLF()) { GBufferSetLineEnds(true, true); }
    ~PlatformLineEnds() { GBufferSetLineEnds(fCR, fLF); }

private:
    bool fCR;
    bool fLF;
};

using PrefTable = std::map<std::string, std::map<std::string, std::string>>;

// Copies the table into sorted std::map form, which can be compared and printed. A negative entry
// index ends each loop. Naming a group in the map creates it, so a group without keys still
// appears, with an empty inner map.
PrefTable Dump(const GPrefTable& groups) {
    PrefTable out;
    for (int32_t g = groups.FirstEntry(); g >= 0; g = groups.NextEntry(g)) {
        auto& keys = out[Str(groups.KeyAt(g))];
        const GPrefGroup& group = groups.ValueAt(g);
        for (int32_t k = group.FirstEntry(); k >= 0; k = group.NextEntry(k))
            keys[Str(group.KeyAt(k))] = Str(group.ValueAt(k));
    }
    return out;
}

// Reads preferences text from memory: the table and the reader's answer.
bool ReadText(const std::string& bytes, PrefTable& table, const GEncoding* encoding = nullptr) {
    GPrefTable groups;
    // Left in place beforehand so that every use of this helper also checks that reading empties
    // the table first, even when the read is refused.
    groups.Set(GBuffer("stale"), GPrefGroup());
    GDictBufferReader<GBuffer, GString> reader(groups, GString("#BEGINPREFS"), GString("#ENDPREFS"));
    // The length is passed on its own because UTF-16 text holds zero bytes, at which a C string
    // would end.
    const GBuffer data(bytes.data(), static_cast<int32_t>(bytes.size()));
    GMemoryInStream stream(data);
    const bool result = reader.Read(stream, encoding);
    // Dumped whatever the answer was, since a failed read can still have kept the groups before
    // the damage.
    table = Dump(groups);
    return result;
}

// Keeps the registry empty around each test that uses it.
class PrefRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        // Covers the ids used by the tests of this fixture; ids without a module are passed over.
        // A test that registers another id needs it added here, or its module would stay
        // registered for the tests after it.
        for (int32_t id : {-5, -3, -2, 1, 2, 4, 7})
            GPrefModule::Unregister(id);
    }
};

// A memory module that counts its destruction and can fail to save.
class ProbeModule : public GPrefMemoryModule {
public:
    // The counter belongs to the caller, because it is read after the module is gone. It has to
    // outlive the module.
    explicit ProbeModule(int* destroyed = nullptr, bool failSave = false) : fDestroyed(destroyed), fFailSave(failSave) {}
    ~ProbeModule() override {
        if (fDestroyed) ++*fDestroyed;
    }
    void Save() override {
        // Counted before the possible throw, so a failed attempt counts too.
        ++saves;
        if (fFailSave) throw GSimpleException(2450);
        // Not reached when the save is made to fail, so nothing is stored then.
        GPrefMemoryModule::Save();
    }
    int saves = 0;

private:
    int* fDestroyed;
    bool fFailSave;
};

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    // Directory iteration has no fixed order, hence the sort before the names are compared.
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// ---------------------------------------------------------------------------
// The file form

TEST(GPrefFileModule, WritesTheDocumentedFileForm) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("a.prefs");
    GPrefFileModule module(GPathName(path.c_str()), GUnicodeEncoding::Instance());
    module.Set("General", "Unit", GString("mm"));
    module.Flush();
    // The byte-order mark comes first, then CR LF lines, with a blank line after the begin marker
    // and after each group. Names and values are quoted, the markers are not.
    const std::string expected = std::string("\xFF\xFE", 2) +
                                 UTF16LE("#BEGINPREFS\r\n\r\n\"General\"\r\n#BEGINDICT\r\n\"Unit\" \"mm\"\r\n"
                                         "#ENDDICT\r\n\r\n#ENDPREFS\r\n");
    EXPECT_EQ(ReadFileBytes(path), expected);
    EXPECT_FALSE(module.IsModified());
}

TEST(GPrefFileModule, EmptyModuleWritesOnlyTheMarkers) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("empty.prefs");
    GPrefFileModule module(GPathName(path.c_str()), GWinAnsiEncoding::Instance());
    // Setting and then removing the key leaves the module modified, with a group that has no keys.
    // The flush therefore does write a file, but leaves the empty group out of it.
    module.Set("Gone", "k", GString("v"));
    module.Remove("Gone", "k");
    module.Flush();
    EXPECT_EQ(ReadFileBytes(path), "#BEGINPREFS\r\n\r\n#ENDPREFS\r\n");
}

TEST(GPrefFileModule, EscapesValuesAndReadsLineBreaksBackAsCRLF) {
    // Needed for the reread at the end: the written \n escape turns into CR LF on reading because
    // of these flags.
    PlatformLineEnds lineEnds;
    ovtest::ScratchDir dir;
    const std::string path = dir.File("esc.prefs");
    GPrefFileModule module(GPathName(path.c_str()), GWinAnsiEncoding::Instance());
    // Tab, quote and backslash are each written as an escape, while the pair CR LF becomes a
    // single \n.
    module.Set("G", "k", GString("a\tb\"c\\d\r\ne"));
    module.Set("G", "cr", GString("x\ry"));
    module.Set("G", "lf", GString("x\ny"));
    // LF CR also counts as one break, not two, so x and y end up with one \n between them.
    module.Set("G", "lfcr", GString("x\n\ry"));
    module.Flush();
    const std::string text = ReadFileBytes(path);
    EXPECT_NE(text.find("\"k\" \"a\\tb\\\"c\\\\d\\ne\"\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"cr\" \"x\\ny\"\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"lfcr\" \"x\\ny\"\r\n"), std::string::npos) << text;

    GPrefFileModule reread(GPathName(path.c_str()), GWinAnsiEncoding::Instance());
    EXPECT_EQ(Str(reread.Get("G", "k")), "a\tb\"c\\d\r\ne");
    // The kind of line break is not kept in the file: CR, LF and LF CR all come back as CR LF.
    for (const char* key : {"cr", "lf", "lfcr"}) EXPECT_EQ(Str(reread.Get("G", key)), "x\r\ny") << key;
}

TEST(GPrefFileModule, RoundTripsEveryKindOfValue) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("sub/folder/all.prefs");  // missing folders are made
    const std::string tricky = "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC '\\q' \\x \t\"";
    const std::u16string astral = u"\U0001F600 \U00010400 \uFFFD";  // surrogate pairs
    {
        GPrefFileModule module(GPathName(path.c_str()), GUnicodeEncoding::Instance());
        // Registered as not owned, since the module lives on the stack and the registry must not
        // delete it.
        GPrefModule::Register(-3, &module, false);
        GPrefModule::SetString(-3, "Text", "unicode", U8(tricky));
        GPrefModule::SetString(-3, "Text", "astral", U16(astral));
        GPrefModule::SetString(-3, "Text", "empty", GString(""));
        GPrefModule::SetString(-3, "Text", "cstring", "plain ascii");
        GPrefModule::SetString(-3, "Text", "buffer", GBuffer("bytes here"));
        GPrefModule::SetBool(-3, "Typed", "yes", true);
        GPrefModule::SetBool(-3, "Typed", "no", false);
        // Both ends of the 32-bit range, where a conversion that negates or overflows would go
        // wrong.
        GPrefModule::SetInt(-3, "Typed", "min", INT32_MIN);
        GPrefModule::SetInt(-3, "Typed", "max", INT32_MAX);
        GPrefModule::SetObject(-3, "Typed", "path", GPathName(U8("/data/r\xC3\xA9sum\xC3\xA9/x y.pdf")));
        module.Set("With Space", "key with \"quote\"", GString("v"));
        // Empty strings are valid names for a group and for a key, and must survive the file form
        // as well.
        module.Set("", "", GString("empty names"));
        // Taken out of the registry before the block ends, or the registry would keep a pointer to
        // a destroyed module. The flush below works on the module directly and does not need the
        // registration.
        GPrefModule::Unregister(-3);
        module.Flush();
    }
    GPrefFileModule module(GPathName(path.c_str()), GUnicodeEncoding::Instance());
    GPrefModule::Register(-3, &module, false);
    // The accessors without an id search the registered modules, so this also goes through the
    // registry and not just the file.
    EXPECT_EQ(Str(GPrefModule::GetString("Text", "unicode")), tricky);
    EXPECT_EQ(GPrefModule::GetString("Text", "astral"), U16(astral));
    EXPECT_EQ(Str(GPrefModule::GetString("Text", "empty")), "");
    // An empty value and a missing key read the same through GetString; Has tells them apart.
    EXPECT_TRUE(module.Has("Text", "empty"));
    EXPECT_EQ(Str(GPrefModule::GetString("Text", "cstring")), "plain ascii");
    EXPECT_EQ(Str(GPrefModule::GetString("Text", "buffer")), "bytes here");
    EXPECT_TRUE(GPrefModule::GetBool("Typed", "yes"));
    EXPECT_FALSE(GPrefModule::GetBool("Typed", "no"));
    EXPECT_EQ(Str(module.Get("Typed", "no")), "false");
    EXPECT_EQ(GPrefModule::GetInt("Typed", "min"), INT32_MIN);
    EXPECT_EQ(GPrefModule::GetInt("Typed", "max"), INT32_MAX);
    GPathName p;
    GPrefModule::GetObject("Typed", "path", p);
    EXPECT_EQ(Str(p.GetString()), "/data/r\xC3\xA9sum\xC3\xA9/x y.pdf");
    EXPECT_EQ(Str(module.Get("With Space", "key with \"quote\"")), "v");
    EXPECT_EQ(Str(module.Get("", "")), "empty names");
    // The form with an output argument has to replace what the string held before.
    GString out("stale");
    GPrefModule::GetString("Text", "cstring", out);
    EXPECT_EQ(Str(out), "plain ascii");
    GPrefModule::Unregister(-3);
    // Reading values must not mark the module as changed, or each run would rewrite the file.
    EXPECT_FALSE(module.IsModified());
}

TEST(GPrefFileModule, EightBitEncodingWritesNoMarkAndReadsBack) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("ansi.prefs");
    {
        GPrefFileModule module(GPathName(path.c_str()), GWinAnsiEncoding::Instance());
        module.Set("G", "k", U8("caf\xC3\xA9 \xE2\x82\xAC"));
        module.Set("G", "lost", U8("\xE6\x97\xA5"));  // no WinAnsi character
        module.Flush();
    }
    const std::string bytes = ReadFileBytes(path);
    // The marker word is 11 characters long, so finding it in the first 11 bytes shows that no
    // byte-order mark precedes it.
    EXPECT_EQ(bytes.substr(0, 11), "#BEGINPREFS");
    EXPECT_NE(bytes.find("caf\xE9 \x80"), std::string::npos);
    // Opened with the Unicode encoding although the file is 8-bit. With no mark at the start the
    // text is taken as 8-bit, so the values still come back right.
    GPrefFileModule module(GPathName(path.c_str()), GUnicodeEncoding::Instance());
    EXPECT_EQ(Str(module.Get("G", "k")), "caf\xC3\xA9 \xE2\x82\xAC");
    // The character was already lost when the file was written: the encoding put @ in its place.
    EXPECT_EQ(Str(module.Get("G", "lost")), "@");
}

TEST(GPrefFileModule, KeysLoseWhatASCIICannotHold) {
    PrefTable table;
    ASSERT_TRUE(ReadText("#BEGINPREFS\r\n\"gr\xE9\"\r\n#BEGINDICT\r\n\"k\xE9y\" \"v\xE9\"\r\n#ENDDICT\r\n#ENDPREFS", table));
    // Group names and keys are converted to ASCII, where the byte E9 has no place and becomes @.
    // The value goes through no such step and keeps its character.
    EXPECT_EQ(table, (PrefTable{{"gr@", {{"k@y", "v\xC3\xA9"}}}}));
}

// ---------------------------------------------------------------------------
// Reading damaged and unusual text

struct ReadCase {
    const char* name;
    std::string text;
    // The answer and the kept table are independent: a stray word between groups gives false, yet
    // the group before it is kept.
    bool result;
    PrefTable table;
};

TEST(GDictBufferReader, ReadsDamagedAndUnusualText) {
    // The case named escapes expects \n to read as CR LF, which depends on these flags.
    PlatformLineEnds lineEnds;
    const std::string group1 = "\"A\"\r\n#BEGINDICT\r\n\"k\" \"v\"\r\n#ENDDICT\r\n";
    // A group enters the table once its dictionary has been read to an end, either a word starting
    // with # or the end of the text. A cut string, a stray word or a blank line inside it drops
    // the whole group and ends the reading, still with the answer true. False is left for a wrong
    // first word and for a stray word between groups. A repeated group replaces the earlier one
    // entirely, so x is gone in that case. An unknown escape such as \x keeps its backslash.
    const std::vector<ReadCase> cases = {
        {"empty text", "", false, {}},
        {"wrong first word", "#BEGINPREF\r\n" + group1 + "#ENDPREFS", false, {}},
        {"begin marker only", "#BEGINPREFS", true, {}},
        {"complete file", "#BEGINPREFS\r\n\r\n" + group1 + "\r\n#ENDPREFS\r\n", true, {{"A", {{"k", "v"}}}}},
        {"no end marker", "#BEGINPREFS\r\n" + group1, true, {{"A", {{"k", "v"}}}}},
        {"end marker ends the group", "#BEGINPREFS\r\n\"A\"\r\n#BEGINDICT\r\n\"k\" \"v\"\r\n#ENDPREFS\r\n", true,
         {{"A", {{"k", "v"}}}}},
        {"any # word ends the group", "#BEGINPREFS\n\"A\"\n#BEGINDICT\n\"k\" \"v\"\n#BEGINDICT junk\n\"B\"\n#BEGINDICT\n#ENDDICT",
         true, {{"A", {{"k", "v"}}}, {"B", {}}}},
        {"value cut off", "#BEGINPREFS\r\n" + group1 + "\"B\"\r\n#BEGINDICT\r\n\"k\" \"cut", true, {{"A", {{"k", "v"}}}}},
        {"key cut off", "#BEGINPREFS\r\n" + group1 + "\"B\"\r\n#BEGINDICT\r\n\"cu", true, {{"A", {{"k", "v"}}}}},
        {"backslash at the end", "#BEGINPREFS\r\n" + group1 + "\"B\"\r\n#BEGINDICT\r\n\"k\" \"x\\", true,
         {{"A", {{"k", "v"}}}}},
        {"group name cut off", "#BEGINPREFS\r\n" + group1 + "\"B", true, {{"A", {{"k", "v"}}}}},
        {"group without #BEGINDICT", "#BEGINPREFS\r\n" + group1 + "\"B\"\r\n\"k\" \"v\"\r\n#ENDDICT\r\n" + group1, true,
         {{"A", {{"k", "v"}}}}},
        {"key without value", "#BEGINPREFS\r\n\"B\"\r\n#BEGINDICT\r\n\"k\" v\r\n#ENDDICT\r\n", true, {}},
        {"stray word between groups", "#BEGINPREFS\r\n" + group1 + "junk\r\n" + group1, false, {{"A", {{"k", "v"}}}}},
        {"stray word inside a group", "#BEGINPREFS\r\n\"B\"\r\n#BEGINDICT\r\njunk\r\n#ENDDICT\r\n", true, {}},
        {"blank line inside a group", "#BEGINPREFS\r\n\"B\"\r\n#BEGINDICT\r\n\"a\" \"1\"\r\n\r\n\"b\" \"2\"\r\n#ENDDICT\r\n",
         true, {}},
        {"text after the value is ignored", "#BEGINPREFS\r\n\"A\"\r\n#BEGINDICT\r\n\"k\" \"v\" \"w\" tail\r\n\"j\"\t\"u\"\r\n#ENDDICT",
         true, {{"A", {{"k", "v"}, {"j", "u"}}}}},
        {"repeated key and group", "#BEGINPREFS\r\n\"A\"\r\n#BEGINDICT\r\n\"k\" \"1\"\r\n\"k\" \"2\"\r\n\"x\" \"3\"\r\n#ENDDICT\r\n"
                                   "\"A\"\r\n#BEGINDICT\r\n\"k\" \"4\"\r\n#ENDDICT\r\n",
         true, {{"A", {{"k", "4"}}}}},
        {"escapes", "#BEGINPREFS\r\n\"A\"\r\n#BEGINDICT\r\n\"k\" \"\\'\\\"\\\\\\t\\n\\x\\\\\"\r\n#ENDDICT", true,
         {{"A", {{"k", "'\"\\\t\r\n\\x\\"}}}}},
        {"lone CR and LF line ends", "#BEGINPREFS\r\"A\"\n#BEGINDICT\r\"k\" \"v\"\n\"j\" \"u\"\r#ENDDICT\n", true,
         {{"A", {{"k", "v"}, {"j", "u"}}}}},
        {"words after the end marker", "#BEGINPREFS\r\n" + group1 + "#ENDPREFS junk \"C\"", true, {{"A", {{"k", "v"}}}}},
        {"empty names", "#BEGINPREFS \"\" #BEGINDICT \"\" \"\" \r\n #ENDDICT", true, {{"", {{"", ""}}}}},
    };
    for (const ReadCase& c : cases) {
        PrefTable table;
        // The case name is printed with a failure, because the line number is the same for all of
        // them.
        EXPECT_EQ(ReadText(c.text, table), c.result) << c.name;
        EXPECT_EQ(table, c.table) << c.name;
    }
}

TEST(GDictBufferReader, DetectsTheByteOrderOfUTF16) {
    const std::string ascii = "#BEGINPREFS\r\n\"A\"\r\n#BEGINDICT\r\n\"k\" \"v\"\r\n#ENDDICT\r\n#ENDPREFS\r\n";
    const std::string little = std::string("\xFF\xFE", 2) + UTF16LE(ascii);
    // The mirror image of the little-endian text: mark FE FF, then a zero byte before each
    // character.
    std::string big = std::string("\xFE\xFF", 2);
    for (char c : ascii) {
        big.push_back('\0');
        big.push_back(c);
    }
    PrefTable table;
    EXPECT_TRUE(ReadText(little, table));
    EXPECT_EQ(table, (PrefTable{{"A", {{"k", "v"}}}}));
    EXPECT_TRUE(ReadText(big, table));
    EXPECT_EQ(table, (PrefTable{{"A", {{"k", "v"}}}}));
    // An odd trailing byte is dropped.
    EXPECT_TRUE(ReadText(little + "x", table));
    EXPECT_EQ(table, (PrefTable{{"A", {{"k", "v"}}}}));
    // UTF-16 without a mark is read as 8-bit text: its first word is not the marker.
    EXPECT_FALSE(ReadText(UTF16LE(ascii), table));
    // The table still held the group of the read before, so this also shows that a refused text
    // leaves nothing in it.
    EXPECT_TRUE(table.empty());
    // A given encoding is used as it is.
    EXPECT_TRUE(ReadText(ascii, table, GWinAnsiEncoding::Instance()));
    EXPECT_EQ(table, (PrefTable{{"A", {{"k", "v"}}}}));
}

// The reader is a template over the key type. This runs it with string keys, where the other tests
// use byte buffers as keys.
TEST(GDictBufferReader, StringKeyedTablesReadAlike) {
    GDict<GString, GDict<GString, GString>> groups;
    GDictBufferReader<GString, GString> reader(groups, GString("#BEGINPREFS"), GString("#ENDPREFS"));
    const GBuffer data("#BEGINPREFS\r\n\"Trace\"\r\n#BEGINDICT\r\n\"Level\" \"3\"\r\n#ENDDICT\r\n#ENDPREFS\r\n");
    GMemoryInStream stream(data);
    EXPECT_TRUE(reader.Read(stream, nullptr));
    const auto* group = groups.Lookup(GString("Trace"));
    // Lookup answers null for a missing key, so the test has to stop here and not go on to use the
    // pointer.
    ASSERT_NE(group, nullptr);
    const GString* value = group->Lookup(GString("Level"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(Str(*value), "3");
    // Keys are turned into ASCII in this form of the table too, and a string key carries that
    // encoding with it.
    EXPECT_EQ(group->KeyAt(group->FirstEntry()).Encoding(), GASCIIEncoding::Instance());
}

TEST(GDictBufferReader, MissingFileGivesAnEmptyTable) {
    ovtest::ScratchDir dir;
    GPrefTable groups;
    groups.Set(GBuffer("old"), GPrefGroup());
    GDictBufferReader<GBuffer, GString> reader(groups, GString("#BEGINPREFS"), GString("#ENDPREFS"));
    // A missing file counts as success with no preferences, unlike empty text given to Read, which
    // answers false. The old group is cleared all the same.
    EXPECT_TRUE(reader.ReadFile(GPathName(dir.File("none.prefs").c_str())));
    EXPECT_EQ(groups.Count(), 0);
}

// Damaged files never crash nor throw: random bytes spliced into, dropped
// from and cut off a valid file.
TEST(GDictBufferReader, SurvivesMutatedFiles) {
    // The starting text is written by a module itself, 4 groups of 4 keys, with values that need
    // escaping and a character beyond ASCII, so the edits can hit every kind of syntax.
    GBuffer valid;
    {
        GPrefMemoryModule module;
        for (int g = 0; g < 4; ++g)
            for (int k = 0; k < 4; ++k)
                module.Set(GBuffer(("G" + std::to_string(g)).c_str()), GBuffer(("k" + std::to_string(k)).c_str()),
                           U8("v\t\"\\\r\n\xC3\xA9" + std::to_string(k)));
        // Makes the text begin with the two bytes of the mark, which the odd rounds below cut off
        // again.
        module.SetEncoding(GUnicodeEncoding::Instance());
        GMemoryOutStream out(valid);
        module.WriteTo(out);
    }
    const std::string base = Str(valid);
    // The fixed seed makes the same edits on every run, so the round number printed with a failure
    // is enough to repeat it.
    std::mt19937 random(1234);
    // Characters the reader treats specially, and the bytes of the UTF-16 mark. Random bytes alone
    // would seldom hit them.
    const std::string specials = "\"\\#\r\n\t \xFF\xFE";
    for (int round = 0; round < 3000; ++round) {
        std::string text = base;
        if (round % 2) text = text.substr(2);  // drop the mark: read as 8-bit text
        const int edits = 1 + static_cast<int>(random() % 6);
        // A cut or an erase can leave the text empty, and the remainder by its size would then
        // divide by zero, so the loop stops there.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = random() % text.size();
            switch (random() % 4) {
                case 0: text[at] = specials[random() % specials.size()]; break;
                case 1: text.erase(at, 1 + random() % 8); break;
                case 2: text.insert(at, 1, static_cast<char>(random())); break;
                default: text.resize(at); break;
            }
        }
        PrefTable table;
        // What the reader answers and keeps is left open here, since a random edit may leave the
        // text valid. The test asks only that the call returns.
        ASSERT_NO_THROW(ReadText(text, table)) << round;
    }
}

TEST(GDictBufferReader, LargeValuesAndManyMarkersStayFlat) {
    // One value of 1 MiB, which shows that no fixed-size buffer limits a string.
    const std::string big(1 << 20, 'x');
    std::string text = "#BEGINPREFS\r\n\"A\"\r\n#BEGINDICT\r\n\"k\" \"" + big + "\"\r\n#ENDDICT\r\n";
    // The second # word ends the group just opened and the rest of the line is skipped, so G is
    // read 20000 times. A reader that called itself for each group would go 20000 calls deep here.
    for (int i = 0; i < 20000; ++i) text += "\"G\" #BEGINDICT #BEGINDICT\r\n";
    PrefTable table;
    EXPECT_TRUE(ReadText(text, table));
    // Each G replaces the one before it, so the many lines leave one empty group beside A.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table["A"]["k"], big);
    EXPECT_TRUE(table["G"].empty());
}

// ---------------------------------------------------------------------------
// Module state

TEST(GPrefModule, GetSetHasRemoveAndGroups) {
    GPrefMemoryModule module;
    EXPECT_FALSE(module.IsModified());
    // A missing key reads as an empty string and raises no error; Has is the way to know that it
    // is missing.
    EXPECT_TRUE(module.Get("G", "k").IsEmpty());
    EXPECT_FALSE(module.Has("G", "k"));
    module.Set("G", "k", GString("1"));
    module.Set("G", "k", GString("2"));
    module.Set("H", "j", GString("3"));
    EXPECT_TRUE(module.IsModified());
    EXPECT_EQ(Str(module.Get("G", "k")), "2");
    EXPECT_TRUE(module.Get("G", "nope").IsEmpty());

    // Cleared so that the flag seen below can only come from Remove. The same is done before
    // RemoveGroup further down.
    module.SetModified(false);
    module.Remove("G", "k");
    EXPECT_TRUE(module.IsModified());
    EXPECT_FALSE(module.Has("G", "k"));
    GTable<GBuffer> names;
    module.GetGroupNames(names);
    EXPECT_EQ(names.Count(), 2);  // the emptied group stays
    GTable<GBuffer> keys;
    module.GetKeys("H", keys);
    ASSERT_EQ(keys.Count(), 1);
    EXPECT_EQ(Str(keys[0]), "j");
    module.GetKeys("none", keys);
    // An unknown group leaves the caller's table as it was, so the one key is still that of the
    // call before.
    EXPECT_EQ(keys.Count(), 1);

    GPrefGroup group;
    // GetGroup, in contrast to GetKeys, clears the output first: the stale entry is gone after a
    // hit, and after a miss the group is empty.
    group.Set(GBuffer("stale"), GString("x"));
    EXPECT_TRUE(module.GetGroup("H", group));
    EXPECT_EQ(group.Count(), 1);
    EXPECT_FALSE(module.GetGroup("none", group));
    EXPECT_EQ(group.Count(), 0);

    module.SetModified(false);
    module.RemoveGroup("H");
    EXPECT_TRUE(module.IsModified());
    EXPECT_FALSE(module.Has("H", "j"));

    GPrefMemoryModule copy;
    module.Set("G", "a", GString("b"));
    copy.Set("G", "a", GString("old"));
    copy.Set("Z", "z", GString("z"));
    // Copies values over those with the same names and leaves alone the groups that the source
    // does not have.
    copy.CopyFrom(module);
    EXPECT_EQ(Str(copy.Get("G", "a")), "b");
    EXPECT_EQ(Str(copy.Get("Z", "z")), "z");
    // Copying a module onto itself must leave its values in place, which clearing or replacing
    // them before reading would not.
    copy.CopyFrom(copy);
    EXPECT_EQ(Str(copy.Get("G", "a")), "b");
}

TEST(GPrefModule, TransactionsRollBackUnlessAnEndKeeps) {
    GPrefMemoryModule module;
    module.Set("G", "k", GString("before"));
    // Starts the transactions from a clean flag, so what the flag shows later is due to them.
    module.SetModified(false);

    // Nested end keeps, outer end does not: kept.
    module.BeginTransaction();
    module.BeginTransaction();
    module.Set("G", "k", GString("kept"));
    module.EndTransaction(true);
    module.EndTransaction(false);
    // One keeping end at any depth is enough: the inner true is remembered and the outer false
    // cannot undo it.
    EXPECT_EQ(Str(module.Get("G", "k")), "kept");
    EXPECT_TRUE(module.IsModified());

    // Two ends without keep: rolled back, except the permanent value.
    module.SetModified(false);
    module.BeginTransaction();
    module.BeginTransaction();
    module.Set("G", "k", GString("dropped"));
    module.Set("New", "n", GString("dropped"));
    // Removals belong to the transaction like changes do, so the group G has to come back with its
    // value on roll-back.
    module.RemoveGroup("G");
    module.SetPermanent("P", "p", GString("permanent"));
    module.EndTransaction(false);
    // The inner end only lowers the depth. Nothing is undone until the outermost transaction ends,
    // so the new value can still be read.
    EXPECT_EQ(Str(module.Get("New", "n")), "dropped");
    module.EndTransaction(false);
    EXPECT_EQ(Str(module.Get("G", "k")), "kept");
    EXPECT_FALSE(module.Has("New", "n"));
    // Values set as permanent are put back after the roll-back, although they were set inside the
    // transaction.
    EXPECT_EQ(Str(module.Get("P", "p")), "permanent");
    EXPECT_TRUE(module.IsModified());  // the permanent change stays to be saved

    // A roll-back without permanent values restores the modified flag.
    module.SetModified(false);
    module.BeginTransaction();
    module.Set("G", "k", GString("x"));
    module.EndTransaction(false);
    EXPECT_FALSE(module.IsModified());
    EXPECT_EQ(Str(module.Get("G", "k")), "kept");

    // An end without a begin changes nothing, and later transactions work.
    module.EndTransaction(false);
    module.EndTransaction(true);
    EXPECT_EQ(Str(module.Get("G", "k")), "kept");
    // Shows that the two unmatched ends did not push the depth below zero, since this pair still
    // rolls back as usual.
    module.BeginTransaction();
    module.Set("G", "k", GString("y"));
    module.EndTransaction(false);
    EXPECT_EQ(Str(module.Get("G", "k")), "kept");
}

TEST(GPrefMemoryModule, LoadDropsUnsavedChanges) {
    GPrefMemoryModule module;
    EXPECT_EQ(module.Encoding(), nullptr);
    module.Set("G", "k", GString("saved"));
    module.Save();
    EXPECT_FALSE(module.IsModified());
    // Lookup gives a pointer, and the [0] reads the value it points to. The store holds its own
    // copy of the groups, separate from the ones being edited.
    EXPECT_EQ(Str(module.Stored().Lookup(GBuffer("G"))->Lookup(GBuffer("k"))[0]), "saved");
    module.Set("G", "k", GString("unsaved"));
    module.Set("H", "h", GString("unsaved"));
    // Loads the store again in place of the current groups, so changed values go back and groups
    // added since, such as H, disappear.
    module.Revert();
    EXPECT_FALSE(module.IsModified());
    EXPECT_EQ(Str(module.Get("G", "k")), "saved");
    EXPECT_FALSE(module.Has("H", "h"));
    // A clean module saves nothing: the store keeps what is there.
    module.Set("G", "k", GString("not saved"));
    // With the flag cleared the module counts as unchanged, so the flush skips the store and the
    // revert finds the earlier value.
    module.SetModified(false);
    module.Flush();
    module.Revert();
    EXPECT_EQ(Str(module.Get("G", "k")), "saved");
}

// ---------------------------------------------------------------------------
// The registry and the typed accessors

TEST_F(PrefRegistryTest, RegisterReplaceAndUnregister) {
    int destroyed = 0;
    auto* first = new ProbeModule(&destroyed);
    // Passing true hands the module to the registry, which deletes it when it is replaced or
    // unregistered. The test keeps the raw pointer for comparison only.
    GPrefModule::Register(1, first, true);
    EXPECT_EQ(GPrefModule::GetModule(1), first);
    EXPECT_EQ(GPrefModule::GetModule(2), nullptr);

    // Registering the same module again only changes the owned flag.
    GPrefModule::Register(1, first, true);
    // If registering replaced the module without comparing pointers, it would delete the very
    // object it is about to keep.
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(GPrefModule::GetModule(1), first);

    auto* second = new ProbeModule(&destroyed);
    GPrefModule::Register(1, second, true);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(GPrefModule::GetModule(1), second);

    // Declared after the counter it writes to, so the counter is still there when this module is
    // destroyed at the end of the test. That last increment comes after all the checks.
    ProbeModule borrowed(&destroyed);
    GPrefModule::Register(1, &borrowed, false);
    // The owned module it replaced is deleted, which makes 2. The borrowed one adds nothing, not
    // even when it is unregistered.
    EXPECT_EQ(destroyed, 2);
    GPrefModule::Unregister(1);
    EXPECT_EQ(destroyed, 2);  // not owned
    EXPECT_EQ(GPrefModule::GetModule(1), nullptr);
    GPrefModule::Unregister(1);  // nothing there: nothing happens
    EXPECT_EQ(destroyed, 2);
}

TEST_F(PrefRegistryTest, ForwardingWithoutModuleAnswersNothing) {
    EXPECT_FALSE(GPrefModule::HasValue(7, "G", "k"));
    EXPECT_TRUE(GPrefModule::GetValue(7, "G", "k").IsEmpty());
    GPrefModule::RemoveValue(7, "G", "k");
    // A write to an id without a module is dropped silently. It creates no module, so the reads
    // below still find nothing.
    GPrefModule::SetString(7, "G", "k", GString("v"));
    EXPECT_TRUE(GPrefModule::GetString("G", "k").IsEmpty());
    EXPECT_EQ(GPrefModule::GetInt("G", "k"), 0);
    EXPECT_FALSE(GPrefModule::GetBool("G", "k"));
    EXPECT_FALSE(GPrefModule::HasAnywhere("G", "k"));
}

TEST_F(PrefRegistryTest, LookupFollowsRegistrationOrderAndSkipsTheSharedModule) {
    auto* shared = new GPrefMemoryModule();
    auto* user = new GPrefMemoryModule();
    auto* second = new GPrefMemoryModule();
    // The shared module comes first on purpose: if the lookup did not skip it, its values would be
    // found before all others.
    GPrefModule::Register(-2, shared, true);
    GPrefModule::Register(-3, user, true);
    GPrefModule::Register(-5, second, true);
    shared->Set("G", "only", GString("shared"));
    second->Set("G", "k", GString("second"));
    // The user's module is earlier in the order but lacks the key, so the search goes on to the
    // next one. Once it has the key, its value hides this one.
    EXPECT_EQ(Str(GPrefModule::Lookup("G", "k")), "second");
    user->Set("G", "k", GString("user"));
    EXPECT_EQ(Str(GPrefModule::Lookup("G", "k")), "user");
    // Lookup passes the shared module by, while HasAnywhere and the calls that name the id -2 do
    // reach it.
    EXPECT_TRUE(GPrefModule::Lookup("G", "only").IsEmpty());
    EXPECT_TRUE(GPrefModule::HasAnywhere("G", "only"));
    EXPECT_TRUE(GPrefModule::HasValue(-2, "G", "only"));
    EXPECT_EQ(Str(GPrefModule::GetValue(-2, "G", "only")), "shared");
    GPrefModule::RemoveValue(-2, "G", "only");
    EXPECT_FALSE(GPrefModule::HasAnywhere("G", "only"));

    // An empty value found first still wins.
    user->Set("G", "k", GString(""));
    // Presence decides, not content: the search stops at the first module that has the key and
    // does not fall back to the second one.
    EXPECT_TRUE(GPrefModule::Lookup("G", "k").IsEmpty());

    // Typed reads.
    user->Set("N", "n", GString(" -42xyz"));
    // Leading blanks are skipped and parsing stops at the first character that is no digit, so "
    // -42xyz" gives -42.
    EXPECT_EQ(GPrefModule::GetInt("N", "n"), -42);
    user->Set("N", "big", GString("99999999999"));
    // A number too large for 32 bits is held at the maximum instead of wrapping round.
    EXPECT_EQ(GPrefModule::GetInt("N", "big"), INT32_MAX);
    user->Set("B", "t", GString("true"));
    user->Set("B", "T", GString("TRUE"));
    user->Set("B", "1", GString("1"));
    // Just the exact lower-case word counts as true; TRUE and 1 both read as false.
    EXPECT_TRUE(GPrefModule::GetBool("B", "t"));
    EXPECT_FALSE(GPrefModule::GetBool("B", "T"));
    EXPECT_FALSE(GPrefModule::GetBool("B", "1"));
}

TEST_F(PrefRegistryTest, SharedGroupsReadAndWriteTheSharedModule) {
    auto* shared = new GPrefMemoryModule();
    auto* user = new GPrefMemoryModule();
    GPrefModule::Register(-2, shared, true);
    GPrefModule::Register(-3, user, true);
    user->Set("General", "Unit", GString("in"));
    shared->Set("General", "Unit", GString("mm"));
    EXPECT_FALSE(GPrefModule::IsShared("General"));
    EXPECT_EQ(Str(GPrefModule::GetString("General", "Unit")), "in");

    // A group is shared when the group PrefSharing in the user's module holds its name with the
    // value true. From then on General is read from the shared module.
    user->Set("PrefSharing", "General", GString("true"));
    user->Set("PrefSharing", "PrefSharing", GString("true"));
    EXPECT_TRUE(GPrefModule::IsShared("General"));
    // PrefSharing stays unshared even when it names itself, since the flags have to be read from
    // the user's module.
    EXPECT_FALSE(GPrefModule::IsShared("PrefSharing"));
    EXPECT_EQ(Str(GPrefModule::GetString("General", "Unit")), "mm");
    EXPECT_TRUE(GPrefModule::GetString("General", "OnlyInUser").IsEmpty());
    user->Set("General", "OnlyInUser", GString("u"));
    // There is no fallback: for a shared group, a key missing from the shared module reads as
    // empty although the user's module has it.
    EXPECT_TRUE(GPrefModule::GetString("General", "OnlyInUser").IsEmpty());

    // Addressed to the user's module, but the group is shared, so the value lands in the shared
    // module and the user's own value stays as it was.
    GPrefModule::SetString(-3, "General", "Unit", GString("pt"));
    EXPECT_EQ(Str(shared->Get("General", "Unit")), "pt");
    EXPECT_EQ(Str(user->Get("General", "Unit")), "in");
    // The redirection applies only if the addressed id has a module. Otherwise the write is
    // dropped, although the shared module exists.
    GPrefModule::SetString(-5, "General", "Unit", GString("pi"));  // no module -5: nothing
    EXPECT_EQ(Str(shared->Get("General", "Unit")), "pt");

    // The sharing flag itself lives in the user's module, never redirected.
    GPrefModule::SetString(-3, "PrefSharing", "Other", "true");
    EXPECT_EQ(Str(user->Get("PrefSharing", "Other")), "true");
}

TEST_F(PrefRegistryTest, SetIfAbsentKeepsPresentValues) {
    auto* actions = new GPrefMemoryModule();
    GPrefModule::Register(4, actions, true);
    actions->Set("ActionList_Optimization", "DisableGroup", GString("true"));
    // The key is present, so its value stays true. The next call finds no such key and writes the
    // default.
    GPrefModule::SetIfAbsent(4, "ActionList_Optimization", "DisableGroup", GString("false"));
    GPrefModule::SetIfAbsent(4, "ActionList_Optimization", "DisableJump", GString("false"));
    EXPECT_EQ(Str(actions->Get("ActionList_Optimization", "DisableGroup")), "true");
    EXPECT_EQ(Str(actions->Get("ActionList_Optimization", "DisableJump")), "false");
}

TEST_F(PrefRegistryTest, ShutDownFlushesEveryModuleAndPassesTheFailureOn) {
    int destroyed = 0;
    // Registered first, so its failure comes before the other modules are handled. Their results
    // show that the shut-down carries on after it.
    auto* failing = new ProbeModule(&destroyed, true);
    auto* good = new ProbeModule(&destroyed);
    ProbeModule borrowed;
    GPrefModule::Register(-3, failing, true);
    GPrefModule::Register(-5, good, true);
    GPrefModule::Register(1, &borrowed, false);
    good->Set("G", "k", GString("v"));
    // A try block is used in place of a throw assertion because the id of the exception is checked
    // as well: it must be the one the failing module raised.
    try {
        GPrefModule::ShutDown();
        FAIL() << "the failed flush was swallowed";
    } catch (const GException& e) {
        EXPECT_EQ(e.GetID(), 2450);
    }
    // The exception does not stop the clean-up: both owned modules are deleted and the registry is
    // empty afterwards.
    EXPECT_EQ(destroyed, 2);
    // Save was called on this module although nothing had been set in it, and the module was not
    // deleted because it is not owned.
    EXPECT_EQ(borrowed.saves, 1);
    EXPECT_EQ(GPrefModule::GetModule(-3), nullptr);
    EXPECT_EQ(GPrefModule::GetModule(-5), nullptr);
    EXPECT_EQ(GPrefModule::GetModule(1), nullptr);

    // A clean shut-down.
    ovtest::ScratchDir dir;
    const std::string path = dir.File("shutdown.prefs");
    auto* file = new GPrefFileModule(GPathName(path.c_str()), GUnicodeEncoding::Instance());
    // The registry deletes the module during ShutDown, so the pointer must not be used after that.
    // The check below opens the file with a new module.
    GPrefModule::Register(-3, file, true);
    GPrefModule::SetBool(-3, "G", "flag", true);
    EXPECT_NO_THROW(GPrefModule::ShutDown());
    EXPECT_EQ(GPrefModule::GetModule(-3), nullptr);
    GPrefFileModule reread(GPathName(path.c_str()), GUnicodeEncoding::Instance());
    EXPECT_EQ(Str(reread.Get("G", "flag")), "true");
}

// ---------------------------------------------------------------------------
// Loading and saving files

TEST(GPrefFileModule, UnreadableOrMissingFilesGiveEmptyModules) {
    ovtest::ScratchDir dir;
    GPrefFileModule missing(GPathName(dir.File("none.prefs").c_str()), GUnicodeEncoding::Instance());
    EXPECT_EQ(missing.Groups().Count(), 0);
    EXPECT_FALSE(missing.IsModified());

    // Well formed apart from its first word, which is not the begin marker, so the group after it
    // must not be loaded.
    WriteText(dir.File("other.prefs"), "StringTable enUS\r\n\"General\"\r\n#BEGINDICT\r\n\"k\" \"v\"\r\n#ENDDICT\r\n");
    GPrefFileModule other(GPathName(dir.File("other.prefs").c_str()), GUnicodeEncoding::Instance());
    EXPECT_EQ(other.Groups().Count(), 0);

    // The constructor hides this error, but saving to such a path passes it on, as
    // SaveErrorsNameTheFile checks.
    GPrefFileModule relative(GPathName("relative/a.prefs"), GUnicodeEncoding::Instance());  // 40068 swallowed
    EXPECT_EQ(relative.Groups().Count(), 0);

    // A folder exists at the path yet cannot be read as a file; this counts as no preferences,
    // too.
    fs::create_directory(dir.File("folder.prefs"));
    GPrefFileModule folder(GPathName(dir.File("folder.prefs").c_str()), GUnicodeEncoding::Instance());
    EXPECT_EQ(folder.Groups().Count(), 0);
}

TEST(GPrefFileModule, RevertRereadsAndUnchangedModulesAreNotWritten) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("p.prefs");
    GPrefFileModule module(GPathName(path.c_str()), GUnicodeEncoding::Instance());
    module.Set("G", "k", GString("one"));
    module.Flush();

    // Clean: Flush leaves the file alone, even when it changed meanwhile.
    const std::string edited = "#BEGINPREFS\n\"G\" #BEGINDICT \"k\" \"edited\"\n#ENDDICT\n#ENDPREFS";
    WriteText(path, edited);
    module.Flush();
    EXPECT_EQ(ReadFileBytes(path), edited);
    module.Set("G", "x", GString("unsaved"));
    // Reads the file again, so the value edited outside replaces the one in memory and the unsaved
    // key is dropped.
    module.Revert();
    EXPECT_FALSE(module.IsModified());
    EXPECT_EQ(Str(module.Get("G", "k")), "edited");
    EXPECT_FALSE(module.Has("G", "x"));

    // A group whose keys were all removed is not written, and is gone after a reload.
    module.Set("Empty", "e", GString("1"));
    module.Remove("Empty", "e");
    module.Flush();
    GTable<GBuffer> names;
    module.GetGroupNames(names);
    // In memory the emptied group still counts beside G. It disappears with the reload, because
    // the file never held it.
    EXPECT_EQ(names.Count(), 2);
    module.Revert();
    // Emptied so that the count below comes from this call alone.
    names.RemoveAll();
    module.GetGroupNames(names);
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(Str(names[0]), "G");
}

TEST(GPrefFileModule, SaveAsWritesTheNewPath) {
    ovtest::ScratchDir dir;
    GPrefFileModule module(GPathName(dir.File("a.prefs").c_str()), GUnicodeEncoding::Instance());
    module.Set("G", "k", GString("v"));
    // Marks the module as unchanged, so the file written next shows that SaveAs does not depend on
    // the flag as Flush does.
    module.SetModified(false);
    module.SaveAs(GPathName(dir.File("b.prefs").c_str()));
    // The module was never flushed to its first path, and SaveAs must not create a file there
    // either.
    EXPECT_FALSE(fs::exists(dir.File("a.prefs")));
    // The module moves to the new path, so later saves and reverts use that one.
    EXPECT_EQ(Str(module.GetPath().GetString()), dir.File("b.prefs"));
    GPrefFileModule reread(GPathName(dir.File("b.prefs").c_str()), GUnicodeEncoding::Instance());
    EXPECT_EQ(Str(reread.Get("G", "k")), "v");
}

TEST(GPrefFileModule, SavingReplacesTheFileWholeAndKeepsItsPermissions) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("p.prefs");
    GPrefFileModule module(GPathName(path.c_str()), GUnicodeEncoding::Instance());
    module.Set("G", "k", GString("one"));
    module.Flush();
    // A mode set by hand after the first save. The second save creates a new file and has to carry
    // this mode over to it.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    module.Set("G", "k", GString("two"));
    module.Flush();
    struct stat after;
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // The inode number identifies the file itself. Had the old file been rewritten in place, the
    // number would be the same and a crash half way could leave it damaged.
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file took the old one's place
    // The mask drops the file-type bits of st_mode and keeps the permission bits.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    // Nothing else may remain in the folder, so the file written on the way is gone as well.
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"p.prefs"});
    GPrefFileModule reread(GPathName(path.c_str()), GUnicodeEncoding::Instance());
    EXPECT_EQ(Str(reread.Get("G", "k")), "two");
}

TEST(GPrefFileModule, SavingThroughALinkReplacesTheLinkedFile) {
    ovtest::ScratchDir dir;
    fs::create_directory(dir.File("real"));
    const std::string real = dir.File("real/p.prefs");
    WriteText(real, "#BEGINPREFS\r\n#ENDPREFS\r\n");
    // The link target is relative and so is resolved from the folder of the link, not from the
    // working directory.
    fs::create_symlink("real/p.prefs", dir.File("link.prefs"));
    GPrefFileModule module(GPathName(dir.File("link.prefs").c_str()), GUnicodeEncoding::Instance());
    module.Set("G", "k", GString("through"));
    module.Flush();
    // A rename onto the path of the link would replace the link itself, so the save has to find
    // the real file first.
    EXPECT_TRUE(fs::is_symlink(dir.File("link.prefs")));
    GPrefFileModule reread(GPathName(real.c_str()), GUnicodeEncoding::Instance());
    EXPECT_EQ(Str(reread.Get("G", "k")), "through");
    // The folder of the real file must hold no leftover of the save either.
    EXPECT_EQ(FolderNames(dir.File("real")), std::vector<std::string>{"p.prefs"});
}

// Writing the new file fails half way (the file-size limit of the process):
// the old file stays whole, nothing is left behind and the module stays
// modified, so that a later save can succeed.
TEST(GPrefFileModule, FailedWriteLeavesTheOldFileIntact) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("p.prefs");
    GPrefFileModule module(GPathName(path.c_str()), GUnicodeEncoding::Instance());
    module.Set("G", "k", GString("old"));
    module.Flush();
    const std::string old = ReadFileBytes(path);
    // The old file has to fit well under the limit of 1000 bytes set below, so that the failure
    // comes from the new content alone.
    ASSERT_LT(old.size(), 200u);

    // 4000 characters take 8000 bytes in UTF-16, so the write passes the limit part of the way
    // through.
    module.Set("G", "k", GString(std::string(4000, 'n').c_str()));
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when the limit is exceeded. While it is ignored, the
    // write returns an error instead, which the module turns into an exception.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    limited.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The outcome is noted and checked later, because the limit holds for the whole process: it
    // has to be lifted before the test goes on, and test output sent to a file would run into it
    // as well.
    bool threw = false;
    try {
        module.Flush();
    } catch (const GException&) {
        threw = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(threw);
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"p.prefs"});
    // The flag has to survive the failure, or the flush below would take the module for clean and
    // write nothing.
    EXPECT_TRUE(module.IsModified());
    module.Flush();
    GPrefFileModule reread(GPathName(path.c_str()), GUnicodeEncoding::Instance());
    EXPECT_EQ(Str(reread.Get("G", "k")), std::string(4000, 'n'));
}

TEST(GPrefFileModule, FailedReplaceLeavesNothingBehind) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("p.prefs");
    // A folder that is not empty sits where the file should go. The new content can be written
    // beside it, but it cannot take the folder's place, so the failure comes in the last step.
    fs::create_directory(path);
    WriteText(dir.File("p.prefs/inside"), "x");
    GPrefFileModule module(GPathName(path.c_str()), GUnicodeEncoding::Instance());
    module.Set("G", "k", GString("v"));
    EXPECT_THROW(module.Flush(), PWin32SystemException);
    EXPECT_TRUE(module.IsModified());
    // The file written before the failed step has been removed again.
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"p.prefs"});
    EXPECT_EQ(ReadFileBytes(dir.File("p.prefs/inside")), "x");
}

// The permission cases only mean something to a user whom permissions bind.
TEST(GPrefFileModule, UnwritableFolderOrFileLeavesTheOldFileIntact) {
    // The super-user may write despite these modes, so the saves expected to fail would succeed.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
    ovtest::ScratchDir dir;
    fs::create_directory(dir.File("locked"));
    const std::string path = dir.File("locked/p.prefs");
    GPrefFileModule module(GPathName(path.c_str()), GUnicodeEncoding::Instance());
    module.Set("G", "k", GString("old"));
    module.Flush();
    const std::string old = ReadFileBytes(path);

    // Without write permission on the folder no new file can be made in it, although the old file
    // itself is still writable. The mode is set back right after the attempt, so the next part and
    // the clean-up can work in the folder.
    ASSERT_EQ(::chmod(dir.File("locked").c_str(), 0500), 0);
    module.Set("G", "k", GString("new"));
    EXPECT_THROW(module.Flush(), PWin32SystemException);
    ::chmod(dir.File("locked").c_str(), 0700);
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_TRUE(module.IsModified());

    // The other way round: the folder is writable and the file is read-only. A rename needs
    // permission on the folder alone and would succeed, so the exception shows that the mode of
    // the file is respected too.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_THROW(module.Flush(), PWin32SystemException);
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(FolderNames(dir.File("locked")), std::vector<std::string>{"p.prefs"});
}

TEST(GPrefFileModule, SaveErrorsNameTheFile) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("d.prefs");
    fs::create_directory(path);
    GPrefFileModule module(GPathName(path.c_str()), GUnicodeEncoding::Instance());
    module.Set("G", "k", GString("v"));
    try {
        module.Flush();
        FAIL();
    } catch (const GException& e) {
        // The message must contain the file name, since the system's error text alone would not
        // tell which preferences could not be saved.
        EXPECT_NE(Str(e.GetFullMessageText()).find("d.prefs"), std::string::npos) << Str(e.GetFullMessageText());
    }
    GPrefFileModule relative(GPathName("x.prefs"), GUnicodeEncoding::Instance());
    relative.Set("G", "k", GString("v"));
    try {
        relative.Flush();
        FAIL();
    } catch (const GException& e) {
        // The same error id that the constructor swallows on loading; on saving it reaches the
        // caller, because changes would otherwise be lost unnoticed.
        EXPECT_EQ(e.GetID(), 40068);
    }
}

}  // namespace
