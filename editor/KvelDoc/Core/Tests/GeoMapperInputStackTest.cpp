// Editable content as planar-map input: group nodes and their clips, fill
// and stroke elements with their codes, pairs of fill and stroke, element
// indices, masks and patterns walked inside, the opaque variant, and the
// walks that must end: masks and patterns that reach themselves, groups
// nested without end, hooks that refuse.
#include <gtest/gtest.h>

#include <boost/ptr_container/exception.hpp>

#include "CopyContext.h"
#include "ShadingPaint.h"
#include "PatternPaint.h"
#include "PlanarInputTestSupport.h"

using namespace KvelDoc;

namespace geomapper_input_test {

using namespace planar_input_support;
using GeoMapper::Input::TGroup;

std::shared_ptr<KvelBlend::Transparency> Knockout() {
    auto t = std::make_shared<KvelBlend::Transparency>();
    t->SetKnockout(true);
    return t;
}

std::shared_ptr<KvelBlend::SoftMask> SoftMaskOf(const std::shared_ptr<FormContent>& content) {
    return std::make_shared<KvelBlend::SoftMask>(KvelBlend::Normal, 1.0f, 1.0f, false, false, false, content,
                                                 KvelColor::TintList(), false, false);
}

TEST(GeoMapperInputStackTest, EdgeCases) {
    ReadyPlanar();
    // An empty group, and one whose objects all fail the filter: no node.
    {
        FormContent content;
        content.AddObject(new Group);
        auto* refused = new Group;
        refused->AddObject(FilledRect(0, 0, 10, 10));
        content.AddObject(refused);
        RecordingStack stack;
        stack.Populate(content, [](ContentObject& o) { return dynamic_cast<Path*>(&o) == nullptr; }, false, false);
        EXPECT_TRUE(InputChildren(stack.GetStack().GetRoot()).empty());
        EXPECT_TRUE(stack.groups.empty());
    }
    // The first visible object inside a nested group: nodes for both, outer
    // first, each clipped by its clipping-path children (code 10).
    {
        FormContent content;
        auto* outer = new Group;
        auto* inner = new Group;
        Path* outerClip = PlainRect(0, 0, 100, 100);
        outerClip->SetClippingPath(true);
        outerClip->SetFillRule(Fillable::kNonZero);
        Path* innerClip = PlainRect(5, 5, 50, 50);
        innerClip->SetClippingPath(true);
        outer->AddObject(outerClip);
        outer->AddObject(inner);
        inner->AddObject(innerClip);
        inner->AddObject(FilledRect(10, 10, 20, 20));
        content.AddObject(outer);
        RecordingStack stack;
        stack.Populate(content, AllObjects(), false, false);
        ASSERT_EQ(stack.groups, (std::vector<Group*>{outer, inner}));
        TGroup* outerNode = AsGroup(InputChildren(stack.GetStack().GetRoot()).at(0));
        ASSERT_NE(outerNode, nullptr);
        TGroup* innerNode = AsGroup(InputChildren(outerNode).at(0));
        ASSERT_NE(innerNode, nullptr);
        ASSERT_EQ(CountKind(InputMasks(outerNode), TObject::kHardMask), 1u);
        ASSERT_EQ(CountKind(InputMasks(innerNode), TObject::kHardMask), 1u);
        EXPECT_EQ(static_cast<GeoMapper::Input::THardMask*>(InputMasks(outerNode)[0])->path->fillRule, 10);
        // The clipping paths made no element; the filled path one.
        ASSERT_EQ(InputChildren(innerNode).size(), 1u);
        EXPECT_EQ(stack.elements.size(), 1u);
    }
    // A clipping-path group is neither entered nor closed.
    {
        FormContent content;
        auto* clipGroup = new Group;
        clipGroup->AddObject(FilledRect(0, 0, 5, 5));
        clipGroup->SetClippingPath(true);
        content.AddObject(clipGroup);
        RecordingStack stack;
        stack.Populate(content, AllObjects(), false, false);
        EXPECT_TRUE(stack.elements.empty());
        EXPECT_TRUE(stack.groups.empty());
    }
    // A strokable object neither filled nor stroked still makes the node.
    {
        FormContent content;
        auto* group = new Group;
        group->AddObject(PlainRect(0, 0, 5, 5));
        content.AddObject(group);
        RecordingStack stack;
        stack.Populate(content, AllObjects(), false, false);
        EXPECT_EQ(stack.groups, std::vector<Group*>{group});
        ASSERT_EQ(InputChildren(stack.GetStack().GetRoot()).size(), 1u);
        EXPECT_TRUE(InputChildren(AsGroup(InputChildren(stack.GetStack().GetRoot())[0])).empty());
    }
    // Fill codes by the rule; strokes 11.
    {
        struct Case {
            int32_t rule;
            bool stroke;
            std::vector<int32_t> codes;
            std::vector<bool> strokes;
        };
        const Case cases[] = {{Fillable::kEvenOdd, false, {10}, {false}},
                              {Fillable::kNonZero, false, {11}, {false}},
                              {Fillable::kEvenOdd, true, {10, 11}, {false, true}}};
        for (const Case& c : cases) {
            FormContent content;
            Path* path = FilledRect(0, 0, 100, 100);
            path->SetFillRule(c.rule);
            if (c.stroke) {
                path->SetStrokePaint(FlatInk(1.0f));
                path->SetLineWidth(10);
            }
            content.AddObject(path);
            RecordingStack stack;
            stack.Populate(content, AllObjects(), false, false);
            // A pair of fill and stroke stands in its knockout pair group.
            TGroup* holder = stack.GetStack().GetRoot();
            if (c.stroke) holder = AsGroup(InputChildren(holder).at(0));
            ASSERT_NE(holder, nullptr);
            std::vector<int32_t> codes;
            std::vector<bool> strokes;
            for (TObject* o : InputChildren(holder)) codes.push_back(AsElement(o)->path->fillRule);
            for (const auto& e : stack.elements) strokes.push_back(e.isStroke);
            EXPECT_EQ(codes, c.codes) << c.rule;
            EXPECT_EQ(strokes, c.strokes);
        }
    }
    // A pair without overprint: a knockout pair group in an ordinary group,
    // none in a knockout group.
    for (const bool knockoutParent : {false, true}) {
        FormContent content;
        auto* group = new Group;
        if (knockoutParent) group->SetTransparency(Knockout());
        Path* pair = FilledRect(0, 0, 100, 100);
        pair->SetStrokePaint(FlatInk(1.0f));
        pair->SetLineWidth(10);
        group->AddObject(pair);
        content.AddObject(group);
        RecordingStack stack;
        stack.Populate(content, AllObjects(), false, false);
        TGroup* node = AsGroup(InputChildren(stack.GetStack().GetRoot()).at(0));
        ASSERT_NE(node, nullptr);
        if (knockoutParent) {
            EXPECT_TRUE(stack.made.empty());
            EXPECT_EQ(CountKind(InputChildren(node), TObject::kElement), 2u);
        } else {
            ASSERT_EQ(stack.made.size(), 1u);
            EXPECT_TRUE(stack.made[0]->IsKnockout());
            TGroup* pairNode = AsGroup(InputChildren(node).at(0));
            ASSERT_NE(pairNode, nullptr);
            EXPECT_TRUE(pairNode->flags & TGroup::kKnockout);
            EXPECT_EQ(CountKind(InputChildren(pairNode), TObject::kElement), 2u);
        }
    }
    // An overprinting pair of equal opacities inside a knockout group: a
    // pair group of the object's own transparency, its elements opaque.
    {
        FormContent content;
        auto* group = new Group;
        group->SetTransparency(Knockout());
        Path* pair = PlainRect(0, 0, 100, 100);
        pair->SetFillPaint(FlatInk(0.5f, true));
        pair->SetStrokePaint(FlatInk(1.0f));
        pair->SetLineWidth(10);
        pair->SetTransparency(std::make_shared<KvelBlend::Transparency>(KvelBlend::Multiply, 0.5f, 0.5f, true, true,
                                                                        false));
        group->AddObject(pair);
        content.AddObject(group);
        RecordingStack stack;
        stack.Populate(content, AllObjects(), false, false);
        ASSERT_EQ(stack.made.size(), 1u);
        EXPECT_EQ(stack.made[0]->GetBlendMode(), KvelBlend::Multiply);
        EXPECT_FALSE(stack.made[0]->IsKnockout() || stack.made[0]->IsIsolated());
        ASSERT_EQ(stack.elements.size(), 2u);
        for (const auto& e : stack.elements) EXPECT_TRUE(e.transparency->IsFillOpaque());
    }
    // With the opaque variant no mask node is made, and one attribute
    // serves every element.
    {
        FormContent content;
        auto mask = std::make_shared<FormContent>();
        mask->AddObject(FilledRect(0, 0, 50, 50));
        Path* masked = FilledRect(0, 0, 100, 100);
        masked->SetTransparency(SoftMaskOf(mask));
        content.AddObject(masked);
        content.AddObject(FilledRect(200, 0, 100, 100));
        GeoMapperOpaqueInputStack stack(nullptr);
        stack.Populate(content, AllObjects(), true, true);
        const auto children = InputChildren(stack.GetStack().GetRoot());
        ASSERT_EQ(children.size(), 2u);
        EXPECT_EQ(AsElement(children[0])->attribute, AsElement(children[1])->attribute);
        EXPECT_TRUE(InputMasks(children[0]).empty());
    }
}

// Indices run on from the input's elements, through mask contents and
// pattern tiles, and the owners of nested walks are the masked objects.
TEST(GeoMapperInputStackTest, IndicesRunThroughMasksAndTiles) {
    ReadyPlanar();
    auto mask = std::make_shared<FormContent>();
    mask->AddObject(FilledRect(0, 0, 50, 50));
    mask->AddObject(FilledRect(50, 0, 50, 50));
    auto cell = std::make_shared<FormContent>();
    cell->AddObject(FilledRect(0, 0, 500, 500));
    KvelPaint::PatternPaintFactory factory;
    factory.GetContent() = cell;
    factory.GetBoundingBox() = KvelObj::Rectangle(0, 0, 1000, 1000);
    factory.GetStep() = KvelObj::Point(1000, 1000);
    FormContent content;
    Path* masked = FilledRect(0, 0, 100, 100);
    masked->SetTransparency(SoftMaskOf(mask));
    Path* patterned = PlainRect(0, 0, 1500, 900);
    patterned->SetFillPaint(factory.CreatePaint());
    content.AddObject(masked);
    content.AddObject(patterned);
    RecordingStack stack;
    stack.Populate(content, AllObjects(), false, false);
    stack.Populate(content, AllObjects(), false, false);
    // Masked element, two of its mask, two tiles; twice.
    ASSERT_EQ(stack.elements.size(), 10u);
    for (size_t i = 0; i < stack.elements.size(); ++i) EXPECT_EQ(stack.elements[i].index, int64_t(i));
    EXPECT_EQ(stack.elements[1].owner, masked);
    EXPECT_EQ(stack.elements[3].owner, patterned);
    EXPECT_EQ(CountInputElements(stack.GetStack()), 10);
    // The pattern's group is clipped by the painted compound.
    TGroup* patternNode = AsGroup(InputChildren(stack.GetStack().GetRoot()).at(1));
    ASSERT_NE(patternNode, nullptr);
    EXPECT_EQ(CountKind(InputMasks(patternNode), TObject::kHardMask), 1u);
}

// Walks that must end, and a hook that refuses.
TEST(GeoMapperInputStackTest, HostileContent) {
    ReadyPlanar();
    // A soft mask whose content is masked by the same mask.
    {
        auto mask = std::make_shared<FormContent>();
        Path* inside = FilledRect(0, 0, 50, 50);
        mask->AddObject(inside);
        inside->SetTransparency(SoftMaskOf(mask));
        FormContent content;
        Path* masked = FilledRect(0, 0, 100, 100);
        masked->SetTransparency(inside->GetTransparency());
        content.AddObject(masked);
        RecordingStack stack;
        EXPECT_THROW(stack.Populate(content, AllObjects(), false, false), std::runtime_error);
        // What was pushed stays.
        EXPECT_GE(stack.elements.size(), 1u);
        // The mask holds itself: the loop is broken by hand.
        inside->SetTransparency(nullptr);
    }
    // A pattern whose cell is painted with the pattern itself.
    {
        auto cell = std::make_shared<FormContent>();
        Path* tile = PlainRect(0, 0, 500, 500);
        cell->AddObject(tile);
        KvelPaint::PatternPaintFactory factory;
        factory.GetContent() = cell;
        factory.GetBoundingBox() = KvelObj::Rectangle(0, 0, 1000, 1000);
        factory.GetStep() = KvelObj::Point(1000, 1000);
        const auto pattern = factory.CreatePaint();
        tile->SetFillPaint(pattern);
        FormContent content;
        Path* painted = PlainRect(0, 0, 900, 900);
        painted->SetFillPaint(pattern);
        content.AddObject(painted);
        RecordingStack stack;
        EXPECT_THROW(stack.Populate(content, AllObjects(), false, false), std::runtime_error);
        tile->SetFillPaint(nullptr);
    }
    // Ten thousand nested groups.
    {
        FormContent content;
        auto* top = new Group;
        Group* at = top;
        for (int i = 0; i < 10000; ++i) {
            auto* inner = new Group;
            at->AddObject(inner);
            at = inner;
        }
        at->AddObject(FilledRect(0, 0, 10, 10));
        content.AddObject(top);
        RecordingStack stack;
        EXPECT_THROW(stack.Populate(content, AllObjects(), false, false), std::length_error);
    }
    // A hook that throws at the third element: the first two stay pushed.
    {
        FormContent content;
        for (int i = 0; i < 5; ++i) content.AddObject(FilledRect(i * 100, 0, 50, 50));
        RecordingStack stack;
        stack.throwAtIndex = 2;
        EXPECT_THROW(stack.Populate(content, AllObjects(), true, true), std::runtime_error);
        EXPECT_EQ(stack.elements.size(), 2u);
        EXPECT_EQ(InputChildren(stack.GetStack().GetRoot()).size(), 2u);
    }
    // A shading whose extent reaches past the map's frame: its clip is cut
    // at the frame instead of refused.
    {
        KvelColor::ChannelList channels;
        channels.GetEntries().emplace_back(0, &picture_support::Process(0));
        KvelPaint::DefaultShadingPaintFactory shading(KvelPaint::Paint::FreeFormShading, channels);
        shading.GetBoundingBox() = KvelPaint::PdfRectangle(-1e9, -1e9, 2e9, 2e9);
        FormContent content;
        Path* painted = PlainRect(0, 0, 1000, 1000);
        painted->SetFillPaint(shading.CreatePaint());
        content.AddObject(painted);
        GeoMapperOpaqueInputStack stack(nullptr);
        EXPECT_NO_THROW(stack.Populate(content, AllObjects(), false, false));
        EXPECT_EQ(CountKind(InputMasks(InputChildren(stack.GetStack().GetRoot()).at(0)), TObject::kHardMask), 1u);
        EXPECT_DOUBLE_EQ(CoveredArea(stack.GetStack()), 1000000.0);
    }
    // An empty filter at the first object; none adopted.
    {
        FormContent content;
        content.AddObject(FilledRect(0, 0, 5, 5));
        RecordingStack stack;
        EXPECT_THROW(stack.Populate(content, GeoMapperInputStack::Filter(), false, false), boost::bad_function_call);
        try {
            stack.Adopt(nullptr);
            ADD_FAILURE() << "a missing object was adopted";
        } catch (const boost::bad_pointer& e) {
            EXPECT_STREQ(e.what(), "Null pointer in 'push_back()'");
        }
        EXPECT_EQ(stack.GetAdoptedCount(), 0u);
    }
}

// A page of a hundred thousand objects populates in one bounded walk.
TEST(GeoMapperInputStackTest, HundredThousandObjects) {
    ReadyPlanar();
    FormContent content;
    for (int i = 0; i < 100000; ++i) content.AddObject(FilledRect((i % 400) * 100, (i / 400) * 100, 60, 60));
    GeoMapperOpaqueInputStack stack(nullptr);
    stack.Populate(content, AllObjects(), false, false);
    EXPECT_EQ(CountInputElements(stack.GetStack()), 100000);
    EXPECT_EQ(InputChildren(stack.GetStack().GetRoot()).size(), 100000u);
}

// The map built from the input covers the painted area: overlapping
// fills, a stroke, and a group clipped to part of its objects.
TEST(GeoMapperInputStackTest, TheMapCoversWhatIsPainted) {
    ReadyPlanar();
    FormContent content;
    content.AddObject(FilledRect(0, 0, 1000, 1000));
    content.AddObject(FilledRect(500, 500, 1000, 1000));
    auto* group = new Group;
    Path* clip = PlainRect(3000, 0, 500, 2000);
    clip->SetClippingPath(true);
    group->AddObject(clip);
    group->AddObject(FilledRect(3000, 0, 1000, 1000));
    content.AddObject(group);
    Path* stroked = PlainRect(6000, 0, 1000, 1000);
    stroked->SetStrokePaint(FlatInk(1.0f));
    stroked->SetLineWidth(100);
    stroked->SetLineJoin(Strokable::kJoinMiter);
    content.AddObject(stroked);
    GeoMapperOpaqueInputStack stack(nullptr);
    stack.Populate(content, AllObjects(), false, false);
    const double ring = 1100.0 * 1100.0 - 900.0 * 900.0;
    EXPECT_DOUBLE_EQ(CoveredArea(stack.GetStack()), 2 * 1000000.0 - 250000.0 + 500000.0 + ring);
}

}  // namespace geomapper_input_test
