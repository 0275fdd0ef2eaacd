/*
 * Builds pairs of objects in memory and checks whether deep comparison calls them equivalent,
 * covering scalars, containers, cycles, whole documents and streams. Most tests go through a
 * wrapper that compares with a fresh memo, while those on memo, modes and hooks pass their own
 * strategy object to IsEquivalent so that they can configure it or inspect it afterwards. Stream
 * tests also read counters on the stream bodies to see which data was opened. Structures that
 * refer to themselves are taken apart by hand at the end of a test, and handles into a second
 * document go out of scope before it is closed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GADeepEquivalenceStrategy.h"
#include "GADictIterator.h"
#include "GAEquivalenceTestSupport.h"
#include "GAException.h"
#include "GNumerics.h"
#include "ObjectLayerTestSupport.h"

using namespace objtest;
using equivtest::DataStreamImp;
using equivtest::Deflate;

namespace {

// Every comparison below is a top-level one with a fresh memo.
bool Equivalent(const GAObject& first, const GAObject& second) { return GAObject::IsDeeplyEquivalent(first, second); }

// Records the path hooks and ignores the keys it is told to.
class PathLog : public GADeepEquivalenceStrategy {
public:
    // A linear search is enough for the one or two keys the tests ignore. The second parameter
    // goes unused, so a key is ignored in whichever dictionary it appears.
    bool IsKeyConsidered(const GName& key, const GAObject&) override {
        for (const GName& ignored : ignoredKeys)
            if (ignored == key) return false;
        return true;
    }
    // Returning false lets the two dictionaries differ in size; the entries are then matched
    // starting from the first one's keys.
    bool RequireEqualCounts() override { return equalCounts; }
    void EnterKey(const GName& key) override { events.push_back("key " + Str(key.GetText())); }
    void LeaveKey() override { events.push_back("leave key"); }
    void EnterIndex(int32_t index) override { events.push_back("index " + std::to_string(index)); }
    void LeaveIndex() override { events.push_back("leave index"); }

    // Set these two before comparing. With the defaults no key is left out and counts must match.
    std::vector<GName> ignoredKeys;
    bool equalCounts = true;
    // Calls are appended in the order they arrive and are not cleared between comparisons, so a
    // log that is to be checked needs a new PathLog.
    std::vector<std::string> events;
};

// Shorthand for building objects. The members that create in fDoc default to inline mode, so a
// test names a mode just where it matters, while helpers taking a document also serve tests that
// compare across two documents.
class GAEquivalenceTest : public ObjectLayerTest {
protected:
    GAName Name(const char* text, int32_t mode = kGAInline) { return GAName(fDoc, Bytes(text), mode); }
    GANumber Number(double value, int32_t mode = kGAInline) { return GANumber(fDoc, value, mode); }
    // The hex flag changes how the string is written, not its bytes, so "abc" with hex set stands
    // for <616263> and must still equal (abc).
    GAString String(const char* text, bool hex = false, int32_t mode = kGAInline) {
        const GAString s(fDoc, Bytes(text), mode);
        s.SetHex(hex);
        return s;
    }
    // The array is a const handle, yet Append still changes the array it refers to. The same holds
    // for the dictionaries built throughout these tests.
    GAArray Array(std::initializer_list<GAObject> elements, int32_t mode = kGAInline) {
        const GAArray array(fDoc, mode);
        for (const GAObject& element : elements) array.Append(element);
        return array;
    }

    // Returns the raw body so that a test can read its open counters or set its failure flag after
    // wrapping it in a GAStream. The piece size limits how much one read delivers.
    DataStreamImp* NewStream(const GADoc& doc, const GADict& dict, const std::string& stored, int32_t piece = 4096) {
        return new DataStreamImp(doc.GetDocImp(), dict, stored, kGAIndirect, piece);
    }
    // Makes a new dictionary on each call, so two streams compared with each other get equal but
    // separate ones.
    GADict FlateDict(const GADoc& doc) {
        const GADict dict(doc, kGADirect);
        dict.Put(GName("Filter"), GAName(doc, Bytes("FlateDecode"), kGADirect));
        return dict;
    }

    // A page tree whose pages link back to it through /Parent, with the
    // second page's /Rotate as given.
    static GADict PageTree(const GADoc& doc, int32_t rotate) {
        // Pages and their tree node are indirect while the kids array is direct, so the cycle
        // page, /Parent, /Kids, page runs through both sorts of object.
        const GADict pages(doc, kGAIndirect);
        const GAArray kids(doc, kGADirect);
        pages.Put(GName("Type"), GAName(doc, Bytes("Pages"), kGADirect));
        pages.Put(GName("Kids"), kids);
        for (int32_t i = 0; i < 2; ++i) {
            const GADict page(doc, kGAIndirect);
            page.Put(GName("Type"), GAName(doc, Bytes("Page"), kGADirect));
            page.Put(GName("Parent"), pages);
            // The first page always gets 0, so trees built with 90 and 180 differ solely in the
            // second page, and a comparison has to get past the first to notice.
            page.Put(GName("Rotate"), GANumber(doc, i == 1 ? rotate : 0, kGADirect));
            kids.Append(page);
        }
        pages.Put(GName("Count"), GANumber(doc, 2, kGADirect));
        return pages;
    }
    // Breaks the cycle made by PageTree so that the objects can be freed. It finds the pages
    // through /Kids, so that entry must still be there.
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

// Each row is checked in both directions, since equivalence must not depend on which operand
// leads. Creation modes are mixed in several rows to show that they play no part by default.
TEST_F(GAEquivalenceTest, ScalarsCompareByValue) {
    const GANumber one = Number(1);
    const struct {
        const char* what;
        GAObject first;
        GAObject second;
        bool equivalent;
    } cases[] = {
        {"same object", one, one, true},
        {"1 and 1.00001 (within the tolerance)", Number(1), Number(1.00001, kGADirect), true},
        {"1 and 1.0001", Number(1), Number(1.0001), false},
        {"0 and -0", Number(0), Number(-0.0), true},
        {"1 and (1)", Number(1), String("1"), false},
        {"true and true", GABool(fDoc, true, kGAInline), GABool(fDoc, true, kGAIndirect), true},
        {"true and false", GABool(fDoc, true, kGAInline), GABool(fDoc, false, kGAInline), false},
        {"true and 1", GABool(fDoc, true, kGAInline), Number(1), false},
        {"/A and /A", Name("A"), Name("A", kGADirect), true},
        {"/A and /B", Name("A"), Name("B"), false},
        {"/A and (A)", Name("A"), String("A"), false},
        {"(abc) and <616263>", String("abc"), String("abc", true), true},
        {"(abc) and (abd)", String("abc"), String("abd"), false},
        {"(abc) and (abcd)", String("abc"), String("abcd"), false},
        {"() and ()", String(""), String("", true), true},
        {"null and null", GAObject(), GAObject(), true},
        {"null and 0", GAObject(), Number(0), false},
        {"0 and null", Number(0), GAObject(), false},
        {"/A and null", Name("A"), GAObject(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Equivalent(c.first, c.second), c.equivalent) << c.what;
        EXPECT_EQ(Equivalent(c.second, c.first), c.equivalent) << c.what << " (reversed)";
    }
}

// The same pair, 1000 and 1000.5, is tried before, during and after a change of tolerance, so the
// last check also proves that the scope puts the old one back.
TEST_F(GAEquivalenceTest, NumbersFollowTheEngineTolerance) {
    EXPECT_FALSE(Equivalent(Number(1000), Number(1000.5)));
    {
        // With a relative tolerance of 0.001, 1000 allows a difference of about 1, so 0.5 passes,
        // while 1 allows about 0.001, so 0.01 fails.
        GEngineToleranceScope relative(GEngineTolerance{1e-3, true});
        EXPECT_TRUE(Equivalent(Number(1000), Number(1000.5)));
        EXPECT_FALSE(Equivalent(Number(1), Number(1.01)));
    }
    EXPECT_FALSE(Equivalent(Number(1000), Number(1000.5)));
}

// The row with differing counts pairs [1] with [1 null]: a trailing null is an element like the
// others and is not treated as absent.
TEST_F(GAEquivalenceTest, ArraysCompareElementByElement) {
    const struct {
        const char* what;
        GAArray first;
        GAArray second;
        bool equivalent;
    } cases[] = {
        {"empty", Array({}), Array({}, kGADirect), true},
        {"equal", Array({Number(1), Name("N"), Array({String("s")})}), Array({Number(1), Name("N"), Array({String("s")})}),
         true},
        {"order matters", Array({Number(1), Number(2)}), Array({Number(2), Number(1)}), false},
        {"counts differ", Array({Number(1)}), Array({Number(1), GAObject()}), false},
        {"nested difference", Array({Array({Number(1)})}), Array({Array({Number(2)})}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Equivalent(c.first, c.second), c.equivalent) << c.what;
        EXPECT_EQ(Equivalent(c.second, c.first), c.equivalent) << c.what << " (reversed)";
    }
}

TEST_F(GAEquivalenceTest, DictionariesIgnoreOrderButNotExtraEntries) {
    const char* keys[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    const GADict forward(fDoc, kGAInline);
    for (int32_t i = 0; i < 8; ++i) forward.Put(GName(keys[i]), Number(i));
    // Grown past many more keys, the second table walks in another order.
    const GADict backward(fDoc, kGADirect);
    // The fillers are removed again below, which leaves the same eight keys and values as in the
    // other dictionary but in a table with a different past.
    for (int32_t i = 0; i < 200; ++i) backward.Put(GName(Bytes("Filler" + std::to_string(i))), Number(i));
    for (int32_t i = 7; i >= 0; --i) backward.Put(GName(keys[i]), Number(i));
    for (int32_t i = 0; i < 200; ++i) backward.Remove(GName(Bytes("Filler" + std::to_string(i))));
    std::vector<std::string> forwardOrder;
    std::vector<std::string> backwardOrder;
    // Collects the keys of each dictionary in iteration order; comparing the pointer tells which
    // dictionary this round walks.
    for (auto* walk : {&forwardOrder, &backwardOrder}) {
        GADictIterator it(walk == &forwardOrder ? forward : backward);
        GName key("");
        while (it.NextKey(key)) walk->push_back(Str(key.GetText()));
    }
    // Guards the premise of the test: if both tables happened to walk alike, the checks below
    // would pass without showing that order is ignored.
    ASSERT_NE(forwardOrder, backwardOrder);
    EXPECT_TRUE(Equivalent(forward, backward));
    EXPECT_TRUE(Equivalent(backward, forward));

    // One extra entry differs even when its value is null in the other.
    backward.Put(GName("Extra"), GAObject());
    // The counts are now 8 and 9. Both directions matter, because a walk over the smaller
    // dictionary alone would find all its keys matched.
    EXPECT_FALSE(Equivalent(forward, backward));
    EXPECT_FALSE(Equivalent(backward, forward));
    backward.Remove(GName("Extra"));
    // Same count, another key.
    backward.Remove(GName("H"));
    // Both dictionaries hold eight entries again, so the count cannot give the answer; /H has no
    // partner in the second.
    backward.Put(GName("Z"), Number(7));
    EXPECT_FALSE(Equivalent(forward, backward));
    backward.Remove(GName("Z"));
    // Keys and counts agree once more, and the difference is down to one value, 7 against 7.5.
    backward.Put(GName("H"), Number(7.5));
    EXPECT_FALSE(Equivalent(forward, backward));
}

TEST_F(GAEquivalenceTest, EqualContentInDifferentDocumentsIsEquivalent) {
    GADoc other;
    other.Open();
    {
        // Builds the same small page in whichever document is given, mixing indirect, direct and
        // inline objects, with the text placed one dictionary down so that a difference there has
        // to be found by descending.
        auto build = [](const GADoc& doc, const char* text) {
            const GADict page(doc, kGAIndirect);
            const GAArray box(doc, kGADirect);
            for (double v : {0.0, 0.0, 612.0, 792.0}) box.Append(GANumber(doc, v, kGADirect));
            page.Put(GName("MediaBox"), box);
            page.Put(GName("Type"), GAName(doc, Bytes("Page"), kGADirect));
            const GADict info(doc, kGAInline);
            info.Put(GName("Title"), GAString(doc, Bytes(text), kGADirect));
            page.Put(GName("Info"), info);
            return page;
        };
        EXPECT_TRUE(Equivalent(build(fDoc, "x"), build(other, "x")));
        EXPECT_FALSE(Equivalent(build(fDoc, "x"), build(other, "y")));

        // Whole documents: Info and catalog.
        GADict infoA;
        GADict infoB;
        fDoc.GetOrCreateInfo(infoA);
        other.GetOrCreateInfo(infoB);
        infoA.Put(GName("CreationDate"), GAString(fDoc, Bytes("D:20240101"), kGADirect));
        infoB.Put(GName("CreationDate"), GAString(other, Bytes("D:20240101"), kGADirect));
        GADict catalogA;
        GADict catalogB;
        fDoc.GetCatalog(catalogA);
        other.GetCatalog(catalogB);
        catalogA.Put(GName("Type"), GAName(fDoc, Bytes("Catalog"), kGADirect));
        catalogB.Put(GName("Type"), GAName(other, Bytes("Catalog"), kGADirect));
        // Comparing the documents themselves takes in both dictionaries, as the two changes below
        // show: first the catalog alone differs, then the Info dictionary alone.
        EXPECT_TRUE(Equivalent(fDoc, other));
        catalogB.Put(GName("PageMode"), GAName(other, Bytes("UseOutlines"), kGADirect));
        EXPECT_FALSE(Equivalent(fDoc, other));
        // Restores the catalogs to equality; otherwise the next check would fail for the old
        // reason and say nothing about Info.
        catalogB.Remove(GName("PageMode"));
        infoB.Put(GName("CreationDate"), GAString(other, Bytes("D:20240102"), kGADirect));
        EXPECT_FALSE(Equivalent(fDoc, other));
        // A document is not equivalent to its own catalog, as the two are different kinds of
        // object.
        EXPECT_FALSE(Equivalent(fDoc, catalogA));
    }
    other.Close();
}

TEST_F(GAEquivalenceTest, CyclesEndAtTheSecondVisit) {
    GADoc other;
    other.Open();
    {
        // Pages and kids refer to each other through /Kids and /Parent.
        const GADict mine = PageTree(fDoc, 90);
        const GADict equal = PageTree(other, 90);
        const GADict different = PageTree(other, 180);
        EXPECT_TRUE(Equivalent(mine, equal));
        EXPECT_TRUE(Equivalent(equal, mine));
        EXPECT_FALSE(Equivalent(mine, different));
        // Starting from a page walks up through /Parent and down again.
        GAArray kids;
        mine.GetArray(kids, GName("Kids"));
        GAObject page;
        kids.Get(page, 0);
        GAArray equalKids;
        equal.GetArray(equalKids, GName("Kids"));
        GAObject equalPage;
        equalKids.Get(equalPage, 0);
        EXPECT_TRUE(Equivalent(page, equalPage));
        // All three trees need this, including the one found different, because their /Parent
        // links keep the pages and the tree referring to each other.
        Unlink(mine);
        Unlink(equal);
        Unlink(different);
    }
    other.Close();

    // In-memory objects that contain themselves.
    const GADict a(fDoc, kGAInline);
    const GADict b(fDoc, kGAInline);
    // Comparing a with b leads through /Self straight back to the pair a and b. Without a record
    // of pairs already met, the descent would go on until some depth limit stopped it.
    a.Put(GName("Self"), a);
    b.Put(GName("Self"), b);
    const GAArray loopA = Array({Number(1)});
    const GAArray loopB = Array({Number(1)});
    loopA.Append(loopA);
    loopB.Append(loopB);
    EXPECT_TRUE(Equivalent(a, b));
    EXPECT_TRUE(Equivalent(loopA, loopB));
    b.Put(GName("Other"), Number(1));
    EXPECT_FALSE(Equivalent(a, b));
    a.Remove(GName("Self"));
    b.Remove(GName("Self"));
    // Index 1 is the array's reference to itself, after the number at index 0. Removing it breaks
    // the loop so that the array can be freed.
    loopA.RemoveAt(1);
    loopB.RemoveAt(1);
}

TEST_F(GAEquivalenceTest, EachDeepComparisonStartsAfresh) {
    // A pair found different once is compared again, not taken from a memo.
    const GADict a(fDoc, kGAInline);
    const GADict b(fDoc, kGAInline);
    a.Put(GName("Self"), a);
    b.Put(GName("Self"), b);
    b.Put(GName("N"), Number(1));
    // The pair is also reached through /Self, so it is noted during this failed comparison. If
    // that note outlived the call, later answers for the pair could not be relied on.
    EXPECT_FALSE(Equivalent(a, b));
    a.Put(GName("N"), Number(1));
    EXPECT_TRUE(Equivalent(a, b));
    // A handle without a body is accepted as an operand: it differs from a real object and equals
    // another empty handle.
    EXPECT_FALSE(Equivalent(a, GAObject(static_cast<GAObjectImp*>(nullptr))));
    EXPECT_TRUE(GAObject::IsDeeplyEquivalent(GAObject(static_cast<GAObjectImp*>(nullptr)),
                                             GAObject(static_cast<GAObjectImp*>(nullptr))));
    a.Remove(GName("Self"));
    b.Remove(GName("Self"));
}

// Uses a strategy directly to look at its memo after a comparison. Direct objects have one place
// they can be reached from, so recording them would gain nothing; the top-level pair is the
// exception.
TEST_F(GAEquivalenceTest, MemoRecordsPairsThatCanBeMetTwice) {
    const GADict first(fDoc, kGADirect);
    const GADict second(fDoc, kGADirect);
    const GANumber directA = Number(1, kGADirect);
    const GANumber directB = Number(1, kGADirect);
    const GANumber inlineA = Number(2);
    const GANumber inlineB = Number(2);
    first.Put(GName("D"), directA);
    second.Put(GName("D"), directB);
    first.Put(GName("I"), inlineA);
    second.Put(GName("I"), inlineB);

    GADeepEquivalenceStrategy strategy;
    GAObject a{nullptr};
    GAObject b{nullptr};
    // Before a comparison starts there is no current pair, and both handles come back invalid.
    strategy.GetCurrentPair(a, b);
    EXPECT_FALSE(a.IsValid());
    EXPECT_FALSE(b.IsValid());
    EXPECT_TRUE(first.GetObjectImp()->IsEquivalent(second, strategy));
    EXPECT_TRUE(strategy.IsPairKnown(first, second));      // the top-level pair
    EXPECT_TRUE(strategy.IsPairKnown(second, first));      // in either order
    EXPECT_TRUE(strategy.IsPairKnown(inlineB, inlineA));   // in-memory objects
    EXPECT_FALSE(strategy.IsPairKnown(directB, directA));  // direct ones only once
    // The current pair stays at the last one begun instead of returning to the dictionaries. Both
    // entries hold numbers, so the check holds whichever key is walked last.
    strategy.GetCurrentPair(a, b);
    EXPECT_TRUE(a.GetType() == kGANumber && b.GetType() == kGANumber);

    // A pair already known is taken as equivalent without a look.
    const GADict third(fDoc, kGADirect);
    third.Put(GName("D"), directA);
    third.Put(GName("I"), Number(3));
    EXPECT_FALSE(Equivalent(first, third));
    GADeepEquivalenceStrategy primed;
    // Takes the place of the top-level pair, so that the calls after it are treated as nested
    // ones.
    primed.BeginCompare(first, third);
    primed.BeginCompare(inlineA, third);  // not the top level any more
    GAObject three;
    third.Get(three, GName("I"));
    // Marks 2 and 3 as a known pair although they differ. The true result below can therefore come
    // just from the primed pairs, not from the values.
    primed.BeginCompare(inlineA, three);
    EXPECT_TRUE(first.GetObjectImp()->IsEquivalent(third, primed));

    // Forgets the pairs and the current one. The same comparison then looks at the values again
    // and finds 2 against 3.
    primed.Reset();
    EXPECT_FALSE(primed.IsPairKnown(inlineA, three));
    primed.GetCurrentPair(a, b);
    EXPECT_FALSE(a.IsValid());
    EXPECT_FALSE(first.GetObjectImp()->IsEquivalent(third, primed));

    // Starts out as "x" so that an empty result proves the call cleared the string and did not
    // merely leave it alone.
    GString description(GString("x"));
    strategy.GetDescription(description);
    EXPECT_TRUE(description.IsEmpty());
}

// Each row has equal values in different creation modes, so the default comparison accepts it and
// the strict one must refuse it. The arrays are empty to leave the mode as the sole difference.
TEST_F(GAEquivalenceTest, CompareModesSeparateCreationModes) {
    const struct {
        const char* what;
        GAObject first;
        GAObject second;
    } cases[] = {
        {"inline and direct numbers", Number(1), Number(1, kGADirect)},
        {"direct and indirect names", Name("N", kGADirect), Name("N", kGAIndirect)},
        {"inline and indirect arrays", Array({}), Array({}, kGAIndirect)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Equivalent(c.first, c.second)) << c.what;
        GADeepEquivalenceStrategy strict;
        strict.SetCompareModes(true);
        EXPECT_FALSE(c.first.GetObjectImp()->IsEquivalent(c.second, strict)) << c.what;
    }
    GADeepEquivalenceStrategy strict;
    strict.SetCompareModes(true);
    // Strict mode still accepts separate objects when value and mode both agree.
    EXPECT_TRUE(Number(1, kGADirect).GetObjectImp()->IsEquivalent(Number(1, kGADirect), strict));
    // Documents are compared whatever the modes.
    GADeepEquivalenceStrategy strictDocs;
    strictDocs.SetCompareModes(true);
    EXPECT_TRUE(fDoc.GetObjectImp()->IsEquivalent(fDoc, strictDocs));
}

TEST_F(GAEquivalenceTest, HooksFollowThePathAndStayAtTheDifference) {
    const GADict first(fDoc, kGAInline);
    const GADict second(fDoc, kGAInline);
    first.Put(GName("A"), Array({Number(1), Number(2), Number(3)}));
    second.Put(GName("A"), Array({Number(1), Number(2), Number(4)}));
    PathLog log;
    EXPECT_FALSE(first.GetObjectImp()->IsEquivalent(second, log));
    // There is no "leave index" after "index 2" and no "leave key" at all. On a difference the
    // walk stops without unwinding its hooks, so what remains open spells out the place: key A,
    // index 2, where 3 meets 4.
    const std::vector<std::string> expected = {"key A",   "index 0", "leave index", "index 1",
                                               "leave index", "index 2"};
    EXPECT_EQ(log.events, expected);

    // Entries a subclass leaves out do not count; with unequal counts
    // allowed, the first's considered keys must still be in the second.
    PathLog ignoring;
    ignoring.ignoredKeys.push_back(GName("A"));
    // Each dictionary has one entry, /A, and it is ignored. The counts agree at 1 and nothing is
    // left to differ.
    EXPECT_TRUE(first.GetObjectImp()->IsEquivalent(second, ignoring));
    // From here on the first dictionary has two entries and the second has one; the three logs
    // below differ in which rule they relax.
    first.Put(GName("ModDate"), String("D:1"));
    PathLog lenient;
    lenient.ignoredKeys.push_back(GName("A"));
    lenient.ignoredKeys.push_back(GName("ModDate"));
    lenient.equalCounts = false;
    EXPECT_TRUE(first.GetObjectImp()->IsEquivalent(second, lenient));
    PathLog missing;
    missing.ignoredKeys.push_back(GName("A"));
    missing.equalCounts = false;
    // /ModDate is considered here and the second dictionary lacks it, so allowing unequal counts
    // does not help.
    EXPECT_FALSE(first.GetObjectImp()->IsEquivalent(second, missing));
    PathLog counted;
    counted.ignoredKeys.push_back(GName("A"));
    counted.ignoredKeys.push_back(GName("ModDate"));
    // Both keys are ignored, yet the result is false: the count check takes in ignored entries
    // too, 2 against 1.
    EXPECT_FALSE(first.GetObjectImp()->IsEquivalent(second, counted));
}

TEST_F(GAEquivalenceTest, StreamsCompareStoredBytesFirstThenDecodedData) {
    std::string text;
    // Gives 157,930 bytes, far more than one read delivers, so the comparison has to carry on
    // across many pieces.
    for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i % 97) + "\n";
    const std::string fast = Deflate(text, 1);
    const std::string best = Deflate(text, 9);
    // If both levels gave the same bytes, the rows meant to reach decoding would end at the stored
    // data.
    ASSERT_NE(fast, best);

    const GADict plain(fDoc, kGADirect);
    // One pair of streams with the expected answer and the expected cost. Equal stored bytes
    // settle the matter with no decoding, and otherwise both sides are opened decoded, hence 0 or
    // 2; unfiltered streams follow the same rule. Damaged data counts as a difference and raises
    // no exception.
    struct Case {
        const char* what;
        GADict firstDict;
        std::string first;
        GADict secondDict;
        std::string second;
        bool equivalent;
        int32_t decodes;  // decoded streams opened, both together
    };
    const Case cases[] = {
        {"same stored bytes", FlateDict(fDoc), fast, FlateDict(fDoc), fast, true, 0},
        {"compressed differently", FlateDict(fDoc), fast, FlateDict(fDoc), best, true, 2},
        {"stored and compressed", FlateDict(fDoc), Deflate(text, 0), FlateDict(fDoc), best, true, 2},
        {"other decoded data", FlateDict(fDoc), fast, FlateDict(fDoc), Deflate(text + "x", 9), false, 2},
        {"damaged data", FlateDict(fDoc), fast, FlateDict(fDoc), "not zlib data at all", false, 2},
        {"plain equal", plain, text, plain, text, true, 0},
        {"plain differing in the last byte", plain, text, plain, text.substr(0, text.size() - 1) + "?", false, 2},
        {"plain one byte longer", plain, text, plain, text + " ", false, 2},
    };
    for (const Case& c : cases) {
        // Short and uneven reads on both sides.
        DataStreamImp* first = NewStream(fDoc, c.firstDict, c.first, 1000);
        // Reads of 1000 and 4093 bytes end at different offsets, so a comparison that matched
        // piece against piece without keeping the remainder would report equal streams as
        // different.
        DataStreamImp* second = NewStream(fDoc, c.secondDict, c.second, 4093);
        const GAStream a(first);
        const GAStream b(second);
        EXPECT_EQ(Equivalent(a, b), c.equivalent) << c.what;
        // The handles a and b are still alive here, which keeps the raw pointers valid while the
        // counters are read.
        EXPECT_EQ(first->decodedOpens + second->decodedOpens, c.decodes) << c.what;
    }
}

// Both streams decode to the same 5000 letters, but one dictionary has /Filter and the other is
// empty. That alone decides the result, and the counters show that neither stream was opened,
// stored or decoded.
TEST_F(GAEquivalenceTest, StreamsWithDifferentDictionariesAreNotRead) {
    const std::string text(5000, 'a');
    DataStreamImp* flate = NewStream(fDoc, FlateDict(fDoc), Deflate(text, 6));
    DataStreamImp* plain = NewStream(fDoc, GADict(fDoc, kGADirect), text);
    const GAStream a(flate);
    const GAStream b(plain);
    EXPECT_FALSE(Equivalent(a, b));
    EXPECT_EQ(flate->storedOpens + flate->decodedOpens + plain->storedOpens + plain->decodedOpens, 0);
    EXPECT_FALSE(Equivalent(a, Number(1)));
}

// A low-level exception raised while decoding reaches the caller and is not turned into "not
// equivalent", unlike the damaged data above.
TEST_F(GAEquivalenceTest, DecodingFailuresOfTheFileLayerPass) {
    DataStreamImp* first = NewStream(fDoc, FlateDict(fDoc), Deflate("abc", 1));
    // Another compression level makes the stored bytes differ. Were they equal, the comparison
    // would finish before decoding and the failure would never occur.
    DataStreamImp* second = NewStream(fDoc, FlateDict(fDoc), Deflate("abc", 9));
    second->failDecodingLowLevel = true;
    const GAStream a(first);
    const GAStream b(second);
    EXPECT_THROW(Equivalent(a, b), GAExLowLevelNative);
}

TEST_F(GAEquivalenceTest, NestingDeeperThanTheLimitIsNotEquivalent) {
    // Chains of containers, each inside the one before.
    auto chain = [this](int32_t depth) {
        // The outermost array is the first level, so chain(3) gives [[[1]]]. The variable current
        // is a handle moved inwards at each step, while outer keeps hold of the whole chain.
        GAArray outer(fDoc, kGAInline);
        GAArray current = outer;
        for (int32_t i = 1; i < depth; ++i) {
            const GAArray inner(fDoc, kGAInline);
            current.Append(inner);
            current = inner;
        }
        current.Append(Number(1));
        return outer;
    };
    const int32_t limit = GADefaultEquivStrategy::kMaxNesting;
    EXPECT_TRUE(Equivalent(chain(limit), chain(limit)));
    // The two chains are equal in content. One level past the limit the answer is still false, so
    // a result of false can also mean that the comparison gave up.
    EXPECT_FALSE(Equivalent(chain(limit + 1), chain(limit + 1)));
    // A chain of indirect dictionaries, as /Next links outline entries.
    GADoc other;
    other.Open();
    {
        auto links = [](const GADoc& doc, int32_t count) {
            const GADict first(doc, kGAIndirect);
            GADict current = first;
            for (int32_t i = 1; i < count; ++i) {
                const GADict next(doc, kGAIndirect);
                // The back link makes each neighbouring pair a cycle, so the comparison meets
                // dictionaries again that it is already inside.
                next.Put(GName("Prev"), current);
                current.Put(GName("Next"), next);
                current = next;
            }
            return first;
        };
        const GADict mine = links(fDoc, limit / 2);
        const GADict theirs = links(other, limit / 2);
        EXPECT_TRUE(Equivalent(mine, theirs));
        // Break the back links so that the chains can be freed.
        for (const GADict& start : {mine, theirs}) {
            GADict current = start;
            // Follows /Next, which stays in place, and removes /Prev from each dictionary reached.
            // The first one has no /Prev, so starting with its successor is enough.
            while (current.Has(GName("Next"))) {
                GADict next;
                current.GetDict(next, GName("Next"));
                next.Remove(GName("Prev"));
                current = next;
            }
        }
    }
    other.Close();
}

}  // namespace
