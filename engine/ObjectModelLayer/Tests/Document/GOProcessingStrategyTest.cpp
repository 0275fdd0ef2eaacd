// Processing strategies (shared objects, resources and soft masks visited
// once, replacements, resets), the content writer's strategy, one-pass
// content and the selection programs of select visitors.
#include <gtest/gtest.h>

#include "GOColorTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOCloneStrategyShallow.h"
#include "GOContentObject.h"
#include "GOObjectFactory.h"
#include "GOProcessOnceContent.h"
#include "GOProcessingStrategy.h"
#include "GOSoftMaskContent.h"
#include "GOSoftMaskDict.h"
#include "ObjectModelTestSupport.h"

namespace {

// The tests make these two directly with new. Their visits show in the trace log as
// "VisitClipPath" and "VisitExtGStateResource", the strings the tests count.
typedef omtest::Concrete<GOClipPath> PSTestClip;
typedef omtest::Concrete<GOExtGStateResource> PSTestGState;

// A trace visitor with a default strategy and a handler that lets nothing through.
class PSTestVisitor : public omtest::TraceVisitor {
public:
    // Hands out the member itself, so a test that changes or inspects visitor.strategy works on
    // the same object that code reaches through the visitor.
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    // Compares whole log entries, and the log is not cleared between the steps of a test. The
    // counts are therefore running totals: a new visit shows as a rise, such as 1 to 2, and a
    // skipped one as an unchanged number.
    int32_t Count(const std::string& visit) const {
        int32_t n = 0;
        for (const std::string& entry : log) n += entry == visit ? 1 : 0;
        return n;
    }
    GOProcessingStrategyDefault strategy;
};

// A content that counts the walks of it.
class PSTestContent : public omtest::Concrete<GOSoftMaskContent> {
public:
    // Replaces the walk by a count, so nothing inside the content reaches the visitor or its log.
    void Accept(GOVisitor&) override { ++walks; }
    int32_t walks = 0;
};

// A soft mask whose content is counted and whose write-backs are counted.
class PSTestSoftMask : public GOSoftMaskDict {
public:
    // The content is a member of the mask and lives as long as it does; callers get a borrowed
    // pointer.
    GOContent* GetContent() override { return &content; }
    void WriteBack() override { ++writes; }
    PSTestContent content;
    int32_t writes = 0;
};

// A content object that reports its own destruction.
class PSTestObject : public GOContentObject {
public:
    // Gives null, so these objects cannot be copied. The one-pass test clones its content only
    // after checking that it is empty.
    GOObject* Clone(GOCloneStrategy&) const override { return nullptr; }
    // The counter is borrowed and is written to in the destructor, so it has to outlive the
    // object.
    explicit PSTestObject(int32_t* destroyed) : fDestroyed(destroyed) {}
    ~PSTestObject() override { ++*fDestroyed; }
    void Accept(GOVisitor& visitor) override { visitor.VisitContentObject(this); }

private:
    int32_t* fDestroyed;
};

// The layers and the factory started, with a new document.
class GOProcessingStrategyTest : public gocolortest::ColorTest {};

}  // namespace

TEST_F(GOProcessingStrategyTest, AClipSharedByAThousandElementsIsVisitedOnce) {
    PSTestVisitor visitor;
    GSharedObject<GOClippingObject> clip(new PSTestClip());
    // Each of the 1000 calls must return the clip itself, but only the first may visit it: one log
    // entry and one remembered shared object.
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(visitor.strategy.ProcessSharedChild(clip.Get(), visitor), clip.Get());
    EXPECT_EQ(visitor.Count("VisitClipPath"), 1);
    EXPECT_EQ(visitor.strategy.GetVisitedSharedCount(), 1);

    // A replacement is handed to every later holder of the old clip.
    GSharedObject<GOClippingObject> rebuilt(new PSTestClip());
    // With false as the last argument the old clip still counts as visited: the next call returns
    // the rebuilt clip and the visit count stays at 1.
    visitor.strategy.ReplaceSharedChild(clip.Get(), rebuilt.Get(), false);
    EXPECT_EQ(visitor.strategy.ProcessSharedChild(clip.Get(), visitor), rebuilt.Get());
    EXPECT_EQ(visitor.Count("VisitClipPath"), 1);
    // With true the visit is forgotten as well, so processing the old clip raises the count from 1
    // to 2. The returned object is not checked here.
    visitor.strategy.ReplaceSharedChild(clip.Get(), rebuilt.Get(), true);
    visitor.strategy.ProcessSharedChild(clip.Get(), visitor);
    EXPECT_EQ(visitor.Count("VisitClipPath"), 2);

    // After the reset the clip comes back as itself instead of the rebuilt one, and it is visited
    // anew, which takes the count from 2 to 3.
    visitor.strategy.ResetSharedChildren();
    EXPECT_EQ(visitor.strategy.ProcessSharedChild(clip.Get(), visitor), clip.Get());
    EXPECT_EQ(visitor.Count("VisitClipPath"), 3);
    EXPECT_EQ(visitor.strategy.ProcessSharedChild(nullptr, visitor), nullptr);
}

TEST_F(GOProcessingStrategyTest, AResourceIsVisitedOnceAndItsReplacementIsAnnounced) {
    PSTestVisitor visitor;
    GOProcessingStrategyDefault& strategy = visitor.strategy;
    // Each resource gets an indirect dictionary of its own. The replacement map is looked up by
    // the resource's object, so the three must be distinct objects.
    GSharedObject<GOResource> old(new PSTestGState(GADict(fDoc, kGAIndirect)));
    GSharedObject<GOResource> other(new PSTestGState(GADict(fDoc, kGAIndirect)));
    GSharedObject<GOResource> replacement(new PSTestGState(GADict(fDoc, kGAIndirect)));

    // Fifty calls for one resource, one for another and one for null add up to two visits: repeats
    // and null add nothing.
    for (int i = 0; i < 50; ++i) strategy.ProcessChild(old.Get(), visitor);
    strategy.ProcessChild(other.Get(), visitor);
    strategy.ProcessChild(nullptr, visitor);
    EXPECT_EQ(visitor.Count("VisitExtGStateResource"), 2);
    EXPECT_FALSE(strategy.HasReplacements());

    strategy.ReplaceResource(old.Get(), replacement.Get(), false);
    EXPECT_TRUE(strategy.HasReplacements());
    GAObject mapped;
    // The map goes from the old resource's object to that of the replacement; it holds object
    // layer values, not resource pointers.
    ASSERT_TRUE(strategy.GetReplacements().Get(old->GetObject(), mapped));
    EXPECT_TRUE(mapped.IsSameObject(replacement->GetObject()));
    // Cleared here so that, when the flag is seen set again below, only a ProcessChild call can
    // have set it.
    strategy.ClearHasReplacements();
    // Meeting the old resource again announces its replacement; another does not.
    strategy.ProcessChild(other.Get(), visitor);
    EXPECT_FALSE(strategy.HasReplacements());
    strategy.ProcessChild(old.Get(), visitor);
    EXPECT_TRUE(strategy.HasReplacements());
    // Announcing the replacement is not a visit, so the total is still 2.
    EXPECT_EQ(visitor.Count("VisitExtGStateResource"), 2);

    strategy.MarkReplaced();
    // Taking the mark also clears it, so the second call in a row answers false.
    EXPECT_TRUE(strategy.TakeReplaced());
    EXPECT_FALSE(strategy.TakeReplaced());

    // Forgetting the old one lets it be visited again.
    strategy.ReplaceResource(old.Get(), replacement.Get(), true);
    strategy.ProcessChild(old.Get(), visitor);
    EXPECT_EQ(visitor.Count("VisitExtGStateResource"), 3);
    // Forgetting works without a replacement too: the other resource, visited once at the start,
    // is visited again and the total goes from 3 to 4.
    strategy.ForgetResource(other.Get());
    strategy.ProcessChild(other.Get(), visitor);
    EXPECT_EQ(visitor.Count("VisitExtGStateResource"), 4);
}

TEST_F(GOProcessingStrategyTest, ResetKeepsTheVisitedSoftMasks) {
    PSTestVisitor visitor;
    GOProcessingStrategyDefault& strategy = visitor.strategy;
    GSharedObject<GOSoftMaskDict> mask(new PSTestSoftMask());
    // A plain pointer to reach the counters; the shared object above keeps the mask alive.
    PSTestSoftMask* counted = static_cast<PSTestSoftMask*>(mask.Get());
    GSharedObject<GOClippingObject> clip(new PSTestClip());
    GSharedObject<GOResource> resource(new PSTestGState(GADict(fDoc, kGAIndirect)));

    strategy.ProcessSoftMask(mask.Get(), visitor);
    strategy.ProcessSoftMask(mask.Get(), visitor);
    strategy.ProcessSharedChild(clip.Get(), visitor);
    strategy.ProcessChild(resource.Get(), visitor);
    // The resource is named as its own replacement so that the reset also follows a replacement
    // call; the map must be empty afterwards.
    strategy.ReplaceResource(resource.Get(), resource.Get(), false);
    EXPECT_EQ(counted->content.walks, 1);

    // Reset forgets shared objects, resources and replacements but keeps the soft masks. Below,
    // the mask's walks stay at 1 while the clip and the resource each go from one visit to two.
    strategy.Reset();
    EXPECT_EQ(strategy.GetVisitedSoftMaskCount(), 1);
    EXPECT_EQ(strategy.GetVisitedSharedCount(), 0);
    EXPECT_EQ(strategy.GetVisitedResourceCount(), 0);
    EXPECT_EQ(strategy.GetReplacements().Count(), 0);
    strategy.ProcessSoftMask(mask.Get(), visitor);
    EXPECT_EQ(counted->content.walks, 1);
    strategy.ProcessSharedChild(clip.Get(), visitor);
    strategy.ProcessChild(resource.Get(), visitor);
    EXPECT_EQ(visitor.Count("VisitClipPath"), 2);
    EXPECT_EQ(visitor.Count("VisitExtGStateResource"), 2);
    // The default strategy walks a soft mask's content and does not write the mask back. The
    // writer's strategy does the opposite.
    EXPECT_EQ(counted->writes, 0);
}

TEST_F(GOProcessingStrategyTest, KindsFlagsAndTheCopyOfADefaultStrategy) {
    GOProcessingStrategyDefault strategy;
    // A new strategy wants no kinds until some are added, although visiting resources is already
    // on.
    EXPECT_FALSE(strategy.WantsObject(GOPath::ClassTypeSet()));
    EXPECT_TRUE(strategy.VisitsResources());
    EXPECT_TRUE(strategy.GetSecondFlag());
    EXPECT_FALSE(strategy.VisitsBackwards());
    EXPECT_FALSE(strategy.StreamsContent());

    strategy.AddTypes(GOTypeSet(GOPath::kKind));
    // Kinds add up: after this call the path kind from the line before is still wanted. Removing
    // one kind later leaves the other in place.
    strategy.AddTypes(GOTypeSet(GOImage::kKind));
    EXPECT_TRUE(strategy.WantsObject(GOPath::ClassTypeSet()));
    EXPECT_FALSE(strategy.WantsObject(GOText::ClassTypeSet()));
    strategy.RemoveTypes(GOTypeSet(GOPath::kKind));
    EXPECT_FALSE(strategy.WantsObject(GOPath::ClassTypeSet()));
    EXPECT_TRUE(strategy.WantsObject(GOImage::ClassTypeSet()));
    // Each of the four flags is set to the opposite of its default checked above, so a copy that
    // merely started from the defaults would fail the checks below.
    strategy.SetVisitsBackwards(true);
    strategy.SetStreamsContent(true);
    strategy.SetVisitsResources(false);
    strategy.SetSecondFlag(false);
    strategy.MarkReplaced();

    PSTestVisitor visitor;
    GSharedObject<GOClippingObject> clip(new PSTestClip());
    // Gives the original one visited clip. The copy must start with none, while the original keeps
    // its own: settings are copied, the record of visits is not.
    strategy.ProcessSharedChild(clip.Get(), visitor);

    GOProcessingStrategyDefault copy(strategy);
    EXPECT_EQ(copy.GetTypeSet(), strategy.GetTypeSet());
    EXPECT_TRUE(copy.VisitsBackwards());
    EXPECT_TRUE(copy.StreamsContent());
    EXPECT_FALSE(copy.VisitsResources());
    EXPECT_FALSE(copy.GetSecondFlag());
    EXPECT_TRUE(copy.TakeReplaced());
    EXPECT_EQ(copy.GetVisitedSharedCount(), 0);
    EXPECT_EQ(strategy.GetVisitedSharedCount(), 1);
}

TEST_F(GOProcessingStrategyTest, TheWritersStrategyWritesEveryClipAndEachSoftMaskOnce) {
    GOProcStrategyGenerator generator;
    EXPECT_TRUE(generator.WantsObject(GOSoftMaskContent::ClassTypeSet()));
    EXPECT_TRUE(generator.WantsObject(GOMarkedContainerContent::ClassTypeSet()));
    EXPECT_TRUE(generator.WantsObject(GOTypeSet(56)));
    EXPECT_FALSE(generator.WantsObject(GOFormContent::ClassTypeSet()));
    EXPECT_FALSE(generator.WantsObject(GOPath::ClassTypeSet()));
    // The type set is empty although three kinds were wanted above, so for this strategy
    // WantsObject does not follow from GetTypeSet.
    EXPECT_TRUE(generator.GetTypeSet().IsEmpty());

    PSTestVisitor visitor;
    GSharedObject<GOClippingObject> clip(new PSTestClip());
    // Unlike the default strategy, this one visits the clip on every call: three calls, three
    // visits.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(generator.ProcessSharedChild(clip.Get(), visitor), clip.Get());
    EXPECT_EQ(visitor.Count("VisitClipPath"), 3);

    GSharedObject<GOSoftMaskDict> mask(new PSTestSoftMask());
    generator.ProcessSoftMask(mask.Get(), visitor);
    generator.ProcessSoftMask(mask.Get(), visitor);
    // Two calls give one write-back and no walk of the content: the mask is remembered after the
    // first.
    EXPECT_EQ(static_cast<PSTestSoftMask*>(mask.Get())->writes, 1);
    EXPECT_EQ(static_cast<PSTestSoftMask*>(mask.Get())->content.walks, 0);

    GSharedObject<GOResource> resource(new PSTestGState(GADict(fDoc, kGAIndirect)));
    generator.ProcessChild(resource.Get(), visitor);
    // Replacements are not recorded here: the flag stays false and the map stays empty.
    generator.ReplaceResource(resource.Get(), resource.Get(), false);
    EXPECT_EQ(visitor.Count("VisitExtGStateResource"), 0);
    EXPECT_FALSE(generator.HasReplacements());
    GOProcStrategyGenerator another;
    // Compares addresses: both generators return the same map object, so an entry put into it
    // through one would show in the other.
    EXPECT_EQ(&generator.GetReplacements(), &another.GetReplacements());
    EXPECT_EQ(generator.GetReplacements().Count(), 0);
    EXPECT_FALSE(generator.VisitsBackwards());
    EXPECT_FALSE(generator.StreamsContent());
    EXPECT_FALSE(generator.TakeReplaced());
}

TEST_F(GOProcessingStrategyTest, OnePassContentVisitsEachObjectOnceAndDeletesIt) {
    PSTestVisitor visitor;
    // The three holders are declared before the contents that take their addresses, so they are
    // destroyed after them.
    omtest::Concrete<GOPage> page;
    omtest::Concrete<GOForm> form;
    omtest::Concrete<GOMarkedContainer> other;

    // The type set depends on the holder: a page gives page content and a form gives form content,
    // each with the one-pass kind added. The marked container gives an empty set, without even the
    // one-pass kind.
    GOProcessOnceContent pageContent(&page, visitor);
    EXPECT_TRUE(pageContent.GetTypeSet().Intersects(GOTypeSet(GOProcessOnceContent::kKind)));
    EXPECT_TRUE(pageContent.GetTypeSet().Intersects(GOTypeSet(GOPageContent::kKind)));
    EXPECT_TRUE(pageContent.GetTypeSet().Intersects(GOTypeSet(GOContent::kKind)));
    EXPECT_FALSE(pageContent.GetTypeSet().Intersects(GOTypeSet(GOFormContent::kKind)));
    GOProcessOnceContent formContent(&form, visitor);
    EXPECT_TRUE(formContent.GetTypeSet().Intersects(GOTypeSet(GOFormContent::kKind)));
    EXPECT_TRUE(formContent.GetTypeSet().Intersects(GOTypeSet(GOProcessOnceContent::kKind)));
    GOProcessOnceContent otherContent(&other, visitor);
    EXPECT_TRUE(otherContent.GetTypeSet().IsEmpty());

    int32_t destroyed = 0;
    // Append visits the object and deletes it before the checks below, so the count stays 0 after
    // 100 appends. A caller must not use the pointer after handing it over.
    for (int i = 0; i < 100; ++i) pageContent.Append(new PSTestObject(&destroyed));
    EXPECT_EQ(visitor.Count("VisitContentObject"), 100);
    EXPECT_EQ(destroyed, 100);
    EXPECT_EQ(pageContent.GetCount(), 0);
    // Nothing is left to walk, so the total stays at 100.
    pageContent.Accept(visitor);
    EXPECT_EQ(visitor.Count("VisitContentObject"), 100);

    GOCloneStrategyShallow strategy;
    std::unique_ptr<GOObject> copy(pageContent.Clone(strategy));
    EXPECT_EQ(copy->GetTypeSet(), pageContent.GetTypeSet());
    // The copy still reports to the same visitor, so one append through it brings the total to
    // 101.
    static_cast<GOProcessOnceContent*>(copy.get())->Append(new PSTestObject(&destroyed));
    EXPECT_EQ(visitor.Count("VisitContentObject"), 101);
}

TEST_F(GOProcessingStrategyTest, ProgramsOverThirtyTwoLevels) {
    struct Step {
        char op;  // '1'/'0' push, '&' and, '|' or, '^' xor, '!' invert, 'c' push copy, 'p' pop
    };
    struct Case {
        const char* program;
        bool selected;
    };
    // In "1100&|" the and turns the top two zeros into one 0, and the or joins that with the 1
    // below it, giving 1. In "10^0|!" the xor gives 1, the or with 0 keeps it, and the inversion
    // ends at 0.
    const Case cases[] = {
        {"10|", true}, {"11^", false}, {"1cp", true}, {"10&", false}, {"0!", true},
        {"1100&|", true}, {"01&!", true}, {"10^0|!", false},
    };
    for (const Case& c : cases) {
        // A new object for each program, so no answers are left over from the one before.
        omtest::Concrete<GOPath> object;
        for (const char* op = c.program; *op; ++op) {
            switch (*op) {
                case '1': object.PushSelection(true); break;
                case '0': object.PushSelection(false); break;
                case '&': object.PopAnd(); break;
                case '|': object.PopOr(); break;
                case '^': object.PopXor(); break;
                case '!': object.Invert(); break;
                case 'c': object.PushCopy(); break;
                case 'p': object.Pop(); break;
            }
        }
        EXPECT_EQ(object.IsSelected(), c.selected) << c.program;
    }

    // 32 pushed answers come back in reverse order, each one inverted on the way.
    omtest::Concrete<GOPath> deep;
    std::vector<bool> pushed;
    for (int i = 0; i < 32; ++i) {
        // True for 0, 3, 6 and so on up to 30. Neighbouring levels often differ, so answers
        // shifted by one level would be noticed.
        const bool answer = (i * 7) % 3 == 0;
        deep.PushSelection(answer);
        pushed.push_back(answer);
    }
    // The index is signed because the loop counts down past 0; an unsigned one would wrap round
    // and the loop would not end.
    for (int i = 31; i >= 0; --i) {
        EXPECT_EQ(deep.IsSelected(), pushed[static_cast<size_t>(i)]) << i;
        deep.Invert();
        EXPECT_EQ(deep.IsSelected(), !pushed[static_cast<size_t>(i)]) << i;
        // The second inversion restores the answer before the level is popped.
        deep.Invert();
        // The lowest answer is not popped: 32 pushes are matched by 31 pops.
        if (i > 0) deep.Pop();
    }
}
