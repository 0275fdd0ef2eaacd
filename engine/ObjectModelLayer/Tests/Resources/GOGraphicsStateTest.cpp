// The graphics-state bundle and its sub-states (line, text, transparency,
// matrix), elements with their shared parts and clips: sharing, copy on
// write and the grouping of clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "GOClippingGroup.h"
#include "GOCloneStrategyShallow.h"
#include "GOColorState.h"
#include "GOContent.h"
#include "GOElement.h"
#include "GOFunctionIdentity.h"
#include "GOGraphicsState.h"
#include "GOLineState.h"
#include "GOMarkedClipSequence.h"
#include "GOMatrixState.h"
#include "GOProcessingStrategy.h"
#include "GOSoftMaskDict.h"
#include "GOTextClippingGroup.h"
#include "GOTextState.h"
#include "GOTransparencyState.h"
#include "ObjectModelTestSupport.h"

namespace {

// The tests tell these clips apart by address, so none needs a path of its own.
typedef omtest::Concrete<GOClipPath> GSTestClip;

// An element whose clone goes through the strategy, as every kind's does.
class GSTestElement : public GOElement {
public:
    GSTestElement() = default;
    explicit GSTestElement(const GOGraphicsState& state) : GOElement(state) {}
    // The base class asks the strategy what to copy and what to share, so a test steers cloning by
    // the strategy it passes.
    GSTestElement(const GSTestElement& other, GOCloneStrategy& strategy) : GOElement(other, strategy) {}
    GOObject* Clone(GOCloneStrategy& strategy) const override { return new GSTestElement(*this, strategy); }
    void Accept(GOVisitor& visitor) override { visitor.VisitElement(this); }
};

// A content that only holds objects.
class GSTestContent : public GOContent {
public:
    // No test here clones a content, so null never reaches a caller.
    GOObject* Clone(GOCloneStrategy&) const override { return nullptr; }
    void Accept(GOVisitor&) override {}
};

// A counted function over no object of its own.
class GSTestFunction : public GOFunctionIdentity {
public:
    GSTestFunction() : GOFunctionIdentity(GAObject()) {}
};

// A clone strategy that copies every clip it is given.
class GSTestDeepClips : public GOCloneStrategy {
public:
    GSTestDeepClips() : GOCloneStrategy(GADoc(), nullptr) {}
    GOClippingObject* CloneClip(GOClippingObject* clip) override {
        // The strategy hands itself on, so a clip that clones members can ask it about each of
        // them. Clone returns the general object type, hence the cast.
        return static_cast<GOClippingObject*>(clip->Clone(*this));
    }
    // Resources stay shared, which leaves clips as the one thing this strategy duplicates.
    GOResource* CloneResource(GOResource* resource) override { return resource; }
};

// Joins the call log of the tracing base with a strategy the test can configure. A test adds the
// types it wants processed to the strategy, then counts log entries to see how often a clip was
// really visited.
class GSTestVisitor : public omtest::TraceVisitor {
public:
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    GOProcessingStrategyDefault strategy;
};

}  // namespace

TEST(GOGraphicsStateTest, ANewBundleHasTheInitialValues) {
    GOGraphicsState state;
    EXPECT_EQ(state.GetStrokeAdjustment(), 1);
    EXPECT_EQ(state.GetTextFill(), 1);
    EXPECT_FALSE(state.IsTextStroked());
    EXPECT_EQ(state.GetFillType(), 0);
    EXPECT_FALSE(state.IsFilled());
    EXPECT_FALSE(state.IsStroked());
    EXPECT_EQ(state.GetLineWidth(), 1.0);
    EXPECT_EQ(state.GetMiterLimit(), 10.0);
    EXPECT_EQ(state.GetFlatness(), 1.0);
    EXPECT_EQ(state.GetLineCap(), 0);
    EXPECT_EQ(state.GetLineJoin(), 0);
    EXPECT_EQ(state.GetDash().Count(), 0);
    EXPECT_EQ(state.GetHorizontalScaling(), 1.0);
    EXPECT_EQ(state.GetFont(), nullptr);
    EXPECT_EQ(state.GetFontSize(), 0.0);
    EXPECT_EQ(state.GetClip(), nullptr);
    EXPECT_EQ(state.GetFillAlpha(), 1.0);
    // PDF allows smoothness from 0 to 1, so -1 cannot be mistaken for a value that was set.
    EXPECT_EQ(state.GetSmoothness(), -1.0);
    EXPECT_TRUE(state.GetTextKnockout());
    // The std::string makes this compare characters; two char pointers would be compared by
    // address.
    EXPECT_EQ(std::string(state.GetBlendMode().CString()), "Compatible");
    EXPECT_TRUE(state.GetRenderingIntent().IsEmpty());
    const GMatrixBase<double> identity;
    const GMatrixBase<double> mask = state.GetSoftMaskMatrix();
    EXPECT_EQ(mask.a, identity.a);
    EXPECT_EQ(mask.e, identity.e);
    EXPECT_EQ(state.GetMatrix().d, 1.0);
    // A fresh bundle is the one holder of each of its five sub-states. Sharing starts when a
    // bundle is copied or an element is built from it.
    for (GRefCount* part : std::vector<GRefCount*>{state.GetColorState(), state.GetTextState(), state.GetLineState(),
                                                    state.GetTransparencyState(), state.GetMatrixState()})
        EXPECT_EQ(part->GetRefCount(), 1);
}

// Copying a bundle shares its sub-states, so a setter must make a private copy of the one it
// writes before changing it. Without that step the width 4 set on the second bundle would show in
// the first as well. Comparing the sub-state addresses shows which were copied.
TEST(GOGraphicsStateTest, ACopyThatChangesItsLineWidthSharesTheRest) {
    GOGraphicsState first;
    GOGraphicsState second(first);
    second.SetLineWidth(4);
    EXPECT_EQ(first.GetLineWidth(), 1.0);
    EXPECT_EQ(second.GetLineWidth(), 4.0);
    EXPECT_NE(first.GetLineState(), second.GetLineState());
    EXPECT_EQ(first.GetTextState(), second.GetTextState());
    EXPECT_EQ(first.GetColorState(), second.GetColorState());
    EXPECT_EQ(first.GetTransparencyState(), second.GetTransparencyState());
    EXPECT_EQ(first.GetMatrixState(), second.GetMatrixState());
    // An unshared sub-state is changed in place.
    GOLineState* own = second.GetLineState();
    // The second bundle is now the sole holder of its line state, so a further setter must not
    // copy again; the unchanged address proves it.
    second.SetLineCap(2);
    EXPECT_EQ(second.GetLineState(), own);

    // Every family of setters copies only its own sub-state.
    GOGraphicsState third(first);
    // These three setters touch the text, transparency and matrix states in turn. The line and
    // colour states are left alone and must still be the first bundle's.
    third.SetCharSpacing(2);
    third.SetFillAlpha(0.5);
    third.SetMatrix(GMatrixBase<double>(2, 0, 0, 2, 0, 0));
    EXPECT_EQ(first.GetCharSpacing(), 0.0);
    EXPECT_EQ(first.GetFillAlpha(), 1.0);
    EXPECT_EQ(first.GetMatrix().a, 1.0);
    EXPECT_EQ(third.GetMatrix().a, 2.0);
    EXPECT_EQ(third.GetLineState(), first.GetLineState());
    EXPECT_EQ(third.GetColorState(), first.GetColorState());

    // Assignment shares again.
    third = second;
    // The third bundle gives up its private states and takes the second's, so its width reads 4
    // and not the 1 it had before.
    EXPECT_EQ(third.GetLineState(), second.GetLineState());
    EXPECT_EQ(third.GetLineWidth(), 4.0);
}

// Cloning through a strategy goes deeper than plain copying: text, colour and transparency states
// become new objects, while line and matrix states stay shared and rely on copy on write.
TEST(GOGraphicsStateTest, TheCloneForAStrategySharesLineAndMatrix) {
    GOGraphicsState state;
    GSharedObject<GOClippingObject> clip(new GSTestClip());
    state.SetClip(clip.Get());
    GSTestDeepClips strategy;
    GOGraphicsState copy(state, strategy);
    EXPECT_EQ(copy.GetLineState(), state.GetLineState());
    EXPECT_EQ(copy.GetMatrixState(), state.GetMatrixState());
    EXPECT_NE(copy.GetTextState(), state.GetTextState());
    EXPECT_NE(copy.GetColorState(), state.GetColorState());
    EXPECT_NE(copy.GetTransparencyState(), state.GetTransparencyState());
    ASSERT_NE(copy.GetClip(), nullptr);
    // The new clip comes from CloneClip, which this strategy answers with a copy.
    EXPECT_NE(copy.GetClip(), state.GetClip());
}

TEST(GOGraphicsStateTest, DashFillTypeTextFillAndTransfers) {
    GOGraphicsState state;
    GTable<double> dash;
    dash.Append(3);
    dash.Append(1);
    state.SetDash(dash, 2);
    EXPECT_EQ(state.GetDash().Count(), 2);
    // An empty dash array means a solid line, yet the phase given with it is still stored.
    state.SetDash(GTable<double>(), 5);
    EXPECT_EQ(state.GetDash().Count(), 0);
    EXPECT_EQ(state.GetDashPhase(), 5.0);

    state.SetFillType(2);
    // 3 is no valid fill type: the call is ignored and the earlier 2 stays.
    state.SetFillType(3);
    EXPECT_EQ(state.GetFillType(), 2);
    state.SetFillType(1);
    EXPECT_EQ(state.GetFillType(), 1);
    // The mask 6 picks the bits worth 2 and 4. After going from type 2 to type 1 only the bit
    // worth 2 may be left, so the setter has to clear the old choice before adding the new one.
    EXPECT_EQ(state.GetLineState()->GetPaintFlags() & 6, 2);
    // Text fill also ignores 3 and keeps its 1. Below, 2 is accepted after 0 but reads back as 1,
    // because the getter reports just on or off.
    state.SetTextFill(3);
    EXPECT_EQ(state.GetTextFill(), 1);
    state.SetTextFill(0);
    EXPECT_EQ(state.GetTextFill(), 0);
    state.SetTextFill(2);
    EXPECT_EQ(state.GetTextFill(), 1);

    GSharedObject<GOFunction> f1(new GSTestFunction()), f2(new GSTestFunction());
    GTable<GOFunction*> four;
    // The table alternates f1, f2, f1, f2, so one function may fill several of the four places.
    for (int i = 0; i < 4; ++i) four.Append(i % 2 ? f2.Get() : f1.Get());
    state.SetTransferFunctions(four);
    GTable<GOFunction*> out;
    state.GetTransferFunctions(out);
    EXPECT_EQ(out.Count(), 4);
    state.SetTransfer(f2.Get());
    // The table still holds the four functions from the call before. A count of 1 shows that the
    // getter replaces the contents and does not append to them.
    state.GetTransferFunctions(out);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(out[0], f2.Get());
    state.SetTransferFunctions(GTable<GOFunction*>());
    state.GetTransferFunctions(out);
    EXPECT_EQ(out.Count(), 0);
}

TEST(GOGraphicsStateTest, SoftMaskMatrixFollowsTheMask) {
    GOGraphicsState state;
    state.SetMatrix(GMatrixBase<double>(1, 0, 0, 1, 10, 20));
    GSharedObject<GOSoftMaskDict> mask(new GOSoftMaskDict());
    // Setting a mask records the matrix in force at that moment, here a shift by 10 and 20,
    // because PDF places a soft mask by the matrix current when it is set.
    state.SetSoftMask(mask.Get());
    EXPECT_EQ(state.GetSoftMask(), mask.Get());
    EXPECT_EQ(state.GetSoftMaskMatrix().e, 10.0);
    EXPECT_FALSE(state.IsSoftMaskNone());
    // Dropping the mask also resets the recorded matrix to identity, so e goes from 10 back to 0.
    state.SetSoftMaskNone();
    EXPECT_TRUE(state.IsSoftMaskNone());
    EXPECT_EQ(state.GetSoftMask(), nullptr);
    EXPECT_EQ(state.GetSoftMaskMatrix().e, 0.0);
}

TEST(GOGraphicsStateTest, AddClipGroupsAndWrapsAsTheBundleDoes) {
    GSharedObject<GOClippingObject> a(new GSTestClip()), b(new GSTestClip()), c(new GSTestClip());
    GOGraphicsState state;
    // With no clip in force the first one is stored as it is. A group is made when a second clip
    // arrives, with the members in the order they were added.
    state.AddClip(a.Get());
    EXPECT_EQ(state.GetClip(), a.Get());
    state.AddClip(b.Get());
    // The static_cast below checks nothing, so the kind is asserted first and a wrong one ends the
    // test here.
    ASSERT_TRUE(state.GetClip()->GetTypeSet().Intersects(GOTypeSet(GOClippingGroup::kKind)));
    GOClippingGroup* group = static_cast<GOClippingGroup*>(state.GetClip());
    EXPECT_EQ(group->GetCount(), 2);
    EXPECT_EQ(group->GetAt(0), a.Get());
    EXPECT_EQ(group->GetAt(1), b.Get());

    // A marked clip sequence in force is wrapped by the bundle.
    GOGraphicsState marked;
    GSharedObject<GOClippingObject> sequence(new GOMarkedClipSequence());
    marked.SetClip(sequence.Get());
    // The bundle puts the sequence and the new clip side by side in a plain group. An element
    // treats the same case differently and extends the sequence, as AddClipStoresGroupsAndWraps
    // shows.
    marked.AddClip(c.Get());
    GOClippingGroup* wrapped = static_cast<GOClippingGroup*>(marked.GetClip());
    EXPECT_FALSE(wrapped->GetTypeSet().Intersects(GOTypeSet(GOMarkedClipSequence::kKind)));
    ASSERT_EQ(wrapped->GetCount(), 2);
    EXPECT_EQ(wrapped->GetAt(0), sequence.Get());
    EXPECT_EQ(wrapped->GetAt(1), c.Get());
}

TEST(GOGraphicsStateTest, ClipAndPaintPairsShareTheMembersOfTheirGroups) {
    // The parser's pattern at one save level: clip, paint, clip, paint...
    const int kPairs = 200;
    std::vector<GSharedObject<GOClippingObject>> clips;
    std::vector<std::unique_ptr<GSTestElement>> elements;
    GOGraphicsState state;
    for (int i = 0; i < kPairs; ++i) {
        clips.emplace_back(new GSTestClip());
        state.AddClip(clips.back().Get());
        // The element now shares the state's current clip. The next AddClip must therefore leave
        // that group as it is and give the state another with one more member, so element i ends
        // with i + 1 clips.
        elements.emplace_back(new GSTestElement(state));
    }
    for (int i = 0; i < kPairs; ++i) {
        GOClippingObject* clip = elements[static_cast<size_t>(i)]->GetClip();
        // Element 0 was built after a single clip, so it holds that clip itself and the cast to a
        // group below would be wrong.
        if (i == 0) {
            EXPECT_EQ(clip, clips[0].Get());
            continue;
        }
        GOClippingGroup* group = static_cast<GOClippingGroup*>(clip);
        ASSERT_EQ(group->GetCount(), i + 1) << i;
        // Checking every 37th member samples the common prefix without comparing all pairs; for i
        // = 100 it looks at 0, 37 and 74.
        for (int j = 0; j <= i; j += 37) EXPECT_EQ(group->GetAt(j), clips[static_cast<size_t>(j)].Get());
        EXPECT_EQ(group->GetAt(i), clips[static_cast<size_t>(i)].Get());
    }
    // Each clip is held once by the shared member list, once by the test.
    EXPECT_EQ(clips[1]->GetRefCount(), 2);

    // Changing one element's group shows in no other element.
    GSharedObject<GOClippingObject> extra(new GSTestClip());
    // Element 50 sees members 0 to 50, so the extra clip becomes its member 51. In the list shared
    // with element 51 that place already belongs to clips[51], so writing the extra clip there
    // would corrupt the neighbour.
    elements[50]->AddClip(extra.Get());
    EXPECT_EQ(static_cast<GOClippingGroup*>(elements[50]->GetClip())->GetCount(), 52);
    EXPECT_EQ(static_cast<GOClippingGroup*>(elements[51]->GetClip())->GetCount(), 52);
    EXPECT_EQ(static_cast<GOClippingGroup*>(elements[51]->GetClip())->GetAt(51), clips[51].Get());
    EXPECT_EQ(static_cast<GOClippingGroup*>(elements[49]->GetClip())->GetCount(), 50);
    // Element 60 drops from 61 members to 60. Removing from the middle moves later members down,
    // so it needs a list of its own; elements 59 and 61 must still find clip 10 at index 10.
    EXPECT_TRUE(elements[60]->RemoveClip(clips[10].Get()));
    EXPECT_EQ(static_cast<GOClippingGroup*>(elements[60]->GetClip())->GetCount(), 60);
    EXPECT_EQ(static_cast<GOClippingGroup*>(elements[61]->GetClip())->GetAt(10), clips[10].Get());
    EXPECT_EQ(static_cast<GOClippingGroup*>(elements[59]->GetClip())->GetAt(10), clips[10].Get());
}

TEST(GOGraphicsStateTest, TheDefaultBundleIsMadeOnceAndReplaced) {
    GOGraphicsState::CreateDefault();
    const GOGraphicsState* first = &GOGraphicsState::GetDefault();
    EXPECT_EQ(&GOGraphicsState::GetDefault(), first);
    // An element built without a state takes its matrix and transparency states from the default
    // bundle.
    GSTestElement element;
    EXPECT_EQ(element.GetMatrixState(), first->GetMatrixState());
    EXPECT_EQ(element.GetTransparencyState(), first->GetTransparencyState());
    // The element still refers to sub-states of the bundle deleted here. They are counted, so its
    // references keep them alive until the element goes.
    GOGraphicsState::DeleteDefault();
    GOGraphicsState::CreateDefault();
    EXPECT_EQ(GOGraphicsState::GetDefault().GetLineWidth(), 1.0);
}

// ---------------------------------------------------------------------------
// Elements

TEST(GOGraphicsStateTest, ElementsFromOneStateShareAMatrixStateUntilOneChangesIt) {
    GOGraphicsState state;
    GSTestElement first(state);
    GSTestElement second(state);
    EXPECT_EQ(first.GetMatrixState(), second.GetMatrixState());
    // The three holders are the bundle and the two elements.
    EXPECT_EQ(first.GetMatrixState()->GetRefCount(), 3);
    first.SetMatrix(GMatrixBase<double>(2, 0, 0, 2, 5, 5));
    EXPECT_NE(first.GetMatrixState(), second.GetMatrixState());
    EXPECT_EQ(first.GetMatrixState()->GetRefCount(), 1);
    EXPECT_EQ(second.GetMatrix()->a, 1.0);
    EXPECT_EQ(first.GetMatrix()->a, 2.0);
    GOMatrixState* own = first.GetMatrixState();
    // The first element alone holds its matrix state by now, so this change is made in place and
    // the address stays.
    first.SetMatrix(GMatrixBase<double>(3, 0, 0, 3, 0, 0));
    EXPECT_EQ(first.GetMatrixState(), own);
    EXPECT_EQ(first.GetMatrix()->a, 3.0);
}

TEST(GOGraphicsStateTest, ACloneSharesTheMatrixAndOwnsItsTransparency) {
    GOGraphicsState state;
    GSTestElement element(state);
    // The count is taken before cloning, so the check below measures just the one reference the
    // clone adds.
    const int32_t before = element.GetMatrixState()->GetRefCount();
    GOCloneStrategyShallow strategy;
    // Clone returns a new object that the caller must delete.
    std::unique_ptr<GOObject> copy(element.Clone(strategy));
    GSTestElement* clone = static_cast<GSTestElement*>(copy.get());
    EXPECT_EQ(clone->GetMatrixState(), element.GetMatrixState());
    EXPECT_EQ(element.GetMatrixState()->GetRefCount(), before + 1);
    EXPECT_NE(clone->GetTransparencyState(), element.GetTransparencyState());
    EXPECT_EQ(clone->GetTransparencyState()->GetRefCount(), 1);
    EXPECT_EQ(clone->GetParent(), nullptr);
}

TEST(GOGraphicsStateTest, TransparencySettersCopyASharedStateAndTellTheContent) {
    GOGraphicsState state;
    GSTestContent content;
    // The elements are allocated on the heap and handed to the content; the test does not delete
    // them itself.
    GSTestElement* first = new GSTestElement(state);
    GSTestElement* second = new GSTestElement(state);
    content.Append(first);
    content.Append(second);
    // Clears the mark so that the later check reflects the setters and not the appending.
    content.ClearModified();
    first->SetFillAlpha(0.25);
    first->SetStrokeOverprint(true);
    first->SetRenderingIntent(GBuffer("Perceptual"));
    EXPECT_TRUE(content.IsModified());
    EXPECT_EQ(first->GetFillAlpha(), 0.25);
    EXPECT_EQ(second->GetFillAlpha(), 1.0);
    EXPECT_FALSE(second->GetStrokeOverprint());
    EXPECT_EQ(std::string(first->GetRenderingIntent().CString()), "Perceptual");
    // The second element still shares the bundle's transparency state, so the first one's setters
    // wrote to a copy.
    EXPECT_EQ(second->GetTransparencyState(), state.GetTransparencyState());

    GSharedObject<GOFunction> f(new GSTestFunction());
    GTable<GOFunction*> two;
    two.Append(f.Get());
    two.Append(f.Get());
    // Two functions are neither a single transfer function nor one for each of four components.
    // The call is ignored, and it must not even copy the shared state.
    second->SetTransferFunctions(two);
    EXPECT_EQ(second->GetTransfer(), nullptr);
    EXPECT_EQ(second->GetTransparencyState(), state.GetTransparencyState());

    GMatrixBase<double> mask;
    second->GetSoftMaskMatrix(mask);
    EXPECT_EQ(mask.a, 1.0);
    EXPECT_EQ(mask.e, 0.0);
    second->SetMatrix(GMatrixBase<double>(1, 0, 0, 1, 7, 8));
    GSharedObject<GOSoftMaskDict> softMask(new GOSoftMaskDict());
    // The mask takes the element's matrix as it is now, with e = 7. Before any mask was set the
    // same getter gave identity, and clearing the mask below brings that back.
    second->SetSoftMask(softMask.Get());
    second->GetSoftMaskMatrix(mask);
    EXPECT_EQ(mask.e, 7.0);
    second->SetSoftMask(nullptr);
    second->GetSoftMaskMatrix(mask);
    EXPECT_EQ(mask.e, 0.0);
}

TEST(GOGraphicsStateTest, GraphicsStatesGoBothWays) {
    GOGraphicsState state;
    state.SetMatrix(GMatrixBase<double>(1, 0, 0, 1, 3, 4));
    state.SetFillAlpha(0.5);
    GSharedObject<GOClippingObject> clip(new GSTestClip());
    state.SetClip(clip.Get());
    GSTestElement element;
    GSTestContent content;
    content.Append(&element);
    content.ClearModified();
    // The element takes over the bundle's matrix and transparency states by reference, along with
    // the clip, and marks its content as modified.
    element.SetGraphicsState(state);
    EXPECT_TRUE(content.IsModified());
    EXPECT_EQ(element.GetMatrixState(), state.GetMatrixState());
    EXPECT_EQ(element.GetTransparencyState(), state.GetTransparencyState());
    EXPECT_EQ(element.GetClip(), clip.Get());
    GOGraphicsState out;
    // The output bundle gives up its own matrix state for the element's, so a round trip ends at
    // the very object it started from.
    element.GetGraphicsState(out);
    EXPECT_EQ(out.GetMatrixState(), state.GetMatrixState());
    EXPECT_EQ(out.GetFillAlpha(), 0.5);
    EXPECT_EQ(out.GetClip(), clip.Get());
    // The element lives on the stack and the content is destroyed before it, so it is taken out
    // while both still exist.
    content.Remove(&element);
}

TEST(GOGraphicsStateTest, AddClipStoresGroupsAndWraps) {
    GSharedObject<GOClippingObject> a(new GSTestClip()), b(new GSTestClip()), c(new GSTestClip());
    GSTestElement element;
    element.AddClip(a.Get());
    EXPECT_EQ(element.GetClip(), a.Get());
    element.AddClip(b.Get());
    GOClippingGroup* group = static_cast<GOClippingGroup*>(element.GetClip());
    ASSERT_TRUE(group->GetTypeSet().Intersects(GOTypeSet(GOClippingGroup::kKind)));
    EXPECT_EQ(group->GetCount(), 2);

    // A text clipping group is wrapped.
    GSTestElement text;
    GSharedObject<GOClippingObject> textGroup(new GOTextClippingGroup());
    text.SetClip(textGroup.Get());
    // A text clipping group is not extended. It becomes the first member of a new plain group,
    // with the added clip after it.
    text.AddClip(c.Get());
    GOClippingGroup* wrapper = static_cast<GOClippingGroup*>(text.GetClip());
    EXPECT_FALSE(wrapper->GetTypeSet().Intersects(GOTypeSet(GOTextClippingGroup::kKind)));
    ASSERT_EQ(wrapper->GetCount(), 2);
    EXPECT_EQ(wrapper->GetAt(0), textGroup.Get());

    // A marked clip sequence is extended; a shared one through a copy of the same kind.
    GSharedObject<GOClippingObject> sequence(new GOMarkedClipSequence());
    GSTestElement one;
    GSTestElement two;
    one.SetClip(sequence.Get());
    two.SetClip(sequence.Get());
    // Both elements and the test hold the sequence, so the clip goes into a copy. The copy has to
    // remain a marked clip sequence, and the other element must still see 0 members.
    one.AddClip(c.Get());
    EXPECT_TRUE(one.GetClip()->GetTypeSet().Intersects(GOTypeSet(GOMarkedClipSequence::kKind)));
    EXPECT_EQ(static_cast<GOClippingGroup*>(one.GetClip())->GetCount(), 1);
    EXPECT_EQ(static_cast<GOClippingGroup*>(two.GetClip())->GetCount(), 0);
}

TEST(GOGraphicsStateTest, RemoveClipFindsNestedMembers) {
    GSharedObject<GOClippingObject> a(new GSTestClip()), b(new GSTestClip()), c(new GSTestClip());
    GSharedObject<GOClippingObject> absent(new GSTestClip());
    GSharedObject<GOClippingGroup> inner(new GOClippingGroup());
    inner->Add(b.Get());
    inner->Add(c.Get());
    GSTestElement element;
    EXPECT_FALSE(element.RemoveClip(a.Get()));
    element.AddClip(a.Get());
    // The inner group is added as one member and not flattened, which gives the group a, (b, c).
    element.AddClip(inner.Get());
    EXPECT_FALSE(element.RemoveClip(absent.Get()));
    // The search goes down into the nested group. As the test also holds that group, the element
    // gets a copy holding just c, inside an outer group that still has two members.
    EXPECT_TRUE(element.RemoveClip(b.Get()));
    GOClippingGroup* group = static_cast<GOClippingGroup*>(element.GetClip());
    ASSERT_EQ(group->GetCount(), 2);
    EXPECT_EQ(group->GetAt(0), a.Get());
    GOClippingGroup* nested = static_cast<GOClippingGroup*>(group->GetAt(1));
    ASSERT_EQ(nested->GetCount(), 1);
    EXPECT_EQ(nested->GetAt(0), c.Get());
    // The nested group was shared with the test: it is unchanged.
    EXPECT_EQ(inner->GetCount(), 2);

    GSTestElement single;
    single.AddClip(a.Get());
    // Removing the sole clip leaves null, not an empty group.
    EXPECT_TRUE(single.RemoveClip(a.Get()));
    EXPECT_EQ(single.GetClip(), nullptr);
}

TEST(GOGraphicsStateTest, ProcessClipKeepsWhatTheStrategyAnswers) {
    GSTestVisitor visitor;
    // The strategy has to want clips, or ProcessClip would have nothing to visit.
    visitor.strategy.AddTypes(GOTypeSet(GOTypeSet::kAnyClip));
    GSharedObject<GOClippingObject> old(new GSTestClip());
    GSharedObject<GOClippingObject> rebuilt(new GSTestClip());
    GSTestElement first;
    GSTestElement second;
    first.SetClip(old.Get());
    second.SetClip(old.Get());
    first.ProcessClip(visitor);
    // Records the rebuilt clip as the answer for the old one. The second element must pick it up
    // without a new visit, while the first keeps the clip it already had.
    visitor.strategy.ReplaceSharedChild(old.Get(), rebuilt.Get(), false);
    second.ProcessClip(visitor);
    EXPECT_EQ(first.GetClip(), old.Get());
    EXPECT_EQ(second.GetClip(), rebuilt.Get());
    // One entry for two elements shows that the shared clip was visited just for the first.
    EXPECT_EQ(std::count(visitor.log.begin(), visitor.log.end(), "VisitClipPath"), 1);
}

TEST(GOGraphicsStateTest, ProcessSoftMaskWalksTheMaskOnceWhenWanted) {
    class Mask : public GOSoftMaskDict {
    public:
        // Each walk of the mask asks for its content, so counting these calls counts the walks.
        // Null leaves nothing further to process.
        GOContent* GetContent() override {
            ++asked;
            return nullptr;
        }
        int32_t asked = 0;
    };
    GSTestVisitor visitor;
    GSharedObject<GOSoftMaskDict> mask(new Mask());
    GSTestElement element;
    element.SetSoftMask(mask.Get());
    // The strategy does not want the mask's type yet, so the mask is not asked at all.
    element.ProcessSoftMask(visitor);
    EXPECT_EQ(static_cast<Mask*>(mask.Get())->asked, 0);
    visitor.strategy.AddTypes(GOTypeSet(10));
    element.ProcessSoftMask(visitor);
    // The strategy remembers a shared mask it has dealt with, so the repeated call adds no second
    // walk.
    element.ProcessSoftMask(visitor);
    EXPECT_EQ(static_cast<Mask*>(mask.Get())->asked, 1);
}

// ---------------------------------------------------------------------------
// Text and line states

TEST(GOGraphicsStateTest, DefaultsCloneAndTheFontReference) {
    GSharedObject<GOTextState> state(new GOTextState());
    EXPECT_EQ(state->GetCharSpacing(), 0.0);
    EXPECT_EQ(state->GetWordSpacing(), 0.0);
    EXPECT_EQ(state->GetHorizontalScaling(), 1.0);
    EXPECT_EQ(state->GetLeading(), 0.0);
    EXPECT_EQ(state->GetFont(), nullptr);
    EXPECT_EQ(state->GetFontSize(), 0.0);
    EXPECT_EQ(state->GetRise(), 0.0);

    // Without a font the strategy is not asked.
    class Refusing : public GOCloneStrategy {
    public:
        Refusing() : GOCloneStrategy(GADoc(), nullptr) {}
        GOClippingObject* CloneClip(GOClippingObject* clip) override { return clip; }
        GOResource* CloneResource(GOResource*) override {
            // Reaching this line fails the test: a text state without a font has no resource to
            // pass to the strategy.
            ADD_FAILURE() << "asked";
            return nullptr;
        }
    } refusing;
    state->SetHorizontalScaling(0.5);  // Tz 50
    state->SetRise(3);
    GSharedObject<GOTextState> copy(state->Clone(refusing));
    EXPECT_EQ(copy->GetFont(), nullptr);
    EXPECT_EQ(copy->GetHorizontalScaling(), 0.5);
    EXPECT_EQ(copy->GetRise(), 3.0);
    // The clone is a new object with the test's handle as its one reference.
    EXPECT_EQ(copy->GetRefCount(), 1);
}

TEST(GOGraphicsStateTest, AStateSharedWithATextObjectIsCopiedBeforeAChange) {
    GOGraphicsState parser;
    // The handle plays the part of a text object that keeps the state it was made with. It raises
    // the count to 2, which forces the parser's next setter to copy.
    GSharedObject<GOTextState> heldByText(parser.GetTextState());
    parser.SetCharSpacing(2);
    parser.SetWordSpacing(1);
    EXPECT_EQ(heldByText->GetCharSpacing(), 0.0);
    EXPECT_EQ(parser.GetCharSpacing(), 2.0);
    EXPECT_NE(parser.GetTextState(), heldByText.Get());
    // The parser let go of the old state when it made its copy, so only the handle is left.
    EXPECT_EQ(heldByText->GetRefCount(), 1);
}

TEST(GOGraphicsStateTest, FlagsDashAndCopies) {
    GOLineState state;
    EXPECT_FALSE(state.IsStroked());
    EXPECT_FALSE(state.IsFilled());
    EXPECT_TRUE(state.IsTextFilled());
    EXPECT_FALSE(state.IsTextStroked());
    EXPECT_EQ(state.GetStrokeAdjustment(), 1);
    state.SetFillRule(2);
    // The two fill rules exclude each other, so choosing 1 must clear the bit of rule 2; the
    // masked flags show that only the even-odd bit remains.
    state.SetFillRule(1);
    EXPECT_EQ(state.GetFillRule(), 1);
    EXPECT_EQ(state.GetPaintFlags() & (GOLineState::kFillEvenOdd | GOLineState::kFillNonZero),
              GOLineState::kFillEvenOdd);
    state.SetTextFill(0);
    // An out-of-range value must keep the current setting, which is off here, and not fall back to
    // the initial on.
    state.SetTextFill(3);
    EXPECT_FALSE(state.IsTextFilled());
    state.SetTextFill(2);
    EXPECT_TRUE(state.IsTextFilled());
    state.SetStroke(true);
    state.SetTextStroke(true);
    EXPECT_TRUE(state.IsStroked());
    EXPECT_TRUE(state.IsTextStroked());

    GTable<double> dash;
    dash.Append(4);
    dash.Append(2);
    state.SetDash(dash, 1);
    // Copying a line state copies its dash as well. The new one-entry dash set on the original
    // must leave the copy with 4 and 2.
    GOLineState copy(state);
    GTable<double> other;
    other.Append(9);
    state.SetDash(other, 0);
    ASSERT_EQ(copy.GetDashArray().Count(), 2);
    EXPECT_EQ(copy.GetDashArray()[0], 4.0);
    EXPECT_EQ(state.GetDashArray().Count(), 1);
    // The argument is the very table being written. A setter that emptied it before reading would
    // end with 0 entries instead of 1.
    state.SetDash(state.GetDashArray(), 2);  // its own table
    EXPECT_EQ(state.GetDashArray().Count(), 1);
    state.SetDash(GTable<double>(), 5);
    EXPECT_EQ(state.GetDashArray().Count(), 0);
    EXPECT_EQ(state.GetDashPhase(), 5.0);
}
