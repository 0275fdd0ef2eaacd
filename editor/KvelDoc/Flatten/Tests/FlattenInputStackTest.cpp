// The flattener's attributes: the classes elements, groups and soft masks
// answer, attributes shared under sharing, and the bounds of a region's
// fill; content walked into the flattener's input stack.
#include <gtest/gtest.h>

#include "FlattenInputStack.h"
#include "PlanarInputTestSupport.h"
#include "TGraph.h"
#include "TGraphOptions.h"
#include "TPointLocator.h"

using namespace KvelDoc;
using namespace KvelDoc::Flatten;

namespace flatten_input_test {

using namespace planar_input_support;

// The one number goes in for both opacity arguments, so a test can hang the result on a fill or a
// stroke alike. The pointer is to a non-const transparency because a test may still change it, as
// the knockout case does.
std::shared_ptr<KvelBlend::Transparency> Opacity(float fill, bool shape = false,
                                                 KvelBlend::BlendMode mode = KvelBlend::Normal) {
    return std::make_shared<KvelBlend::Transparency>(mode, fill, fill, false, false, shape);
}

TEST(FlattenInputStackTest, ElementClasses) {
    ReadyPlanar();
    struct Case {
        const char* name;
        std::shared_ptr<KvelBlend::Transparency> transparency;
        bool maskedPicture;
        bool overprint;
        int32_t overprintClass, opacityClass, shapeClass;
    };
    // The overprint class drops from 2 to 1 for an overprinting ink or for a blend mode other than
    // Normal, whatever the opacity. The opacity class has a tolerance at the bottom: 0.000005
    // already counts as 0, while 0.5 gives 1. The alpha of a masked picture lowers the opacity
    // class to 1, but with the shape flag set it lowers the shape class instead and the opacity
    // class stays 2.
    const Case cases[] = {
        {"invisible", Opacity(0.000005f), false, false, 2, 0, 2},
        {"half", Opacity(0.5f), false, false, 2, 1, 2},
        {"opaque flat", Opacity(1.0f), false, false, 2, 2, 2},
        {"no transparency", nullptr, false, false, 2, 2, 2},
        {"overprint", Opacity(1.0f), false, true, 1, 2, 2},
        {"multiply", Opacity(1.0f, false, KvelBlend::Multiply), false, false, 1, 2, 2},
        {"masked picture", Opacity(1.0f), true, false, 2, 1, 2},
        {"masked picture, shape", Opacity(1.0f, true), true, false, 2, 2, 1},
        {"half shape", Opacity(0.5f, true), false, false, 2, 1, 1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Path> path(PlainRect(0, 0, 100, 100));
        if (c.maskedPicture)
            path->SetFillPaint(picture_support::MakePaint(picture_support::MakeSource(1, 1, 1, 1, {0, 0}), 1, true));
        else
            path->SetFillPaint(FlatInk(1.0f, c.overprint));
        const ObjectAttribute attribute(path.get(), path.get(), c.transparency, ObjectAttribute::kFill, 7);
        // The getter names don't match the classes one to one: GetOpacity answers the overprint
        // class, GetAlphaOpacity the opacity class and GetMaskOpacity the shape class.
        EXPECT_EQ(attribute.GetOpacity(), c.overprintClass) << c.name;
        EXPECT_EQ(attribute.GetAlphaOpacity(), c.opacityClass) << c.name;
        EXPECT_EQ(attribute.GetMaskOpacity(), c.shapeClass) << c.name;
        // IsEqual answers false even for the attribute itself, so code that wants identity has to
        // compare pointers.
        EXPECT_FALSE(attribute.IsEqual(&attribute));
        EXPECT_EQ(attribute.GetBounds(), KvelObj::Rectangle(0, 0, 100, 100));
    }
    // No paint: it lets what lies below show.
    std::unique_ptr<Path> bare(PlainRect(0, 0, 1, 1));
    // Paint kind 5 is neither kFill nor kStroke, so the attribute has no paint although the path
    // has an outline. Its overprint class is then 1, and its bounds are the empty default
    // rectangle, not the path's 1 by 1.
    EXPECT_EQ(ObjectAttribute(bare.get(), bare.get(), nullptr, 5, 0).GetOpacity(), 1);
    EXPECT_EQ(ObjectAttribute(bare.get(), bare.get(), nullptr, 5, 0).GetBounds(), KvelObj::Rectangle());
}

TEST(FlattenInputStackTest, GroupAndMaskClasses) {
    ReadyPlanar();
    // A group without transparency inside a knockout group: passes through,
    // knockout inherited.
    auto outer = std::make_unique<Group>();
    auto knockout = Opacity(0.5f);
    knockout->SetKnockout(true);
    outer->SetTransparency(knockout);
    auto* inner = new Group;
    // The inner group has to hang in the outer one before its attribute is asked, since inherited
    // flags are looked up through the enclosing objects. The outer group also takes over the raw
    // pointer.
    outer->AddObject(inner);
    inner->SetTransparency(nullptr);
    const GroupAttribute innerAttribute(*inner);
    EXPECT_TRUE(innerAttribute.IsPassThrough());
    // Knockout comes from the outer group, the nearest enclosing object with a transparency. That
    // one is not isolated, so the inner group isn't either.
    EXPECT_TRUE(innerAttribute.IsKnockout());
    EXPECT_FALSE(innerAttribute.IsIsolated());
    const GroupAttribute outerAttribute(*outer);
    EXPECT_FALSE(outerAttribute.IsPassThrough());
    EXPECT_EQ(outerAttribute.GetOpacityClass(), 1);
    EXPECT_EQ(outerAttribute.GetBlendClass(), 2);
    EXPECT_EQ(outerAttribute.GetShapeClass(), 2);
    // With the shape flag set, an opacity of nearly 0 shows up in the shape class. Blend mode is
    // judged apart from opacity: Screen gives blend class 1 even at full opacity.
    EXPECT_EQ(GroupAttribute(Opacity(0.000001f, true, KvelBlend::Screen)).GetShapeClass(), 0);
    EXPECT_EQ(GroupAttribute(Opacity(1.0f, false, KvelBlend::Screen)).GetBlendClass(), 1);
    EXPECT_TRUE(outerAttribute.IsSameGroup(&outerAttribute));
    EXPECT_TRUE(outerAttribute.IsOtherGroup(&innerAttribute));

    // Soft masks by backdrop: white shows all, black nothing, inverted
    // swaps; a grey backdrop lets part show. Stencils by their flag.
    const auto backdrop = [](float black) {
        // A single tint of one process ink stands for the backdrop: 0 is white, 1 is black and 0.5
        // a mid grey.
        KvelColor::TintList list;
        list.GetEntries().emplace_back(black, &picture_support::Process(3));
        return list;
    };
    struct MaskCase {
        float black;
        bool inverted;
        bool shape;
        int32_t shapeClass, opacityClass;
    };
    // The backdrop gives one class, and the shape flag decides which getter reports it; the other
    // getter answers 2. In the fourth case white would give 2, inversion turns it into 0, and the
    // shape flag sends that 0 to the shape class while the opacity class stays 2.
    const MaskCase masks[] = {{0.0f, false, false, 2, 2}, {1.0f, false, false, 2, 0}, {1.0f, true, false, 2, 2},
                              {0.0f, true, true, 0, 2},   {0.5f, false, false, 2, 1}};
    for (const MaskCase& m : masks) {
        // The mask's form is empty, so nothing but the backdrop, the inversion and the shape flag
        // can decide the classes.
        const SoftMaskAttribute attribute(std::make_shared<KvelBlend::SoftMask>(
            KvelBlend::Normal, 1.0f, 1.0f, false, false, m.shape, std::make_shared<FormContent>(), backdrop(m.black),
            false, m.inverted));
        EXPECT_EQ(attribute.GetShapeClass(), m.shapeClass) << m.black << m.inverted;
        EXPECT_EQ(attribute.GetOpacityClass(), m.opacityClass) << m.black << m.inverted;
        EXPECT_EQ(attribute.IsShapeMask(), m.shape);
        EXPECT_EQ(attribute.IsOpacityMask(), !m.shape);
    }
    auto source = picture_support::MakeSource(1, 1, 1, 0, {0});
    for (const bool inverted : {false, true})
        EXPECT_EQ(SoftMaskAttribute(std::make_shared<KvelBlend::StencilMask>(
                                        source, KvelBlend::StencilMask::Transformation(), inverted))
                      .MaskClass(),
                  inverted ? 2 : 0);
    // Equal masks are the same mask.
    const auto content = std::make_shared<FormContent>();
    // Both masks point to the same form but are separate objects with separately built backdrops,
    // so the match must come from comparing values. The third mask differs in its backdrop alone,
    // which is enough to make it another mask.
    const auto a = std::make_shared<KvelBlend::SoftMask>(KvelBlend::Normal, 1.0f, 1.0f, false, false, false, content,
                                                         backdrop(0), false, false);
    const auto b = std::make_shared<KvelBlend::SoftMask>(KvelBlend::Normal, 1.0f, 1.0f, false, false, false, content,
                                                         backdrop(0), false, false);
    const SoftMaskAttribute first(a), second(b), other(std::make_shared<KvelBlend::SoftMask>(
                                             KvelBlend::Normal, 1.0f, 1.0f, false, false, false, content, backdrop(1),
                                             false, false));
    EXPECT_TRUE(first.IsSame(&second));
    EXPECT_TRUE(first.IsDifferent(&other));

    // A plain transparency makes no soft-mask attribute.
    InputStack stack(nullptr, 0);
    // Callers must expect null here: the stack makes an attribute for a soft or stencil mask, not
    // for a plain or missing transparency. What it does return stays owned by the stack.
    EXPECT_EQ(stack.MakeSoftMaskAttribute(std::make_shared<KvelBlend::Transparency>()), nullptr);
    EXPECT_EQ(stack.MakeSoftMaskAttribute(nullptr), nullptr);
    EXPECT_NE(stack.MakeSoftMaskAttribute(a), nullptr);
    EXPECT_EQ(stack.GetSoftMaskAttributes().size(), 1u);
}

// Under sharing, elements of equal paint and transparency share one
// attribute: the later key, the united bounds.
TEST(FlattenInputStackTest, SharedAttributes) {
    ReadyPlanar();
    FormContent content;
    const auto transparency = Opacity(0.5f);
    for (const int32_t x : {0, 1000}) {
        Path* path = PlainRect(x, 0, 500, 500);
        path->SetStrokePaint(FlatInk(1.0f));
        path->SetLineWidth(20);
        // Each path gets its own copy of the transparency, so sharing can't rest on equal pointers
        // and has to compare the contents.
        path->SetTransparency(std::make_shared<KvelBlend::Transparency>(*transparency));
        content.AddObject(path);
    }
    for (const int32_t share : {0, 1}) {
        InputStack stack(nullptr, share);
        stack.Populate(content, AllObjects(), false, false);
        if (!share) {
            // The paths have a stroke and no fill, so each yields a single attribute when nothing
            // is shared.
            ASSERT_EQ(stack.GetElementAttributes().size(), 2u);
            EXPECT_EQ(stack.GetElementAttributes()[0].GetAnchor(), *content.ContentBegin());
            EXPECT_EQ(stack.GetElementAttributes()[1].GetPaintKind(), ObjectAttribute::kStroke);
            continue;
        }
        ASSERT_EQ(stack.GetElementAttributes().size(), 1u);
        const ObjectAttribute& shared = stack.GetElementAttributes()[0];
        // The second stroke is met at index 1 and its key replaces the first one's 0; the use
        // count goes from 1 to 2.
        EXPECT_EQ(shared.GetKey(), 1);
        EXPECT_EQ(shared.GetUseCount(), 2);
        // Half of the line width of 20 lies outside each outline, so the strokes reach from -10 to
        // 510 and from 990 to 1510 across. United they start at -10 and are 1510 + 10 = 1520 wide
        // and 510 + 10 = 520 high; the last two numbers are width and height, not a far corner.
        EXPECT_EQ(shared.GetBounds(), KvelObj::Rectangle(-10, -10, 1520, 520));
        EXPECT_THROW(shared.GetObject(), std::logic_error);
        EXPECT_THROW(shared.GetAnchor(), std::logic_error);
    }
}

// The bounds of a region's fill: its elements' through its groups.
TEST(FlattenInputStackTest, FillBoundsOfRegions) {
    ReadyPlanar();
    FormContent content;
    content.AddObject(FilledRect(0, 0, 1000, 1000));
    // Half opaque: what it covers shows through, so both are the fill's.
    auto* group = new Group;
    group->SetTransparency(Opacity(0.5f));
    group->AddObject(FilledRect(500, 500, 1000, 1000));
    content.AddObject(group);
    InputStack stack(nullptr, 0);
    stack.Populate(content, AllObjects(), false, false);
    const GeoMapper::TGraphOptions options;
    // The fills of the graph lead back to attributes the stack owns, so the stack has to outlive
    // the graph and the locator.
    const GeoMapper::TGraph graph(stack.GetStack(), &options);
    GeoMapper::TGraph::TPointLocator locator(graph);
    const auto at = [&](int32_t x, int32_t y) {
        GeoMapper::TGraph::TRegion region;
        locator.Locate(ADT::TIntPoint{x, y}, region);
        return FillBounds(region.GetFill());
    };
    EXPECT_EQ(at(100, 100), KvelObj::Rectangle(0, 0, 1000, 1000));
    // The point lies in both squares. The first spans 0 to 1000 and the second 500 to 1500, so the
    // union spans 0 to 1500. At 1400 only the grouped square is left, which shows that the group's
    // elements are reached.
    EXPECT_EQ(at(700, 700), KvelObj::Rectangle(0, 0, 1500, 1500));
    EXPECT_EQ(at(1400, 1400), KvelObj::Rectangle(500, 500, 1000, 1000));
    EXPECT_FALSE(at(5000, 5000).has_value());
    // A null fill is allowed and means no bounds, so callers needn't check a region's fill first.
    EXPECT_FALSE(FillBounds(nullptr).has_value());
}

}  // namespace flatten_input_test
