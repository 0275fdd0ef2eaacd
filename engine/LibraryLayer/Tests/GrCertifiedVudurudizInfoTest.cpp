/*
 * Checks the record of a document's certification: a before half, an after half, a list of
 * messages and a kind of its own. The tests build new records for each case, since the kind can't
 * be set back once it has left 1.
 */
#include "GrCertifiedVudurudizInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "LibraryTestSupport.h"

namespace {

using libtest::Text;

// Used for both halves, which start alike: empty texts, but a profileKind of 1 rather than 0.
void ExpectFreshHalf(const GrCertifiedVudurudizInfo::Half& half) {
    EXPECT_TRUE(half.profileName.IsEmpty());
    EXPECT_TRUE(half.profileDescription.IsEmpty());
    EXPECT_TRUE(half.profileSecondDescription.IsEmpty());
    EXPECT_TRUE(half.comparison.IsEmpty());
    EXPECT_TRUE(half.status.IsEmpty());
    EXPECT_EQ(half.profileKind, 1);
}

TEST(GrCertifiedVudurudizInfoTest, ConstructionValues) {
    GrCertifiedVudurudizInfo info;
    EXPECT_FALSE(info.IsCertifiedBefore());
    ExpectFreshHalf(info.GetBefore());
    EXPECT_TRUE(info.GetMessages().IsEmpty());
    EXPECT_FALSE(info.IsCertifiedAfter());
    EXPECT_EQ(info.GetKind(), 1);
    ExpectFreshHalf(info.GetAfter());
    EXPECT_TRUE(info.IsStatusSettled());
}

TEST(GrCertifiedVudurudizInfoTest, StatusTexts) {
    // Statuses 4 and 5 share one text, so a status can't be told from its text. The values -1 and
    // 8 lie just outside the range and give an empty text.
    const struct {
        int32_t status;
        const char* text;
    } cases[] = {
        {0, "Not Certified"},
        {1, "Not preflightable"},
        {2, "Not preflighted"},
        {3, "Vudurudized with errors"},
        {4, "Vudurudized successfully"},
        {5, "Vudurudized successfully"},
        {6, "Edited outside the Varnet PDF workflow"},
        {7, "Corrupt"},
        {-1, ""},
        {8, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(GrCertifiedVudurudizInfo::GetStatusText(c.status)), c.text) << c.status;
}

TEST(GrCertifiedVudurudizInfoTest, TheKindChangesOnlyFromOne) {
    // With {2, 0} the kind goes from 1 to 2 and the 0 is ignored; with {1, 2} it is still 1 after
    // the first call, so the 2 is taken.
    const struct {
        int32_t first, second, expected;
    } cases[] = {
        {2, 0, 2},
        {0, 2, 0},
        {1, 2, 2},
        {1, 1, 1},
    };
    for (const auto& c : cases) {
        GrCertifiedVudurudizInfo info;
        info.SetKind(c.first);
        info.SetKind(c.second);
        EXPECT_EQ(info.GetKind(), c.expected) << c.first << " then " << c.second;
    }
}

TEST(GrCertifiedVudurudizInfoTest, MessagesAndHalvesKeepWhatIsPutIn) {
    GrCertifiedVudurudizInfo info;
    info.AppendMessage(GString("Document was preflighted, because"));
    info.AppendMessage(GString(" "));
    // Both getters give references into the record, so the halves are written in place.
    info.GetAfter().status = GString("Corrupt");
    info.GetBefore().profileKind = 0;
    ASSERT_EQ(info.GetMessages().Count(), 2);
    EXPECT_EQ(Text(info.GetMessages()[0]), "Document was preflighted, because");
    EXPECT_EQ(Text(info.GetAfter().status), "Corrupt");
    EXPECT_EQ(info.GetBefore().profileKind, 0);
    EXPECT_EQ(info.GetAfter().profileKind, 1);
}

}  // namespace
