// The factory's resource creators over small objects: the category an
// object's entries give it, the resource made for each category and cached,
// XObjects by subtype, soft masks and halftones, and the resource manager's
// look-ups, which make what they resolve through these creators.
#include <gtest/gtest.h>

#include <string>

#include "GAArray.h"
#include "GADict.h"
#include "GAStream.h"
#include "GName.h"
#include "GOColorTestSupport.h"
#include "GOExtGStateResource.h"
#include "GOHalftone.h"
#include "GOImageResource.h"
#include "GOObjectFactory.h"
#include "GOPropertiesResource.h"
#include "GOResourceManager.h"
#include "GOShadingResource.h"
#include "GOSoftMaskDict.h"
#include "GOXObjectResource.h"
#include "GSharedObject.h"

using gocolortest::ThrownId;

namespace {

// Rows and look-ups are built from small objects whose entries alone decide the outcome. The
// shorthands for dictionaries, names and numbers and the documents fDoc and fOther come from the
// colour test base. This class adds streams, access to the current factory and a kind check that
// accepts null.
class GOResourceCreationTest : public gocolortest::ColorTest {
protected:
    // Each stream carries the same unfiltered content "q Q", so two streams in these tests differ
    // in their dictionary entries and in nothing the creators could read from the data.
    GAStream Stream(std::initializer_list<std::pair<const char*, GAObject>> entries) const {
        const GTable<GAFilter> none;
        return GAStream(fDoc, Dict(entries), GBuffer("q Q"), none, 0);
    }
    static GOObjectFactory& Factory() { return *GOObjectFactory::GetInstance(); }
    // A null resource answers false instead of being dereferenced, so a creator that returns
    // nothing shows up as a failed expectation and the remaining rows still run.
    static bool IsKind(GOResource* resource, int32_t kind) {
        return resource && resource->GetTypeSet().Intersects(GOTypeSet(kind));
    }
};

// The numbers are the factory's categories, and 0 means undetermined. Rows with two entries fix
// the precedence: Type Pattern beats Subtype (3), Subtype beats ShadingType (1), and an
// unrecognised Type such as Halftone does not stop the search, so ShadingType still gives 6. The
// container matters too: Subtype gives 1 in a dictionary but 2 in a stream, and PatternType gives
// 3 in a dictionary but 0 in a stream.
TEST_F(GOResourceCreationTest, CategoriesFollowTheEntriesInTheirOrder) {
    const struct {
        const char* what;
        GAObject object;
        int32_t category;
    } rows[] = {
        {"font without Subtype", Dict({{"Type", Name("Font")}}), 1},
        {"Subtype without Type", Dict({{"Subtype", Name("Type1")}}), 1},
        {"damaged Subtype", Dict({{"Subtype", Num(3)}}), 1},
        {"Subtype before ShadingType", Dict({{"Subtype", Name("X")}, {"ShadingType", Num(2)}}), 1},
        {"pattern dictionary", Dict({{"Type", Name("Pattern")}, {"Subtype", Name("X")}}), 3},
        {"PatternType alone", Dict({{"PatternType", Num(2)}}), 3},
        {"graphics state", Dict({{"Type", Name("ExtGState")}}), 5},
        {"shading dictionary", Dict({{"ShadingType", Num(2)}}), 6},
        {"Type of another name", Dict({{"Type", Name("Halftone")}, {"ShadingType", Num(2)}}), 6},
        {"property list", Dict({{"MCID", Num(1)}}), 7},
        {"empty dictionary", Dict({}), 7},
        {"image stream", Stream({{"Type", Name("XObject")}}), 2},
        {"stream with Subtype", Stream({{"Subtype", Name("Form")}}), 2},
        {"shading stream", Stream({{"ShadingType", Num(4)}}), 6},
        {"tiling pattern stream", Stream({{"PatternType", Num(1)}, {"PaintType", Num(1)}}), 0},
        {"name", Name("DeviceRGB"), 3},
        {"array", Arr({Name("Pattern"), Name("DeviceRGB")}), 3},
        {"number", Num(5), 0},
        {"string", Str("x"), 0},
    };
    // The row's description goes into the failure message, because the loop would otherwise report
    // just two numbers with no hint of which object was judged wrongly.
    for (const auto& row : rows) EXPECT_EQ(Factory().GetResourceCategory(row.object), row.category) << row.what;
}

TEST_F(GOResourceCreationTest, EachCategoryMakesItsResourceOnceAndUndeterminedOnesNone) {
    const GADict gs = Dict({{"Type", Name("ExtGState")}, {"LW", Num(2)}});
    const GADict shading = Dict({{"ShadingType", Num(2)}});
    const GADict properties = Dict({{"MCID", Num(0)}});
    const GAStream image = Stream({{"Type", Name("XObject")}, {"Subtype", Name("Image")}});
    const GAStream form = Stream({{"Subtype", Name("Form")}, {"Subtype2", Name("PS")}});
    // The Subtype is a number where a name is expected. Type still puts the stream among the
    // XObjects, so a general XObject resource has to come out instead of an exception.
    const GAStream broken = Stream({{"Type", Name("XObject")}, {"Subtype", Num(7)}});
    const GAArray space = Arr({Name("Pattern"), Name("DeviceRGB")});
    const struct {
        const char* what;
        GAObject object;
        int32_t kind;
    } rows[] = {
        {"graphics state", gs, GOExtGStateResource::kKind},
        {"shading", shading, GOShadingResource::kKind},
        {"properties", properties, GOPropertiesResource::kKind},
        {"image", image, GOImageResource::kKind},
        {"form", form, GOXObjectResource::kKind},
        {"broken subtype", broken, GOXObjectResource::kKind},
        {"colour space", space, GOColorSpaceResource::kKind},
    };
    for (const auto& row : rows) {
        // The first call makes the resource and enters it in the cache. The two checks after the
        // kind check compare pointers: the cache must hold that very resource, and a second call
        // must return it instead of making another.
        GOResource* made = Factory().CreateResource(row.object);
        EXPECT_TRUE(IsKind(made, row.kind)) << row.what;
        EXPECT_EQ(Factory().FindCachedResource(row.object), made) << row.what;
        EXPECT_EQ(Factory().CreateResource(row.object), made) << row.what;
    }
    // These two checks expect the opposite answer, which shows that the kind check tells classes
    // apart: an image is no graphics state, and the stream with the damaged Subtype did not become
    // an image.
    EXPECT_FALSE(IsKind(Factory().CreateResource(image), GOExtGStateResource::kKind));
    EXPECT_FALSE(IsKind(Factory().CreateXObjectResource(broken), GOImageResource::kKind));

    const GAStream tiling = Stream({{"PatternType", Num(1)}});
    // The explicit GAObject conversions give the initializer list a single element type. All three
    // objects have category 0, the tiling stream included, since a PatternType in a stream settles
    // nothing.
    for (const GAObject& object : {GAObject(tiling), GAObject(Num(1)), GAObject(Str("s"))}) {
        EXPECT_EQ(ThrownId([&] { Factory().CreateResource(object); }), 1111008);
        // A refused object must leave no cache entry behind, otherwise a later look-up would find
        // something for an object that no resource was made for.
        EXPECT_EQ(Factory().FindCachedResource(object), nullptr);
    }
}

// Cloning into another document has to produce a copied object there and a cache entry for it.
// Without the entry, the next request for the copy would make a second resource over the same
// object.
TEST_F(GOResourceCreationTest, ClonesOfMadeResourcesStandForTheirCopies) {
    const GADict gs = Dict({{"Type", Name("ExtGState")}, {"CA", Num(0.5)}}, kGAIndirect);
    GOResource* made = Factory().CreateExtGStateResource(gs);
    gocolortest::DeepResourceStrategy strategy(fOther);
    // The shared pointer takes hold of the clone for the length of the test, and the cast is
    // needed because Clone answers the general object class.
    GSharedObject<GOResource> clone(static_cast<GOResource*>(made->Clone(strategy)));
    ASSERT_NE(clone.Get(), nullptr);
    EXPECT_TRUE(IsKind(clone.Get(), GOExtGStateResource::kKind));
    EXPECT_EQ(clone->GetObject().GetDoc().GetDocImp(), fOther.GetDocImp());
    EXPECT_EQ(Factory().FindCachedResource(clone->GetObject()), clone.Get());
}

TEST_F(GOResourceCreationTest, SoftMasksAndHalftonesAreKeptPerObject) {
    const GADict mask = Dict({{"Type", Name("Mask")}, {"S", Name("Luminosity")}});
    GOSoftMaskDict* first = Factory().GetSoftMaskDict(mask);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Factory().GetSoftMaskDict(mask), first);
    // The cache goes by object: a second dictionary gets its own soft mask, while asking again for
    // the first returned the same pointer.
    EXPECT_NE(Factory().GetSoftMaskDict(Dict({{"S", Name("Alpha")}})), first);

    const GADict screen = Dict({{"HalftoneType", Num(1)}});
    // The halftone comes back twice, as the return value and in the holder passed by the caller.
    // Both must name the same halftone.
    GSharedObject<GOHalftone> held;
    GOHalftone* halftone = Factory().GetHalftone(screen, held);
    ASSERT_NE(halftone, nullptr);
    EXPECT_EQ(held.Get(), halftone);
    GSharedObject<GOHalftone> again;
    EXPECT_EQ(Factory().GetHalftone(screen, again), halftone);
    // The holder starts out filled on purpose. For the name Default there is no halftone, and the
    // call has to empty the holder as well as return null, so no earlier halftone lingers in it.
    GSharedObject<GOHalftone> none(halftone);
    EXPECT_EQ(Factory().GetHalftone(Name("Default"), none), nullptr);
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_NE(Factory().GetHalftone(Stream({{"HalftoneType", Num(6)}}), none), nullptr);
}

TEST_F(GOResourceCreationTest, ManagerLookUpsMakeTheirResources) {
    const GAStream image = Stream({{"Subtype", Name("Image")}});
    // One entry or more for six categories, none of them made beforehand. Each look-up below
    // therefore has to go through the factory's creators and cannot simply find a resource that
    // the test entered.
    const GADict resources = Dict({
        {"ExtGState", Dict({{"GS0", Dict({{"Type", Name("ExtGState")}})}})},
        {"XObject", Dict({{"Im0", image}})},
        {"Properties", Dict({{"P0", Dict({{"MCID", Num(3)}})}})},
        {"Shading", Dict({{"Sh0", Dict({{"ShadingType", Num(2)}})}})},
        {"ColorSpace", Dict({{"CS0", Arr({Name("ICCBased"), Stream({{"N", Num(3)}})})}})},
        {"Pattern", Dict({{"P1", Stream({{"PatternType", Num(1)}, {"PaintType", Num(1)}})},
                          {"P2", Dict({{"PatternType", Num(1)}})}})},
    });
    GOResourceManager manager(resources);
    EXPECT_TRUE(IsKind(manager.GetExtGState(GBuffer("GS0")), GOExtGStateResource::kKind));
    GOResource* xobject = manager.GetXObject(GBuffer("Im0"));
    EXPECT_TRUE(IsKind(xobject, GOImageResource::kKind));
    EXPECT_EQ(manager.GetXObject(GBuffer("Im0")), xobject);
    // The manager and the factory share one cache entry: the image found by name is the one the
    // factory answers for the stream itself.
    EXPECT_EQ(Factory().FindCachedResource(image), xobject);
    EXPECT_TRUE(IsKind(manager.GetProperties(GBuffer("P0")), GOPropertiesResource::kKind));
    EXPECT_TRUE(IsKind(manager.GetShading(GBuffer("Sh0")), GOShadingResource::kKind));
    // The first flag asks for an exception when the name is missing. The ICCBased stream holds
    // just "q Q" and no profile data, so the type has to follow from the family name in the array.
    GOColorSpaceResource* icc = manager.GetColorSpace(GBuffer("CS0"), true, false);
    ASSERT_NE(icc, nullptr);
    EXPECT_EQ(icc->GetColorSpaceType(), GOColorSpaceResource::kICCBased);
    GOResource* pattern = manager.GetPattern(GBuffer("P1"));
    ASSERT_NE(pattern, nullptr);
    // The cast relies on the tiling pattern being a colour space resource, although GetPattern
    // answers the general resource class.
    EXPECT_EQ(static_cast<GOColorSpaceResource*>(pattern)->GetColorSpaceType(), GOColorSpaceResource::kTilingPattern);
    // A tiling pattern that is no stream is damaged: the object layer says so.
    EXPECT_THROW(manager.GetPattern(GBuffer("P2")), GException);
    EXPECT_EQ(ThrownId([&] { manager.GetXObject(GBuffer("Missing")); }), 1111002);
}

}  // namespace
