// Shading resources, shading elements (sh) and shading patterns: the
// implementation chosen by type, the element's box, colour and visit, its
// private copy when its colour space changes, and the pattern's shading,
// matrix and graphics state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GException.h"
#include "GName.h"
#include "GOClipPath.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GOExtGStateResource.h"
#include "GOObjectFactory.h"
#include "GOProcessingStrategy.h"
#include "GOShading.h"
#include "GOShadingColorSpace.h"
#include "GOShadingResource.h"
#include "GOSubPath.h"
#include "GOTilingColorSpace.h"
#include "GQuad.h"
#include "GSharedObject.h"
#include "ObjectModelTestSupport.h"

namespace {

typedef omtest::SpaceReplacingVisitor ShadingTestVisitor;

// The helpers build dictionaries in fDoc and ask the object factory for the resource over them.
// The factory answers the same object with the same resource, so a test that needs a fresh
// resource must build a fresh dictionary. The copy tests use fOther as the target document.
class GOShadingTest : public gocolortest::ColorTest {
protected:
    // An axial shading from black at x = 0 to white at x = `length` in
    // DeviceRGB, its function an indirect object.
    GADict Axial(double length, bool withBBox) const {
        // With N = 1 the function is linear between C0 and C1, so the grey level equals the
        // position along the axis. For length 50, x = 25 gives 25 / 50 = 0.5 in each of the three
        // components.
        GADict function = Dict({{"FunctionType", Num(2)},
                                {"Domain", Numbers({0, 1})},
                                {"C0", Numbers({0, 0, 0})},
                                {"C1", Numbers({1, 1, 1})},
                                {"N", Num(1)}},
                               kGAIndirect);
        // There is no Extend entry, so the shading paints nothing before x = 0 or after x =
        // `length`.
        GADict shading = Dict({{"ShadingType", Num(2)},
                               {"ColorSpace", Name("DeviceRGB")},
                               {"Coords", Numbers({0, 0, length, 0})},
                               {"Function", function}},
                              kGAIndirect);
        // The box is 50 by 50 whatever the length. With length 100 it covers only the first half
        // of the axis, which lets a test tell the box from the axis.
        if (withBBox) shading.Put(GName("BBox"), Numbers({0, 0, 50, 50}));
        return shading;
    }
    // Shading types 4 to 7 keep their mesh data in a stream, so a plain dictionary will not do for
    // them. The data is empty and unfiltered, because the caller only looks at which
    // implementation is chosen.
    GAStream MeshStream(int32_t type) const {
        GTable<GAFilter> none;
        GADict dict = Dict({{"ShadingType", Num(type)}, {"ColorSpace", Name("DeviceGray")}});
        return GAStream(fDoc, dict, GBuffer(), none, 0);
    }
    // The type set is checked before the downcast because the factory returns the base type.
    // EXPECT records a mismatch but lets the test run on, since ASSERT cannot be used in a
    // function that returns a value.
    GOShadingResource* Resource(const GAObject& object) const {
        GOResource* made = GOObjectFactory::GetInstance()->CreateShadingResource(object);
        EXPECT_TRUE(made && made->GetTypeSet().Intersects(GOShadingResource::ClassTypeSet()));
        return static_cast<GOShadingResource*>(made);
    }
    // The static_cast is valid only for a colour space that reports kShadingPattern, hence the
    // check before it.
    GOShadingColorSpace* Pattern(const GADict& pattern) const {
        GOColorSpaceResource* made = GOObjectFactory::GetInstance()->CreateColorSpace(pattern, false);
        EXPECT_TRUE(made && made->GetColorSpaceType() == GOColorSpaceResource::kShadingPattern);
        return static_cast<GOShadingColorSpace*>(made);
    }
    // Copies the components into a vector, so that two colours compare by count and value in one
    // EXPECT_EQ and are printed when they differ.
    static std::vector<double> Components(const GOColorNValue& color) {
        const GTable<double>& c = color.GetComponents();
        return std::vector<double>(c.Data(), c.Data() + c.Count());
    }
    // An empty vector means that the shading has no colour at the point, which keeps "no colour"
    // distinct from black, {0, 0, 0}.
    static std::vector<double> ColorAt(GOShadingResource& shading, double x, double y) {
        GOColorNValue color(0);
        if (!shading.GetColorAtPoint(GPointBase<double>(x, y), color, false)) return {};
        return Components(color);
    }
    // Returns an empty string both for a missing entry and for one that is not a name. Validity is
    // tested before the type, so an absent key never reaches the conversion to GAName.
    static std::string NameUnder(const GADict& dict, const char* key) {
        GAObject value;
        dict.Get(value, GName(key));
        if (!value.IsValid() || value.GetType() != kGAName) return "";
        GBuffer text;
        GAName(value).GetString(text);
        return text.CString();
    }
};

// Catches only the object layer's wrong-type exception. Another exception passes through and fails
// the test, so a true result proves the kind of error. Errors with a number are compared through
// ThrownId instead.
template <class F>
bool ShadingTestThrowsWrongType(F f) {
    try {
        f();
    } catch (const GAExWrongObjectType&) {
        return true;
    }
    return false;
}

}  // namespace

TEST_F(GOShadingTest, TheTypeChoosesTheImplementationAndOtherTypesFailInOrder) {
    for (int32_t type = 1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        // Both branches are converted to GAObject because the conditional operator needs a common
        // type, and GADict and GAStream are different classes. Types 1 to 3 are dictionaries, 4 to
        // 7 streams.
        const GAObject object = type <= 3 ? GAObject(Dict({{"ShadingType", Num(type)}}, kGAIndirect))
                                          : GAObject(MeshStream(type));
        GOShadingResource* shading = Resource(object);
        ASSERT_TRUE(shading->HasImp());
        EXPECT_EQ(shading->GetShadingType(), type);
        EXPECT_TRUE(shading->GetObject().IsSameObject(object));
        // One resource per object.
        EXPECT_EQ(GOObjectFactory::GetInstance()->CreateShadingResource(object), shading);
    }
    // 0 and 8 lie directly beside the valid range 1 to 7, the other two far from it. A number out
    // of range still yields a resource, only without an implementation, and the error comes when
    // it is used.
    for (int32_t type : {0, 8, -1, 100}) {
        SCOPED_TRACE(type);
        GOShadingResource* shading = Resource(Dict({{"ShadingType", Num(type)}}, kGAIndirect));
        EXPECT_FALSE(shading->HasImp());
        GOColorNValue color(3);
        GRectBase<double> box;
        // The id depends on the kind of call: the getters throw 1117001, asking for a colour at a
        // point throws 1117000, and setting the colour space throws 1117002. The patterns and
        // elements tested further down keep the same scheme.
        EXPECT_EQ(gocolortest::ThrownId([&] { shading->GetShadingType(); }), 1117001);
        EXPECT_EQ(gocolortest::ThrownId([&] { shading->GetColorSpace(); }), 1117001);
        EXPECT_EQ(gocolortest::ThrownId([&] { shading->GetBBox(box); }), 1117001);
        EXPECT_EQ(gocolortest::ThrownId([&] { shading->GetBackground(); }), 1117001);
        EXPECT_EQ(gocolortest::ThrownId([&] { shading->GetColorAtPoint(GPointBase<double>(0, 0), color, true); }),
                  1117000);
        EXPECT_EQ(gocolortest::ThrownId([&] {
                      shading->SetColorSpace(GOObjectFactory::GetInstance()->GetDeviceRGBSpace());
                  }),
                  1117002);
        // The element over it ends the visit in order: the handler hears of
        // the missing colour space and the element is still visited.
        GOShading element(shading);
        ShadingTestVisitor visitor;
        element.Accept(visitor);
        // The errors must arrive at the handler and not leave Accept, or the visit of the element
        // checked next would never happen.
        EXPECT_EQ(visitor.handler.ids, std::vector<int32_t>({1117001, 1117001}));
        EXPECT_EQ(std::count(visitor.log.begin(), visitor.log.end(), "VisitShading"), 1);
    }
    // No type, or no number there, is the object layer's wrong-type error;
    // nothing is cached for it.
    GOObjectFactory& factory = *GOObjectFactory::GetInstance();
    const GADict untyped = Dict({{"ColorSpace", Name("DeviceRGB")}}, kGAIndirect);
    const GADict named = Dict({{"ShadingType", Name("Axial")}}, kGAIndirect);
    EXPECT_TRUE(ShadingTestThrowsWrongType([&] { factory.CreateShadingResource(untyped); }));
    EXPECT_TRUE(ShadingTestThrowsWrongType([&] { factory.CreateShadingResource(named); }));
    // An object that is no dictionary or stream at all fails in the same way as a dictionary
    // without a usable type.
    EXPECT_TRUE(ShadingTestThrowsWrongType([&] { factory.CreateShadingResource(Name("Sh")); }));
    EXPECT_EQ(factory.FindCachedResource(untyped), nullptr);
    // An invalid object is not an error, unlike the three above: the factory answers null without
    // throwing.
    EXPECT_EQ(factory.CreateShadingResource(GAObject()), nullptr);
}

TEST_F(GOShadingTest, AnotherObjectReplacesTheImplementationByOneOfItsType) {
    GSharedObject<GOShadingResource> shading(Resource(Axial(50, true)));
    EXPECT_EQ(shading->GetShadingType(), 2);
    const GADict radial = Dict({{"ShadingType", Num(3)}, {"ColorSpace", Name("DeviceGray")}}, kGAIndirect);
    // The resource stays the same C++ object while its implementation changes from type 2 to type
    // 3, so whoever holds the pointer sees the new shading.
    shading->SetObject(radial);
    EXPECT_EQ(shading->GetShadingType(), 3);
    EXPECT_TRUE(shading->GetObject().IsSameObject(radial));
    // A shading that cannot be read leaves the resource as it was.
    EXPECT_TRUE(ShadingTestThrowsWrongType([&] { shading->SetObject(Dict({})); }));
    // The empty dictionary has no ShadingType and fails before anything is exchanged. Type and
    // object are both checked, since changing only one of them would leave the resource
    // inconsistent.
    EXPECT_EQ(shading->GetShadingType(), 3);
    EXPECT_TRUE(shading->GetObject().IsSameObject(radial));
}

TEST_F(GOShadingTest, ACopyForAnotherDocumentStandsForItsOwnClone) {
    GOShadingResource* shading = Resource(Axial(50, true));
    // The strategy names the target document. Clone copies the dictionary there and gives the new
    // resource that copy as its object.
    gocolortest::DeepResourceStrategy strategy(fOther);
    GSharedObject<GOShadingResource> copy(static_cast<GOShadingResource*>(shading->Clone(strategy)));
    ASSERT_TRUE(copy->HasImp());
    EXPECT_EQ(copy->GetShadingType(), 2);
    EXPECT_FALSE(copy->GetObject().IsSameObject(shading->GetObject()));
    // Documents are compared by the implementation behind the handle, which tells whether two
    // handles mean the same document.
    EXPECT_TRUE(copy->GetObject().GetDoc().GetObjectImp() == fOther.GetObjectImp());
    // The clone is also entered in the factory's cache under its own object, so a later request
    // for that object finds it and makes no second resource.
    EXPECT_EQ(GOObjectFactory::GetInstance()->FindCachedResource(copy->GetObject()), copy.Get());
    EXPECT_EQ(ColorAt(*copy, 25, 0), ColorAt(*shading, 25, 0));
}

TEST_F(GOShadingTest, TheElementBoxIsTheShadingBoxUnderItsMatrixCutByTheClip) {
    GOShading element(Resource(Axial(50, true)));
    // The matrix maps x to 2x + 10 and y likewise, so the shading's box from 0 to 50 becomes 10 to
    // 110 on both axes.
    element.SetMatrix(GMatrixBase<double>(2, 0, 0, 2, 10, 10));
    GRectBase<double> box;
    element.GetBoundingBox(box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.bottom, 10);
    EXPECT_EQ(box.right, 110);
    EXPECT_EQ(box.top, 110);
    GOColorNValue there(3);
    // The point is taken back through the inverse matrix before the shading is asked: (60 - 10) /
    // 2 = 25. That is halfway along the axis of length 50, hence the value 0.5 below.
    ASSERT_TRUE(element.GetColorAtPoint(GPointBase<double>(60, 60), there, false));
    EXPECT_EQ(Components(there), ColorAt(*element.GetShadingResource(), 25, 25));
    EXPECT_NEAR(Components(there)[0], 0.5, 1e-6);
    // Every region that meets the box is a hit.
    EXPECT_TRUE(element.IntersectsQuad(GQuad(GRectBase<double>(100, 100, 200, 200))));
    // The box ends at 110. The region starting at 100 overlaps it and the one starting at 200 does
    // not.
    EXPECT_FALSE(element.IntersectsQuad(GQuad(GRectBase<double>(200, 200, 300, 300))));

    // Without a BBox the shading of an axis without extension is bounded
    // only across it; the clip bounds the rest.
    GOShading unbounded(Resource(Axial(50, false)));
    GOClipPath* clip = new GOClipPath();
    GOSubPath* square = new GOSubPath();
    square->SetRectangle(GRectBase<double>(-20, -30, 20, 30));
    clip->AppendSubPath(square);
    unbounded.SetClip(clip);
    unbounded.GetBoundingBox(box);
    // The axis bounds x to 0..50 and the clip to -20..20, which leaves 0..20. In y the shading has
    // no bound of its own, so -30..30 comes from the clip alone.
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.bottom, -30);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.top, 30);
}

TEST_F(GOShadingTest, AVisitSeesClipAndStateThenTheResourceThenTheSpaceThenTheElement) {
    GOShading element(Resource(Axial(50, true)));
    ShadingTestVisitor visitor;
    element.Accept(visitor);
    // Each object is reported from its own class up to its bases, so one object fills several
    // entries. The element comes last, after everything it depends on. It has no clip or state
    // set, so none appears here.
    const std::vector<std::string> expected = {"VisitShadingResource", "VisitResource", "VisitObject",
                                               "VisitColorSpaceResource", "VisitResource", "VisitObject",
                                               "VisitShading", "VisitElement", "VisitContentObject", "VisitObject"};
    EXPECT_EQ(visitor.log, expected);
    EXPECT_TRUE(visitor.handler.ids.empty());
    // A second element over the same shading: the resource and its space
    // were visited in this walk already.
    GOShading second(element.GetShadingResource());
    // Only the log is cleared. The visitor keeps its memory of what it has visited, and that
    // memory is what makes the second walk shorter.
    visitor.log.clear();
    second.Accept(visitor);
    EXPECT_EQ(visitor.log, std::vector<std::string>({"VisitShading", "VisitElement", "VisitContentObject",
                                                     "VisitObject"}));
    // A walk that does not want colour spaces leaves the space alone.
    ShadingTestVisitor plain;
    // The types must be removed before Accept. This visitor is new and remembers nothing from the
    // earlier walks, so the shading resource is visited again.
    plain.strategy.RemoveTypes(GOColorSpaceResource::GetColorSpaceTypeSet());
    GOShading third(element.GetShadingResource());
    third.Accept(plain);
    EXPECT_EQ(std::count(plain.log.begin(), plain.log.end(), "VisitColorSpaceResource"), 1);  // through the resource
}

TEST_F(GOShadingTest, SettingTheColourSpaceChangesAPrivateCopyOnly) {
    const GADict original = Axial(50, true);
    GOShadingResource* shared = Resource(original);
    // Both elements start on the same resource, so a change made in place through one would show
    // up in the other.
    GOShading changed(shared);
    GOShading other(shared);
    GAObject function;
    original.Get(function, GName("Function"));

    // The element makes a copy of the resource, changes the copy's dictionary and then points to
    // it. The shared resource and its dictionary must not change, because other elements still
    // draw with them.
    changed.SetColorSpace(GOObjectFactory::GetInstance()->GetDeviceCMYKSpace());
    GOShadingResource* copy = changed.GetShadingResource();
    ASSERT_NE(copy, shared);
    EXPECT_EQ(other.GetShadingResource(), shared);
    EXPECT_EQ(NameUnder(original, "ColorSpace"), "DeviceRGB");
    EXPECT_EQ(shared->GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceRGB);
    const GADict copied(copy->GetObject());
    EXPECT_FALSE(copied.IsSameObject(original));
    EXPECT_EQ(NameUnder(copied, "ColorSpace"), "DeviceCMYK");
    EXPECT_EQ(copy->GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
    // The entries the change does not touch share their indirect objects.
    GAObject copiedFunction;
    copied.Get(copiedFunction, GName("Function"));
    // The copy is shallow: the function is still the same indirect object. Editing that function
    // would therefore affect both shadings.
    EXPECT_TRUE(copiedFunction.IsSameObject(function));
    // The private copy is cached under its new dictionary, like a resource the factory made
    // itself.
    EXPECT_EQ(GOObjectFactory::GetInstance()->FindCachedResource(copied), copy);
    // A null space is refused with the same id as setting the space on a shading without an
    // implementation.
    EXPECT_EQ(gocolortest::ThrownId([&] { changed.SetColorSpace(nullptr); }), 1117002);
}

TEST_F(GOShadingTest, AConversionReplacesTheSpaceOfASelectedElementOnly) {
    GOColorSpaceResource* cmyk = GOObjectFactory::GetInstance()->GetDeviceCMYKSpace();
    struct Case {
        bool selected;
        bool takesCopy;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.selected);
        // Each case builds its own dictionary, so the second does not meet the resource or the
        // replacements left by the first.
        const GADict original = Axial(50, true);
        GSharedObject<GOShadingResource> shared(Resource(original));
        // The object of the old space is the key under which the strategy records the pair, so it
        // is fetched before the walk can change anything.
        const GAObject rgb = shared->GetColorSpace()->GetObject();
        GOShading element(shared.Get());
        element.PushSelection(c.selected);
        ShadingTestVisitor visitor;
        visitor.replaceRGB = cmyk;
        element.Accept(visitor);
        EXPECT_TRUE(visitor.handler.ids.empty());
        // The strategy learnt the colour-space pair either way.
        GAObject replacement;
        ASSERT_TRUE(visitor.strategy.GetReplacements().Get(rgb, replacement));
        EXPECT_TRUE(replacement.IsSameObject(cmyk->GetObject()));
        EXPECT_EQ(NameUnder(original, "ColorSpace"), "DeviceRGB");
        GAObject resourcePair;
        // The pair of shading resources is recorded only when an element really took a copy. The
        // replacements have to be read before TakeReplaced, after which none are left.
        const bool told = visitor.strategy.GetReplacements().Get(original, resourcePair);
        EXPECT_EQ(told, c.takesCopy);
        // TakeReplaced tells whether something was exchanged, not whether a pair was learnt. For
        // the unselected element it returns false although the colour-space pair was there.
        EXPECT_EQ(visitor.strategy.TakeReplaced(), c.takesCopy);
        EXPECT_FALSE(visitor.strategy.HasReplacements());
        if (c.takesCopy) {
            ASSERT_NE(element.GetShadingResource(), shared.Get());
            EXPECT_TRUE(resourcePair.IsSameObject(element.GetShadingResource()->GetObject()));
            EXPECT_EQ(NameUnder(GADict(element.GetShadingResource()->GetObject()), "ColorSpace"), "DeviceCMYK");
        } else {
            EXPECT_EQ(element.GetShadingResource(), shared.Get());
        }
    }
}

TEST_F(GOShadingTest, ASelectedElementTakesTheRecordedReplacementOfItsShading) {
    GSharedObject<GOShadingResource> old(Resource(Axial(50, true)));
    GSharedObject<GOShadingResource> replacement(Resource(Axial(20, true)));
    GOShading walked(old.Get());
    GOShading selected(old.Get());
    GOShading unselected(old.Get());
    selected.PushSelection(true);
    ShadingTestVisitor visitor;
    // This walk comes before the replacement is recorded, so the visitor has already met the old
    // shading. The selected element must still pick up the replacement afterwards.
    walked.Accept(visitor);
    visitor.strategy.ReplaceResource(old.Get(), replacement.Get(), false);
    // The replacement is applied while an element is being visited, and only if it is selected.
    // Both elements point to the old shading at this stage.
    selected.Accept(visitor);
    unselected.Accept(visitor);
    EXPECT_EQ(selected.GetShadingResource(), replacement.Get());
    EXPECT_EQ(unselected.GetShadingResource(), old.Get());
    EXPECT_TRUE(visitor.strategy.TakeReplaced());
    EXPECT_FALSE(visitor.strategy.HasReplacements());
}

TEST_F(GOShadingTest, APatternMapsPointsThroughItsMatrixToItsShading) {
    const GADict shadingDict = Axial(100, true);
    GOShadingColorSpace* plain = Pattern(Dict({{"PatternType", Num(2)}, {"Shading", shadingDict}}, kGAIndirect));
    // The matrix moves the shading 100 units to the right, so the point (150, 0) on the pattern
    // falls on (50, 0) in the shading.
    GOShadingColorSpace* moved = Pattern(Dict(
        {{"PatternType", Num(2)}, {"Shading", shadingDict}, {"Matrix", Numbers({1, 0, 0, 1, 100, 0})}}, kGAIndirect));
    GOShadingResource* shading = Resource(shadingDict);
    EXPECT_EQ(plain->GetShading(), shading);
    EXPECT_EQ(moved->GetShading(), shading);
    EXPECT_EQ(plain->GetShadingType(), 2);
    GBuffer family;
    plain->GetFamilyName(family);
    EXPECT_EQ(std::string(family.CString()), "ShadingPattern");
    EXPECT_FALSE(plain->IsUniform());
    // The pattern's base space is the colour space of its shading, the very same resource, so it
    // cannot be had without a shading.
    EXPECT_EQ(plain->GetBaseSpace(), shading->GetColorSpace());
    EXPECT_EQ(plain->GetFinalSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceRGB);
    GRectBase<double> box;
    plain->GetBBox(box);
    // 50 is the edge of the BBox entry; the axis itself runs to 100.
    EXPECT_EQ(box.right, 50);

    GOColorNValue a(3), b(3);
    // The point lies on the edge of the box, which still counts as inside. It is halfway along the
    // axis of length 100.
    ASSERT_TRUE(plain->GetColorAtPoint(GPointBase<double>(50, 0), a, false));
    ASSERT_TRUE(moved->GetColorAtPoint(GPointBase<double>(150, 0), b, false));
    EXPECT_EQ(Components(a), ColorAt(*shading, 50, 0));
    EXPECT_EQ(Components(b), ColorAt(*shading, 50, 0));
    // Past the end of the unextended axis there is no colour.
    EXPECT_FALSE(plain->GetColorAtPoint(GPointBase<double>(150, 0), a, false));

    GOShadingColorSpace* broken = Pattern(Dict(
        {{"PatternType", Num(2)}, {"Shading", shadingDict}, {"Matrix", Arr({Num(1), Name("x")})}}, kGAIndirect));
    // The bad matrix, two entries with a name among them, does not prevent the pattern from being
    // created. It is reported when a colour is asked for, with the id for colours at a point.
    EXPECT_EQ(gocolortest::ThrownId([&] { broken->GetColorAtPoint(GPointBase<double>(0, 0), a, false); }), 1117000);

    // Equal dictionaries are equal spaces; a tiling pattern is not.
    GOShadingColorSpace* twin = Pattern(Dict({{"PatternType", Num(2)}, {"Shading", shadingDict}}, kGAIndirect));
    // The twin has a dictionary of its own with the same entries, so equality goes by content and
    // not by object. The added Matrix alone makes `moved` different.
    EXPECT_TRUE(plain->IsEqual(twin));
    EXPECT_FALSE(plain->IsEqual(moved));
    GTable<GAFilter> none;
    const GAStream tiling(fDoc, Dict({{"PatternType", Num(1)}, {"PaintType", Num(1)}}), GBuffer(), none, 0);
    EXPECT_FALSE(plain->IsEqual(GOObjectFactory::GetInstance()->CreateColorSpace(tiling, false)));
}

TEST_F(GOShadingTest, APatternWritesItsMatrixAndGraphicsState) {
    // The test keeps the dictionary to see what the pattern writes into it, since the setters
    // change the object itself.
    const GADict dict = Dict({{"PatternType", Num(2)}, {"Shading", Axial(50, true)}}, kGAIndirect);
    GOShadingColorSpace* pattern = Pattern(dict);
    GMatrixBase<double> m;
    pattern->GetMatrix(m);
    // Without a Matrix entry the pattern reports the identity.
    EXPECT_EQ(std::vector<double>({m.a, m.b, m.c, m.d, m.e, m.f}), std::vector<double>({1, 0, 0, 1, 0, 0}));
    pattern->SetMatrix(GMatrixBase<double>(1, 2, 3, 4, 5, 6));
    GAObject matrix;
    dict.Get(matrix, GName("Matrix"));
    ASSERT_EQ(matrix.GetType(), kGAArray);
    // The array is written directly into the pattern's dictionary and not as a separate indirect
    // object, so no other dictionary can refer to it.
    EXPECT_FALSE(matrix.IsIndirect());
    EXPECT_EQ(GAArray(matrix).GetCount(), 6);
    pattern->GetMatrix(m);
    EXPECT_EQ(std::vector<double>({m.a, m.b, m.c, m.d, m.e, m.f}), std::vector<double>({1, 2, 3, 4, 5, 6}));

    EXPECT_EQ(pattern->GetExtGState(), nullptr);
    const GADict gs = Dict({{"Type", Name("ExtGState")}, {"CA", Num(0.5)}}, kGAIndirect);
    GSharedObject<GOExtGStateResource> state(GOExtGStateResource::FromDict(gs));
    pattern->SetExtGState(state.Get());
    GAObject written;
    dict.Get(written, GName("ExtGState"));
    // The dictionary gets the state's own indirect object and no copy of it, so the state can be
    // shared.
    EXPECT_TRUE(written.IsSameObject(gs));
    EXPECT_EQ(pattern->GetExtGState(), state.Get());
    pattern->SetExtGState(nullptr);
    // Passing null removes the key altogether, leaving the dictionary as it was before a state was
    // set.
    EXPECT_FALSE(dict.Has(GName("ExtGState")));
    EXPECT_EQ(pattern->GetExtGState(), nullptr);

    // A pattern that names its state is read on first request.
    GOShadingColorSpace* named =
        Pattern(Dict({{"PatternType", Num(2)}, {"Shading", Axial(50, true)}, {"ExtGState", gs}}, kGAIndirect));
    ASSERT_NE(named->GetExtGState(), nullptr);
    EXPECT_TRUE(named->GetExtGState()->GetObject().IsSameObject(gs));
}

TEST_F(GOShadingTest, APatternWithoutShadingFailsInOrderUntilItHasOne) {
    const GADict dict = Dict({{"PatternType", Num(2)}}, kGAIndirect);
    GOShadingColorSpace* pattern = Pattern(dict);
    GOColorNValue color(3);
    GRectBase<double> box;
    // A missing shading is an ordinary answer here, null without an exception. The calls below
    // need the shading to do their work and throw.
    EXPECT_EQ(pattern->GetShading(), nullptr);
    EXPECT_EQ(gocolortest::ThrownId([&] { pattern->GetBaseSpace(); }), 1117001);
    EXPECT_EQ(gocolortest::ThrownId([&] { pattern->GetFinalSpace(); }), 1117001);
    EXPECT_EQ(gocolortest::ThrownId([&] { pattern->GetShadingType(); }), 1117001);
    EXPECT_EQ(gocolortest::ThrownId([&] { pattern->GetBBox(box); }), 1117001);
    EXPECT_EQ(gocolortest::ThrownId([&] { pattern->GetColorAtPoint(GPointBase<double>(0, 0), color, false); }),
              1117000);
    EXPECT_EQ(gocolortest::ThrownId([&] {
                  pattern->SetColorSpace(GOObjectFactory::GetInstance()->GetDeviceGraySpace());
              }),
              1117002);
    // Visiting it visits the space and nothing below.
    ShadingTestVisitor visitor;
    pattern->Accept(visitor);
    EXPECT_EQ(std::count(visitor.log.begin(), visitor.log.end(), "VisitShadingResource"), 0);
    // Nothing is reported to the handler, unlike an element over a shading with an unknown type,
    // whose walk reports errors.
    EXPECT_TRUE(visitor.handler.ids.empty());
    // It is asked again.
    dict.Put(GName("Shading"), Axial(50, true));
    // The earlier null was not remembered: the same pattern object reads the entry added to its
    // dictionary in the meantime.
    ASSERT_NE(pattern->GetShading(), nullptr);
    EXPECT_EQ(pattern->GetShadingType(), 2);
}

TEST_F(GOShadingTest, APatternVisitHandsItsShadingToTheWalkAndACopyStartsEmpty) {
    GOShadingColorSpace* pattern = Pattern(Dict({{"PatternType", Num(2)}, {"Shading", Axial(50, true)}}, kGAIndirect));
    ShadingTestVisitor visitor;
    pattern->Accept(visitor);
    std::vector<std::string> resources;
    for (const std::string& visit : visitor.log)
        if (visit == "VisitColorSpaceResource" || visit == "VisitShadingResource") resources.push_back(visit);
    // The first entry is the pattern itself, which is a colour space too. Then come its shading
    // and, from there, the shading's DeviceRGB space.
    EXPECT_EQ(resources, std::vector<std::string>({"VisitColorSpaceResource", "VisitShadingResource",
                                                   "VisitColorSpaceResource"}));

    gocolortest::DeepResourceStrategy strategy(fOther);
    GSharedObject<GOColorSpaceResource> copy(static_cast<GOColorSpaceResource*>(pattern->Clone(strategy)));
    ASSERT_EQ(copy->GetColorSpaceType(), GOColorSpaceResource::kShadingPattern);
    EXPECT_TRUE(copy->GetObject().GetDoc().GetObjectImp() == fOther.GetObjectImp());
    // The copy does not take over the shading its source had loaded. It finds its own through the
    // cloned dictionary, so the result must belong to the other document.
    GOShadingResource* copiedShading = static_cast<GOShadingColorSpace*>(copy.Get())->GetShading();
    ASSERT_NE(copiedShading, nullptr);
    EXPECT_TRUE(copiedShading->GetObject().GetDoc().GetObjectImp() == fOther.GetObjectImp());
    EXPECT_NE(copiedShading, pattern->GetShading());
}

TEST_F(GOShadingTest, AStandInWithoutShadingIsVisitedAndFailsInOrder) {
    // The braces are needed: with parentheses the line would declare a function named none instead
    // of a resource over an invalid object.
    GOShadingResource none{GAObject()};
    EXPECT_FALSE(none.HasImp());
    // An element made this way has no shading resource at all, which differs from one whose
    // resource lacks an implementation, yet its calls throw the same ids.
    omtest::Concrete<GOShading> standIn;
    EXPECT_EQ(standIn.GetShadingResource(), nullptr);
    GRectBase<double> box;
    GOColorNValue color(1);
    EXPECT_EQ(gocolortest::ThrownId([&] { standIn.GetColorSpace(); }), 1117001);
    EXPECT_EQ(gocolortest::ThrownId([&] { standIn.GetBoundingBox(box); }), 1117001);
    EXPECT_EQ(gocolortest::ThrownId([&] { standIn.GetColorAtPoint(GPointBase<double>(0, 0), color, false); }),
              1117000);
    EXPECT_EQ(gocolortest::ThrownId([&] {
                  standIn.SetColorSpace(GOObjectFactory::GetInstance()->GetDeviceRGBSpace());
              }),
              1117002);
    ShadingTestVisitor visitor;
    standIn.Accept(visitor);
    // With no resource there is no colour space to miss, so the walk reports nothing and goes
    // straight to the element's own visits.
    EXPECT_TRUE(visitor.handler.ids.empty());
    EXPECT_EQ(visitor.log, std::vector<std::string>({"VisitShading", "VisitElement", "VisitContentObject",
                                                     "VisitObject"}));
}
