// Number trees edited in place: insertion order, replacement, splits of
// the root leaf and of inner nodes, removal with the Limits that follow, and
// trees from files that loop, run deep or leave a key without a value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAFileLayer.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GONumberTree.h"

namespace {

class GONumberTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(InitializeObjectLayer());
        fDoc.Open();
    }
    void TearDown() override {
        fDoc.Close();
        fDoc = GADoc();
        TerminateObjectLayer();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    GAString Text(const std::string& text) const {
        return GAString(fDoc, GBuffer(text.data(), static_cast<int32_t>(text.size())), kGADirect);
    }
    static std::string TextOf(const GAObject& object) {
        GBuffer bytes;
        GAString(object).GetBytes(bytes);
        return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    }
    static std::vector<int32_t> Keys(const GONumberTree& tree) {
        GTable<int32_t> keys;
        tree.GetKeys(keys);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < keys.Count(); ++i) out.push_back(keys[i]);
        return out;
    }
    static std::vector<int32_t> Numbers(const GADict& node, const char* key) {
        GAArray array;
        node.GetArray(array, GName(key));
        std::vector<int32_t> out;
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GAObject element;
            array.Get(element, i);
            out.push_back(element.GetType() == kGANumber ? GANumber(element).GetLong() : -999);
        }
        return out;
    }
    GAArray Array(std::initializer_list<GAObject> items) const {
        const GAArray array(fDoc, kGADirect);
        for (const GAObject& item : items) array.Append(item);
        return array;
    }
    GANumber Num(int32_t value) const { return GANumber(fDoc, value, kGADirect); }

    GADoc fDoc;
};

}  // namespace

TEST_F(GONumberTreeTest, PairsGoInKeyOrderAndAKeyPutAgainReplacesItsValue) {
    const GADict root(fDoc, kGAIndirect);
    GONumberTree tree(root);
    EXPECT_TRUE(root.Has(GName("Nums")));
    GAObject value;
    EXPECT_FALSE(tree.Get(0, value));
    EXPECT_FALSE(value.IsValid() && value.GetType() != kGANull);
    tree.Put(5, Text("A"));
    tree.Put(1, Text("B"));
    tree.Put(3, Text("C"));
    tree.Put(3, Text("D"));
    GAArray nums;
    root.GetArray(nums, GName("Nums"));
    ASSERT_EQ(nums.GetCount(), 6);
    const char* const expected[] = {"B", "D", "A"};
    for (int32_t i = 0; i < 3; ++i) {
        GAObject element;
        nums.Get(element, 2 * i + 1);
        EXPECT_EQ(TextOf(element), expected[i]);
    }
    EXPECT_EQ(Keys(tree), (std::vector<int32_t>{1, 3, 5}));
    ASSERT_TRUE(tree.Get(3, value));
    EXPECT_EQ(TextOf(value), "D");
    EXPECT_TRUE(tree.Remove(1));
    EXPECT_FALSE(tree.Remove(1));
    EXPECT_EQ(Keys(tree), (std::vector<int32_t>{3, 5}));
}

// The 101st pair makes the root leaf an inner node of two kids holding 51
// and 50 pairs; the root keeps neither "Nums" nor "Limits". Inner nodes
// split the same way at their 101st kid, and every key stays findable.
TEST_F(GONumberTreeTest, TheRootLeafSplitsIntoKidsOfFiftyOneAndFifty) {
    const GADict root(fDoc, kGAIndirect);
    GONumberTree tree(root);
    for (int32_t key = 0; key < 101; ++key) tree.Put(key * 10, Num(key));
    EXPECT_FALSE(root.Has(GName("Nums")));
    EXPECT_FALSE(root.Has(GName("Limits")));
    GAArray kids;
    root.GetArray(kids, GName("Kids"));
    ASSERT_EQ(kids.GetCount(), 2);
    GADict first;
    GADict second;
    kids.GetDict(first, 0);
    kids.GetDict(second, 1);
    EXPECT_EQ(Numbers(first, "Nums").size(), 102u);
    EXPECT_EQ(Numbers(second, "Nums").size(), 100u);
    EXPECT_EQ(Numbers(first, "Limits"), (std::vector<int32_t>{0, 500}));
    EXPECT_EQ(Numbers(second, "Limits"), (std::vector<int32_t>{510, 1000}));

    // Enough pairs at the end for the root to reach 101 kids.
    for (int32_t key = 101; key < 5200; ++key) tree.Put(key * 10, Num(key));
    root.GetArray(kids, GName("Kids"));
    EXPECT_LE(kids.GetCount(), GONumberTree::kMaxEntries + 1);
    for (int32_t key : {0, 10, 5000, 25990, 51990}) {
        GAObject value;
        ASSERT_TRUE(tree.Get(key, value)) << key;
        EXPECT_EQ(GANumber(value).GetLong(), key / 10);
    }
    const std::vector<int32_t> keys = Keys(tree);
    ASSERT_EQ(keys.size(), 5200u);
    for (size_t i = 1; i < keys.size(); ++i) EXPECT_LT(keys[i - 1], keys[i]);
}

// A leaf with a key left without value at its end: that key is not found,
// the element stays behind the pairs when pairs are added and when the leaf
// splits.
TEST_F(GONumberTreeTest, AKeyWithoutValueHasNoneAndStaysAtTheEnd) {
    const GADict root(fDoc, kGAIndirect);
    const GAArray nums = Array({Num(1), Text("A"), Num(9)});
    root.Put(GName("Nums"), nums);
    GONumberTree tree(root);
    GAObject value;
    EXPECT_FALSE(tree.Get(9, value));
    EXPECT_FALSE(tree.Remove(9));
    tree.Put(9, Text("B"));
    tree.Put(5, Text("C"));
    EXPECT_EQ(Numbers(root, "Nums"), (std::vector<int32_t>{1, -999, 5, -999, 9, -999, 9}));
    ASSERT_TRUE(tree.Get(9, value));
    EXPECT_EQ(TextOf(value), "B");
    for (int32_t key = 10; key < 108; ++key) tree.Put(key, Num(key));
    GAArray kids;
    root.GetArray(kids, GName("Kids"));
    ASSERT_EQ(kids.GetCount(), 2);
    GADict first;
    kids.GetDict(first, 0);
    const std::vector<int32_t> firstNums = Numbers(first, "Nums");
    ASSERT_FALSE(firstNums.empty());
    EXPECT_EQ(firstNums.back(), 9);
    EXPECT_EQ(firstNums.size() % 2, 1u);
}

// Removing the only pair of a kid removes the kid; the parent's Limits
// shrink to what is left, or become [0 0].
TEST_F(GONumberTreeTest, RemovingAKidsLastPairRemovesTheKid) {
    const GADict root(fDoc, kGAIndirect);
    const GADict inner = GONumberTree::NewNode(fDoc, true, false);
    GAArray innerKids;
    inner.GetArray(innerKids, GName("Kids"));
    for (int32_t key : {4, 8}) {
        const GADict leaf = GONumberTree::NewNode(fDoc, false, true);
        GAArray nums;
        leaf.GetArray(nums, GName("Nums"));
        nums.Append(Num(key));
        nums.Append(Text("x"));
        GONumberTree::UpdateLimits(leaf);
        innerKids.Append(leaf);
    }
    GONumberTree::UpdateLimits(inner);
    root.Put(GName("Kids"), Array({inner}));
    GONumberTree tree(root);
    EXPECT_EQ(Numbers(inner, "Limits"), (std::vector<int32_t>{4, 8}));
    EXPECT_TRUE(tree.Remove(8));
    EXPECT_EQ(innerKids.GetCount(), 1);
    EXPECT_EQ(Numbers(inner, "Limits"), (std::vector<int32_t>{4, 4}));
    EXPECT_TRUE(tree.Remove(4));
    EXPECT_EQ(innerKids.GetCount(), 0);
    GAArray rootKids;
    root.GetArray(rootKids, GName("Kids"));
    EXPECT_EQ(rootKids.GetCount(), 0);
    // An inner node with no kid has nowhere to take a pair.
    EXPECT_THROW(tree.Put(1, Text("y")), GAExWrongObjectType);
    GAObject value;
    EXPECT_FALSE(tree.Get(1, value));
}

// Trees read from files: keys listed in tree order even when unsorted, an
// insertion into kids without Limits goes to the first kid, and Kids that
// loop back or run deep end in an answer or the wrong-type exception.
TEST_F(GONumberTreeTest, FileTreesInTreeOrderAndLoopsEnd) {
    const GADict root(fDoc, kGAIndirect);
    const GADict a(fDoc, kGAIndirect);
    const GADict b(fDoc, kGAIndirect);
    a.Put(GName("Nums"), Array({Num(7), Text("a"), Num(2), Text("b")}));
    b.Put(GName("Nums"), Array({Num(1), Text("c")}));
    root.Put(GName("Kids"), Array({a, b}));
    GONumberTree tree(root);
    EXPECT_EQ(Keys(tree), (std::vector<int32_t>{7, 2, 1}));
    tree.Put(100, Text("d"));
    EXPECT_EQ(Numbers(a, "Nums").size(), 6u);

    // b's Kids now lead back to the root: the walks end.
    b.Remove(GName("Nums"));
    b.Put(GName("Kids"), Array({root, b}));
    GAObject value;
    EXPECT_FALSE(tree.Get(55, value));
    EXPECT_TRUE(tree.Get(2, value));
    EXPECT_EQ(Keys(tree), (std::vector<int32_t>{7, 2, 100}));
    EXPECT_FALSE(tree.Remove(55));

    // A chain of 300 single kids: too deep.
    GADict deep(fDoc, kGAIndirect);
    deep.Put(GName("Nums"), Array({Num(3), Text("z")}));
    for (int32_t i = 0; i < 300; ++i) {
        const GADict up(fDoc, kGAIndirect);
        up.Put(GName("Kids"), Array({deep}));
        deep = up;
    }
    GONumberTree tall(deep);
    EXPECT_THROW(tall.Get(3, value), GAExWrongObjectType);
    EXPECT_THROW(tall.Put(4, Text("q")), GAExWrongObjectType);
    // Kids that name a node twice are walked once.
    const GADict shared(fDoc, kGAIndirect);
    shared.Put(GName("Nums"), Array({Num(6), Text("s")}));
    GADict wide(fDoc, kGAIndirect);
    wide.Put(GName("Kids"), Array({shared, shared}));
    for (int32_t i = 0; i < 60; ++i) {
        const GADict up(fDoc, kGAIndirect);
        up.Put(GName("Kids"), Array({wide, wide}));
        wide = up;
    }
    GONumberTree diamond(wide);
    EXPECT_FALSE(diamond.Get(8, value));
    EXPECT_EQ(Keys(diamond), (std::vector<int32_t>{6}));
}
