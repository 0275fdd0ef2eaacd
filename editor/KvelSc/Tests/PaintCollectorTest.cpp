// Paint stacks rendered as object infos: ink values of a stack at a pixel,
// flattened and grouped nested stacks, soft-masked items, the pixel square
// and geometry of a resolution, and hostile resolutions and masks.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "ConverterScene.h"
#include "OvTestSupport.h"
#include "PaintCollector.h"
#include "SoftMaskGetter.h"
#include "Transparency.h"

using namespace KvelSc;

namespace paint_collector_test {

// The function-local static registers the ink once and keeps it alive, so each call returns the
// same object. Tint entries hold its address and Tints finds it by comparing addresses, so a copy
// here would break both.
const KvelColor::Separation& StackSpot() {
    static const std::shared_ptr<KvelColor::Separation> spot = [] {
        KvelColor::Representation violet;
        violet.SetCmyk({0.6f, 0.9f, 0.0f, 0.0f});
        return KvelColor::SeparationManager::Instance().GetOrAdd(u"StackViolet", u"StackViolet", -1,
                                                                 KvelColor::Normal, violet);
    }();
    return *spot;
}

std::shared_ptr<KvelDoc::PaintItem> StackItem(const std::shared_ptr<const KvelPaint::Paint>& paint,
                                         const std::shared_ptr<KvelBlend::Transparency>& t = nullptr) {
    auto item = std::make_shared<KvelDoc::PaintItem>(paint);
    item->transparency = t;
    return item;
}

std::shared_ptr<KvelDoc::PaintItem> SpotItem(float tint) {
    KvelColor::TintList list;
    list.GetEntries().emplace_back(tint, &StackSpot());
    return StackItem(KvelPaint::MakeFlatPaint(list));
}

// Items are listed from the bottom up: the first is painted first and the last lies on top.
// Without a transparency the stack is plain and its items join the stack around it; with an
// opacity below 1 it composites as a group of its own.
std::shared_ptr<KvelDoc::PaintStack> StackOf(std::vector<std::shared_ptr<const KvelDoc::BaseItem>> items,
                                             const std::shared_ptr<KvelBlend::Transparency>& t = nullptr) {
    auto stack = std::make_shared<KvelDoc::PaintStack>();
    stack->items = std::move(items);
    stack->transparency = t;
    return stack;
}

// The stack that shapes the mask is not set here. A test assigns it to the item's softMask, and an
// item left without one shows the bare backdrop case.
std::shared_ptr<KvelBlend::SoftMask> LuminosityMask() {
    return std::make_shared<KvelBlend::SoftMask>(KvelBlend::Normal, 1.0f, 1.0f, false, false, false, nullptr,
                                                 KvelColor::TintList(), false, false);
}

// The tints of the result by process index (0 to 3) and 4 for the spot.
std::vector<float> Tints(const KvelColor::TintList& list) {
    // A slot stays at -1 when its separation is missing from the list, which tells an ink that is
    // absent from one present at tint 0. An expected 0 therefore also proves that the separation
    // was returned.
    std::vector<float> out(5, -1.0f);
    for (const auto& entry : list) {
        const KvelColor::Separation& s = entry.GetSeparation();
        // The spot is recognised by address before the process test. Separations that are neither
        // the spot nor one of the four process inks are dropped.
        if (&s == &StackSpot())
            out[4] = entry.value;
        else if (s.IsProcess() && s.GetIndex() >= 0 && s.GetIndex() < 4)
            out[static_cast<size_t>(s.GetIndex())] = entry.value;
    }
    return out;
}

// At 72 a pixel is 1000 units wide, so the square sampled runs from 99500 to 100500 on both axes.
// The tests here use flat paints, so the choice of point does not alter the colour.
KvelColor::TintList ColourAt(const KvelDoc::PaintStack& stack) {
    scscene::Ready();
    return GetPaintStackColorAt(nullptr, stack, KvelObj::Point(100000, 100000), 72.0);
}

}  // namespace paint_collector_test

using namespace paint_collector_test;

TEST(PaintCollectorTest, OneSpotItemOverCyan) {
    // The spot comes last and so lies on top. With no transparency it replaces what is below in
    // the inks it does not hold too, which is why cyan falls from 1 to 0 instead of showing
    // through beside the spot.
    auto stack = StackOf({StackItem(scscene::Cmyk(1, 0, 0, 0)), SpotItem(0.4f)});
    const std::vector<float> t = Tints(ColourAt(*stack));
    EXPECT_NEAR(t[4], 0.4f, 1e-6);
    EXPECT_NEAR(t[0], 0.0f, 1e-6);
    EXPECT_NEAR(t[1], 0.0f, 1e-6);
    EXPECT_NEAR(t[3], 0.0f, 1e-6);
}

TEST(PaintCollectorTest, PlainNestedStackFlattensAndAnOpacityMakesAGroup) {
    // ColourAt makes this call too, but here a collector is built before the first ColourAt.
    scscene::Ready();
    ConverterGeometry geometry;
    geometry.Set(KvelObj::Rectangle(0, 0, 1000, 1000), 1, 1, false);
    // The inner stack has no transparency of its own, so its two items stand beside the yellow
    // one: 1 + 2 = 3 children.
    auto inner = StackOf({StackItem(scscene::Cmyk(1, 0, 0, 0), scscene::Blend(0, 0.5f)),
                          StackItem(scscene::Cmyk(0, 1, 0, 0), scscene::Blend(0, 0.5f))});
    auto flat = StackOf({StackItem(scscene::Cmyk(0, 0, 1, 0)), inner});
    PaintCollector flattened(nullptr, geometry, DeviceRectangle{0, 0, 1, 1}, *flat);
    EXPECT_EQ(flattened.RootContainer()->children.size(), 3u);
    // Each item over yellow at 0.5 on its own: cyan 0.5 then magenta 0.5.
    std::vector<float> t = Tints(ColourAt(*flat));
    // Yellow starts at 1. Cyan at 0.5 gives cyan 0.5 and yellow 0.5; magenta at 0.5 then halves
    // both to 0.25 and adds its own 0.5.
    EXPECT_NEAR(t[0], 0.25f, 1e-6);
    EXPECT_NEAR(t[1], 0.5f, 1e-6);
    EXPECT_NEAR(t[2], 0.25f, 1e-6);
    // The same items opaque inside a stack at opacity 0.5: magenta covers
    // cyan inside the group, the group then half covers yellow.
    auto grouped = StackOf({StackItem(scscene::Cmyk(0, 0, 1, 0)),
                            StackOf({StackItem(scscene::Cmyk(1, 0, 0, 0)), StackItem(scscene::Cmyk(0, 1, 0, 0))},
                                    scscene::Blend(0, 0.5f))});
    PaintCollector group(nullptr, geometry, DeviceRectangle{0, 0, 1, 1}, *grouped);
    // The inner stack now counts as one child beside the yellow item. This has to be an ASSERT
    // because the next line indexes children[1].
    ASSERT_EQ(group.RootContainer()->children.size(), 2u);
    EXPECT_NE(dynamic_cast<GroupObjectInfo*>(group.RootContainer()->children[1].get()), nullptr);
    t = Tints(ColourAt(*grouped));
    // Inside the group the opaque magenta removes the cyan, leaving magenta 1. Half of that over
    // yellow 1 gives magenta 0.5 and yellow 0.5, with no cyan left to blend.
    EXPECT_NEAR(t[0], 0.0f, 1e-6);
    EXPECT_NEAR(t[1], 0.5f, 1e-6);
    EXPECT_NEAR(t[2], 0.5f, 1e-6);
}

TEST(PaintCollectorTest, SoftMaskedItemCompositesThroughItsMaskStack) {
    // Black 0.6 in the mask: luminosity 0.4.
    auto masked = StackItem(scscene::Cmyk(1, 0, 0, 0), LuminosityMask());
    masked->softMask = StackOf({StackItem(scscene::Cmyk(0, 0, 0, 0.6f))});
    const std::vector<float> t = Tints(ColourAt(*StackOf({masked})));
    // Full cyan over nothing is scaled by the mask value: 1 * 0.4 = 0.4.
    EXPECT_NEAR(t[0], 0.4f, 1e-6);
    // A mask without a stack of its own is its white backdrop.
    auto open = StackItem(scscene::Cmyk(0, 1, 0, 0), LuminosityMask());
    EXPECT_NEAR(Tints(ColourAt(*StackOf({open})))[1], 1.0f, 1e-6);
}

TEST(PaintCollectorTest, PixelSquareAndGeometryOfAResolution) {
    const KvelObj::Rectangle square = PointSquare(KvelObj::Point(5000, 7000), 72.0);
    // There are 72000 / 72 = 1000 units to a pixel, and the square is centred on the point: 5000 -
    // 500 = 4500 and 7000 - 500 = 6500. At 300 the side is 72000 / 300 = 240, so the square round
    // the origin starts at -120.
    EXPECT_EQ(square, KvelObj::Rectangle(4500, 6500, 1000, 1000));
    const ConverterGeometry g = GeometryForResolution(square, 72.0);
    // PointSquare and GeometryForResolution must agree: a square made for a resolution is exactly
    // one pixel at that same resolution. The comparison is exact, so even a small rounding drift
    // between the two would fail.
    EXPECT_EQ(g.pw, 1.0);
    EXPECT_EQ(g.ph, 1.0);
    EXPECT_EQ(PointSquare(KvelObj::Point(0, 0), 300.0), KvelObj::Rectangle(-120, -120, 240, 240));
    EXPECT_EQ(GeometryForResolution(PointSquare(KvelObj::Point(0, 0), 300.0), 300.0).pw, 1.0);
}

TEST(PaintCollectorTest, NoSeparationsGiveAnEmptyList) {
    EXPECT_TRUE(ColourAt(*StackOf({})).empty());
    // An item without a paint adds no separation, so the result is an empty list and not a list of
    // zero tints.
    EXPECT_TRUE(ColourAt(*StackOf({StackItem(nullptr)})).empty());
    KvelColor::SeparationSet none;
    EXPECT_TRUE(MakeColorList(none).empty());
}

TEST(PaintCollectorTest, HostileResolutionsAndMasks) {
    auto stack = StackOf({SpotItem(0.4f)});
    // NaN needs its own case because it passes a plain test for r <= 0. At 1e9 a pixel would be
    // only 72000 / 1e9 = 0.000072 units wide, and its square must count as empty.
    for (const double r : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), 1e9}) {
        EXPECT_TRUE(GetPaintStackColorAt(nullptr, *stack, KvelObj::Point(0, 0), r).empty()) << r;
        EXPECT_TRUE(PointSquare(KvelObj::Point(0, 0), r).IsEmpty()) << r;
        const ConverterGeometry g = GeometryForResolution(KvelObj::Rectangle(0, 0, 1000, 1000), r);
        // The rectangle here is valid and only the resolution is not, so the scales must stay
        // finite even when no usable pixel size can be derived.
        EXPECT_TRUE(std::isfinite(g.xScale) && std::isfinite(g.yScale)) << r;
    }
    // 64 masks nested in each other's stacks, and an item whose mask stack
    // holds the item itself: bounded, a value for each.
    std::shared_ptr<KvelDoc::PaintItem> item = StackItem(scscene::Cmyk(0, 0, 0, 1));
    // Each pass makes the previous item the mask content of a new one, so the nesting grows by one
    // level. The innermost item has no mask, and top adds one more level above the 64.
    for (int32_t i = 0; i < 64; ++i) {
        auto outer = StackItem(scscene::Cmyk(0, 0, 0, 1), LuminosityMask());
        outer->softMask = StackOf({item});
        item = outer;
    }
    auto top = StackItem(scscene::Cmyk(1, 0, 0, 0), LuminosityMask());
    top->softMask = StackOf({item});
    EXPECT_EQ(Tints(ColourAt(*StackOf({top}))).size(), 5u);
    auto self = StackItem(scscene::Cmyk(1, 0, 0, 0), LuminosityMask());
    auto selfStack = StackOf({self});
    self->softMask = selfStack;
    const std::vector<float> t = Tints(ColourAt(*selfStack));
    // Inside its own mask the item is left out: the mask is white.
    EXPECT_NEAR(t[0], 1.0f, 1e-6);
    // The item owns the stack through softMask and the stack owns the item, so their reference
    // counts would never reach zero. Clearing the mask breaks the cycle and lets both be freed.
    self->softMask.reset();
}

namespace paint_collector_test {

// A seeded stack of flat CMYK items and nested stacks (blend modes,
// opacities, isolated and knockout groups; knockout groups isolated), and
// its description for the model.
std::shared_ptr<KvelDoc::PaintStack> SeededStack(std::mt19937& random, int32_t depth, std::ostringstream& text) {
    // Comparing coin with a number gives odds in tenths: below 6 is six in ten. Adding, removing
    // or reordering a draw changes every case generated after it.
    std::uniform_int_distribution<int32_t> count(1, 5), mode(0, 15), coin(0, 9);
    std::uniform_real_distribution<float> unit(0, 1), opacity(0.1f, 1.0f);
    auto stack = std::make_shared<KvelDoc::PaintStack>();
    const int32_t n = count(random);
    for (int32_t i = 0; i < n; ++i) {
        const bool hasT = coin(random) < 6;
        const int32_t m = coin(random) < 4 ? 0 : mode(random);
        const float o = coin(random) < 4 ? 1.0f : opacity(random);
        // The root is depth 0, so nesting ends at depth 3, where the coin is not drawn at all.
        if (depth < 3 && coin(random) < 3) {
            const bool knockout = coin(random) < 3;
            const bool isolated = knockout || coin(random) < 5;
            // The nested description is collected apart because the item count, known only after
            // the recursion, has to be written before it.
            std::ostringstream inner;
            auto nested = SeededStack(random, depth + 1, inner);
            if (hasT)
                nested->transparency = std::make_shared<KvelBlend::Transparency>(
                    static_cast<KvelBlend::BlendMode>(m), o, o, isolated, knockout, false);
            // The mode and opacity are written even when hasT is 0, so each entry has a fixed
            // number of fields. The count at the end tells a reader how many of the following
            // entries belong to the nested stack.
            text << " stack " << hasT << " " << m << " " << o << " " << isolated << " " << knockout << " "
                 << nested->items.size() << inner.str();
            stack->items.push_back(nested);
            continue;
        }
        // Separate declarators are evaluated from left to right, so the draws have a fixed order.
        // Drawn inside the call's argument list, their order would be up to the compiler.
        const float c = unit(random), mg = unit(random), y = unit(random), k = coin(random) < 5 ? 0.0f : unit(random);
        auto item = StackItem(scscene::Cmyk(c, mg, y, k));
        if (hasT)
            item->transparency = std::make_shared<KvelBlend::Transparency>(static_cast<KvelBlend::BlendMode>(m), o, o,
                                                                           false, false, false);
        text << " item " << hasT << " " << m << " " << o << " " << c << " " << mg << " " << y << " " << k;
        stack->items.push_back(item);
    }
    return stack;
}

}  // namespace paint_collector_test

TEST(PaintCollectorTest, SeededStacksAgreeWithTheCompositingModel) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty()) GTEST_SKIP() << "python3 missing";
    scscene::Ready();
    ConverterGeometry geometry;
    geometry.Set(KvelObj::Rectangle(0, 0, 1000, 1000), 1, 1, false);
    std::mt19937 random(3041112);
    ovtest::ScratchDir dir;
    const std::string cases = dir.File("stacks.txt");
    {
        // The enclosing block closes the file, so its contents are flushed before Python opens it.
        std::ofstream out(cases);
        out.precision(9);
        for (int32_t i = 0; i < 1000; ++i) {
            std::ostringstream text;
            text.precision(9);
            auto stack = SeededStack(random, 0, text);
            const std::vector<float> t = Tints(GetPaintStackColor(geometry, nullptr, *stack, 0, 0));
            // SeededStack describes only what is inside a stack, so the root's own fields are
            // written here: no transparency, mode 0, opacity 1, isolated, not knockout.
            out << "case " << i << " stack 0 0 1 1 0 " << stack->items.size() << text.str() << " got";
            // Tints marks a missing ink with -1, which is written as 0. The spot slot is left out
            // because seeded stacks hold only CMYK items.
            for (int32_t k = 0; k < 4; ++k) out << " " << (t[static_cast<size_t>(k)] < 0 ? 0.0f : t[static_cast<size_t>(k)]);
            out << "\n";
        }
    }
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({python, ovtest::SourceFile("editor/KvelSc/Tests/paint_stack_model.py"), cases},
                                     output),
              0);
    // 1000 cases with 4 inks each make 4000 checks. The whole output is compared, so any extra
    // message from the model fails the test.
    EXPECT_EQ(output, "checked 4000\n");
}

TEST(PaintCollectorTest, MaskStacksSharingItemsStayBounded) {
    // Each mask stack holds two items masked by the next: 40 levels would
    // collect 2^40 masks.
    std::shared_ptr<const KvelDoc::PaintStack> inner;
    for (int32_t i = 0; i < 40; ++i) {
        // On the first pass inner is still null, so the deepest pair carries no mask.
        auto a = StackItem(scscene::Cmyk(0, 0, 0, 1), inner ? LuminosityMask() : nullptr);
        auto b = StackItem(scscene::Cmyk(0, 0, 0, 0.5f), inner ? LuminosityMask() : nullptr);
        a->softMask = inner;
        b->softMask = inner;
        // Both items point to the same inner stack, so 40 levels need only 80 items in memory
        // while the number of paths through them doubles at each level.
        inner = StackOf({a, b});
    }
    auto top = StackItem(scscene::Cmyk(1, 0, 0, 0), LuminosityMask());
    top->softMask = inner;
    EXPECT_EQ(Tints(ColourAt(*StackOf({top}))).size(), 5u);
}
