// XObject resources and their placements, and the clone strategies that
// copy placements within and between documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GOCloneStratSelMergeRes.h"
#include "GOCloneStrategyDeepRes.h"
#include "GOCloneStrategyMergeRes.h"
#include "GOCloneStrategyReplaceRes.h"
#include "GOClipPath.h"
#include "GOClippingGroup.h"
#include "GOColorSpaceResource.h"
#include "GOColorTestSupport.h"
#include "GOFormResource.h"
#include "GOObjectFactory.h"
#include "GOProcessingStrategy.h"
#include "GOResourceManager.h"
#include "GOXObject.h"
#include "GOXObjectResource.h"
#include "ObjectModelTestSupport.h"

namespace {

// Checks how placements (GOXObject) share, replace and copy the resources (GOXObjectResource) they
// paint. The fixture's helpers build form streams and colour spaces in the inherited document
// fDoc; the tests wrap the streams in resources, place them, and then walk the placements with a
// visitor or clone them or their resources with a strategy, into the second document fOther or
// within fDoc. Most results are judged by identity rather than by content: the same resource
// pointer, the same underlying object or the same document.
class GOXObjectTest : public gocolortest::ColorTest {
protected:
    GAStream Stream(const GADoc& doc, const GADict& dict, const std::string& data) const {
        GTable<GAFilter> none;
        return GAStream(doc, dict, GBuffer(data.data(), static_cast<int32_t>(data.size())), none, 0);
    }
    GAStream Form(const std::string& data, const GADict& resources = GADict()) const {
        GADict dict = Dict({{"Type", Name("XObject")}, {"Subtype", Name("Form")}, {"BBox", Numbers({0, 0, 10, 10})}});
        // The default argument is an invalid dictionary, so a form made without resources has no
        // "Resources" key at all, not an empty one.
        if (resources.IsValid()) dict.Put(GName("Resources"), resources);
        return Stream(fDoc, dict, data);
    }
    // Returns a raw pointer; each test puts it into a GSharedObject at once, which keeps the
    // resource alive while placements use it.
    GOXObjectResource* Resource(const GAStream& stream) const { return GOXObjectResource::FromStream(stream); }
    // A CalRGB space with a white point of its own, as an indirect array.
    GAObject CalRGB(double white) const {
        // Only the first white point number varies, since PDF requires the second to be 1. Being
        // indirect, each array has an identity of its own, which the replacing test needs for its
        // table and for IsSameObject.
        return Arr({Name("CalRGB"), Dict({{"WhitePoint", Numbers({white, 1, 1.089})}})}, kGAIndirect);
    }
};

// Counts the visits of resources and placements.
class GOXOTestVisitor : public omtest::TraceVisitor {
public:
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    int32_t Count(const char* visit) const { return static_cast<int32_t>(std::count(log.begin(), log.end(), visit)); }
    // One strategy serves all walks of a visitor, so a replacement entered between two Accept
    // calls is seen by the later ones.
    GOProcessingStrategyDefault strategy;
};

typedef omtest::Concrete<GOClipPath> GOXOTestClipPath;

}  // namespace

TEST_F(GOXObjectTest, TwoPlacementsShareOneResourceThatAWalkVisitsOnce) {
    GADict resources = Dict({{"XObject", Dict({{"X1", Form("0 g")}, {"X2", Form("1 g")}})}});
    GOResourceManager manager(resources);
    std::unique_ptr<GOXObject> first(manager.CreateXObjectElement(GBuffer("X1")));
    std::unique_ptr<GOXObject> second(manager.CreateXObjectElement(GBuffer("X1")));
    std::unique_ptr<GOXObject> other(manager.CreateXObjectElement(GBuffer("X2")));
    ASSERT_NE(first->GetResource(), nullptr);
    // Asking twice for one name gives two placements but a single resource, so a change to the
    // resource shows in both.
    EXPECT_EQ(first->GetResource(), second->GetResource());
    EXPECT_NE(first->GetResource(), other->GetResource());
    EXPECT_TRUE(first->GetResource()->GetTypeSet().Intersects(GOTypeSet(GOFormResource::kKind)));
    GOXOTestVisitor visitor;
    visitor.strategy.AddTypes(GOTypeSet(GOFormResource::kKind));
    first->Accept(visitor);
    second->Accept(visitor);
    other->Accept(visitor);
    // Three placements over two resources: X1 is visited with the first placement and not again
    // with the second, X2 with the third. That makes 2 resource visits against 3 placement visits.
    EXPECT_EQ(visitor.Count("VisitFormResource"), 2);
    EXPECT_EQ(visitor.Count("VisitXObject"), 3);
    // A name missing from the resources raises an exception; the caller does not get a null or
    // empty placement.
    EXPECT_EQ(gocolortest::ThrownId([&] { manager.CreateXObjectElement(GBuffer("X3")); }), 1111002);
}

TEST_F(GOXObjectTest, ASelectedPlacementTakesAReplacementAnUnselectedOneKeepsTheOld) {
    GSharedObject<GOXObjectResource> old(Resource(Form("0 g")));
    GSharedObject<GOXObjectResource> replacement(Resource(Form("1 g")));
    GOXObject walked(old.Get());
    GOXObject selected(old.Get());
    GOXObject unselected(old.Get());
    // Selection is the only difference between this placement and the unselected one, so it alone
    // decides which of them takes the replacement.
    selected.PushSelection(true);
    GOXOTestVisitor visitor;
    walked.Accept(visitor);
    // The visit replaced the resource.
    visitor.strategy.ReplaceResource(old.Get(), replacement.Get(), false);
    // The strategy was told only of the two resources, not of any placement, so the swap happens
    // here, while the placement is being visited.
    selected.Accept(visitor);
    unselected.Accept(visitor);
    EXPECT_EQ(selected.GetResource(), replacement.Get());
    EXPECT_EQ(unselected.GetResource(), old.Get());
    EXPECT_TRUE(visitor.strategy.TakeReplaced());
    EXPECT_FALSE(visitor.strategy.HasReplacements());
}

TEST_F(GOXObjectTest, ANewXObjectIsAnEmptyIndirectStreamOfTheDocument) {
    GSharedObject<GOXObjectResource> made(new GOXObjectResource(fDoc));
    const GAStream stream = made->GetStream();
    EXPECT_TRUE(stream.IsIndirect());
    // GADoc is a handle, so the test compares the implementations behind the handles to learn
    // whether both mean one document.
    EXPECT_EQ(stream.GetDoc().GetObjectImp(), fDoc.GetObjectImp());
    GADict dict;
    stream.GetDict(dict);
    GAName type;
    dict.GetName(type, GName("Type"));
    EXPECT_TRUE(type.Equals("XObject"));
    EXPECT_EQ(made->GetLength(), 0);
    std::unique_ptr<GInStream> data(made->OpenData());
    GBuffer bytes;
    stream.GetData(bytes);
    EXPECT_EQ(bytes.Length(), 0);
    // A new resource is already known to the factory under its stream, so a later lookup finds
    // this object and does not need a second one for the same stream.
    EXPECT_EQ(GOObjectFactory::GetInstance()->FindCachedResource(stream), made.Get());
    EXPECT_ANY_THROW(made->SetObject(Name("NotAStream")));
    EXPECT_ANY_THROW(made->CreateFromObject(Dict({})));
    // For a stream that already has a resource, this gives back that resource. It also shows that
    // the two rejected calls above left the resource bound to its stream.
    EXPECT_EQ(made->CreateFromObject(stream), made.Get());
}

TEST_F(GOXObjectTest, ADeepCopyCopiesAResourceOnceUnlessAskedForFreshCopies) {
    GSharedObject<GOXObjectResource> shared(Resource(Form("0 0 1 1 re f")));
    GOXObject first(shared.Get());
    GOXObject second(shared.Get());
    for (int32_t fresh : {0, 1}) {
        SCOPED_TRACE(fresh);
        // Made anew for each round, so copies remembered with fresh = 0 cannot turn up in the
        // round with fresh = 1.
        GOCloneStrategyDeepRes strategy(fOther, fresh);
        std::unique_ptr<GOObject> a(first.Clone(strategy));
        std::unique_ptr<GOObject> b(second.Clone(strategy));
        GOXObjectResource* ra = static_cast<GOXObject*>(a.get())->GetResource();
        GOXObjectResource* rb = static_cast<GOXObject*>(b.get())->GetResource();
        ASSERT_NE(ra, nullptr);
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(ra->GetObject().GetDoc().GetObjectImp(), fOther.GetObjectImp());
        EXPECT_TRUE(ra->GetTypeSet().Intersects(GOTypeSet(GOFormResource::kKind)));
        // With fresh = 0 the second clone reuses the copy made for the first; with fresh = 1 each
        // clone gets its own.
        EXPECT_EQ(ra == rb, fresh == 0);
        // The objects must follow the same rule as the resources: fresh copies are separate
        // objects in the target, not two resources over one stream.
        EXPECT_EQ(ra->GetObject().IsSameObject(rb->GetObject()), fresh == 0);
    }
}

TEST_F(GOXObjectTest, MergingSharesOneCopiedClipAndReusesEquivalentResources) {
    GSharedObject<GOXObjectResource> shared(Resource(Form("0 g")));
    GSharedObject<GOClippingGroup> clip(new GOClippingGroup());
    clip->Add(new GOXOTestClipPath());
    GOXObject first(shared.Get());
    GOXObject second(shared.Get());
    first.SetClip(clip.Get());
    // Both placements hold the same group, which is what lets the test see whether cloning keeps
    // the sharing or makes a copy for each.
    second.SetClip(clip.Get());
    GSharedObject<GOColorSpaceResource> space(GOObjectFactory::GetInstance()->CreateColorSpace(CalRGB(0.9505), false));
    ASSERT_NE(space.Get(), nullptr);

    GOResource* mergedSpace = nullptr;
    {
        // The block ends this strategy before the next one is made, so a match found later cannot
        // come from what this one remembers.
        GOCloneStrategyMergeRes strategy(fOther);
        std::unique_ptr<GOXObject> a(static_cast<GOXObject*>(first.Clone(strategy)));
        std::unique_ptr<GOXObject> b(static_cast<GOXObject*>(second.Clone(strategy)));
        ASSERT_NE(a->GetClip(), nullptr);
        EXPECT_NE(a->GetClip(), clip.Get());
        EXPECT_EQ(a->GetClip(), b->GetClip());
        EXPECT_EQ(a->GetResource(), b->GetResource());
        EXPECT_EQ(a->GetResource()->GetObject().GetDoc().GetObjectImp(), fOther.GetObjectImp());
        mergedSpace = strategy.CloneResource(space.Get());
        ASSERT_NE(mergedSpace, nullptr);
        EXPECT_EQ(strategy.CloneResource(space.Get()), mergedSpace);
        EXPECT_EQ(mergedSpace->GetObject().GetDoc().GetObjectImp(), fOther.GetObjectImp());
    }
    // Holds the merged copy for the rest of the test, since its address is compared after the
    // strategy that made it is gone.
    GSharedObject<GOResource> keep(mergedSpace);
    // A second run over the same target finds the copy as equivalent.
    GOCloneStrategyMergeRes again(fOther);
    EXPECT_EQ(again.CloneResource(space.Get()), mergedSpace);
    // A resource of the target itself is kept.
    EXPECT_EQ(again.CloneResource(mergedSpace), mergedSpace);
    // A different space is no match.
    GSharedObject<GOColorSpaceResource> different(GOObjectFactory::GetInstance()->CreateColorSpace(CalRGB(0.8), false));
    EXPECT_NE(again.CloneResource(different.Get()), mergedSpace);
}

TEST_F(GOXObjectTest, ASelectiveCopyDropsClipsWithoutSelectedParts) {
    GSharedObject<GOXObjectResource> shared(Resource(Form("0 g")));
    struct Row {
        const char* name;
        bool selectedPath;
        bool clipped;
    };
    for (const Row& row : {Row{"nothing selected", false, false}, Row{"the path selected", true, true}}) {
        SCOPED_TRACE(row.name);
        GSharedObject<GOClippingGroup> clip(new GOClippingGroup());
        GOXOTestClipPath* path = new GOXOTestClipPath();
        // The selection goes on the path inside the clip, not on the placement: the clip's fate
        // depends on its own parts.
        if (row.selectedPath) path->PushSelection(true);
        clip->Add(path);
        GOXObject element(shared.Get());
        element.SetClip(clip.Get());
        GOCloneStratSelMergeRes strategy(fOther);
        std::unique_ptr<GOXObject> copy(static_cast<GOXObject*>(element.Clone(strategy)));
        // The placement is copied in both rows, though it is never selected itself; only its clip
        // may be missing.
        EXPECT_EQ(copy->GetClip() != nullptr, row.clipped);
        if (row.clipped) {
            // Must come before the cast below, which does not check the type itself.
            ASSERT_TRUE(copy->GetClip()->GetTypeSet().Intersects(GOTypeSet(GOClippingGroup::kKind)));
            EXPECT_EQ(static_cast<GOClippingGroup*>(copy->GetClip())->GetCount(), 1);
        }
    }
}

TEST_F(GOXObjectTest, AReplacingCopyOfAFormNamesTheReplacementOnce) {
    const GAObject a = CalRGB(0.9505);
    const GAObject b = CalRGB(0.8);
    // The form reaches the replaced space only through its resources, under the name CS0; that
    // reference is the reason it has to be copied.
    const GAStream form = Form("/CS0 cs 1 0 0 sc", Dict({{"ColorSpace", Dict({{"CS0", a}})}}));
    GSharedObject<GOXObjectResource> resource(Resource(form));
    GOReplacementMap table;
    table.Set(a, b);
    // Source and target are the same document here, so a copy is made because of the table and not
    // because of a change of document.
    GOCloneStrategyReplaceRes strategy(table, fDoc);
    GOResource* copy = strategy.CloneResource(resource.Get());
    ASSERT_NE(copy, nullptr);
    GSharedObject<GOResource> keep(copy);
    EXPECT_FALSE(copy->GetObject().IsSameObject(form));
    GADict dict;
    GAStream(copy->GetObject()).GetDict(dict);
    GADict resources;
    dict.GetDict(resources, GName("Resources"));
    GADict spaces;
    resources.GetDict(spaces, GName("ColorSpace"));
    GAObject named;
    spaces.Get(named, GName("CS0"));
    // Followed from the copy through Resources and ColorSpace, CS0 now leads to b itself, not to a
    // duplicate of it.
    EXPECT_TRUE(named.IsSameObject(b));
    GBuffer data;
    GAStream(copy->GetObject()).GetData(data);
    // The content bytes stay as they were: the name CS0 is kept and only the entry behind it
    // changes.
    EXPECT_EQ(data, GBuffer("/CS0 cs 1 0 0 sc"));
    // Again: the same copy.
    GOCloneStrategyReplaceRes second(table, fDoc);
    // The two strategies share the table and the document but no state of their own, so the first
    // copy has to be found through one of those.
    EXPECT_EQ(second.CloneResource(resource.Get()), copy);
    // A resource whose object was replaced maps to the replacement's resource.
    GSharedObject<GOColorSpaceResource> spaceA(GOObjectFactory::GetInstance()->CreateColorSpace(a, false));
    GSharedObject<GOColorSpaceResource> spaceB(GOObjectFactory::GetInstance()->CreateColorSpace(b, false));
    EXPECT_EQ(second.CloneResource(spaceA.Get()), spaceB.Get());
    // A form that names nothing replaced is not copied: it keeps its object,
    // and so its object number, also when it reaches other indirect objects.
    const GAStream untouched = Form("/CS0 cs 1 0 0 sc", Dict({{"ColorSpace", Dict({{"CS0", CalRGB(0.7)}})}}));
    GSharedObject<GOXObjectResource> plain(Resource(untouched));
    EXPECT_EQ(second.CloneResource(plain.Get()), plain.Get());
    EXPECT_TRUE(plain->GetObject().IsSameObject(untouched));
    // Leaving the form alone also leaves no entry for it in the table.
    EXPECT_FALSE(table.Lookup(untouched));
}
