/*
 * Checks the numbering, lookup, update and removal of registered applications, and the text an
 * application is shown by. The registry is reached through static functions and so is shared by
 * the tests; the fixture empties it before and after each one, which is why a test may expect its
 * first identifier to be 1. The descriptions come from one helper that fixes product and
 * identifier, so a test varies only the name and the versions unless it changes more itself.
 */
#include <gtest/gtest.h>

#include "GcwApplicationRegistry.h"
#include "GcwTestSupport.h"

namespace {

using gcwtest::U8;

GcwApplicationInfo Info(const char* name, const char* version, const char* longVersion = "") {
    GcwApplicationInfo info;
    info.name = GString(name);
    info.product = GString("Product");
    info.identifier = GString("com.example.app");
    info.version = GString(version);
    info.longVersion = GString(longVersion);
    return info;
}

class GcwApplicationRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { GcwApplicationRegistry::Clear(); }
    void TearDown() override { GcwApplicationRegistry::Clear(); }
};

TEST_F(GcwApplicationRegistryTest, IdentifiersCountFromOneAndAreNotReusedAfterAnUnregistration) {
    EXPECT_EQ(GcwApplicationRegistry::Register(Info("A", "1")), 1);
    EXPECT_EQ(GcwApplicationRegistry::Register(Info("B", "2")), 2);
    EXPECT_EQ(GcwApplicationRegistry::Register(Info("C", "3")), 3);
    // Removing 2 leaves the identifiers 1 and 3 in use, so the count is 2 while the highest number
    // given out is 3.
    EXPECT_TRUE(GcwApplicationRegistry::Unregister(2));
    // The count plus one would be 3 again and replace C.
    EXPECT_EQ(GcwApplicationRegistry::Register(Info("D", "4")), 4);
    ASSERT_NE(GcwApplicationRegistry::Find(3), nullptr);
    EXPECT_EQ(U8(GcwApplicationRegistry::Find(3)->name), "C");
    EXPECT_EQ(U8(GcwApplicationRegistry::Find(4)->name), "D");
    EXPECT_EQ(GcwApplicationRegistry::Count(), 3);
    // Clearing restarts the numbering as well: E gets 1, not 5.
    GcwApplicationRegistry::Clear();
    EXPECT_EQ(GcwApplicationRegistry::Count(), 0);
    EXPECT_EQ(GcwApplicationRegistry::Register(Info("E", "5")), 1);
}

TEST_F(GcwApplicationRegistryTest, UnknownIdentifiersGiveFalseOrNull) {
    const int32_t id = GcwApplicationRegistry::Register(Info("A", "1"));
    // The one registration got 1, so 2 is the first number not yet given out, and 0 and -1 lie
    // below the range.
    for (int32_t unknown : {0, -1, 2, 1000}) {
        EXPECT_FALSE(GcwApplicationRegistry::IsRegistered(unknown)) << unknown;
        EXPECT_EQ(GcwApplicationRegistry::Find(unknown), nullptr) << unknown;
        EXPECT_FALSE(GcwApplicationRegistry::Unregister(unknown)) << unknown;
        EXPECT_FALSE(GcwApplicationRegistry::Update(unknown, Info("X", "9"))) << unknown;
    }
    EXPECT_TRUE(GcwApplicationRegistry::IsRegistered(id));
    EXPECT_EQ(GcwApplicationRegistry::Count(), 1);
    EXPECT_TRUE(GcwApplicationRegistry::Unregister(id));
    // The identifier was valid a moment ago; a second removal must report false like one that
    // never existed.
    EXPECT_FALSE(GcwApplicationRegistry::Unregister(id));
    EXPECT_EQ(GcwApplicationRegistry::Find(id), nullptr);
}

TEST_F(GcwApplicationRegistryTest, UpdateReplacesTheTextsButKeepsTheIdentifierText) {
    const int32_t id = GcwApplicationRegistry::Register(Info("Editor", "12.0"));
    // Taken before the update so that the same address can be compared afterwards: the update
    // writes into the stored description, and pointers handed out earlier see the new texts.
    const GcwApplicationInfo* stored = GcwApplicationRegistry::Find(id);
    GcwApplicationInfo update = Info("Library", "3.1", "3.1 Build 7");
    update.product = GString("Other");
    // Set to a different value on purpose; the last expectation shows that the one given at
    // registration stays.
    update.identifier = GString("com.example.other");
    EXPECT_TRUE(GcwApplicationRegistry::Update(id, update));
    EXPECT_EQ(GcwApplicationRegistry::Find(id), stored);
    EXPECT_EQ(U8(stored->name), "Library");
    EXPECT_EQ(U8(stored->product), "Other");
    EXPECT_EQ(U8(stored->version), "3.1");
    EXPECT_EQ(U8(stored->longVersion), "3.1 Build 7");
    EXPECT_EQ(U8(stored->identifier), "com.example.app");
}

TEST_F(GcwApplicationRegistryTest, StoredDescriptionsStayInPlaceWhileOthersAreAdded) {
    const GcwApplicationInfo* first = GcwApplicationRegistry::Find(GcwApplicationRegistry::Register(Info("A", "1")));
    // Forty more entries would make a plain growing array move its elements, and the pointer taken
    // above would then dangle.
    for (int i = 0; i < 40; ++i) GcwApplicationRegistry::Register(Info("More", "1"));
    EXPECT_EQ(GcwApplicationRegistry::Find(1), first);
    EXPECT_EQ(U8(first->name), "A");
}

TEST_F(GcwApplicationRegistryTest, DisplayTextPrefersTheLongVersion) {
    EXPECT_EQ(U8(Info("Editor", "12.0", "12 Build 48").GetDisplayText()), "Editor 12 Build 48");
    // Without a long version the helper passes an empty text, and the short version follows the
    // name instead.
    EXPECT_EQ(U8(Info("Editor", "12.0").GetDisplayText()), "Editor 12.0");
}

}  // namespace
