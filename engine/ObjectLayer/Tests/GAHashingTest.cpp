#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "GACachingHashingStrategy.h"
#include "GAEquivalenceTestSupport.h"
#include "ObjectLayerTestSupport.h"

using namespace objtest;
using equivtest::DataStreamImp;

namespace {

class GAHashingTest : public ObjectLayerTest {
protected:
    static uint32_t HashOf(const GAObject& object, int32_t budget = 100) {
        GACachingHashingStrategy hashing(budget);
        return static_cast<uint32_t>(hashing.Hash(object));
    }

    GAObject Stream(const std::string& data, const GADict& dict, int32_t piece = 4096) {
        return GAStream(new DataStreamImp(fDoc.GetDocImp(), dict, data, kGAIndirect, piece));
    }

    // A small page tree whose pages link back to it through /Parent.
    static GADict PageTree(const GADoc& doc, int32_t rotate) {
        const GADict pages(doc, kGAIndirect);
        const GAArray kids(doc, kGADirect);
        pages.Put(GName("Type"), GAName(doc, Bytes("Pages"), kGADirect));
        pages.Put(GName("Kids"), kids);
        for (int32_t i = 0; i < 2; ++i) {
            const GADict page(doc, kGAIndirect);
            page.Put(GName("Type"), GAName(doc, Bytes("Page"), kGADirect));
            page.Put(GName("Parent"), pages);
            page.Put(GName("Rotate"), GANumber(doc, i == 1 ? rotate : 0, kGADirect));
            kids.Append(page);
        }
        pages.Put(GName("Count"), GANumber(doc, 2, kGADirect));
        return pages;
    }

    // Breaks the /Parent cycles so that the objects can be freed.
    static void Unlink(const GADict& pages) {
        GAArray kids;
        pages.GetArray(kids, GName("Kids"));
        GADict page;
        for (int32_t i = 0; i < kids.GetCount(); ++i) {
            kids.GetDict(page, i);
            page.Remove(GName("Parent"));
        }
    }
};

// Expected values computed independently of the engine, from the byte hash
// h = (h >> 28) ^ (h << 4) ^ b and the IEEE 754 bits of value * 2654435769.497231.
TEST_F(GAHashingTest, EveryTypeHashesToItsFixedValue) {
    const GADict oneEntry(fDoc, kGAInline);
    oneEntry.Put(GName("Key"), GABool(fDoc, true, kGAInline));
    const GAArray twoElements(fDoc, kGAInline);
    twoElements.Append(GABool(fDoc, true, kGAInline));
    twoElements.Append(GANumber(fDoc, 1, kGADirect));
    const GAString hex(fDoc, Bytes("abc"), kGAInline);
    hex.SetHex(true);
    const GADict streamDict(fDoc, kGADirect);
    streamDict.Put(GName("Length"), GANumber(fDoc, 3, kGADirect));

    const struct {
        const char* what;
        GAObject object;
        uint32_t hash;
    } cases[] = {
        {"null", GAObject(), 1000001537u},
        {"true", GABool(fDoc, true, kGAInline), 1685418991u},
        {"false", GABool(fDoc, false, kGADirect), 78634973u},
        {"0", GANumber(fDoc, 0, kGAInline), 0u},
        {"-0", GANumber(fDoc, -0.0, kGAInline), 0u},
        {"1", GANumber(fDoc, 1, kGAInline), 1993093054u},
        {"2.5", GANumber(fDoc, 2.5, kGADirect), 1157847822u},
        {"-1", GANumber(fDoc, -1, kGAInline), 4140576702u},
        {"1e10", GANumber(fDoc, 1e10, kGAInline), 1224801723u},
        {"/abc", GAName(fDoc, Bytes("abc"), kGAInline), 22339u},
        {"/", GAName(fDoc, Bytes(""), kGAInline), 0u},
        {"/Type", GAName(fDoc, Bytes("Type"), kGAIndirect), 81509u},
        {"(abc)", GAString(fDoc, Bytes("abc"), kGAInline), 22339u},
        {"<616263>", hex, 862438982u},
        {"[]", GAArray(fDoc, kGAInline), 0u},
        {"{}", GADict(fDoc, kGADirect), 0u},
        {"[true 1]", twoElements, 658869742u},
        {"<< /Key true >>", oneEntry, 2919991957u},
        {"stream abc", Stream("abc", streamDict), 26435u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HashOf(c.object), c.hash) << c.what;
        // The object's own entry point gives the same.
        GACachingHashingStrategy hashing(100);
        EXPECT_EQ(static_cast<uint32_t>(c.object.GetObjectImp()->Hash(hashing)), c.hash) << c.what;
    }
}

TEST_F(GAHashingTest, StreamHashTakesTheFirst1024StoredBytesWhateverTheReadSizes) {
    std::string data(3000, '\0');
    for (int i = 0; i < 3000; ++i) data[i] = static_cast<char>((i * i + i / 3) % 251);
    const GADict dict(fDoc, kGADirect);
    const GADict otherDict(fDoc, kGADirect);
    otherDict.Put(GName("Filter"), GAName(fDoc, Bytes("FlateDecode"), kGADirect));
    // Bytes past the first 1024 and the dictionary do not take part.
    std::string changedTail = data;
    changedTail[2000] = 'x';
    for (const int32_t piece : {4096, 1024, 100, 7}) {
        EXPECT_EQ(HashOf(Stream(data, dict, piece)), 3539024095u) << piece;
        EXPECT_EQ(HashOf(Stream(changedTail, otherDict, piece)), 3539024095u) << piece;
    }
    EXPECT_EQ(HashOf(Stream(data.substr(0, 1000), dict, 100)), 3789881732u);
    EXPECT_EQ(HashOf(Stream("", dict)), 0u);
    // With the budget used up the data are not read at all.
    const GAObject stream = Stream(data, dict);
    EXPECT_EQ(HashOf(stream, 0), 0u);
    EXPECT_EQ(static_cast<DataStreamImp*>(stream.GetObjectImp()->AsStream())->storedOpens, 0);
}

TEST_F(GAHashingTest, ContainersDeeperThanTheBudgetHashAsTheirCount) {
    // [[true]]: the inner array is cut off to its count at budget 1.
    const GAArray inner(fDoc, kGAInline);
    inner.Append(GABool(fDoc, true, kGAInline));
    const GAArray outer(fDoc, kGAInline);
    outer.Append(inner);
    const struct {
        int32_t budget;
        uint32_t hash;
    } cases[] = {{0, 1234598863u}, {1, 2469197726u}, {2, 4154616717u}, {50, 4154616717u}};
    for (const auto& c : cases) {
        GACachingHashingStrategy hashing(c.budget);
        EXPECT_EQ(static_cast<uint32_t>(hashing.Hash(outer)), c.hash) << c.budget;
        EXPECT_EQ(hashing.GetDepthBudget(), c.budget);  // restored
    }
}

TEST_F(GAHashingTest, CacheKeepsTopLevelAndIndirectObjectsPerBudget) {
    const GANumber one(fDoc, 1, kGAInline);
    const GADict shared(fDoc, kGAIndirect);  // reached from two places
    shared.Put(GName("A"), one);
    const GAArray direct(fDoc, kGAInline);  // reached from one place each time
    const GAArray first(fDoc, kGAInline);
    const GAArray second(fDoc, kGAInline);
    for (const GAArray& array : {first, second}) {
        array.Append(shared);
        array.Append(direct);
    }

    GACachingHashingStrategy hashing(3);
    const int32_t firstHash = hashing.Hash(first);
    // The cache does not see later edits of the objects it holds.
    shared.Put(GName("B"), one);
    direct.Append(one);
    EXPECT_EQ(hashing.Hash(first), firstHash);

    // In a container not hashed before, the indirect dictionary comes from
    // the cache of its level (its old content), the direct array is hashed
    // afresh (its new content).
    const GADict oldShared(fDoc, kGAIndirect);
    oldShared.Put(GName("A"), one);
    const GAArray expected(fDoc, kGAInline);
    expected.Append(oldShared);
    expected.Append(direct);
    EXPECT_EQ(hashing.Hash(second), GACachingHashingStrategy(3).Hash(expected));

    // At another budget the dictionary is a new key: hashed as it is now.
    EXPECT_EQ(hashing.Hash(shared), GACachingHashingStrategy(3).Hash(shared));
    EXPECT_NE(hashing.Hash(shared), GACachingHashingStrategy(3).Hash(oldShared));
}

TEST_F(GAHashingTest, EqualContentInDifferentDocumentsHashesEqual) {
    GADoc other;
    other.Open();
    {
        auto build = [](const GADoc& doc) {
            const GADict dict(doc, kGAIndirect);
            const GAArray array(doc, kGADirect);
            array.Append(GANumber(doc, 612, kGADirect));
            array.Append(GAString(doc, Bytes("text"), kGADirect));
            array.Append(GAObject());
            dict.Put(GName("MediaBox"), array);
            dict.Put(GName("Type"), GAName(doc, Bytes("Page"), kGADirect));
            dict.Put(GName("Inline"), GABool(doc, false, kGAInline));
            return dict;
        };
        const GADict mine = build(fDoc);
        const GADict theirs = build(other);
        EXPECT_EQ(HashOf(mine), HashOf(theirs));
        EXPECT_EQ(HashOf(mine, 1), HashOf(theirs, 1));

        // Equivalent strings in literal and hexadecimal form differ by the
        // hexadecimal term alone.
        const GAString literal(fDoc, Bytes("abc"), kGADirect);
        const GAString hex(other, Bytes("abc"), kGADirect);
        hex.SetHex(true);
        EXPECT_EQ(HashOf(literal) ^ HashOf(hex), 862425349u);
    }
    other.Close();
}

TEST_F(GAHashingTest, CyclicPageTreesHashEqualAndTerminate) {
    GADoc other;
    other.Open();
    {
        const GADict mine = PageTree(fDoc, 90);
        const GADict theirs = PageTree(other, 90);
        const GADict different = PageTree(other, 180);
        GACachingHashingStrategy hashing(100);
        const int32_t hash = hashing.Hash(mine);
        EXPECT_EQ(hashing.Hash(theirs), hash);
        EXPECT_NE(hashing.Hash(different), hash);
        EXPECT_EQ(hashing.GetDepthBudget(), 100);
        Unlink(mine);
        Unlink(theirs);
        Unlink(different);
    }
    other.Close();
}

}  // namespace
