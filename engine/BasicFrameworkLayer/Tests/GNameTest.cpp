/*
 * Checks that names are interned: equal texts get the same integer id, and that id indexes two
 * parallel static tables, one with the texts and one with their hashes. The tables are not reset
 * between tests, so counts are compared with a starting value.
 */
#include "GName.h"
#include "GBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

TEST(GName, EqualTextsShareOneId) {
    GName a("Type");
    GName b("Type");
    GName c(GBuffer("Type"));
    EXPECT_EQ(a.GetID(), b.GetID());
    EXPECT_EQ(a, c);
    EXPECT_NE(a, GName("Subtype"));
}

// The two texts must not have been interned earlier in the process, or they would get their old
// ids and the counts would not grow.
TEST(GName, NewNamesGetConsecutiveIds) {
    const int32_t before = GName::GetNameTable().Count();
    GName first("ConsecutiveIdsTestFirst");
    GName second(GBuffer("ConsecutiveIdsTestSecond"));
    EXPECT_EQ(first.GetID(), before);
    EXPECT_EQ(second.GetID(), before + 1);
    EXPECT_EQ(GName("ConsecutiveIdsTestFirst").GetID(), before);
    // Making the first name again adds nothing, hence two more entries, not three.
    EXPECT_EQ(GName::GetNameTable().Count(), before + 2);
    EXPECT_EQ(GName::GetHashTable().Count(), before + 2);
}

TEST(GName, TablesHoldTheTextAndHashByID) {
    GName n("Resources");
    const GBuffer& text = GName::GetNameTable()[n.GetID()];
    EXPECT_EQ(text, GBuffer("Resources"));
    EXPECT_EQ(n.GetText(), text);
    EXPECT_EQ(GName::GetHashTable()[n.GetID()], GBuffer("Resources").Hash());
}

// The bytes a name is made from may go away: the name keeps its own copy,
// whether it was made from a C string or from a buffer that references them.
TEST(GName, NamesOutliveTheBytesTheyWereMadeFrom) {
    const struct {
        const char* text;
        bool referencing;
    } cases[] = {{"NameFromAFreedCString", false}, {"NameFromAFreedReferencedBlock", true}};
    for (const auto& c : cases) {
        const size_t size = std::strlen(c.text) + 1;
        std::unique_ptr<char[]> bytes(new char[size]);
        std::memcpy(bytes.get(), c.text, size);
        GBuffer reference;
        reference.AttachCString(bytes.get());
        const GName made = c.referencing ? GName(reference) : GName(bytes.get());
        EXPECT_TRUE(made.GetText().IsOwned()) << c.text;
        // Overwriting the bytes before freeing them exposes a name that still points at them,
        // since freed memory could otherwise keep the old text.
        std::memset(bytes.get(), 'x', size - 1);
        bytes.reset();
        EXPECT_EQ(made.GetText(), GBuffer(c.text)) << c.text;
        EXPECT_EQ(GName(c.text), made) << c.text;
        EXPECT_EQ(GName::GetHashTable()[made.GetID()], GBuffer(c.text).Hash()) << c.text;
    }
}

TEST(GName, NamesFromOwnedBuffersKeepTheirOwnCopy) {
    GBuffer owned;
    owned.Append("NameFromATemporaryBuffer");
    GName n(owned);
    // Emptying and refilling the buffer would change the name's text if the two shared storage.
    owned.SetLength(0);
    owned.Append("Overwritten");
    EXPECT_EQ(n.GetText(), GBuffer("NameFromATemporaryBuffer"));
    EXPECT_EQ(GName("NameFromATemporaryBuffer"), n);
}

TEST(GName, NamesKeyDictionaries) {
    GDict<GName, int32_t> d;
    d.Set(GName("Width"), 1);
    d.Set(GName("Height"), 2);
    EXPECT_EQ(*d.Lookup(GName("Height")), 2);
    // The position found is the id modulo 7, so an id of 16 would give 2. "Width" was set first,
    // when no other key could hold its place.
    EXPECT_EQ(d.Find(GName("Width")), GName("Width").GetID() % 7);
}

}  // namespace
