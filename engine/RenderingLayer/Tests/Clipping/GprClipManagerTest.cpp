// The clip of the elements of a page as device regions: clip paths under
// both rules, text used as a clip, groups that intersect and glyph groups
// that unite, the one-entry cache, the stack of the forms' clips, and
// analyses that fail or nest deeply.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOSimpleException.h"
#include "GOSubPath.h"
#include "GOTextClippingGroup.h"
#include "GRectBase.h"
#include "GprClipAnalyzer.h"
#include "GprClipManager.h"
#include "GprClipTestSupport.h"
#include "OvTestSupport.h"
#include "RessImpl.h"

using VOZOrivu::Private::MakeRectRegion;
using VOZOrivu::Private::RessHandle;
using VOZOrivu::Private::RessRect;

namespace {

const RessRect kClipBounds{0, 0, 200, 200};

// 72 dpi, y downward.
GMatrixBase<double> ClipDeviceMatrix() { return GMatrixBase<double>(1, 0, 0, -1, 0, 200); }

bool ClipSame(const RessHandle& a, const RessHandle& b) {
    if (!a || !b) return !a && !b;
    return a->Equals(*b);
}

int64_t ClipArea(const RessHandle& a) { return a ? a->Area() : 0; }

// A clip path that cannot give its matrix: its analysis fails.
class ClipThrowingPath : public GOClipPath {
public:
    void GetMatrix(GMatrixBase<double>&) const override { throw GOSimpleException(1112023); }
};

GOClipPath* ClipRect(double x, double y, double w, double h, int32_t rule = 2) {
    auto* clip = new GOClipPath();
    auto* sub = new GOSubPath();
    sub->SetRectangle(GRectBase<double>(x, y, x + w, y + h));
    clip->AppendSubPath(sub);
    clip->SetFillRule(rule);
    return clip;
}

class GprClipManagerTest : public gprtest::ObjectModelTest {
protected:
    // The clip of the last element the content paints.
    GOClippingObject* LastClip(const std::string& content) {
        const std::string path = fScratch.File("page" + std::to_string(fPages++) + ".pdf");
        gprtest::WriteFile(path, gprtest::OnePagePdf(content));
        fOpened.push_back(gprtest::OpenPage(path));
        const gprtest::OpenedPage& page = fOpened.back();
        EXPECT_FALSE(page.elements.empty()) << content;
        return page.elements.empty() ? nullptr : page.elements.back()->GetClip();
    }
    RessHandle RegionOf(GOClippingObject* clip) {
        GprClipManager manager(ClipDeviceMatrix(), kClipBounds);
        return manager.GetClipRegion(clip);
    }

    ovtest::ScratchDir fScratch;
    int fPages = 0;
    std::vector<gprtest::OpenedPage> fOpened;
};

const char* const kFill = " 0 0 200 200 re f";
const char* const kStar = "100 190 m 159 10 l 5 120 l 195 120 l 41 10 l h ";

}  // namespace

TEST_F(GprClipManagerTest, RegionsOfClipsAndGroups) {
    GOClippingObject* disjoint = LastClip(std::string("10 10 20 20 re W n 100 100 20 20 re W n") + kFill);
    GOClippingObject* nonZero = LastClip(std::string(kStar) + "W n" + kFill);
    GOClippingObject* evenOdd = LastClip(std::string(kStar) + "W* n" + kFill);
    GOClippingObject* offRaster = LastClip(std::string("300 300 20 20 re W n") + kFill);
    GOClippingObject* glyphs = LastClip(std::string("BT /F1 100 Tf 7 Tr 20 60 Td (I) Tj /F1 90 Tf (l) Tj ET") + kFill);
    GOClippingObject* glyphI = LastClip(std::string("BT /F1 100 Tf 7 Tr 20 60 Td (I) Tj ET") + kFill);
    GOClippingObject* glyphL = LastClip(std::string("BT /F1 90 Tf 7 Tr 47.8 60 Td (l) Tj ET") + kFill);
    // Two "I" on top of each other in one show: even-odd cancels them.
    GOClippingObject* coincident = LastClip(std::string("BT /F1 100 Tf 7 Tr -27.8 Tc 20 60 Td (II) Tj ET") + kFill);
    GOClippingObject* textInGroup =
        LastClip(std::string("40 0 40 200 re W n BT /F1 100 Tf 7 Tr 20 60 Td (I) Tj /F1 90 Tf (l) Tj ET") + kFill);
    GOClippingObject* band = LastClip(std::string("40 0 40 200 re W n") + kFill);
    ASSERT_TRUE(disjoint && nonZero && evenOdd && offRaster && glyphs && glyphI && glyphL && coincident &&
                textInGroup && band);
    // The glyph clips of one text object are a text clipping group, a member
    // of the clip in force.
    ASSERT_TRUE(glyphs->GetTypeSet().Intersects(GOTypeSet(GOClippingGroup::kKind)));
    auto* textGroup = dynamic_cast<GOClippingGroup*>(glyphs);
    while (textGroup && !textGroup->GetTypeSet().Intersects(GOTypeSet(GOTextClippingGroup::kKind)) &&
           textGroup->GetCount() == 1)
        textGroup = dynamic_cast<GOClippingGroup*>(textGroup->GetAt(0));
    ASSERT_TRUE(textGroup && textGroup->GetTypeSet().Intersects(GOTypeSet(GOTextClippingGroup::kKind)));
    ASSERT_EQ(textGroup->GetCount(), 2);
    GSharedObject<GOClippingGroup> empty(new GOClippingGroup());
    GSharedObject<GOTextClippingGroup> emptyText(new GOTextClippingGroup());
    const RessHandle bounds = MakeRectRegion(kClipBounds);
    const RessHandle glyphUnion = VOZOrivu::UniteRegions(RegionOf(glyphI), RegionOf(glyphL));
    ASSERT_TRUE(glyphUnion);

    struct Row {
        const char* what;
        GOClippingObject* clip;
        std::function<void(const RessHandle&)> check;
    };
    const std::vector<Row> rows = {
        {"two disjoint rectangles in a group", disjoint, [](const RessHandle& r) { EXPECT_FALSE(r); }},
        {"a text clipping group unites its glyphs", textGroup,
         [&](const RessHandle& r) { EXPECT_TRUE(ClipSame(r, glyphUnion)); }},
        {"a text clipping group without glyphs", emptyText.Get(), [](const RessHandle& r) { EXPECT_FALSE(r); }},
        {"a clipping group without members", empty.Get(),
         [&](const RessHandle& r) { EXPECT_TRUE(ClipSame(r, bounds)); }},
        {"non-zero keeps the star's centre", nonZero,
         [](const RessHandle& r) { ASSERT_TRUE(r); EXPECT_TRUE(r->Contains(100, 100)); }},
        {"even-odd leaves the star's centre out", evenOdd,
         [&](const RessHandle& r) {
             ASSERT_TRUE(r);
             EXPECT_FALSE(r->Contains(100, 100));
             EXPECT_LT(r->Area(), ClipArea(RegionOf(nonZero)));
         }},
        {"text clips are even-odd", coincident,
         // Non-zero would keep at least one whole glyph.
         [&](const RessHandle& r) { EXPECT_LT(ClipArea(r), ClipArea(RegionOf(glyphI)) / 2); }},
        {"a clip off the raster", offRaster, [](const RessHandle& r) { EXPECT_FALSE(r); }},
        {"a text group inside a group", textInGroup,
         [&](const RessHandle& r) {
             EXPECT_TRUE(ClipSame(r, VOZOrivu::IntersectRegions(glyphUnion, RegionOf(band))));
             EXPECT_TRUE(r);
         }},
        {"no clip", nullptr, [&](const RessHandle& r) { EXPECT_TRUE(ClipSame(r, bounds)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.check(RegionOf(row.clip));
    }
    // The even-odd star has the non-zero star's outline: nothing outside it.
    const RessHandle star = RegionOf(nonZero);
    EXPECT_FALSE(RegionOf(evenOdd)->Subtract(*star));
}

TEST_F(GprClipManagerTest, TheCacheHoldsTheLastObjectAnalysed) {
    GOClippingObject* a = LastClip(std::string("20 20 50 50 re W n") + kFill);
    GOClippingObject* b = LastClip(std::string("60 60 50 50 re W n") + kFill);
    GOClippingObject* off = LastClip(std::string("300 300 20 20 re W n") + kFill);
    ASSERT_TRUE(a && b && off);
    GprClipManager manager(ClipDeviceMatrix(), kClipBounds);
    const RessHandle first = manager.GetClipRegion(a);
    manager.GetClipRegion(a);
    EXPECT_EQ(manager.GetAnalysisCount(), 1);
    manager.GetClipRegion(b);
    EXPECT_TRUE(ClipSame(manager.GetClipRegion(a), first));
    EXPECT_EQ(manager.GetAnalysisCount(), 3);
    // A null region is cached like any other.
    EXPECT_FALSE(manager.GetClipRegion(off));
    EXPECT_FALSE(manager.GetClipRegion(off));
    EXPECT_EQ(manager.GetAnalysisCount(), 4);
    RessHandle cached;
    EXPECT_TRUE(manager.FindCachedRegion(off, cached));
    EXPECT_FALSE(cached);
    EXPECT_FALSE(manager.FindCachedRegion(a, cached));
}

TEST_F(GprClipManagerTest, PushesAndPopsOfFormsRestoreTheClip) {
    GOClippingObject* a = LastClip(std::string("20 20 100 100 re W n") + kFill);
    ASSERT_TRUE(a);
    GprClipManager manager(ClipDeviceMatrix(), kClipBounds);
    const RessHandle before = manager.GetClipRegion(nullptr);
    // A form over the left half, clipped by A.
    const RessHandle form = VOZOrivu::IntersectRegions(MakeRectRegion(RessRect{0, 0, 100, 200}), manager.GetClipRegion(a));
    ASSERT_TRUE(form);
    manager.PushClip(form);
    EXPECT_TRUE(ClipSame(manager.GetClipRegion(nullptr), form));
    EXPECT_TRUE(ClipSame(manager.GetClipRegion(a), form));
    manager.PopClip();
    EXPECT_TRUE(ClipSame(manager.GetClipRegion(nullptr), before));
    // A form whose box lies outside the clip in force: nothing to push.
    const RessHandle outside =
        VOZOrivu::IntersectRegions(MakeRectRegion(RessRect{150, 0, 200, 60}), manager.GetClipRegion(a));
    EXPECT_FALSE(outside);
    EXPECT_EQ(manager.GetStackDepth(), 1);
    // The raster's rectangle stays at the bottom.
    manager.PopClip();
    manager.PopClip();
    EXPECT_EQ(manager.GetStackDepth(), 1);
    EXPECT_TRUE(ClipSame(manager.GetClipRegion(nullptr), before));
}

// An analysis that fails (its exception handled) leaves the object analysed
// with the empty region: never the region of the object before it.
TEST_F(GprClipManagerTest, AFailedAnalysisClipsEverythingAway) {
    GSharedObject<GOClipPath> good(ClipRect(20, 20, 50, 50));
    GSharedObject<GOClipPath> failing(new ClipThrowingPath());
    failing->AppendSubPath(new GOSubPath());
    GprClipManager manager(ClipDeviceMatrix(), kClipBounds);
    EXPECT_TRUE(manager.GetClipRegion(good.Get()));
    EXPECT_FALSE(manager.GetClipRegion(failing.Get()));
    EXPECT_FALSE(manager.GetClipRegion(failing.Get()));
    EXPECT_EQ(manager.GetAnalysisCount(), 2);
    // Inside a group the failing member adds nothing; the group is analysed.
    GSharedObject<GOClippingGroup> group(new GOClippingGroup());
    group->Add(good.Get());
    group->Add(failing.Get());
    const RessHandle region = manager.GetClipRegion(group.Get());
    RessHandle cached;
    EXPECT_TRUE(manager.FindCachedRegion(group.Get(), cached));
    EXPECT_TRUE(ClipSame(cached, region));
}

// Groups nested deeper than a walk enters: the analysis ends, bounded.
TEST_F(GprClipManagerTest, DeeplyNestedGroupsStayBounded) {
    GSharedObject<GOClippingGroup> outer(new GOClippingGroup());
    GOClippingGroup* at = outer.Get();
    for (int32_t i = 0; i < GOClippingGroup::kMaxWalkDepth + 50; ++i) {
        auto* inner = new GOClippingGroup();
        at->Add(inner);
        at = inner;
    }
    GSharedObject<GOClipPath> rect(ClipRect(20, 20, 50, 50));
    at->Add(rect.Get());
    GprClipManager manager(ClipDeviceMatrix(), kClipBounds);
    manager.GetClipRegion(outer.Get());
    RessHandle cached;
    EXPECT_TRUE(manager.FindCachedRegion(outer.Get(), cached));
    // A shallow nesting reaches the rectangle.
    GSharedObject<GOClippingGroup> shallow(new GOClippingGroup());
    auto* middle = new GOClippingGroup();
    shallow->Add(middle);
    middle->Add(rect.Get());
    EXPECT_TRUE(ClipSame(manager.GetClipRegion(shallow.Get()), RegionOf(rect.Get())));
}

TEST(GprClipAnalyzerTest, CombiningWithoutAGroupDoesNothing) {
    GprClipManager manager(ClipDeviceMatrix(), kClipBounds);
    GprClipAnalyzer analyzer(&manager);
    analyzer.CombineIntoTop(nullptr, MakeRectRegion(RessRect{0, 0, 1, 1}));
    EXPECT_EQ(analyzer.GetGroupDepth(), 0);
    // Empty bounds: nothing may be painted.
    GprClipManager none(ClipDeviceMatrix(), RessRect{0, 0, 0, 0});
    EXPECT_FALSE(none.GetClipRegion(nullptr));
}
