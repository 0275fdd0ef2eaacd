// Merging equal objects on save: the rule that keeps pages and annotations
// apart, the merge of equal records into the first one met, pinned records,
// hash collisions, and a file loaded on demand that the merge does not keep
// in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAFilter.h"
#include "GAMergeEqualObjects.h"
#include "GAMergeTestSupport.h"
#include "GAName.h"
#include "GANativeOptiMergeStrategy.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAObjectLayerConstants.h"
#include "GASaveInfoTable.h"
#include "GAStream.h"
#include "GAString.h"

using namespace nativetest;
using namespace mergetest;

class GAMergeTest : public MergeTest {
protected:
    GADict Dict(int32_t mode = kGAIndirect) const { return GADict(fDoc, mode); }
    GAName Name(const char* text, int32_t mode = kGADirect) const { return GAName(fDoc, Bytes(text), mode); }
    GANumber Number(double v) const { return GANumber(fDoc, v, kGADirect); }
    GADict Font(const char* base) const {
        const GADict font = Dict();
        font.Put(kGAKeyType, Name("Font"));
        font.Put(GName("BaseFont"), Name(base));
        return font;
    }

    // A record for each object, in the given order of creation.
    void Record(GASaveInfoTable& table, const std::vector<GAObject>& objects, const std::vector<bool>& pinned = {}) {
        for (size_t i = 0; i < objects.size(); ++i) {
            GASaveInfo info(objects[i].GetObjectNumber(), objects[i].GetGeneration());
            info.pinned = i < pinned.size() && pinned[i];
            table.Set(IdOf(objects[i]), info);
        }
    }
    static const GASaveInfo& Of(const GASaveInfoTable& table, const GAObject& object) {
        return *table.Find(IdOf(object));
    }
    // Whether `object` was merged into `into`.
    static bool MergedInto(const GASaveInfoTable& table, const GAObject& object, const GAObject& into) {
        const GASaveInfo& info = Of(table, object);
        return info.notWritten && info.number == into.GetObjectNumber() && info.generation == into.GetGeneration();
    }
    static int32_t MergedCount(const GASaveInfoTable& table) {
        int32_t n = 0;
        const GASaveInfoTable::Records& records = table.GetRecords();
        for (int32_t i = records.FirstEntry(); i >= 0; i = records.NextEntry(i)) n += records.ValueAt(i).notWritten;
        return n;
    }
};

TEST_F(GAMergeTest, StartUpInstallsTheRuleAndShutDownRemovesIt) {
    // Stop the fixture's layer, so that the start-up below is a first one.
    ASSERT_NE(GetOptiMergeStrategy(), nullptr);
    EXPECT_EQ(GetOptiMergeStrategy()->GetExclusionCount(), 62);
    TearDown();
    EXPECT_EQ(GetOptiMergeStrategy(), nullptr);

    GAObjectLayerHooks hooks;
    hooks.makeDocFactory = []() -> GADocFactory* { return new TestNativeDocFactory(); };
    hooks.installMergeStrategy = InstallOptiMergeStrategy;
    hooks.removeMergeStrategy = RemoveOptiMergeStrategy;
    SetObjectLayerHooks(hooks);
    ASSERT_TRUE(InitializeObjectLayer());
    GANativeOptiMergeStrategy* installed = GetOptiMergeStrategy();
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(installed->GetExclusionCount(), 62);
    TerminateObjectLayer();
    EXPECT_EQ(GetOptiMergeStrategy(), nullptr);

    // Without a document factory there is no scratch document to make the
    // names in, and no rule: saves then merge nothing.
    hooks.makeDocFactory = nullptr;
    SetObjectLayerHooks(hooks);
    ASSERT_TRUE(InitializeObjectLayer());
    EXPECT_EQ(GetOptiMergeStrategy(), nullptr);
    TerminateObjectLayer();
    SetObjectLayerHooks(GAObjectLayerHooks());
    SetUp();  // for the fixture's own tear-down
}

TEST_F(GAMergeTest, RuleKeepsPagesNodesAndAnnotationsApart) {
    GANativeOptiMergeStrategy& rule = *GetOptiMergeStrategy();
    struct Case {
        const char* key;
        const char* value;
        int32_t mode;  // of the name object
        bool mayMerge;
    };
    const Case cases[] = {
        {"Type", "Page", kGADirect, false},          {"Type", "Pages", kGADirect, false},
        {"Type", "Annot", kGAIndirect, false},       {"Subtype", "FileAttachment", kGADirect, false},
        {"Subtype", "Widget", kGAIndirect, false},   {"Subtype", "RichMedia", kGADirect, false},
        {"Subtype", "3D", kGADirect, false},         {"Subtype", "Image", kGADirect, true},
        {"Subtype", "Form", kGADirect, true},        {"Type", "Font", kGADirect, true},
        {"Type", "Catalog", kGADirect, true},        {"Kind", "Page", kGADirect, true},
        {"Type", "Pagez", kGADirect, true},
    };
    for (const Case& c : cases) {
        const GADict dict = Dict();
        dict.Put(GName(c.key), Name(c.value, c.mode));
        EXPECT_EQ(rule.MayMerge(dict), c.mayMerge) << c.key << " " << c.value;
    }
    // A string is not a name.
    const GADict stringType = Dict();
    stringType.Put(kGAKeyType, GAString(fDoc, Bytes("Page"), kGADirect));
    EXPECT_TRUE(rule.MayMerge(stringType));
    // Whatever the dictionary of a stream holds, and any other type.
    const GADict pageLike = Dict(kGADirect);
    pageLike.Put(kGAKeyType, Name("Page"));
    const GAStream stream(fDoc, pageLike, Bytes("data"), GTable<GAFilter>(), kGAIndirect);
    EXPECT_TRUE(rule.MayMerge(stream));
    EXPECT_TRUE(rule.MayMerge(GAArray(fDoc, kGAIndirect)));
    EXPECT_TRUE(rule.MayMerge(GAObject()));
    // Further exclusions.
    const GADict marked = Dict();
    marked.Put(GName("Role"), Number(7));
    EXPECT_TRUE(rule.MayMerge(marked));
    rule.AddExclusion(GName("Role"), Number(7.000001));
    EXPECT_FALSE(rule.MayMerge(marked));
}

TEST_F(GAMergeTest, EqualObjectsAreWrittenOnce) {
    const GADict a = Font("Helvetica");
    const GADict b = Font("Helvetica");
    const GADict c = Font("Courier");
    const GAArray shared(fDoc, kGAIndirect);
    GASaveInfoTable table;
    Record(table, {a, b, c});
    MergeEqualObjects(table, *Factory());
    // One of the two equal fonts goes into the other, whichever the table
    // treats first; the third stays.
    EXPECT_TRUE(MergedInto(table, a, b) != MergedInto(table, b, a));
    EXPECT_FALSE(Of(table, c).notWritten);
    EXPECT_EQ(MergedCount(table), 1);
    // References are written through the table: both name the survivor.
    GAObjectId savedA, savedB;
    ASSERT_TRUE(table.Lookup(IdOf(a), savedA));
    ASSERT_TRUE(table.Lookup(IdOf(b), savedB));
    EXPECT_EQ(savedA, savedB);
}

TEST_F(GAMergeTest, PinnedRecordsAreTargetsAndNeverMergedAway) {
    struct Case {
        bool firstPinned;
        bool secondPinned;
        int32_t merged;       // how many records are merged away
        bool secondIntoFirst;  // when one is merged: the unpinned goes
    };
    const Case cases[] = {{true, false, 1, true}, {false, true, 1, false}, {true, true, 0, false}};
    for (const Case& c : cases) {
        const GADict first = Font("Symbol");
        const GADict second = Font("Symbol");
        GASaveInfoTable table;
        Record(table, {first, second}, {c.firstPinned, c.secondPinned});
        MergeEqualObjects(table, *Factory());
        EXPECT_EQ(MergedCount(table), c.merged) << c.firstPinned << c.secondPinned;
        if (c.merged == 1) {
            if (c.secondIntoFirst) {
                EXPECT_TRUE(MergedInto(table, second, first));
            } else {
                EXPECT_TRUE(MergedInto(table, first, second));
            }
        }
    }
}

TEST_F(GAMergeTest, PagesAndAnnotationsStayApartAndModesMustMatch) {
    const GADict page1 = Dict();
    const GADict page2 = Dict();
    const GADict annot1 = Dict();
    const GADict annot2 = Dict();
    for (const GADict& page : {page1, page2}) page.Put(kGAKeyType, Name("Page"));
    for (const GADict& annot : {annot1, annot2}) annot.Put(GName("Subtype"), Name("Link"));
    // Equal content, but one holds its child directly and one by reference.
    const GADict direct = Dict();
    const GADict byReference = Dict();
    const GADict child = Dict(kGADirect);
    child.Put(GName("N"), Number(1));
    direct.Put(GName("C"), child);
    const GADict indirectChild = Dict();
    indirectChild.Put(GName("N"), Number(1));
    byReference.Put(GName("C"), indirectChild);

    GASaveInfoTable table;
    Record(table, {page1, page2, annot1, annot2, direct, byReference});
    MergeEqualObjects(table, *Factory());
    EXPECT_EQ(MergedCount(table), 0);
}

TEST_F(GAMergeTest, CollidingHashesAreComparedWithEveryCandidate) {
    // Four records give a hash budget of 2: the nested arrays below differ
    // only where the hash no longer looks, so all four collide.
    auto nested = [&](double leaf) {
        const GADict dict = Dict();
        const GAArray outer(fDoc, kGADirect);
        const GAArray inner(fDoc, kGADirect);
        const GAArray innermost(fDoc, kGADirect);
        innermost.Append(Number(leaf));
        inner.Append(innermost);
        outer.Append(inner);
        dict.Put(GName("K"), outer);
        return dict;
    };
    const GADict one = nested(1);
    const GADict two = nested(2);
    const GADict oneAgain = nested(1);
    const GADict twoAgain = nested(2);
    GASaveInfoTable table;
    Record(table, {one, two, oneAgain, twoAgain});
    MergeEqualObjects(table, *Factory());
    EXPECT_EQ(MergedCount(table), 2);
    EXPECT_TRUE(MergedInto(table, oneAgain, one) || MergedInto(table, one, oneAgain));
    EXPECT_TRUE(MergedInto(table, twoAgain, two) || MergedInto(table, two, twoAgain));
    EXPECT_FALSE(Of(table, one).notWritten && Of(table, oneAgain).notWritten);
}

TEST_F(GAMergeTest, EqualStreamsMergeAndOthersStay) {
    const GADict dict1 = Dict(kGADirect);
    const GADict dict2 = Dict(kGADirect);
    const GADict dict3 = Dict(kGADirect);
    const GAStream s1(fDoc, dict1, Bytes("0 0 m 10 10 l S"), GTable<GAFilter>(), kGAIndirect);
    const GAStream s2(fDoc, dict2, Bytes("0 0 m 10 10 l S"), GTable<GAFilter>(), kGAIndirect);
    const GAStream s3(fDoc, dict3, Bytes("0 0 m 10 10 l f"), GTable<GAFilter>(), kGAIndirect);
    GASaveInfoTable table;
    Record(table, {s1, s2, s3});
    MergeEqualObjects(table, *Factory());
    EXPECT_TRUE(MergedInto(table, s1, s2) != MergedInto(table, s2, s1));
    EXPECT_FALSE(Of(table, s3).notWritten);
}

TEST_F(GAMergeTest, WithoutARuleOrRecordsNothingIsMerged) {
    GASaveInfoTable empty;
    MergeEqualObjects(empty, *Factory());
    EXPECT_EQ(empty.Count(), 0);

    SetOptiMergeStrategy(nullptr);
    const GADict a = Font("Times");
    const GADict b = Font("Times");
    GASaveInfoTable table;
    Record(table, {a, b});
    MergeEqualObjects(table, *Factory());
    EXPECT_EQ(MergedCount(table), 0);
}

// A document whose objects are loaded from the file on demand: 100 fonts of
// four kinds, each with its own font descriptor, and 50 equal pages.
TEST_F(GAMergeTest, ObjectsLoadedOnDemandAreNotKeptInMemory) {
    auto fill = [](TextFile& file, GASaveInfoTable& table) {
        for (uint32_t i = 1; i <= 100; ++i) {
            const std::string kind = std::to_string(i % 4);
            file.Add(i, "<< /Type /Font /Subtype /Type1 /BaseFont /F" + kind + " /FontDescriptor " +
                            std::to_string(100 + i) + " 0 R >>");
            file.Add(100 + i, "<< /Type /FontDescriptor /FontName /F" + kind + " /Flags 32 /Widths [ 1 2 " +
                                  kind + " ] >>");
        }
        for (uint32_t i = 201; i <= 250; ++i) file.Add(i, "<< /Type /Page /Rotate 0 >>");
        for (uint32_t i = 1; i <= 250; ++i) table.Set(GAObjectId(i, 0), GASaveInfo(i, 0));
    };
    // Which object each record ends up written as.
    auto outcome = [](const GASaveInfoTable& table) {
        std::vector<uint32_t> numbers;
        for (uint32_t i = 1; i <= 250; ++i) {
            const GASaveInfo* info = table.Find(GAObjectId(i, 0));
            numbers.push_back(info->notWritten ? info->number : 0);
        }
        return numbers;
    };

    GASaveInfoTable kept;
    std::vector<uint32_t> keptOutcome;
    {
        TextFile file(Factory());
        fill(file, kept);
        MergeEqualObjects(kept, *Factory());
        file.Settle();
        keptOutcome = outcome(kept);
        // Nothing but the factory's table holds what the merge loaded.
        for (uint32_t i = 1; i <= 250; ++i) {
            if (Factory()->IsLoaded(GAObjectId(i, 0))) {
                EXPECT_EQ(Factory()->GetObject(GAObjectId(i, 0))->GetRefCount(), 1) << i;
            }
        }
        for (uint32_t i = 1; i <= 250; ++i) Factory()->Unload(GAObjectId(i, 0));
    }
    // Fonts and descriptors fall into four kinds each; pages stay apart.
    EXPECT_EQ(MergedCount(kept), 2 * (100 - 4));
    for (uint32_t i = 1; i <= 250; ++i) {
        const uint32_t into = keptOutcome[i - 1];
        if (into == 0) continue;
        EXPECT_LE(i, 200u);
        EXPECT_EQ(into % 4, i % 4) << i;
        EXPECT_EQ(into > 100, i > 100) << i;
    }

    // The same merge while every idle object is dropped before each load.
    const int32_t loadsBefore = Factory()->loads;
    GASaveInfoTable purged;
    TextFile file(Factory());
    file.purge = true;
    fill(file, purged);
    MergeEqualObjects(purged, *Factory());
    EXPECT_EQ(outcome(purged), keptOutcome);
    EXPECT_GT(Factory()->loads - loadsBefore, 250) << "objects were dropped and loaded again";
    EXPECT_LE(file.maxLoaded, 8) << "the merge held on to loaded objects";
}
