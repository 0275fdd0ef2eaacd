// The shared handle of a parsed font or CMap.
#include <gtest/gtest.h>

#include "GFParsedStream.h"

namespace {

// Checks that copies of a handle share one parsed object and count its uses. The test data sets a
// flag in its destructor to make the deletion visible, so the flag must outlive the data.
class ParsedStreamTestData : public GFParsedData {
public:
    explicit ParsedStreamTestData(bool* deleted) : fDeleted(deleted) {}
    ~ParsedStreamTestData() override { *fDeleted = true; }

private:
    bool* fDeleted;
};

}  // namespace

TEST(GFParsedStreamTest, HandlesShareOneParseAndCountTheirUses) {
    bool deleted = false;
    GFParsedStream first(new ParsedStreamTestData(&deleted));
    EXPECT_EQ(first.GetUseCount(), 1);
    {
        GFParsedStream second = first;
        EXPECT_EQ(first.GetUseCount(), 2);
        EXPECT_EQ(second.Get(), first.Get());
    }
    EXPECT_EQ(first.GetUseCount(), 1);
    // Gives up the last use, which deletes the data at once.
    first.Release();
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(first.GetUseCount(), 0);
    EXPECT_EQ(GFParsedStream().GetUseCount(), 0);
}
