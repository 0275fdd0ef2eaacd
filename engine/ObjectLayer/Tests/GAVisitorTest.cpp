// Walks over object graphs under the full and the partial strategies:
// cycles, shared objects, filtered keys and objects, long chains, progress
// nesting and failures in the middle of a walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GADeepProcessingStrategy.h"
#include "GAPartialProcessingStrategy.h"
#include "GAUndoSuspender.h"
#include "GException.h"
#include "GProgressCenter.h"
#include "ObjectLayerTestSupport.h"

using namespace objtest;

namespace {

using Events = std::vector<std::string>;

// Takes its argument by value and sorts that copy, so the caller's list keeps the order in which
// the events came.
Events Sorted(Events events) {
    std::sort(events.begin(), events.end());
    return events;
}

// Overrides nothing but the generic visit.
class TypeLog : public GAVisitor {
public:
    void VisitObject(const GAObject& object) override { types.push_back(object.GetType()); }
    std::vector<int32_t> types;
};

// Counts dictionaries and the depth of the path.
class DepthCounter : public GAVisitor {
public:
    // Depth is raised before the maximum is taken, so a single dictionary counts as depth 1.
    // EndDict has to come once for each BeginDict, or depth does not return to 0.
    void BeginDict(const GADict&) override {
        ++dicts;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
    }
    void EndDict(const GADict&) override { --depth; }
    int64_t dicts = 0;
    int64_t depth = 0;
    int64_t maxDepth = 0;
};

// Logs the steps opened and closed on the calling thread; optionally
// cancels at a given opening.
class StepRecorder : public GProgressCenter {
public:
    // The cancel is thrown before the step is logged or counted, so an opening that fails is not
    // an open step and needs no EndStep. Depth is therefore the number of successful openings
    // still waiting for their end.
    void BeginStep(double weight) override {
        ++begins;
        if (begins == cancelAt) throw GAbortException();
        // to_string writes six decimals; cutting to four characters turns 0.500000 into "0.50",
        // which keeps the expected lists short.
        log.push_back("begin " + std::to_string(weight).substr(0, 4));
        ++depth;
    }
    void EndStep() override {
        log.push_back("end");
        --depth;
    }
    // Does nothing, so a cancel from this recorder can come only from BeginStep.
    void CheckAbort() override {}

    Events log;
    int32_t depth = 0;
    int32_t begins = 0;
    // The count is already 1 at the first comparison, so -1 is never reached and nothing is
    // cancelled by default.
    int32_t cancelAt = -1;
};

// The stand-in stream with a number of its own, so that two streams are two
// objects to the visited set.
class NumberedStream : public TestStreamImp {
public:
    NumberedStream(GADocImp* doc, const GADict& dict, const GBuffer& data, uint32_t number)
        : TestStreamImp(doc, dict, data), fNumber(number) {}
    uint32_t GetObjectNumber() const override { return fNumber; }

private:
    uint32_t fNumber;
};

// Throws from the visit of the number it is told.
class ThrowingLog : public EventLog {
public:
    // Throws before the base class logs the number, in the middle of whatever containers are open
    // at that moment.
    void VisitNumber(const GANumber& number) override {
        if (number.GetValue() == failAt) throw GException(4711);
        EventLog::VisitNumber(number);
    }
    double failAt = -1;
};

}  // namespace

class GAVisitorTest : public ObjectLayerTest {
protected:
    // The dictionary has a single Length entry, which adds one "key Length" event for every stream
    // that is walked in full.
    GAStream MakeStream(const std::string& data) {
        const GADict dict(fDoc, kGADirect);
        dict.Put(GName("Length"), GANumber(fDoc, static_cast<double>(data.size()), kGADirect));
        // The number is raised before use, so the first stream gets 100001 and no two streams of
        // one test share a number.
        return GAStream(new NumberedStream(fDoc.GetDocImp(), dict, Bytes(data), ++fStreamNumber));
    }

    uint32_t fStreamNumber = 100000;
};

// The page points back at both its parent and the catalog, so a walk that did not remember what it
// had visited would never end.
TEST_F(GAVisitorTest, PageTreeLinkingBackToTheCatalogEnds) {
    const GADict catalog(fDoc, kGAIndirect);
    const GADict pages(fDoc, kGAIndirect);
    const GADict page(fDoc, kGAIndirect);
    const GAArray kids(fDoc, kGADirect);
    catalog.Put(GName("Pages"), pages);
    pages.Put(GName("Kids"), kids);
    kids.Append(page);
    page.Put(GName("Parent"), pages);
    page.Put(GName("Catalog"), catalog);

    EventLog log;
    GADeepProcessingStrategy deep;
    catalog.Accept(log, deep);
    // Every object once: the back links produce no key event at all.
    EXPECT_EQ(log.events, (Events{"object 64", "key Pages", "object 64", "key Kids", "object 32", "index 0",
                                  "object 64", "end dict", "end array", "end dict", "end dict"}));
    // Emptying the page breaks the loop of references from catalog to pages, kids, page and back.
    page.Clear();
}

TEST_F(GAVisitorTest, SharedFontIsVisitedUnderTheFirstPageOnly) {
    const GADict font(fDoc, kGAIndirect);
    font.Put(GName("BaseFont"), GAName(fDoc, Bytes("Helvetica"), kGADirect));
    const GAArray pages(fDoc, kGADirect);
    for (int i = 0; i < 2; ++i) {
        const GADict page(fDoc, kGAIndirect);
        page.Put(GName("Font"), font);
        pages.Append(page);
    }
    EventLog log;
    GADeepProcessingStrategy deep;
    pages.Accept(log, deep);
    // The second page gives only "index 1", "object 64" and "end dict". Its Font entry leads to a
    // dictionary seen under the first page, so neither the key nor the font appears again.
    EXPECT_EQ(log.events, (Events{"object 32", "index 0", "object 64", "key Font", "object 64", "key BaseFont",
                                  "object 8", "end dict", "end dict", "index 1", "object 64", "end dict",
                                  "end array"}));
}

TEST_F(GAVisitorTest, VisitObjectAloneSeesEveryType) {
    // One element of each kind, in a fixed order, so the types can be compared as a list without
    // sorting. The specific visits that TypeLog does not override must all end in VisitObject for
    // this list to be complete.
    const GAArray root(fDoc, kGADirect);
    root.Append(GAObject());
    root.Append(GABool(fDoc, false, kGADirect));
    root.Append(GANumber(fDoc, 7, kGADirect));
    root.Append(GAString(fDoc, Bytes("s"), kGADirect));
    root.Append(GAName(fDoc, Bytes("N"), kGADirect));
    root.Append(GAArray(fDoc, kGADirect));
    root.Append(MakeStream("xy"));
    TypeLog log;
    GADeepProcessingStrategy deep;
    root.Accept(log, deep);
    // The stream's dictionary and its Length follow the stream.
    EXPECT_EQ(log.types, (std::vector<int32_t>{32, 1, 2, 4, 16, 8, 32, 128, 64, 4}));
}

TEST_F(GAVisitorTest, PartialStrategiesLeaveOutKeysAndObjects) {
    // root: Metadata -> stream, Pages -> {Kids -> [page {Metadata -> stream}]},
    // Outlines -> {Count 0}
    const GADict root(fDoc, kGAIndirect);
    const GADict pages(fDoc, kGAIndirect);
    const GADict page(fDoc, kGAIndirect);
    const GADict outlines(fDoc, kGAIndirect);
    const GAArray kids(fDoc, kGADirect);
    const GAStream rootMeta = MakeStream("<x/>");
    const GAStream pageMeta = MakeStream("<y/>");
    root.Put(GName("Metadata"), rootMeta);
    root.Put(GName("Pages"), pages);
    root.Put(GName("Outlines"), outlines);
    pages.Put(GName("Kids"), kids);
    kids.Append(page);
    page.Put(GName("Metadata"), pageMeta);
    outlines.Put(GName("Count"), GANumber(fDoc, 0, kGADirect));
    // The dictionary inside the stream is fetched as an object of its own, so that the last case
    // can exclude it while leaving the stream alone.
    GADict rootMetaDict;
    rootMeta.GetDict(rootMetaDict);

    struct Case {
        const char* name;
        bool checkValues;
        bool keysIncluded;
        std::vector<const char*> keys;
        // An invalid object, made from nullptr, means that the case excludes nothing.
        GAObject excluded;
        Events keysEntered;
    };
    // Leaving out an entry removes its key event and everything below it: without Outlines, Count
    // goes too. Excluded values affect dictionary entries only when values are checked. A stream's
    // dictionary is different: even without that check, excluding it removes one Length, while
    // both Metadata keys remain because the streams themselves are still entered.
    const Case cases[] = {
        {"nothing left out", false, false, {}, GAObject(nullptr),
         {"key Count", "key Kids", "key Length", "key Length", "key Metadata", "key Metadata", "key Outlines",
          "key Pages"}},
        {"Metadata excluded everywhere", false, false, {"Metadata"}, GAObject(nullptr),
         {"key Count", "key Kids", "key Outlines", "key Pages"}},
        {"only Pages and Kids", false, true, {"Pages", "Kids"}, GAObject(nullptr), {"key Kids", "key Pages"}},
        {"excluded value, values checked", true, false, {}, outlines,
         {"key Kids", "key Length", "key Length", "key Metadata", "key Metadata", "key Pages"}},
        {"excluded value, values not checked", false, false, {}, outlines,
         {"key Count", "key Kids", "key Length", "key Length", "key Metadata", "key Metadata", "key Outlines",
          "key Pages"}},
        {"excluded stream dictionary", false, false, {}, rootMetaDict,
         {"key Count", "key Kids", "key Length", "key Metadata", "key Metadata", "key Outlines", "key Pages"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new strategy for each case keeps keys and excluded objects from carrying over to the
        // next.
        GAPartialProcessingStrategy strategy(c.checkValues, c.keysIncluded);
        for (const char* key : c.keys) strategy.AddKey(GName(key));
        if (c.excluded.IsValid()) strategy.AddExcludedObject(c.excluded);
        EventLog log;
        root.Accept(log, strategy);
        Events keys;
        for (const std::string& e : log.events)
            if (e.compare(0, 4, "key ") == 0) keys.push_back(e);
        // Only which keys were entered matters here, so both sides are compared in sorted order
        // and the order of dictionary entries plays no part.
        EXPECT_EQ(Sorted(keys), c.keysEntered);
    }
}

TEST_F(GAVisitorTest, PartialStrategyAnswers) {
    const GADict excluded(fDoc, kGADirect);
    const GADict other(fDoc, kGADirect);
    struct Case {
        bool checkValues;
        bool keysIncluded;
        bool listed;    // the key is in the key set
        bool isExcluded;  // the value is the excluded object
        bool wanted;
    };
    // An entry is wanted when two conditions hold: the key's presence in the set equals
    // keysIncluded, and the value is not excluded or values are not checked. With all four inputs
    // true the key passes, but the checked value is excluded, so the answer is false.
    const Case cases[] = {
        {false, false, false, false, true}, {false, false, true, false, false}, {false, true, true, false, true},
        {false, true, false, false, false}, {false, false, false, true, true},  {true, false, false, true, false},
        {true, true, true, true, false},    {true, true, true, false, true},
    };
    for (const Case& c : cases) {
        GAPartialProcessingStrategy strategy(c.checkValues, c.keysIncluded);
        // The object is registered in every case, so checkValues alone decides whether that has an
        // effect.
        strategy.AddExcludedObject(excluded);
        // Adds to the one key set that both modes use: with keysIncluded true, a key entered
        // through SkipKey is a wanted key.
        if (c.listed) strategy.SkipKey(GName("K"));
        EXPECT_EQ(strategy.WantsEntry(GName("K"), c.isExcluded ? excluded : other), c.wanted)
            << c.checkValues << c.keysIncluded << c.listed << c.isExcluded;
    }
    GAPartialProcessingStrategy strategy;
    strategy.AddExcludedObject(excluded);
    EXPECT_FALSE(strategy.WantsElement(excluded));
    EXPECT_TRUE(strategy.WantsElement(other));
    EXPECT_FALSE(strategy.WalksArraysBackwards());
    GADeepProcessingStrategy deep;
    // The full strategy turns nothing away; the exclusion above belongs to the other strategy
    // object.
    EXPECT_TRUE(deep.WantsEntry(GName("K"), excluded));
    EXPECT_TRUE(deep.WantsElement(excluded));
}

TEST_F(GAVisitorTest, LongChainOfIndirectObjectsIsWalkedWithoutExhaustingTheStack) {
    // Outline items linked by /Next make the walk's path as long as the list.
    const int32_t kCount = 200000;
    std::vector<GADict> items;
    items.reserve(kCount);
    {
        // The suspender lives only in this block, so it covers the linking of the 200000 items and
        // is gone before the walk starts.
        GAUndoSuspender quiet(fDoc);
        for (int32_t i = 0; i < kCount; ++i) {
            items.emplace_back(fDoc, kGAIndirect);
            if (i > 0) {
                items[i - 1].Put(GName("Next"), items[i]);
                // The Prev links lead to items that are already on the path, so they add nothing
                // to the dictionary count.
                items[i].Put(GName("Prev"), items[i - 1]);
            }
        }
    }
    DepthCounter counter;
    GADeepProcessingStrategy deep;
    items[0].Accept(counter, deep);
    EXPECT_EQ(counter.dicts, kCount);
    // Each item is reached from inside the one before it, so all of them are open at once at the
    // last item. A walk that called itself for every level would need 200000 nested calls here.
    EXPECT_EQ(counter.maxDepth, kCount);
    // Every BeginDict was answered by an EndDict, also on the way back from the deepest item.
    EXPECT_EQ(counter.depth, 0);
    GAUndoSuspender quiet(fDoc);
    for (const GADict& item : items) item.Clear();  // no recursive release of the chain
}

TEST_F(GAVisitorTest, ProgressStepsNestAsTheContainers) {
    StepRecorder* recorder = new StepRecorder();
    GProgressCenter::SetDefault(recorder);
    const GADict root(fDoc, kGADirect);
    const GAArray array(fDoc, kGADirect);
    array.Append(GANumber(fDoc, 1, kGADirect));
    array.Append(GANumber(fDoc, 2, kGADirect));
    root.Put(GName("A"), array);
    EventLog log;
    GADeepProcessingStrategy deep;
    root.Accept(log, deep);
    // The two numbers share the step of their array, so each gets 0.50. The three steps around
    // them have full weight, and they close only after both elements are done, innermost first.
    EXPECT_EQ(recorder->log, (Events{"begin 1.00", "begin 1.00", "begin 1.00", "begin 0.50", "end", "begin 0.50",
                                     "end", "end", "end", "end"}));
    EXPECT_EQ(recorder->depth, 0);
    // The recorder is read before this call takes it out of use.
    GProgressCenter::SetDefault(nullptr);
}

TEST_F(GAVisitorTest, FailureOrCancelInTheMiddleClosesEveryStep) {
    StepRecorder* recorder = new StepRecorder();
    GProgressCenter::SetDefault(recorder);
    const GADict root(fDoc, kGAIndirect);
    const GADict inner(fDoc, kGAIndirect);
    const GAArray array(fDoc, kGADirect);
    array.Append(GANumber(fDoc, 1, kGADirect));
    array.Append(GANumber(fDoc, 2, kGADirect));
    inner.Put(GName("A"), array);
    root.Put(GName("I"), inner);

    ThrowingLog failing;
    // The failure comes at the second element, after the first went through, with root, inner and
    // the array all still open.
    failing.failAt = 2;
    GADeepProcessingStrategy first;
    EXPECT_THROW(root.Accept(failing, first), GException);
    EXPECT_EQ(recorder->depth, 0);

    // The failed walk left nothing behind: the same visitor walks again.
    failing.failAt = -1;
    // The visitor still holds the events logged before the throw; they would stand in front of
    // those of the second walk.
    failing.events.clear();
    GADeepProcessingStrategy second;
    root.Accept(failing, second);
    EXPECT_EQ(failing.events, (Events{"object 64", "key I", "object 64", "key A", "object 32", "index 0",
                                      "object 4", "index 1", "object 4", "end array", "end dict", "end dict"}));

    // Moves the cancel through the first six openings. At 1 nothing is open yet when it is thrown;
    // at later values the steps already begun have to be closed while the exception passes through
    // them.
    for (int32_t cancelAt = 1; cancelAt <= 6; ++cancelAt) {
        // The count runs on from walk to walk, so without the reset a later cancelAt would already
        // have been passed. The log is left to grow, since only the depth is compared.
        recorder->begins = 0;
        recorder->cancelAt = cancelAt;
        EventLog log;
        // Each walk gets its own strategy, as the one before was broken off in the middle.
        GADeepProcessingStrategy deep;
        EXPECT_THROW(root.Accept(log, deep), GAbortException) << cancelAt;
        EXPECT_EQ(recorder->depth, 0) << cancelAt;
    }
    GProgressCenter::SetDefault(nullptr);
}

TEST_F(GAVisitorTest, AWalkStartedFromAnEventRunsToItsEndFirst) {
    // A visitor that walks another object from inside an event, with the
    // same visitor and strategy: that walk is complete when the event ends.
    class Nesting : public EventLog {
    public:
        void BeginDict(const GADict& dict) override {
            EventLog::BeginDict(dict);
            // Only the outer dictionary starts a nested walk. The inner one also passes through
            // this BeginDict, but fails the comparison and so starts none.
            if (dict.IsSameObject(outer)) {
                // The local handle keeps hold of the object while the member is emptied, so the
                // nested walk does not depend on a member that is changed under it.
                GAObject nested = inner;
                inner = GAObject(nullptr);
                // The walk must be finished when this call returns. If the shared strategy merely
                // queued the object for the outer walk, "nested done" would come before the nested
                // events.
                nested.GetObjectImp()->Accept(*this, *strategy);
                events.push_back("nested done");
            }
        }
        GAObject outer{nullptr};
        GAObject inner{nullptr};
        GAProcessingStrategy* strategy = nullptr;
    };
    const GADict outer(fDoc, kGAIndirect);
    outer.Put(GName("B"), GABool(fDoc, true, kGADirect));
    const GADict inner(fDoc, kGAIndirect);
    inner.Put(GName("X"), GANumber(fDoc, 3, kGADirect));
    Nesting visitor;
    GADeepProcessingStrategy deep;
    visitor.outer = outer;
    visitor.inner = inner;
    visitor.strategy = &deep;
    outer.Accept(visitor, deep);
    // The second "object 64" up to the first "end dict" is the whole nested walk. After it, the
    // outer walk goes on with its own key B, so its place was not disturbed by the use of the same
    // strategy.
    EXPECT_EQ(visitor.events, (Events{"object 64", "object 64", "key X", "object 4", "end dict", "nested done",
                                      "key B", "object 2", "end dict"}));
}
