// The engine's message tables: where each id belongs, one table per id, and
// how the framework's rows are looked up and filled.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GOVMessageTables.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

namespace {

// Converts to UTF-8, so that a text can be compared with a plain literal and is readable when a
// test fails.
std::string GOVMTText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// Whether the id lies in the ranges of the table's roles.
bool GOVMTInRole(int32_t table, int32_t id) {
    // Both ends belong to the range: 311052 is in table 2, 311053 is not.
    auto in = [id](int32_t low, int32_t high) { return id >= low && id <= high; };
    switch (table) {
        case 1: return in(300001, 309320) || id == 1200010;
        // The second range also covers 405000 to 405439, which are ids of table 4. This test alone
        // would accept 405000 in either table, and only the check for duplicates keeps it from
        // being in both.
        case 2: return in(311000, 311052) || in(400000, 410722);
        case 3: return in(440000, 441525);
        case 4:
            return in(405000, 405439) || in(433040, 433430) || in(450000, 451317) || in(470000, 473850) ||
                   in(492150, 493055) || in(494010, 494580) || id == 5203114;
        case 5: return in(4000, 4150);
        case 6: return in(14000, 14859);
        case 7: return in(4300501, 4310972);
        case 8: return in(311700, 312003);
        case 9: return in(10080, 10104);
        default: return false;
    }
}

class GOVMessageTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ended first, so that languages and rows left by an earlier test cannot answer. String
        // files are switched off before the tables are entered, which leaves the built-in rows to
        // be tested.
        GStringTable::Terminate();
        GStringTable::DisableStringFiles();
        GOVMessageTables::Register();
    }
    void TearDown() override { GStringTable::Terminate(); }
};

}  // namespace

// Reads the rows directly and so needs neither the fixture nor a registration.
TEST(GOVMessageTablesRowsTest, EveryIdIsInItsTableOnceAcrossAllTables) {
    const GOVMessageTable* tables = GOVMessageTables::GetTables();
    std::map<int32_t, int32_t> owner;
    for (int32_t t = 0; t < GOVMessageTables::kTableCount; ++t) {
        EXPECT_STREQ(tables[t].language, t + 1 == 9 ? "Neutral" : "enUS");
        EXPECT_STREQ(tables[t].encoding, "WinAnsiEncoding");
        EXPECT_GT(tables[t].count, 0) << t + 1;
        for (int32_t i = 0; i < tables[t].count; ++i) {
            const int32_t id = tables[t].items[i].id;
            EXPECT_TRUE(GOVMTInRole(t + 1, id)) << "id " << id << " in table " << t + 1;
            // emplace does not replace an existing entry but returns it, so the message can name
            // both the table that had the id first and the one that repeats it.
            const auto inserted = owner.emplace(id, t + 1);
            EXPECT_TRUE(inserted.second) << "id " << id << " in tables " << inserted.first->second << " and "
                                         << t + 1;
            EXPECT_NE(tables[t].items[i].text, nullptr) << id;
        }
    }
    // The framework's own rows are there.
    for (int32_t id : {410330, 301000, 4301007, 4301008, 4309100, 14700, 14710, 400035})
        EXPECT_EQ(owner.count(id), 1u) << id;
}

// The steps build on each other: every added table stays for the rest of the test, so their order
// matters.
TEST_F(GOVMessageTablesTest, UnknownActionIsEnglishUnlessANeutralOrCurrentTableHoldsIt) {
    EXPECT_EQ(GOVMTText(GStringTable::GetString(410330)), "Unknown action");
    // Another language loaded but not current changes nothing.
    static const GStringTableItem german[] = {{410330, "Unbekannte Aktion"}};
    GStringTable::AddStrings(GBuffer("deDE"), "WinAnsiEncoding", german, 1);
    EXPECT_EQ(GOVMTText(GStringTable::GetString(410330)), "Unknown action");
    // The current language's table wins...
    ASSERT_TRUE(GStringTable::SetLanguage(GString("deDE")));
    EXPECT_EQ(GOVMTText(GStringTable::GetString(410330)), "Unbekannte Aktion");
    // ...and a current language without the id falls back to English.
    static const GStringTableItem french[] = {{1, "un"}};
    GStringTable::AddStrings(GBuffer("frFR"), "WinAnsiEncoding", french, 1);
    ASSERT_TRUE(GStringTable::SetLanguage(GString("frFR")));
    EXPECT_EQ(GOVMTText(GStringTable::GetString(410330)), "Unknown action");
    // The neutral table comes before every language.
    static const GStringTableItem neutral[] = {{410330, "Action"}};
    GStringTable::AddStrings(GBuffer("Neutral"), "WinAnsiEncoding", neutral, 1);
    EXPECT_EQ(GOVMTText(GStringTable::GetString(410330)), "Action");
}

TEST_F(GOVMessageTablesTest, AnIdBetweenTheRangesHasNoText) {
    // Starts with a text, to show that a failed lookup empties the string instead of leaving the
    // old value. 300100 falls between the rows 300001 and 300252.
    GString text("kept?");
    EXPECT_FALSE(GStringTable::GetString(300100, text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(GStringTable::GetString(300100).IsEmpty());
}

TEST_F(GOVMessageTablesTest, PositionalPlaceholdersAreFilledInOrder) {
    GString text;
    ASSERT_TRUE(GStringTable::GetString(301027, text));
    // The first argument replaces "%1", the second "%2" and the third "%3".
    text.Substitute(GString("210 x 297"), GString("3"), GString("200 x 290"));
    EXPECT_EQ(GOVMTText(text), "Trim box size 210 x 297 of page 3 is not equal to 200 x 290");
    // The same string is used again: the lookup replaces the filled-in text completely.
    ASSERT_TRUE(GStringTable::GetString(14710, text));
    text.Substitute(GString("12"));
    EXPECT_EQ(GOVMTText(text), "Line 12: Incomplete Action");
    // Registering again keeps the same texts.
    GOVMessageTables::Register();
    EXPECT_EQ(GOVMTText(GStringTable::GetString(301000)), "Fixed");
}
