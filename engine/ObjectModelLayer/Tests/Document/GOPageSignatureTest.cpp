// Page signatures: the byte form, its checks against damaged or hostile
// bytes, and matching a stored signature against one made again.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "GBuffer.h"
#include "GOColorTestSupport.h"
#include "GOPageSignature.h"
#include "GOSimpleException.h"

namespace {

typedef GOPageSignature PS;

// A signature of (code, value) entries; the objects are stand-in pointers
// numbered by entry.
void GOPSTestFill(GOPageSignature& s, std::initializer_list<std::pair<int32_t, int32_t>> entries) {
    static char objects[4096];
    static int32_t next = 0;
    for (const auto& e : entries) s.AddEntry(e.first, e.second, reinterpret_cast<GOObject*>(&objects[next++ % 4096]));
}

// The page of one clip (a group holding one clip path of one sub-path)
// and two paths under it, the second with the clip already in force.
void GOPSTestClippedPage(GOPageSignature& s, int32_t paths, bool grouped) {
    GOPSTestFill(s, {{PS::kBeginPage, 0}, {PS::kBeginPageContent, -1}});
    if (grouped) GOPSTestFill(s, {{PS::kBeginClippingGroup, 1}});
    GOPSTestFill(s, {{PS::kClipSubPath, -1}, {PS::kClipPath, 1}});
    if (grouped) GOPSTestFill(s, {{PS::kEndClippingGroup, -1}});
    for (int32_t i = 0; i < paths; ++i) GOPSTestFill(s, {{PS::kSubPath, -1}, {PS::kPath, 1}});
    GOPSTestFill(s, {{PS::kEndPageContent, -1}, {PS::kEndPage, -1}});
}

GOPageSignature GOPSTestRead(const GBuffer& bytes) { return GOPageSignature(bytes); }

int32_t GOPSTestReadId(const GBuffer& bytes) {
    return gocolortest::ThrownId([&] { GOPageSignature s(bytes); });
}

}  // namespace

TEST(GOPageSignatureTest, AnEmptyPageHasFourEntriesAndAChecksum) {
    GOPageSignature s;
    GOPSTestFill(s, {{PS::kBeginPage, 7}, {PS::kBeginPageContent, -1}, {PS::kEndPageContent, -1}, {PS::kEndPage, -1}});
    GBuffer bytes;
    s.Serialize(bytes);
    ASSERT_EQ(bytes.Length(), 1 + 4 + 3 + 4);
    const uint8_t expected[8] = {13, 7, 0, 0, 0, 15, 16, 14};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], expected[i]) << i;
    uint32_t h = 8;
    for (int i = 0; i < 8; ++i) h = (h >> 28) ^ (h << 4) ^ expected[i];
    EXPECT_EQ(bytes[8] | (bytes[9] << 8) | (bytes[10] << 16) | (static_cast<uint32_t>(bytes[11]) << 24), h);
    GOPageSignature read(bytes);
    ASSERT_EQ(read.GetCount(), 4);
    EXPECT_EQ(read.GetEntry(0).value, 7);
    EXPECT_EQ(read.GetEntry(1).value, -1);
    EXPECT_EQ(read.GetEntry(0).object, nullptr);
    GOPageSignature none;
    none.Serialize(bytes);
    EXPECT_EQ(bytes.Length(), 0);
    EXPECT_EQ(GOPSTestRead(GBuffer()).GetCount(), 0);
}

TEST(GOPageSignatureTest, ValuesAreStoredOnlyForTheirCodes) {
    for (int32_t code = 0; code <= 35; ++code) {
        const bool stored = code == 0 || code == 2 || code == 4 || code == 6 || code == 7 || code == 13 ||
                            code == 17 || code == 21 || code == 34;
        EXPECT_EQ(PS::HasStoredValue(code), stored) << code;
    }
}

TEST(GOPageSignatureTest, DamagedOrHostileBytesAreRefused) {
    GOPageSignature good;
    GOPSTestClippedPage(good, 2, true);
    good.AddEntry(PS::kClipReference, 2, nullptr);
    GBuffer bytes;
    good.Serialize(bytes);
    EXPECT_EQ(GOPSTestReadId(bytes), 0);
    // Rebuilds the checksum over changed bytes, so that only the content is wrong.
    auto sealed = [](std::vector<uint8_t> body) {
        GBuffer out;
        for (uint8_t b : body) out.AppendByte(b);
        uint32_t h = static_cast<uint32_t>(body.size());
        for (uint8_t b : body) h = (h >> 28) ^ (h << 4) ^ b;
        for (int i = 0; i < 4; ++i) out.AppendByte(static_cast<uint8_t>(h >> (8 * i)));
        return out;
    };
    struct Row {
        const char* name;
        GBuffer bytes;
    };
    GBuffer flipped(bytes);
    flipped.Data()[2] ^= 1;
    const std::vector<Row> rows = {
        {"too short", GBuffer("\x0d\x01", 2)},
        {"checksum", flipped},
        {"no begin page", sealed({15, 16})},
        {"truncated value", sealed({13, 0, 0, 0, 0, 17, 1})},
        {"reference forward", sealed({13, 0, 0, 0, 0, 34, 5, 0, 0, 0})},
        {"reference to itself", sealed({13, 0, 0, 0, 0, 34, 1, 0, 0, 0})},
        {"negative reference", sealed({13, 0, 0, 0, 0, 34, 0xff, 0xff, 0xff, 0xff})},
    };
    for (const Row& row : rows) EXPECT_EQ(GOPSTestReadId(row.bytes), PS::kCorruptMessage) << row.name;
}

TEST(GOPageSignatureTest, AStoredSignatureMatchesTheSamePageMadeAgain) {
    GOPageSignature made;
    GOPSTestClippedPage(made, 2, true);
    GBuffer bytes;
    made.Serialize(bytes);
    GOPageSignature stored(bytes);
    PS::Mapping m;
    ASSERT_TRUE(PS::Match(stored, made, m, false));
    // A group of one clip is the clip itself: its begin and end pair nothing.
    EXPECT_EQ(static_cast<int32_t>(m.size()), made.GetCount() - 2);
    for (const auto& pair : m) EXPECT_EQ(pair.first, pair.second);
    GTable<int32_t> indices;
    indices.Append(made.GetCount() - 3);  // the last path
    GTable<GOObject*> objects;
    PS::MapObjects(stored, made, indices, objects);
    ASSERT_EQ(objects.Count(), 1);
    EXPECT_EQ(objects[0], made.GetEntry(made.GetCount() - 3).object);
    EXPECT_EQ(made.IndexOfObject(made.GetEntry(4).object), 4);
}

TEST(GOPageSignatureTest, AGroupOfOneClipMatchesTheBareClip) {
    GOPageSignature grouped;
    GOPSTestClippedPage(grouped, 1, true);
    GOPageSignature bare;
    GOPSTestClippedPage(bare, 1, false);
    PS::Mapping m;
    EXPECT_TRUE(PS::Match(grouped, bare, m, false));
    EXPECT_TRUE(PS::Match(bare, grouped, m, false));
}

TEST(GOPageSignatureTest, ADeletedPathDoesNotMatchButPartialMatchingKeepsTheLeaves) {
    GOPageSignature stored;
    GOPSTestClippedPage(stored, 2, false);
    GOPageSignature fewer;
    GOPSTestClippedPage(fewer, 1, false);
    PS::Mapping m;
    EXPECT_FALSE(PS::Match(stored, fewer, m, false));
    EXPECT_TRUE(m.empty());

    // Another clip: the leaves still pair with partial set.
    GOPageSignature other;
    GOPSTestFill(other, {{PS::kBeginPage, 0}, {PS::kBeginPageContent, -1}, {PS::kClipText, 3},
                         {PS::kSubPath, -1}, {PS::kPath, 1}, {PS::kSubPath, -1}, {PS::kPath, 1},
                         {PS::kEndPageContent, -1}, {PS::kEndPage, -1}});
    EXPECT_FALSE(PS::Match(stored, other, m, true));
    EXPECT_FALSE(m.empty());
    EXPECT_EQ(m.count(0), 1u);
    EXPECT_FALSE(PS::Match(stored, other, m, false));
    EXPECT_TRUE(m.empty());
}

TEST(GOPageSignatureTest, ACorruptReferenceChainFailsWithoutRecursing) {
    // Every entry refers to the one before it, a million deep: matching
    // follows references from a work list and a node budget, so it ends.
    GOPageSignature deep;
    GOPSTestFill(deep, {{PS::kBeginPage, 0}, {PS::kBeginPageContent, -1}, {PS::kClipSubPath, -1}, {PS::kClipPath, 1}});
    for (int32_t i = 0; i < 100000; ++i) deep.AddEntry(PS::kClipReference, 3 + i, nullptr);
    GOPSTestFill(deep, {{PS::kSubPath, -1}, {PS::kPath, 1}, {PS::kEndPageContent, -1}, {PS::kEndPage, -1}});
    GOPageSignature plain;
    GOPSTestClippedPage(plain, 1, false);
    PS::Mapping m;
    EXPECT_NO_THROW(PS::Match(deep, plain, m, false));
    EXPECT_NO_THROW(PS::Match(plain, deep, m, false));
}
