/*
 * Checks the text form of a string table, which is a begin marker, one quoted and escaped record
 * per line, and an end marker, along with the related dictionary text. Tables are written and
 * compared byte for byte, then read back through several levels of nesting. Two lists of damaged
 * texts settle how much is kept when the input breaks off or goes astray.
 */
#include "GTableText.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GDictText.h"
#include "StringTestSupport.h"

namespace {

using strtest::Str;
using strtest::U8;

std::vector<std::string> TableTextRecords(const GTable<GString>& records) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < records.Count(); ++i) out.push_back(Str(records[i]));
    return out;
}

GTable<GString> TableTextOf(std::initializer_list<const char*> records) {
    GTable<GString> out;
    for (const char* record : records) out.Append(U8(record));
    return out;
}

TEST(GTableTextTest, WritesOneQuotedLinePerRecordBetweenTheMarkers) {
    GString text;
    // Quotes and backslashes gain a backslash, a tab becomes \t, and the pair CR LF becomes a
    // single \n, so a record never spreads over two lines.
    GTableTextWrite(TableTextOf({"a.kxl", "say \"hi\"\\", "tab\tline\r\nbreak"}), text);
    EXPECT_EQ(Str(text),
              "#BEGINTABLE\r\n\"a.kxl\"\r\n\"say \\\"hi\\\"\\\\\"\r\n\"tab\\tline\\nbreak\"\r\n#ENDTABLE\r\n");
    // The text still holds the first result; writing replaces it and does not append.
    GTableTextWrite(GTable<GString>(), text);
    EXPECT_EQ(Str(text), "#BEGINTABLE\r\n#ENDTABLE\r\n");
}

TEST(GTableTextTest, ReadsBackWhatItWroteNestedTextsIncluded) {
    // A record that is itself a list text of a dictionary text: every level
    // quotes the one inside it again and comes back whole.
    GDictTextEntries entries;
    entries.Set(U8("Name"), U8("back\\slash \"Caf\xc3\xa9\""));
    GString inner;
    GDictTextWrite(entries, inner);
    GTable<GString> level1;
    // The dictionary text becomes the single record of a list, and that list text becomes the
    // fourth record of the outer table.
    level1.Append(inner);
    GString middle;
    GTableTextWrite(level1, middle);
    const GTable<GString> records = TableTextOf({"plain", "", "line\r\nbreak"});
    GTable<GString> all(records);
    all.Append(middle);
    GString text;
    GTableTextWrite(all, text);
    // One backslash of the name is two in the dictionary, four in the inner
    // list and eight here.
    EXPECT_NE(Str(text).find("back\\\\\\\\\\\\\\\\slash"), std::string::npos) << Str(text);

    GTable<GString> back;
    // A line break comes back as the platform's line end: CR LF where the
    // engine writes both, LF alone where it writes LF.
    const bool cr = GBufferWritesCR();
    const bool lf = GBufferWritesLF();
    GBufferSetLineEnds(true, true);
    GTableTextRead(text, back);
    ASSERT_EQ(back.Count(), 4);
    EXPECT_EQ(TableTextRecords(back)[2], "line\r\nbreak");
    // The same text is read again under another setting, which shows that the line end is chosen
    // on reading; the text itself stores just \n.
    GBufferSetLineEnds(false, true);
    GTable<GString> backLF;
    GTableTextRead(text, backLF);
    GBufferSetLineEnds(cr, lf);
    ASSERT_EQ(backLF.Count(), 4);
    EXPECT_EQ(TableTextRecords(backLF)[2], "line\nbreak");
    GTable<GString> backInner;
    // Unwraps in the reverse order of writing: the fourth record is a list, its one record is the
    // dictionary text, and the name comes out of that.
    GTableTextRead(back[3], backInner);
    ASSERT_EQ(backInner.Count(), 1);
    GDictTextEntries backEntries;
    ASSERT_TRUE(GDictTextRead(backInner[0], backEntries));
    GString name;
    ASSERT_TRUE(backEntries.Get(U8("Name"), name));
    EXPECT_EQ(Str(name), "back\\slash \"Caf\xc3\xa9\"");
}

TEST(GTableTextTest, DamagedTextsKeepTheRecordsBeforeTheDamage) {
    // A record counts once its closing quote has been read; a missing end marker costs nothing.
    // Blank lines are passed over before the first record but end the list after it, and anything
    // behind a closing quote on the same line is ignored.
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> records;
    } cases[] = {
        {"empty text", "", {}},
        {"no begin marker", "\"a\"\r\n#ENDTABLE\r\n", {}},
        {"another marker", "#BEGINDICT\r\n\"a\"\r\n", {}},
        {"no end marker", "#BEGINTABLE\r\n\"a\"\r\n\"b\"\r\n", {"a", "b"}},
        {"record cut inside its quotes", "#BEGINTABLE\r\n\"a\"\r\n\"b", {"a"}},
        {"cut after a backslash", "#BEGINTABLE\r\n\"a\"\r\n\"b\\", {"a"}},
        {"a line that is no record", "#BEGINTABLE\r\n\"a\"\r\nnot quoted\r\n\"b\"\r\n", {"a"}},
        {"an empty line ends the records", "#BEGINTABLE\r\n\"a\"\r\n\r\n\"b\"\r\n#ENDTABLE\r\n", {"a"}},
        {"blank lines before the first", "  #BEGINTABLE\r\n\r\n\r\n\"a\"  junk\r\n#ENDTABLE", {"a"}},
        {"bare line feeds", "#BEGINTABLE\n\"a\"\n\"b\"\n#ENDTABLE\n", {"a", "b"}},
    };
    for (const auto& c : cases) {
        // Starts with a leftover record, so each case also shows that reading clears the table
        // first, even when the text yields nothing.
        GTable<GString> out = TableTextOf({"stale"});
        GTableTextRead(U8(c.text), out);
        EXPECT_EQ(TableTextRecords(out), c.records) << c.what;
    }
    GTable<GString> limited;
    // The last argument caps the number of records: the third is left out although the text is
    // whole.
    GTableTextRead(U8("#BEGINTABLE\r\n\"a\"\r\n\"b\"\r\n\"c\"\r\n#ENDTABLE\r\n"), limited, 2);
    EXPECT_EQ(TableTextRecords(limited), (std::vector<std::string>{"a", "b"}));
}

TEST(GTableTextTest, ADictionaryTextFromAStoredFileKeepsWhatWasReadBeforeItsDamage) {
    const struct {
        const char* what;
        std::string text;
        // True when the end marker was reached. The entries read before the damage are delivered
        // either way.
        bool ended;
        std::map<std::string, std::string> entries;
    } cases[] = {
        {"whole", "#BEGINDICT\r\n\"a\" \"1\"\r\n#ENDDICT\r\n", true, {{"a", "1"}}},
        {"no end marker", "#BEGINDICT\r\n\"a\" \"1\"\r\n\"b\" \"2\"\r\n", false, {{"a", "1"}, {"b", "2"}}},
        {"value cut inside its quotes", "#BEGINDICT\r\n\"a\" \"1\"\r\n\"b\" \"2", false, {{"a", "1"}}},
        {"key cut inside its quotes", "#BEGINDICT\r\n\"a\" \"1\"\r\n\"b", false, {{"a", "1"}}},
        {"stray word", "#BEGINDICT\r\n\"a\" \"1\"\r\njunk\r\n\"b\" \"2\"\r\n", false, {{"a", "1"}}},
        {"no dictionary", "\"a\" \"1\"\r\n", false, {}},
    };
    for (const auto& c : cases) {
        GDictTextEntries out;
        EXPECT_EQ(GDictTextReadAvailable(U8(c.text), out), c.ended) << c.what;
        std::map<std::string, std::string> got;
        // A negative index ends the walk. Collecting into a sorted map makes the comparison
        // independent of the order in which the dictionary gives its entries.
        for (int32_t i = out.FirstEntry(); i >= 0; i = out.NextEntry(i)) got[Str(out.KeyAt(i))] = Str(out.ValueAt(i));
        EXPECT_EQ(got, c.entries) << c.what;
    }
}

}  // namespace
