/*
 * Tests the text form of a dictionary of strings: entries are written as quoted pairs between two
 * marker lines, read back, and refused when the block is damaged. Numbers stored in such entries
 * have their own conversions, which must give the same text under every locale.
 */
#include "GDictText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <string>

#include "StringTestSupport.h"

namespace {

using strtest::Str;
using strtest::U8;

// Copies the entries into a sorted map, so comparisons do not depend on the order of the hash
// table.
std::map<std::string, std::string> DictTextEntries(const GDictTextEntries& entries) {
    std::map<std::string, std::string> out;
    for (int32_t i = entries.FirstEntry(); i >= 0; i = entries.NextEntry(i))
        out[Str(entries.KeyAt(i))] = Str(entries.ValueAt(i));
    return out;
}

// Quotes and backslashes in a value are escaped by a backslash, and lines end in CR LF. The second
// write replaces the earlier text instead of adding to it.
TEST(GDictTextTest, WritesOneLinePerEntryBetweenTheMarkers) {
    GDictTextEntries entries;
    entries.Set(U8("Name"), U8("Caf\xc3\xa9 \"blue\"\\"));
    GString text;
    GDictTextWrite(entries, text);
    EXPECT_EQ(Str(text), "#BEGINDICT\r\n\"Name\" \"Caf\xc3\xa9 \\\"blue\\\"\\\\\"\r\n#ENDDICT\r\n");

    GDictTextEntries none;
    GDictTextWrite(none, text);
    EXPECT_EQ(Str(text), "#BEGINDICT\r\n#ENDDICT\r\n");
}

TEST(GDictTextTest, ReadsBackWhatItWrote) {
    GDictTextEntries entries;
    entries.Set(U8("Name"), U8("Pantone \xe2\x82\xac\tline\nbreak"));
    entries.Set(U8("Cyan"), U8("0.250000"));
    entries.Set(U8("Empty"), U8(""));
    GString text;
    GDictTextWrite(entries, text);
    GDictTextEntries back;
    ASSERT_TRUE(GDictTextRead(text, back));
    EXPECT_EQ(DictTextEntries(back), DictTextEntries(entries));
}

TEST(GDictTextTest, RefusesWhatIsNoOneBlockText) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        std::map<std::string, std::string> entries;
    };
    // Line feeds alone and a missing line end after the last marker are accepted.
    const Case cases[] = {
        {"empty text", "", false, {}},
        {"plain words", "ReferenceBox 1", false, {}},
        {"no begin marker", "\"a\" \"1\"\r\n#ENDDICT\r\n", false, {}},
        {"cut off before the end marker", "#BEGINDICT\r\n\"a\" \"1\"\r\n", false, {}},
        {"value cut off", "#BEGINDICT\r\n\"a\" \"1", false, {}},
        {"key without value", "#BEGINDICT\r\n\"a\" 1\r\n#ENDDICT\r\n", false, {}},
        {"stray word", "#BEGINDICT\r\njunk\r\n#ENDDICT\r\n", false, {}},
        {"bare line feeds", "#BEGINDICT\n\"a\" \"1\"\n\"b\" \"2\"\n#ENDDICT", true, {{"a", "1"}, {"b", "2"}}},
        {"repeated key keeps the last", "#BEGINDICT\r\n\"a\" \"1\"\r\n\"a\" \"2\"\r\n#ENDDICT\r\n", true, {{"a", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GDictTextEntries out;
        // The old entry must vanish even when reading fails: a refused text leaves the output
        // empty.
        out.Set(U8("stale"), U8("x"));
        EXPECT_EQ(GDictTextRead(U8(c.text), out), c.ok);
        EXPECT_EQ(DictTextEntries(out), c.entries);
    }
}

TEST(GDictTextTest, NumbersAreWrittenAsPrintfWritesThemInTheCLocale) {
    EXPECT_EQ(Str(GDictTextFromInt(-42)), "-42");
    EXPECT_EQ(Str(GDictTextFromDouble(0)), "0.000000");
    EXPECT_EQ(Str(GDictTextFromDouble(-1.5)), "-1.500000");
    // 1e300 has 301 digits before the point; the point and six decimals make 308.
    EXPECT_EQ(Str(GDictTextFromDouble(1e300)).size(), 308u);
    EXPECT_DOUBLE_EQ(GDictTextToDouble(U8("12.345678")), 12.345678);
    // A number too large for 32 bits is held at the maximum, and text without a number gives 0.
    EXPECT_EQ(GDictTextToInt(U8("99999999999")), 2147483647);
    EXPECT_EQ(GDictTextToInt(U8("x")), 0);
}

TEST(GDictTextTest, NumbersKeepThePointUnderALocaleWithADecimalComma) {
    // Kept as a copy, because later setlocale calls may overwrite the string returned.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* comma = nullptr;
    // Systems spell the same locale differently, so the first name accepted is used. A refused
    // name leaves the locale unchanged, so skipping needs no restoring.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    }
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(Str(GDictTextFromDouble(0.5)), "0.500000");
    EXPECT_DOUBLE_EQ(GDictTextToDouble(U8("0.5")), 0.5);
    // The locale belongs to the whole process and would otherwise carry over into later tests.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

}  // namespace
