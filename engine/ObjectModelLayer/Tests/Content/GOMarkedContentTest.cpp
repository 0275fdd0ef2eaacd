// Marked content and compatibility sections: marks and their property
// lists, marked containers and their contents, the conversion of pending
// marked clip sequences, property-list and pattern resources, and structures
// nested a hundred thousand levels deep.
#include "GOMarkedContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GName.h"
#include "GOBeginCompatibility.h"
#include "GOClipPath.h"
#include "GOClippingGroup.h"
#include "GOColorTestSupport.h"
#include "GOEndCompatibility.h"
#include "GOGraphicsState.h"
#include "GOMarkedContentWalkers.h"
#include "GOMark.h"
#include "GOMarkedClipSequence.h"
#include "GOMarkedContainerContent.h"
#include "GOObjectFactory.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOPatternResource.h"
#include "GOProcessingStrategy.h"
#include "GOPropertiesResource.h"
#include "GOSubPath.h"
#include "GOVDefault.h"
#include "GQuad.h"
#include "ObjectModelTestSupport.h"

namespace {

// Builds marks, marked containers, pending marked clip sequences and clip groups by hand and
// checks their properties, conversion, change tracking and copies. Sequences are gathered first
// and then turned by GOConvertMarkedSequence into containers and marks, while the clips they hold
// go into the graphics state. Clipping objects are kept in shared holders, whereas converted
// content is deleted by the test or appended to a page. The last test repeats these steps on
// structures so deep that recursion once per level would exhaust the stack.
typedef GSharedObject<GOClippingObject> MarkedTestClip;

// The returned clip has no holder yet; callers put it into a MarkedTestClip at once, which then
// keeps it alive.
GOClipPath* MarkedTestClipRect(double l, double b, double r, double t) {
    GOClipPath* clip = new GOClipPath();
    GOSubPath* sub = new GOSubPath();
    sub->SetRectangle(GRectBase<double>(l, b, r, t));
    clip->AppendSubPath(sub);
    clip->SetFillRule(2);
    return clip;
}

class GOMarkedContentTest : public gocolortest::ColorTest {};

TEST_F(GOMarkedContentTest, PropertyListsOfMarks) {
    GOMark bare(GBuffer("Span"));
    GAObject out;
    bare.GetProperties(out);
    EXPECT_FALSE(out.IsValid());
    EXPECT_FALSE(bare.HasProperties());
    EXPECT_EQ(std::string(bare.GetTag().CString()), "Span");

    GOMark mark(GBuffer("Span"));
    // An inline dictionary stays in place.
    GADict inlineDict(fDoc, kGAInline);
    inlineDict.Put(GName("ActualText"), Str("x"));
    mark.SetProperties(inlineDict);
    EXPECT_TRUE(mark.HasProperties());
    // A mark keeps its properties in one of two places: an inline dictionary in the mark itself,
    // or a resource for a dictionary of the file. The getter for the other place answers with
    // nothing.
    EXPECT_EQ(mark.GetPropertiesResource(), nullptr);
    mark.GetProperties(out);
    EXPECT_TRUE(out.IsSameObject(inlineDict));

    // A dictionary of the file becomes the factory's properties resource.
    GADict fileDict = Dict({{"MCID", Num(3)}}, kGAIndirect);
    mark.SetProperties(fileDict);
    ASSERT_NE(mark.GetPropertiesResource(), nullptr);
    // The inline dictionary set before has to go when the resource takes over, otherwise the mark
    // would have two property lists.
    EXPECT_FALSE(mark.GetInlineProperties().IsValid());
    // The resource is the one in the factory's cache, so marks using the same dictionary can share
    // it.
    EXPECT_EQ(mark.GetPropertiesResource(), GOObjectFactory::GetInstance()->FindCachedResource(fileDict));
    mark.GetProperties(out);
    EXPECT_TRUE(out.IsSameObject(fileDict));

    // A name removes them.
    mark.SetProperties(Name("P0"));
    // A name is not a property list, so setting one clears the resource as well.
    EXPECT_FALSE(mark.HasProperties());
    EXPECT_EQ(mark.GetPropertiesResource(), nullptr);
    mark.GetProperties(out);
    EXPECT_FALSE(out.IsValid());
}

TEST_F(GOMarkedContentTest, PropertyListAndPatternResources) {
    GOObjectFactory& factory = *GOObjectFactory::GetInstance();
    GADict dict = Dict({{"MCID", Num(7)}}, kGAIndirect);
    GSharedObject<GOPropertiesResource> resource(GOPropertiesResource::Create(factory, dict));
    // The second call finds the resource that `resource` keeps alive and returns the same pointer.
    EXPECT_EQ(GOPropertiesResource::Create(factory, dict), resource.Get());
    EXPECT_TRUE(resource->GetTypeSet().Intersects(GOTypeSet(GOPropertiesResource::kKind)));
    // Anything but a dictionary is no property list; a number makes Create throw.
    EXPECT_THROW(GOPropertiesResource::Create(factory, Num(1)), GException);

    gocolortest::DeepResourceStrategy strategy(fOther);
    GSharedObject<GOPropertiesResource> copy(static_cast<GOPropertiesResource*>(resource->Clone(strategy)));
    GOPropertiesResource* clone = copy.Get();
    // The copy belongs to the other document and is entered in the factory's cache under its new
    // dictionary, so later lookups there find it.
    EXPECT_TRUE(clone->GetObject().GetDoc().IsSameObject(fOther));
    EXPECT_EQ(factory.FindCachedResource(clone->GetObject()), clone);
    GAObject held;
    clone->CopyObject(held);
    EXPECT_TRUE(held.IsSameObject(clone->GetObject()));

    // Pattern spaces answer the colour-space kinds.
    EXPECT_TRUE(GOPatternResource::ClassTypeSet().Intersects(GOColorSpaceResource::GetColorSpaceTypeSet()));
    EXPECT_TRUE(GOPatternResource::ClassTypeSet().Intersects(GOTypeSet(32)));
}

TEST_F(GOMarkedContentTest, ConvertingPendingSequences) {
    // BMC /Outer: a clip path, then BMC /Inner holding MP /Point.
    GOMarkedClipSequence* outer = new GOMarkedClipSequence(GBuffer("Outer"), false);
    // Holds the outermost sequence for the whole test; the inner ones are reached through it.
    MarkedTestClip held(outer);
    MarkedTestClip clip(MarkedTestClipRect(0, 0, 10, 10));
    outer->Add(clip.Get());
    GOMarkedClipSequence* inner = new GOMarkedClipSequence(GBuffer("Inner"), false);
    outer->Add(inner);
    inner->Add(new GOMarkedClipSequence(GBuffer("Point"), true));
    // The outer sequence clips because of its path. The inner one holds only a point, which clips
    // nothing.
    EXPECT_TRUE(outer->HasClipping());
    EXPECT_FALSE(inner->HasClipping());

    GOGraphicsState state;
    int32_t layers = 0;
    // The sequence is only read: the result is new content that belongs to the caller, while
    // `state` takes up the clip and `layers` is counted on.
    GOContentObject* converted = GOConvertMarkedSequence(*outer, state, layers, nullptr);
    ASSERT_TRUE(converted->GetTypeSet().Intersects(GOTypeSet(GOMarkedContainer::kKind)));
    GOMarkedContainer* container = static_cast<GOMarkedContainer*>(converted);
    EXPECT_EQ(std::string(container->GetTag().CString()), "Outer");
    // Two things were added to the outer sequence, but only the inner section becomes content; the
    // clip path has moved to the state.
    ASSERT_EQ(container->GetContent()->GetCount(), 1);
    GOContentObject* nested = container->GetContent()->GetAt(0);
    ASSERT_TRUE(nested->GetTypeSet().Intersects(GOTypeSet(GOMarkedContainer::kKind)));
    GOContent* innerContent = static_cast<GOMarkedContainer*>(nested)->GetContent();
    ASSERT_EQ(innerContent->GetCount(), 1);
    EXPECT_FALSE(innerContent->GetAt(0)->GetTypeSet().Intersects(GOTypeSet(GOMarkedContainer::kKind)));
    EXPECT_TRUE(innerContent->GetAt(0)->GetTypeSet().Intersects(GOTypeSet(GOMark::kKind)));
    ASSERT_NE(state.GetClip(), nullptr);
    // The state's clip must include the very path that was added, not merely an equal one.
    EXPECT_TRUE(state.GetClip()->IncludesClip(clip.Get()));
    delete converted;

    // Layer sections count the layers; a tag that differs in case does not.
    for (const char* tag : {"SCTX_TagLayer", "sctx_taglayer", "SCTX_TagLayer"}) {
        MarkedTestClip sequence(new GOMarkedClipSequence(GBuffer(tag), false));
        // The same counter goes through all three conversions, so the total builds up: 1, 1 and
        // then 2.
        delete GOConvertMarkedSequence(static_cast<GOMarkedClipSequence&>(*sequence), state, layers, nullptr);
    }
    EXPECT_EQ(layers, 2);

    // A point converts into a mark with the sequence's properties.
    GADict props = Dict({{"MCID", Num(1)}}, kGAInline);
    MarkedTestClip point(new GOMarkedClipSequence(GBuffer("P"), props, true));
    GOContentObject* mark = GOConvertMarkedSequence(static_cast<GOMarkedClipSequence&>(*point), state, layers, nullptr);
    ASSERT_TRUE(mark->GetTypeSet().Intersects(GOTypeSet(GOMark::kKind)));
    // The mark takes over the dictionary object itself, not a copy of it.
    EXPECT_TRUE(static_cast<GOMark*>(mark)->GetInlineProperties().IsSameObject(props));
    delete mark;
}

TEST_F(GOMarkedContentTest, ChangesInsideAContainerReachTheOutermostContent) {
    omtest::Concrete<GOPageContent> page;
    GOMarkedContainer* outer = new GOMarkedContainer(GBuffer("A"));
    page.Append(outer);
    GOMarkedContainer* inner = new GOMarkedContainer(GBuffer("B"));
    outer->GetContent()->Append(inner);
    GOPath* path = new GOPath();
    inner->GetContent()->Append(path);
    // Appending has already marked content as changed, so every level is cleared before the change
    // that is to be observed.
    page.ClearModified();
    outer->GetContent()->ClearModified();
    inner->GetContent()->ClearModified();
    path->SetLineWidth(3);
    // Only the outermost content records the change. The sections in between pass it on and stay
    // unmodified, so a caller has to ask the page.
    EXPECT_TRUE(page.IsModified());
    EXPECT_FALSE(inner->GetContent()->IsModified());
    EXPECT_FALSE(outer->GetContent()->IsModified());
    page.ClearModified();
    inner->GetContent()->DisableTracking();
    // Tracking is also kept by the outermost content: switching it off in the innermost section
    // stops it for the page.
    EXPECT_FALSE(page.IsTracking());
    path->SetLineWidth(4);
    EXPECT_FALSE(page.IsModified());
    inner->GetContent()->EnableTracking();
    EXPECT_TRUE(page.IsTracking());

    // A section without parent marks nothing.
    GOMarkedContainer loose(GBuffer("C"));
    // With no outer content to tell, the change has nowhere to go, and appending must cope with
    // that.
    loose.GetContent()->Append(new GOPath());
    EXPECT_EQ(loose.GetResourceManager(), nullptr);
}

TEST_F(GOMarkedContentTest, ClonesOfContainersAndMarkers) {
    GOMarkedContainer source(GBuffer("Tag"), Dict({{"MCID", Num(2)}}, kGAInline));
    source.GetContent()->Append(new GOMark(GBuffer("Inside")));
    source.PushSelection(true);
    gomarkedtest::NewClipsCopying strategy;
    GOObject* copy = source.Clone(strategy);
    GOMarkedContainer* container = static_cast<GOMarkedContainer*>(copy);
    // A container's clone keeps the selection, unlike the compatibility markers further down.
    EXPECT_TRUE(container->IsSelected());
    EXPECT_TRUE(container->HasProperties());
    ASSERT_EQ(container->GetContent()->GetCount(), 1);
    EXPECT_NE(container->GetContent(), source.GetContent());
    // The copied content must name the copy as its owner; if it still named the source, changes in
    // the copy would be passed on there. The cast gives both sides the same pointer type.
    EXPECT_EQ(container->GetContent()->GetOwner(), static_cast<GOContainer*>(container));
    delete copy;

    GOBeginCompatibility begin;
    GOEndCompatibility end;
    for (GOContentObject* marker : {static_cast<GOContentObject*>(&begin), static_cast<GOContentObject*>(&end)}) {
        marker->PushSelection(true);
        // Selection and flags are set to something other than their defaults, so that the checks
        // on the clone show they were not carried over.
        marker->SetFlags(0x30);
        GOObject* clone = marker->Clone(strategy);
        EXPECT_FALSE(clone->IsSelected());
        EXPECT_EQ(clone->GetSelectionBits(), 0);
        EXPECT_EQ(clone->GetFlags(), 0u);
        EXPECT_TRUE(clone->GetTypeSet() == marker->GetTypeSet());
        delete clone;
    }
}

// Sections inside sections and clip groups inside clip groups, built,
// asked, walked, copied and destroyed on the default stack. Freeing or
// copying them one call per level overflows that stack after 5,000 to
// 10,000 levels under the sanitizers, and after some 30,000 in an optimised
// build (about 250 bytes of frames a level); 100,000 levels keep a margin
// over both. The benchmark takes a million.
TEST_F(GOMarkedContentTest, AHundredThousandNestedLevels) {
    const int kLevels = 100000;

    // Pending sequences, converted into containers.
    MarkedTestClip root(new GOMarkedClipSequence(GBuffer("L"), false));
    GOMarkedClipSequence* at = static_cast<GOMarkedClipSequence*>(root.Get());
    // Starts at 1 because the root is the first level; the loop adds the other 99,999.
    for (int i = 1; i < kLevels; ++i) {
        GOMarkedClipSequence* next = new GOMarkedClipSequence(GBuffer("L"), false);
        at->Add(next);
        at = next;
    }
    at->Add(new GOMarkedClipSequence(GBuffer("P"), true));
    // The answer is no only after every level has been asked, since a clip could sit at the very
    // bottom.
    EXPECT_FALSE(root->HasClipping());
    GOGraphicsState state;
    int32_t layers = 0;
    GOContentObject* converted = GOConvertMarkedSequence(static_cast<GOMarkedClipSequence&>(*root), state, layers, nullptr);
    root = nullptr;  // every sequence released in a loop

    omtest::Concrete<GOPageContent> page;
    page.Append(converted);
    GOMarkedContainer* deepest = static_cast<GOMarkedContainer*>(converted);
    // One step fewer than there are levels, as `converted` is itself the first.
    for (int i = 1; i < kLevels; ++i) deepest = static_cast<GOMarkedContainer*>(deepest->GetContent()->GetAt(0));
    ASSERT_EQ(deepest->GetContent()->GetCount(), 1);
    page.ClearModified();
    deepest->GetContent()->Append(new GOMark(GBuffer("Q")));
    // The change has to climb through all 100,000 sections to reach the page.
    EXPECT_TRUE(page.IsModified());
    EXPECT_EQ(deepest->GetResourceManager(), nullptr);

    gomarkedtest::NestingCounter walk;
    page.Accept(walk);
    // Visiting goes no deeper than a fixed limit. The section that goes past it is still begun and
    // counted, hence the one extra.
    EXPECT_EQ(walk.containers, GOMarkedContainer::kMaxWalkDepth + 1);
    // Stopping at the limit is reported to the visitor's handler once, not once for each section
    // left out, and Accept returns normally.
    EXPECT_EQ(walk.handler.count, 1);

    gomarkedtest::NewClipsCopying strategy;
    GOObject* copy = converted->Clone(strategy);
    GOMarkedContainer* copyAt = static_cast<GOMarkedContainer*>(copy);
    for (int i = 1; i < kLevels; ++i) copyAt = static_cast<GOMarkedContainer*>(copyAt->GetContent()->GetAt(0));
    // The copy reaches the bottom, unlike the walk: it holds the point's mark "P" and the "Q"
    // appended later.
    EXPECT_EQ(copyAt->GetContent()->GetCount(), 2);
    // Only the copy is deleted here; `converted` was appended to the page.
    delete copy;

    // Clip groups one inside another, a clip path at the bottom.
    MarkedTestClip clip(MarkedTestClipRect(0, 0, 10, 10));
    MarkedTestClip top(new GOClippingGroup());
    GOClippingGroup* group = static_cast<GOClippingGroup*>(top.Get());
    for (int i = 1; i < kLevels; ++i) {
        GOClippingGroup* next = new GOClippingGroup();
        group->Add(next);
        group = next;
    }
    group->Add(clip.Get());
    EXPECT_TRUE(top->HasClipping());
    EXPECT_TRUE(top->IncludesClip(clip.Get()));
    GRectBase<double> box;
    top->GetBoundingBox(box);
    // The box comes from the single path at the bottom; the groups around it add no bounds of
    // their own.
    EXPECT_EQ(box.right, 10);
    // This quad runs from -1 to 1 across the clip's left edge at 0. The next one, from 4 to 6 both
    // ways, lies wholly inside and touches no edge.
    EXPECT_TRUE(top->IntersectsQuad(GQuad(GRectBase<double>(-1, 4, 1, 6))));
    EXPECT_TRUE(GOClipIntersectsQuad(GQuad(GRectBase<double>(4, 4, 6, 6)), top.Get()));

    gomarkedtest::NestingCounter clipWalk;
    top->Accept(clipWalk);
    // Clip groups follow the same rule as sections: a fixed depth, one group more, and a single
    // report.
    EXPECT_EQ(clipWalk.groups, GOClippingGroup::kMaxWalkDepth + 1);
    EXPECT_EQ(clipWalk.handler.count, 1);

    MarkedTestClip copied(static_cast<GOClippingObject*>(top->Clone(strategy)));
    EXPECT_TRUE(copied->HasClipping());
    // The strategy clones each clip, so the copy ends in a new path and does not include the
    // original one.
    EXPECT_FALSE(copied->IncludesClip(clip.Get()));

    // Removing through the top group finds the path at the bottom. All the groups remain, but
    // without a path they no longer clip.
    EXPECT_TRUE(static_cast<GOClippingGroup*>(top.Get())->Remove(clip.Get()));
    EXPECT_FALSE(top->HasClipping());
    // Each chain is released on its own here; the path taken out lives on in `clip` until the test
    // ends.
    top = nullptr;
    copied = nullptr;
}

}  // namespace
