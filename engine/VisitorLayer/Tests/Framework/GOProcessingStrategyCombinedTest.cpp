// The strategy of a walk serving several visitors: the union of their kinds,
// everything else from the last one's strategy, the resource options as they
// were when it was made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GOClipPath.h"
#include "GOProcessingStrategyCombined.h"
#include "GOTypeSet.h"
#include "ObjectModelTestSupport.h"

namespace {

// Records the calls that reach it.
class GOPSCTStrategy : public GOProcessingStrategyDefault {
public:
    void Reset() override {
        // The name is noted before the base version runs, so a recorded call made from inside the
        // base version would come after it in the list. Passing the call on keeps the strategy
        // working; TakeReplaced, for example, depends on the base MarkReplaced.
        calls.push_back("Reset");
        GOProcessingStrategyDefault::Reset();
    }
    void ResetSharedChildren() override {
        calls.push_back("ResetSharedChildren");
        GOProcessingStrategyDefault::ResetSharedChildren();
    }
    void MarkReplaced() override {
        calls.push_back("MarkReplaced");
        GOProcessingStrategyDefault::MarkReplaced();
    }
    void ProcessChild(GOResource* resource, GOVisitor& visitor) override {
        calls.push_back("ProcessChild");
        GOProcessingStrategyDefault::ProcessChild(resource, visitor);
    }
    GOClippingObject* ProcessSharedChild(GOClippingObject* object, GOVisitor& visitor) override {
        calls.push_back("ProcessSharedChild");
        // Read on entry, before the base version can take or release references, so it shows what
        // the caller holds during the call.
        refsDuringCall = object->GetRefCount();
        return GOProcessingStrategyDefault::ProcessSharedChild(object, visitor);
    }
    std::vector<std::string> calls;
    // Stays at -1 until ProcessSharedChild has been called.
    int32_t refsDuringCall = -1;
};

// Pairs a visitor with a recording strategy for one kind. The strategy is a member handed out by
// address, so the visitor must outlive a combined strategy built from it.
class GOPSCTVisitor : public omtest::TraceVisitor {
public:
    explicit GOPSCTVisitor(int32_t kind) { strategy.AddTypes(GOTypeSet(kind)); }
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    GOPSCTStrategy strategy;
};

}  // namespace

TEST(GOProcessingStrategyCombinedTest, KindsAreTheUnionAndTheRestIsTheLastMembers) {
    GOPSCTVisitor first(21);   // paths
    GOPSCTVisitor last(17);    // sub-paths
    // The members are set differently, so that an option taken from the wrong one would show.
    last.strategy.SetVisitsResources(false);
    last.strategy.SetSecondFlag(true);
    first.strategy.SetVisitsBackwards(false);
    last.strategy.SetVisitsBackwards(true);
    GTable<GOVisitor*> members;
    members.Append(&first);
    // The order of appending matters: the last visitor in the table supplies the primary strategy.
    members.Append(&last);
    // The kinds and the resource options are fixed at this point. Changes made to a member later
    // reach the combined strategy just for what it reads live.
    GOProcessingStrategyCombined combined(members);
    EXPECT_EQ(combined.GetPrimary(), &last.strategy);
    EXPECT_TRUE(combined.WantsObject(GOTypeSet(21)));
    EXPECT_TRUE(combined.WantsObject(GOTypeSet(17)));
    EXPECT_FALSE(combined.WantsObject(GOTypeSet(6)));
    // The union is made once.
    first.strategy.AddTypes(GOTypeSet(6));
    EXPECT_FALSE(combined.WantsObject(GOTypeSet(6)));
    // The resource options are a copy of the last member's.
    EXPECT_FALSE(combined.VisitsResources());
    EXPECT_TRUE(combined.GetSecondFlag());
    last.strategy.SetVisitsResources(true);
    EXPECT_FALSE(combined.VisitsResources());
    // The setter changes the combined strategy's own copy and does not write through to the
    // member.
    combined.SetSecondFlag(false);
    EXPECT_TRUE(last.strategy.GetSecondFlag());
    // Content order and streaming are read live from the last member.
    EXPECT_TRUE(combined.VisitsBackwards());
    last.strategy.SetVisitsBackwards(false);
    EXPECT_FALSE(combined.VisitsBackwards());
    last.strategy.SetStreamsContent(true);
    EXPECT_TRUE(combined.StreamsContent());
    // Bookkeeping goes to the last member only.
    combined.MarkReplaced();
    combined.ResetSharedChildren();
    combined.Reset();
    EXPECT_TRUE(first.strategy.calls.empty());
    // More than three entries are allowed, since a base version may call another recorded method.
    // The first three are fixed by the order of the calls above.
    ASSERT_GE(last.strategy.calls.size(), 3u);
    EXPECT_EQ(last.strategy.calls[0], "MarkReplaced");
    EXPECT_EQ(last.strategy.calls[1], "ResetSharedChildren");
    EXPECT_EQ(last.strategy.calls[2], "Reset");
    EXPECT_FALSE(first.strategy.TakeReplaced());
    // The mark is taken through the combined strategy and is cleared by that, so the member it
    // came from answers false afterwards.
    EXPECT_TRUE(combined.TakeReplaced());
    EXPECT_FALSE(last.strategy.TakeReplaced());
    // Compared by address: it is the last member's own collection, not an equal copy.
    EXPECT_EQ(&combined.GetReplacements(), &last.strategy.GetReplacements());
}

TEST(GOProcessingStrategyCombinedTest, ASharedChildIsKeptAliveDuringItsVisit) {
    GOPSCTVisitor only(84);
    GTable<GOVisitor*> members;
    members.Append(&only);
    GOProcessingStrategyCombined combined(members);
    GSharedObject<GOClippingObject> clip(new GOClipPath());
    // The count is taken beforehand because the test's own handle already holds a reference; what
    // matters is the difference.
    const int32_t before = clip->GetRefCount();
    combined.ProcessSharedChild(clip.Get(), only);
    // The combined strategy holds one extra reference for the length of the call. Without it, a
    // child whose other references were dropped during its visit would be destroyed while still in
    // use.
    EXPECT_EQ(only.strategy.refsDuringCall, before + 1);
    EXPECT_EQ(only.strategy.calls, std::vector<std::string>{"ProcessSharedChild"});
}

TEST(GOProcessingStrategyCombinedTest, ABlockOfOneAnswersAsItsMember) {
    GOPSCTVisitor only(21);
    only.strategy.SetVisitsBackwards(true);
    GTable<GOVisitor*> members;
    members.Append(&only);
    GOProcessingStrategyCombined combined(members);
    // Kind 21 is the one the member was given. The others are compared as well, so a kind added by
    // the combination would be noticed.
    for (int32_t kind : {21, 17, 6, 70, 85, 84}) {
        EXPECT_EQ(combined.WantsObject(GOTypeSet(kind)), only.strategy.WantsObject(GOTypeSet(kind))) << kind;
    }
    EXPECT_TRUE(combined.GetTypeSet() == only.strategy.GetTypeSet());
    EXPECT_EQ(combined.VisitsBackwards(), only.strategy.VisitsBackwards());
    EXPECT_EQ(combined.StreamsContent(), only.strategy.StreamsContent());
    EXPECT_EQ(combined.VisitsResources(), only.strategy.VisitsResources());
    EXPECT_EQ(combined.GetSecondFlag(), only.strategy.GetSecondFlag());
    EXPECT_EQ(combined.HasReplacements(), only.strategy.HasReplacements());
    // The mark set through the block must be found in the member, so the bookkeeping is shared
    // even when there is just one.
    combined.MarkReplaced();
    EXPECT_TRUE(only.strategy.TakeReplaced());
}

// Member A wants paths, the last member B images: both are wanted, and what
// is visited while A's paths are walked is B's bookkeeping, not A's.
TEST(GOProcessingStrategyCombinedTest, TheLastMemberKeepsTheBookkeepingOfEveryKind) {
    GOPSCTVisitor paths(21);
    GOPSCTVisitor images(6);
    GTable<GOVisitor*> members;
    members.Append(&paths);
    members.Append(&images);
    GOProcessingStrategyCombined combined(members);
    EXPECT_TRUE(combined.WantsObject(GOTypeSet(21)));
    EXPECT_TRUE(combined.WantsObject(GOTypeSet(6)));
    EXPECT_FALSE(combined.WantsObject(GOTypeSet(17)));
    // The visitor passed in is paths, yet the call lands in the strategy of images: the last place
    // in the table decides, not the visitor argument.
    combined.ProcessChild(nullptr, paths);
    EXPECT_TRUE(paths.strategy.calls.empty());
    EXPECT_EQ(images.strategy.calls, std::vector<std::string>{"ProcessChild"});
}

// Kinds 65 to 96 lie in the third word of a set.
TEST(GOProcessingStrategyCombinedTest, AKindOfTheThirdWordIsWanted) {
    GOPSCTVisitor first(21);
    GOPSCTVisitor last(70);
    GTable<GOVisitor*> members;
    members.Append(&first);
    members.Append(&last);
    GOProcessingStrategyCombined combined(members);
    const GOTypeSet third(70);
    // Secures the premise of the test: with 32 kinds to a word, 70 lies beyond the first two, so a
    // union that left out the third word would fail below.
    ASSERT_EQ(third.Word(0) | third.Word(1), 0u);
    ASSERT_NE(third.Word(2), 0u);
    EXPECT_TRUE(combined.WantsObject(third));
    // Kind 71 lies in the same word as 70, so this shows that the single bit is compared and not
    // merely whether the word is filled.
    EXPECT_FALSE(combined.WantsObject(GOTypeSet(71)));
}

TEST(GOProcessingStrategyCombinedTest, TheResourceOptionsAreTheCombinedStrategysOwn) {
    GOPSCTVisitor only(21);
    GTable<GOVisitor*> members;
    members.Append(&only);
    GOProcessingStrategyCombined combined(members);
    // The member must start with true, or the change to false on the combined strategy could not
    // be told apart from a shared value.
    ASSERT_TRUE(only.strategy.VisitsResources());
    combined.SetVisitsResources(false);
    EXPECT_TRUE(only.strategy.VisitsResources());
    EXPECT_FALSE(combined.VisitsResources());
    combined.SetVisitsResources(true);
    // Now the other direction: a change in the member after construction does not reach the
    // combined strategy.
    only.strategy.SetVisitsResources(false);
    EXPECT_TRUE(combined.VisitsResources());
    // The member gets the opposite of the combined value, so the two can differ afterwards only if
    // the combined strategy keeps its own flag.
    only.strategy.SetSecondFlag(!combined.GetSecondFlag());
    EXPECT_NE(combined.GetSecondFlag(), only.strategy.GetSecondFlag());
}
