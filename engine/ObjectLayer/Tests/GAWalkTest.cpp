// The visitor walk of every type under a processing strategy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GAVisitor.h"
#include "ObjectLayerTestSupport.h"

using namespace objtest;

namespace {

using Events = std::vector<std::string>;

// Walks every element and entry, except the keys and objects it is told.
class Selective : public GAProcessingStrategy {
public:
    bool WantsEntry(const GName& key, const GAObject&) override { return Str(key.GetText()) != skipKey; }
    bool WantsElement(const GAObject& object) override { return !object.IsSameObject(skipObject); }
    bool WalksArraysBackwards() override { return backwards; }

    std::string skipKey;
    GAObject skipObject{nullptr};
    bool backwards = false;
};

}  // namespace

class GAWalkTest : public ObjectLayerTest {
protected:
    // The event log is new for each call, but the strategy belongs to the caller, so objects it
    // has marked as visited stay marked for the next Walk with it.
    Events Walk(const GAObject& root, GAProcessingStrategy& strategy) {
        EventLog log;
        root.GetObjectImp()->Accept(log, strategy);
        return log.events;
    }
};

TEST_F(GAWalkTest, VisitObjectReceivesEveryObject) {
    const GADict dict(fDoc, kGAInline);
    const GAArray array(fDoc, kGAInline);
    array.Append(GABool(fDoc, true, kGAInline));
    array.Append(GAObject());
    dict.Put(GName("A"), array);
    WalkAll all;
    // The numbers in the object lines are GetType values: 64 is the dictionary, 32 the array, 2
    // the boolean and 1 the element appended as an empty GAObject(). An index or key line comes
    // before the object it leads to.
    EXPECT_EQ(Walk(dict, all), (Events{"object 64", "key A", "object 32", "index 0", "object 2", "index 1",
                                       "object 1", "end array", "end dict"}));
}

TEST_F(GAWalkTest, ArraysBackwardsAndUnwantedElements) {
    const GAArray array(fDoc, kGAInline);
    const GANumber skip(fDoc, 1, kGAInline);
    array.Append(GANumber(fDoc, 0, kGAInline));
    array.Append(skip);
    array.Append(GAName(fDoc, Bytes("N"), kGAInline));
    Selective strategy;
    strategy.backwards = true;
    strategy.skipObject = skip;
    // Index 2 is the name (type 8) and index 0 the number (type 4). The refused element at index 1
    // gives neither an index nor an object line, and the others keep their own indexes.
    EXPECT_EQ(Walk(array, strategy),
              (Events{"object 32", "index 2", "object 8", "index 0", "object 4", "end array"}));
}

TEST_F(GAWalkTest, UnwantedEntriesGetNoKeyEvent) {
    const GADict dict(fDoc, kGAInline);
    dict.Put(GName("Metadata"), GABool(fDoc, true, kGAInline));
    Selective strategy;
    strategy.skipKey = "Metadata";
    EXPECT_EQ(Walk(dict, strategy), (Events{"object 64", "end dict"}));
}

TEST_F(GAWalkTest, DirectRootIsMarkedAndNotEnteredAgain) {
    const GAArray array(fDoc, kGAInline);
    array.Append(array);  // the root reached again inside the walk
    WalkAll all;
    // The inner reference gives no index line either: an element already visited is passed over
    // before its index is announced. Without the mark on the root the walk would not end.
    EXPECT_EQ(Walk(array, all), (Events{"object 32", "end array"}));
    array.Clear();  // break the cycle of references
}

TEST_F(GAWalkTest, IndirectObjectsAreVisitedOnce) {
    const GADict shared(fDoc, kGAIndirect);
    shared.Put(GName("X"), GABool(fDoc, true, kGADirect));
    const GAArray root(fDoc, kGADirect);
    root.Append(shared);
    root.Append(shared);
    WalkAll all;
    // The second reference to the shared dictionary, at index 1, leaves no trace in the log.
    EXPECT_EQ(Walk(root, all), (Events{"object 32", "index 0", "object 64", "key X", "object 2", "end dict",
                                       "end array"}));
    // A strategy serves one walk: a second walk skips what the first reached.
    EXPECT_EQ(Walk(root, all), (Events{"object 32", "end array"}));
}

TEST_F(GAWalkTest, IndirectCycleEnds) {
    const GADict a(fDoc, kGAIndirect);
    const GADict b(fDoc, kGAIndirect);
    a.Put(GName("Kid"), b);
    b.Put(GName("Parent"), a);
    WalkAll all;
    // The walk goes from the first dictionary through Kid into the second, where Parent leads back
    // to the first and is dropped without a key line. The two end lines close the inner
    // dictionary, then the outer one.
    EXPECT_EQ(Walk(a, all), (Events{"object 64", "key Kid", "object 64", "end dict", "end dict"}));
    a.Clear();
    b.Clear();
}

TEST_F(GAWalkTest, StreamWalksItsDictionary) {
    const GADict dict(fDoc, kGADirect);
    dict.Put(GName("Length"), GANumber(fDoc, 2, kGADirect));
    const GAStream stream(new TestStreamImp(fDoc.GetDocImp(), dict, Bytes("ab")));
    WalkAll all;
    // The dictionary follows its stream without a key or index line, and its end comes before the
    // end of the stream.
    EXPECT_EQ(Walk(stream, all), (Events{"object 128", "object 64", "key Length", "object 4", "end dict",
                                         "end stream"}));
    Selective noDict;
    // Selective reads skipObject in WantsElement alone, so this shows that a stream's dictionary
    // is put to the strategy as an element, not as an entry.
    noDict.skipObject = dict;
    EXPECT_EQ(Walk(stream, noDict), (Events{"object 128", "end stream"}));
}

TEST_F(GAWalkTest, MarkVisitedRemembersTheRootOnly) {
    WalkAll strategy;
    const GADict root(fDoc, kGAInline);
    const GADict other(fDoc, kGAInline);
    const GADict indirect(fDoc, kGAIndirect);
    EXPECT_FALSE(strategy.WasVisited(root));
    strategy.MarkVisited(root);
    // The first inline object marked takes the place of the root. This second one is not
    // remembered, while the indirect one after it is.
    strategy.MarkVisited(other);
    strategy.MarkVisited(indirect);
    EXPECT_TRUE(strategy.WasVisited(root));
    EXPECT_FALSE(strategy.WasVisited(other));
    EXPECT_TRUE(strategy.WasVisited(indirect));
}
