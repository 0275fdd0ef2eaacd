// The document model's exception and its message table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GAException.h"
#include "GBaseInitialize.h"
#include "GOErrorStrings.h"
#include "GOException.h"
#include "GOSimpleContentLexer.h"
#include "GOSimpleException.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

namespace {

std::string GOESTestText(int32_t id) {
    GString text;
    if (!GStringTable::GetString(id, text)) return "<none>";
    return text.ToStdString(GUTF8Encoding::Instance());
}

}  // namespace

class GOErrorStringsTest : public ::testing::Test {
protected:
    // The base layer starts first, as the two registrations after it fill its string table. A
    // failed ASSERT here keeps the test body from running against an empty table.
    void SetUp() override {
        ASSERT_TRUE(GBaseInitialize());
        GORegisterErrorStrings();
        GOSimpleContentLexer::RegisterStrings();
    }
    void TearDown() override { GBaseTerminate(); }
};

TEST_F(GOErrorStringsTest, TheTextsAreRegisteredUnderTheirIds) {
    const struct {
        int32_t id;
        const char* text;
    } cases[] = {
        {1100100, "Unterminated string"},
        {1110000, "Critical parser failure: Wrong number of operands"},
        {1110005, "Critical parser failure: Unknown character in content stream"},
        {1111002, "Critical parser failure: XObject resource missing"},
        {1112029, "Could not set the NChannel attribute of a DeviceN color space"},
        {1114020, "<Missing font name>"},
        {1119505, "Unable to serialize XMP metadata to xml"},
        {1121015, "Could not generate content"},
        {1122101, "Document permissions don't allow modifying annotations"},
        {1121016, "Tint transform needs too many samples"},
        {1122401, "Invalid DPart metadata key name ( not a valid XML NMTOKEN )"},
    };
    // The id is streamed so that a failure names its row. 1100100 lies below the range that
    // kGOErrorStrings keeps to, so its text has to come from a registration other than that table.
    for (const auto& c : cases) EXPECT_EQ(GOESTestText(c.id), c.text) << c.id;
    // Ids between the areas have no text.
    for (int32_t id : {1110007, 1112030, 1121001, 1122402}) EXPECT_EQ(GOESTestText(id), "<none>") << id;
}

TEST_F(GOErrorStringsTest, TheTableHolds130DistinctIdsInTheModelsRange) {
    ASSERT_EQ(kGOErrorStringCount, 130);
    std::set<int32_t> ids;
    for (int32_t i = 0; i < kGOErrorStringCount; ++i) {
        const int32_t id = kGOErrorStrings[i].id;
        EXPECT_TRUE(id >= 1110000 && id <= 1122401) << id;
        // insert().second is false for an id already in the set, so a duplicate row fails here by
        // its id.
        EXPECT_TRUE(ids.insert(id).second) << id;
        // Looks each row up through the string table as well, which catches a row that was never
        // registered or whose text was displaced by another one.
        EXPECT_EQ(GOESTestText(id), kGOErrorStrings[i].text) << id;
    }
}

TEST_F(GOErrorStringsTest, ASecondRegistrationChangesNothing) {
    GStringTableLanguage* english = GStringTable::GetOrCreateTable(GString("enUS"));
    // Counted after SetUp has registered everything once. Equal counts afterwards mean that the
    // second pass added no rows for ids already there.
    const int32_t count = english->Count();
    GORegisterErrorStrings();
    GOSimpleContentLexer::RegisterStrings();
    EXPECT_EQ(english->Count(), count);
    EXPECT_EQ(GOESTestText(1110001), "Critical parser failure: Could not parse inline array");
}

// Both placeholders are filled by one call: each call of Substitute numbers
// its own arguments from "%1".
TEST_F(GOErrorStringsTest, TwoPlaceholdersAreFilledByOneSubstitution) {
    GString text, from, to;
    // The pattern and the two words put into it are separate entries, so the sentence comes out
    // right only if all three are registered and passed in this order.
    ASSERT_TRUE(GStringTable::GetString(1114007, text));
    ASSERT_TRUE(GStringTable::GetString(1114008, from));
    ASSERT_TRUE(GStringTable::GetString(1114009, to));
    text.Substitute(from, to);
    EXPECT_EQ(text.ToStdString(GUTF8Encoding::Instance()), "Could not convert char codes to unicode");
}

TEST_F(GOErrorStringsTest, TheExceptionIsCaughtAsItsBasesWithItsIdAndText) {
    try {
        throw GOSimpleException(1110005);
    } catch (const GAException& e) {
        EXPECT_EQ(e.GetID(), 1110005);
        EXPECT_EQ(e.GetMessageText().ToStdString(GUTF8Encoding::Instance()),
                  "Critical parser failure: Unknown character in content stream");
    }
    // Starts at 0, which is none of the thrown ids, so the check below also proves that the
    // handler ran.
    int32_t caught = 0;
    try {
        throw GOSimpleException(1121015);
    } catch (const GOException& e) {
        caught = e.GetID();
    }
    EXPECT_EQ(caught, 1121015);
    try {
        // caught still holds 1121015 from the block before. Reading 1111002 afterwards shows that
        // this handler set it.
        throw GOSimpleException(1111002);
    } catch (const GException& e) {
        caught = e.GetID();
    }
    EXPECT_EQ(caught, 1111002);
}
