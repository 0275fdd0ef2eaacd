// The collector over content objects built here: skipped objects, clipping
// paths, flattened groups, batches of side-by-side fills, filled and
// stroked paths as knockout groups, pattern fills, trap marks read without
// being added, deep nesting, and the collected scenes rendered.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ContentClasses.h"
#include "ConverterScene.h"
#include "FrontEnd.h"
#include "ObjectCollector.h"
#include "PathBuilder.h"
#include "PatternPaint.h"

using namespace KvelSc;

namespace collector_test {

using scscene::Cmyk;
using scscene::CmykOptions;

// A page of w x h points (1,000 document units each) rendered at one pixel
// a point; shapes are given in points with y downward.
struct Page {
    // Makes the shared scene helpers ready before anything else is built, then ties the two scales
    // together: w * 1000 document units across w pixels gives one pixel a point. The last argument
    // leaves anti-aliasing off, so edges on whole points give full or empty pixels and the tests
    // can compare most values exactly.
    Page(int32_t w, int32_t h) : width(w), height(h) {
        scscene::Ready();
        geometry.Set(KvelObj::Rectangle(0, 0, w * 1000, h * 1000), w, h, false);
    }

    // The page height goes along because the tests count y downward while document y runs upward:
    // on a page 20 high, y 5 here is document y 15.
    KvelObj::Compound* RectCompound(double x0, double y0, double x1, double y1) const {
        return scscene::RectCompound(x0, y0, x1, y1, height);
    }

    // The path joins its parent before it has geometry or paint, so a test may go on changing the
    // returned pointer until it collects. A null fill leaves the path without any paint, which is
    // how the clipping paths below are made.
    KvelDoc::Path* Rect(KvelDoc::ContentObject* parent, double x0, double y0, double x1, double y1,
                        const std::shared_ptr<const KvelPaint::Paint>& fill) {
        auto* path = new KvelDoc::Path;
        Add(parent, path);
        path->AddSourceGeometry(RectCompound(x0, y0, x1, y1));
        if (fill) path->SetFillPaint(fill);
        path->SetFillRule(1);
        return path;
    }

    KvelDoc::Group* NewGroup(KvelDoc::ContentObject* parent) {
        auto* group = new KvelDoc::Group;
        Add(parent, group);
        return group;
    }

    // A null parent stands for the page's own content. Any other parent must really be a Group,
    // since the cast is unchecked and a Path passed here would be undefined behaviour.
    void Add(KvelDoc::ContentObject* parent, KvelDoc::ContentObject* object) {
        if (parent == nullptr)
            content.AddObject(object);
        else
            static_cast<KvelDoc::Group*>(parent)->AddObject(object);
    }

    // The collector takes in the content as it stands at this call. A test that changes an object
    // afterwards has to collect again to see the change.
    std::unique_ptr<ObjectCollector> Collect() {
        return std::make_unique<ObjectCollector>(geometry, DeviceRectangle{0, 0, width, height}, content);
    }

    // Rows of CMYK values, four floats a pixel.
    std::vector<std::vector<float>> Render(ObjectCollector& collector) {
        // Rows are copied out of the converter's line because the pointer comes from the converter
        // at each call. The loop stops at the first null line, so a scan that ends early gives
        // fewer rows than the page height; the tests check rows.size() before indexing where that
        // matters.
        ScanConverter converter(geometry, {0, 0, width, height}, collector, CmykOptions());
        std::vector<std::vector<float>> rows;
        for (int32_t k = 0; k < height; ++k) {
            const float* line = converter.GetLine();
            if (line == nullptr) break;
            rows.emplace_back(line, line + 4 * width);
        }
        return rows;
    }

    int32_t width, height;
    ConverterGeometry geometry;
    KvelDoc::FormContent content;
};

// Looks at the direct children alone and drops groups, so a fill inside a group is not counted
// here. The pointers are borrowed from the container's infos and are good only while those live.
std::vector<FillableObjectInfo*> Fills(const ObjectInfoContainer& container) {
    std::vector<FillableObjectInfo*> out;
    for (const auto& info : container.children)
        if (auto* fill = dynamic_cast<FillableObjectInfo*>(info.get())) out.push_back(fill);
    return out;
}

// The counterpart of Fills for the same list. Tests go one level down by passing a found group's
// children back to either function.
std::vector<GroupObjectInfo*> Groups(const ObjectInfoContainer& container) {
    std::vector<GroupObjectInfo*> out;
    for (const auto& info : container.children)
        if (auto* group = dynamic_cast<GroupObjectInfo*>(info.get())) out.push_back(group);
    return out;
}

// Both opacities get the same value, so a fill, which reads the first, and a stroke, which reads
// the second, are equally translucent. The blend mode is Normal and the flags are off, which
// leaves the opacity as the sole difference from a plain group.
std::shared_ptr<KvelBlend::Transparency> Opacity(float value) {
    return std::make_shared<KvelBlend::Transparency>(KvelBlend::Normal, value, value, false, false, false);
}

// Four floats a pixel: ink 1 of pixel 3 is at index 4 * 3 + 1 = 13. Nothing is checked against the
// bounds, so the row must exist.
float Ink(const std::vector<std::vector<float>>& rows, int32_t x, int32_t y, int32_t ink) {
    return rows[static_cast<size_t>(y)][static_cast<size_t>(4 * x + ink)];
}

}  // namespace collector_test

using namespace collector_test;

TEST(ObjectCollectorTest, HiddenAndTouchingObjectsGiveNothing) {
    Page page(40, 40);
    // Pixels 0..10 collect the document's [0, 11] points: one sample of margin.
    page.Rect(nullptr, 2, 2, 5, 5, Cmyk(1, 0, 0, 0))->SetHidden(true);
    // Starts exactly on the margin's edge: pixels up to 10 plus one sample end at 11. Touching
    // that edge must not count as reaching the rectangle; the next object does the same in y.
    page.Rect(nullptr, 11, 2, 14, 5, Cmyk(1, 0, 0, 0));
    page.Rect(nullptr, 2, 11, 5, 14, Cmyk(1, 0, 0, 0));
    ObjectCollector touching(page.geometry, DeviceRectangle{0, 0, 10, 10}, page.content);
    EXPECT_TRUE(touching.RootContainer()->children.empty());
    // Lies outside the ten pixels but inside the margin, as 10.5 is below 11, so it is collected.
    // The rows from 2 to 5 are well within range, leaving x as the deciding side.
    page.Rect(nullptr, 10.5, 2, 14, 5, Cmyk(1, 0, 0, 0));
    ObjectCollector inside(page.geometry, DeviceRectangle{0, 0, 10, 10}, page.content);
    EXPECT_EQ(inside.RootContainer()->children.size(), 1u);
    // The root is isolated, not knockout.
    EXPECT_EQ(inside.RootContainer()->isolated, 1);
    EXPECT_EQ(inside.RootContainer()->knockout, 0);
    // An object without geometry yields no info.
    auto* empty = new KvelDoc::Path;
    // Added with a paint but no source geometry, so the missing outline is the one reason for it
    // to be left out. The count stays at the single info from before.
    page.content.AddObject(empty);
    empty->SetFillPaint(Cmyk(1, 0, 0, 0));
    ObjectCollector again(page.geometry, DeviceRectangle{0, 0, 10, 10}, page.content);
    EXPECT_EQ(again.RootContainer()->children.size(), 1u);
}

TEST(ObjectCollectorTest, ATopLevelClippingPathClipsWhatCameBefore) {
    Page page(20, 4);
    page.Rect(nullptr, 0, 0, 20, 2, Cmyk(1, 0, 0, 0));
    // Has no fill, so it adds nothing to the fills counted below. It stands between the two fills
    // in document order, which lets the test see its effect on the earlier as well as the later
    // one.
    page.Rect(nullptr, 5, 0, 10, 4, nullptr)->SetClippingPath(true);
    page.Rect(nullptr, 0, 2, 20, 4, Cmyk(0, 0.5f, 0, 0));
    auto collector = page.Collect();
    const auto fills = Fills(*collector->RootContainer());
    ASSERT_EQ(fills.size(), 2u);
    // The two infos hold the very same clip object. That is how a clipping path can reach back to
    // a fill collected before it: it changes the clip of the level, not a copy made for later
    // objects.
    EXPECT_EQ(fills[0]->clip, fills[1]->clip);
    const auto rows = page.Render(*collector);
    ASSERT_EQ(rows.size(), 4u);
    for (int32_t x = 0; x < 20; ++x) {
        const bool in = x >= 5 && x < 10;
        // Row 1 lies in the cyan fill and row 3 in the magenta one. Both must be cut to pixels 5
        // to 9.
        EXPECT_EQ(Ink(rows, x, 1, 0), in ? 1.0f : 0.0f) << x;
        EXPECT_EQ(Ink(rows, x, 3, 1), in ? 0.5f : 0.0f) << x;
    }
}

TEST(ObjectCollectorTest, APlainGroupLandsInItsParentsList) {
    Page page(20, 20);
    KvelDoc::Group* plain = page.NewGroup(nullptr);
    // A transparency that is present but Normal, fully opaque and without flags has to be treated
    // like none at all, as the second group without one shows.
    plain->SetTransparency(Opacity(1.0f));
    page.Rect(plain, 0, 0, 5, 5, Cmyk(1, 0, 0, 0));
    page.Rect(plain, 0, 10, 5, 15, Cmyk(0, 1, 0, 0));
    KvelDoc::Group* none = page.NewGroup(nullptr);
    page.Rect(none, 10, 0, 15, 5, Cmyk(0, 0, 1, 0));
    auto collector = page.Collect();
    // Two fills from the first group and one from the second. Their paints differ, so none of them
    // can be joined into one info and the count shows the flattening alone.
    EXPECT_EQ(Fills(*collector->RootContainer()).size(), 3u);
    EXPECT_TRUE(Groups(*collector->RootContainer()).empty());

    // Half opacity, isolation or another knockout flag need a group.
    for (const auto& t : {Opacity(0.5f),
                          std::make_shared<KvelBlend::Transparency>(KvelBlend::Normal, 1.0f, 1.0f, true, false, false),
                          std::make_shared<KvelBlend::Transparency>(KvelBlend::Normal, 1.0f, 1.0f, false, true, false),
                          std::make_shared<KvelBlend::Transparency>(KvelBlend::Multiply, 1.0f, 1.0f, false, false,
                                                                    false)}) {
        // The same group object is given one transparency after another and the page collected
        // anew each time, so nothing differs between rounds except the transparency.
        plain->SetTransparency(t);
        auto grouped = page.Collect();
        const auto groups = Groups(*grouped->RootContainer());
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0]->children->children.size(), 2u);
        EXPECT_EQ(groups[0]->children->isolated, t->IsIsolated() ? 1 : 0);
        EXPECT_EQ(groups[0]->children->knockout, t->IsKnockout() ? 1 : 0);
        // No outline limits an ordinary group; the pattern fill test below has the case where one
        // is set.
        EXPECT_EQ(groups[0]->coverageOutlines, nullptr);
        // The fill of the group without a transparency still lands in the root list, next to the
        // new group.
        EXPECT_EQ(Fills(*grouped->RootContainer()).size(), 1u);
    }
}

TEST(ObjectCollectorTest, SideBySideFillsOfOnePaintAreOneInfo) {
    Page page(30, 30);
    KvelDoc::Group* group = page.NewGroup(nullptr);
    page.Rect(group, 0, 0, 5, 5, Cmyk(1, 0, 0, 0));
    // Shares its rows with the first rectangle and leaves a gap from 5 to 10. The two neither
    // overlap nor lie one above the other, which is what allows them to be batched.
    page.Rect(group, 10, 0, 15, 5, Cmyk(1, 0, 0, 0));
    auto side = page.Collect();
    auto fills = Fills(*side->RootContainer());
    ASSERT_EQ(fills.size(), 1u);
    // The batch keeps one outline list for each path, while its box is the union of the two: 0 to
    // 15.
    EXPECT_EQ(fills[0]->outlineLists.size(), 2u);
    EXPECT_NEAR(fills[0]->boundingBox.x0, 0.0, 1e-9);
    EXPECT_NEAR(fills[0]->boundingBox.x1, 15.0, 1e-9);
    const auto rows = page.Render(*side);
    // The gap lies inside the joined box and still has to stay empty, so the box must not be
    // mistaken for the painted shape.
    for (int32_t x = 0; x < 20; ++x) EXPECT_EQ(Ink(rows, x, 2, 0), (x < 5 || (x >= 10 && x < 15)) ? 1.0f : 0.0f);

    // One above the other, another paint, another opacity or a trap beside
    // a plain fill: separate infos.
    Page stacked(30, 30);
    // Each neighbouring pair in this group breaks one condition. The first two share a paint but
    // are stacked; the third sits beside the second in another paint; the fourth has the third's
    // paint at half opacity; the last two share paint and rows, but one is a trap.
    KvelDoc::Group* column = stacked.NewGroup(nullptr);
    stacked.Rect(column, 0, 0, 5, 5, Cmyk(1, 0, 0, 0));
    stacked.Rect(column, 0, 10, 5, 15, Cmyk(1, 0, 0, 0));
    stacked.Rect(column, 10, 10, 15, 15, Cmyk(0, 1, 0, 0));
    stacked.Rect(column, 20, 10, 25, 15, Cmyk(0, 1, 0, 0))->SetTransparency(Opacity(0.5f));
    KvelDoc::Path* trap = stacked.Rect(column, 20, 20, 25, 25, Cmyk(0, 0, 1, 0));
    stacked.Rect(column, 10, 20, 15, 25, Cmyk(0, 0, 1, 0));
    // The mark may be set after both paths were added, since marks are read when the page is
    // collected.
    trap->Set(TrapPropertyKey(), true);
    auto apart = stacked.Collect();
    fills = Fills(*apart->RootContainer());
    // Six paths and six infos: nothing was joined. The list keeps document order, so index 4 is
    // the trap and index 5 the plain fill beside it.
    ASSERT_EQ(fills.size(), 6u);
    for (const auto* fill : fills) EXPECT_EQ(fill->outlineLists.size(), 1u);
    EXPECT_EQ(fills[4]->IsTrap, 1);
    EXPECT_EQ(fills[5]->IsTrap, 0);
}

TEST(ObjectCollectorTest, AFilledAndStrokedPathIsAKnockoutGroupOfFillThenStroke) {
    Page page(20, 20);
    KvelDoc::Path* path = page.Rect(nullptr, 5, 5, 15, 15, Cmyk(1, 0, 0, 0));
    path->SetStrokePaint(Cmyk(0, 1, 0, 0));
    // 2000 units are 2 points, laid half to either side of the edge. The stroke on the left edge
    // at 5 covers 4 to 6, and the whole path reaches from 4 to 16.
    path->SetLineWidth(2000);
    path->SetTransparency(Opacity(0.5f));
    auto collector = page.Collect();
    auto groups = Groups(*collector->RootContainer());
    ASSERT_EQ(groups.size(), 1u);
    // The path's own transparency has no knockout flag, so the group carries one made for it by
    // the collector.
    EXPECT_TRUE(groups[0]->transparency->IsKnockout());
    EXPECT_EQ(groups[0]->children->knockout, 1);
    // The group spans the path and its stroke (4 to 16 points) with a
    // sample of margin, not the page.
    EXPECT_NEAR(groups[0]->boundingBox.x0, 3.0, 1e-9);
    EXPECT_NEAR(groups[0]->boundingBox.x1, 17.0, 1e-9);
    auto inner = Fills(*groups[0]->children);
    ASSERT_EQ(inner.size(), 2u);
    // Fill first, stroke second. The fill reads the first opacity and the stroke the second, which
    // matters as soon as the two differ.
    EXPECT_EQ(inner[0]->UsesSecondOpacity, 0);
    EXPECT_EQ(inner[1]->UsesSecondOpacity, 1);
    // Knocked out: inside the stroke the fill does not show through, the
    // half-opaque stroke lies over the white page.
    const auto rows = page.Render(*collector);
    // Pixel 5 lies under both the fill and the stroke. Without knockout the stroke at 0.5 would
    // cover a fill of 0.5 cyan and leave 0.25; with it the cyan is gone and 0.5 magenta remains.
    EXPECT_NEAR(Ink(rows, 5, 10, 0), 0.0f, 1e-6);
    EXPECT_NEAR(Ink(rows, 5, 10, 1), 0.5f, 1e-6);
    EXPECT_NEAR(Ink(rows, 10, 10, 0), 0.5f, 1e-6);
    EXPECT_NEAR(Ink(rows, 10, 10, 1), 0.0f, 1e-6);

    // The default transparency: a knockout group under the non-knockout page.
    path->SetTransparency(nullptr);
    auto plain = page.Collect();
    groups = Groups(*plain->RootContainer());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(Fills(*groups[0]->children).size(), 2u);

    // An overprinted colour with equal opacities: no knockout, the two land
    // straight in the page's list.
    KvelColor::TintList sparse;
    // One entry in a sparse list paints a single ink and leaves the others as they are, which
    // makes the fill overprint.
    sparse.GetEntries().emplace_back(1.0f, &scscene::Process(2));
    sparse.SetSparse(true);
    path->SetFillPaint(KvelPaint::MakeFlatPaint(sparse));
    auto overprint = page.Collect();
    EXPECT_TRUE(Groups(*overprint->RootContainer()).empty());
    // Fill and stroke are still two infos; they just no longer have a group around them.
    EXPECT_EQ(Fills(*overprint->RootContainer()).size(), 2u);
}

TEST(ObjectCollectorTest, APatternFillIsAGroupSeenThroughTheOutline) {
    Page page(20, 20);
    auto cell = std::make_shared<KvelDoc::FormContent>(nullptr, true);
    auto* tile = new KvelDoc::Path;
    cell->AddObject(tile);
    auto* square = new KvelObj::Compound;
    // The square takes a quarter of the 4 x 4 point cell set below, so every second pair of
    // columns and of rows stays empty.
    square->Append(KvelObj::MakeRectanglePath(KvelObj::Rectangle(0, 0, 2000, 2000)));
    tile->AddSourceGeometry(square);
    tile->SetFillPaint(Cmyk(0, 0, 0, 1));
    KvelPaint::PatternPaintFactory factory;
    // The getters hand back references, so assigning to them sets the factory's fields. They have
    // to be filled before CreatePaint is called.
    factory.GetContent() = cell;
    factory.GetBoundingBox() = KvelObj::Rectangle(0, 0, 4000, 4000);
    factory.GetStep() = KvelObj::Point(4000, 4000);
    KvelDoc::Path* filled = page.Rect(nullptr, 2, 2, 18, 18, factory.CreatePaint());
    auto collector = page.Collect();
    const auto groups = Groups(*collector->RootContainer());
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_NE(groups[0]->coverageOutlines, nullptr);
    // Compares pointers, not shapes: the group must use the outline that the path itself returns
    // for these arguments, not a copy of it.
    EXPECT_EQ(groups[0]->coverageOutlines, *filled->CompoundsBegin(12, page.geometry.flatness));
    EXPECT_FALSE(groups[0]->children->children.empty());
    // Tiles cover [0, 2] of every 4 points upward from the page's bottom,
    // inside the outline only.
    const auto rows = page.Render(*collector);
    for (int32_t x = 0; x < 20; ++x) {
        // The centre of pixel row 14 is 20 - 14.5 = 5.5 points up, which is 1.5 into the second
        // row of tiles and so below the square's top edge at 2.
        const int32_t y = 14;  // document y 5.5, in the second row of tiles
        const bool tileColumn = (x % 4) < 2;
        // Columns 0 and 1 would be tile columns but lie left of the outline and stay empty. The
        // first painted pixel is 4, as 2 and 3 fall in the gap between tiles.
        const bool inside = x >= 2 && x < 18;
        EXPECT_EQ(Ink(rows, x, y, 3), tileColumn && inside ? 1.0f : 0.0f) << x;
    }
}

TEST(ObjectCollectorTest, TrapMarksAreReadWithoutBeingAdded) {
    Page page(20, 20);
    KvelDoc::Path* plain = page.Rect(nullptr, 0, 0, 5, 5, Cmyk(1, 0, 0, 0));
    KvelDoc::Path* trap = page.Rect(nullptr, 10, 10, 15, 15, Cmyk(0, 1, 0, 0));
    trap->Set(TrapPropertyKey(), true);
    auto collector = page.Collect();
    const auto fills = Fills(*collector->RootContainer());
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0]->IsTrap, 0);
    EXPECT_EQ(fills[1]->IsTrap, 1);
    // Reading a missing mark must not create the property, or merely collecting a page would alter
    // the document. The check is repeated after rendering.
    EXPECT_FALSE(plain->Has(TrapPropertyKey()));
    // Trap spans are what the highlight pass reads.
    page.Render(*collector);
    EXPECT_FALSE(plain->Has(TrapPropertyKey()));
}

TEST(ObjectCollectorTest, ClippingGroupsClipByTheUnionOfTheirPaths) {
    Page page(20, 4);
    KvelDoc::Group* clip = page.NewGroup(nullptr);
    page.Rect(clip, 2, 0, 4, 4, nullptr);
    KvelDoc::Group* inner = page.NewGroup(clip);
    // Sits in a nested group that has no clipping flag of its own. The flag on the outer group has
    // to reach it.
    page.Rect(inner, 10, 0, 12, 4, nullptr);
    clip->SetClippingPath(true);
    page.Rect(nullptr, 0, 0, 20, 4, Cmyk(1, 0, 0, 0));
    auto collector = page.Collect();
    const auto rows = page.Render(*collector);
    // The two rectangles do not meet, so clipping by their intersection would leave the row empty.
    // Cyan in both stretches, and none from 4 to 10, shows that they are joined.
    for (int32_t x = 0; x < 20; ++x)
        EXPECT_EQ(Ink(rows, x, 2, 0), ((x >= 2 && x < 4) || (x >= 10 && x < 12)) ? 1.0f : 0.0f) << x;
}

TEST(ObjectCollectorTest, TheFlatWalkCollectsEveryPaintWithoutGroups) {
    Page page(20, 20);
    KvelDoc::Group* group = page.NewGroup(nullptr);
    group->SetTransparency(Opacity(0.5f));
    KvelDoc::Path* path = page.Rect(group, 5, 5, 15, 15, Cmyk(1, 0, 0, 0));
    path->SetStrokePaint(Cmyk(0, 1, 0, 0));
    path->SetLineWidth(1000);
    page.Rect(group, 0, 0, 3, 3, Cmyk(0, 0, 1, 0));
    // The cast picks the constructor that walks flat. Passing the FormContent itself would collect
    // with groups, as in the other tests.
    ObjectCollector flat(page.geometry, DeviceRectangle{0, 0, 20, 20}, static_cast<KvelDoc::Visitable&>(page.content));
    const auto fills = Fills(*flat.RootContainer());
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(flat.RootContainer()->children.size(), 3u);
    EXPECT_EQ(fills[0]->UsesSecondOpacity, 0);
    EXPECT_EQ(fills[1]->UsesSecondOpacity, 1);
    // The half opacity of the group is dropped, not handed down to its members. The comparison is
    // of shared pointers, so the infos must hold the one default object.
    for (const auto* fill : fills) EXPECT_EQ(fill->transparency, DefaultTransparency());
    // One level is left, the root's, so the level pushed for the group was popped again.
    EXPECT_EQ(flat.Impl().ClipDepth(), 1u);
}

// Nesting deeper than the limit is collected into the parent's list: ten
// thousand groups of their own cost neither the collection nor the
// rendering its stack.
TEST(ObjectCollectorTest, TenThousandNestedGroupsStayBounded) {
    // Runs once with groups that can be flattened and once with groups that need compositing, as
    // the two take different ways through the collector.
    for (const bool ownGroups : {false, true}) {
        Page page(20, 4);
        // Built from the inside out, each group joining the document last.
        auto* innermost = new KvelDoc::Group;
        page.Rect(innermost, 2, 0, 6, 4, Cmyk(1, 0, 0, 0));
        KvelDoc::Group* outer = innermost;
        // With the innermost group there are 10000 in all: rounds 0 to 9998 wrap one more around
        // it. Round 9999 sets the outermost group's transparency and leaves before wrapping again.
        for (int32_t i = 0; i < 10000; ++i) {
            if (ownGroups) outer->SetTransparency(Opacity(0.999f));
            if (i == 9999) break;
            auto* group = new KvelDoc::Group;
            group->AddObject(outer);
            outer = group;
        }
        page.content.AddObject(outer);
        auto collector = page.Collect();
        size_t depth = 0;
        // Holds a shared pointer, so a level stays alive while the loop steps down to the next.
        // The descent is a loop, not a recursion, and costs no stack.
        std::shared_ptr<ObjectInfoContainer> level = collector->RootContainer();
        while (true) {
            const auto groups = Groups(*level);
            if (groups.empty()) break;
            level = groups[0]->children;
            ++depth;
        }
        // Opacity 0.999 forces groups until the limit is reached; deeper ones are merged, and the
        // single fill ends up in the last list. Without a transparency no group is made at all.
        EXPECT_EQ(depth, ownGroups ? static_cast<size_t>(kMaxGroupDepth) : 0u);
        EXPECT_EQ(Fills(*level).size(), 1u);
        const auto rows = page.Render(*collector);
        ASSERT_EQ(rows.size(), 4u);
        // The kept groups each scale the cyan by 0.999, so it cannot be exactly 1. A hundred
        // levels would still leave about 0.905.
        EXPECT_GT(Ink(rows, 3, 1, 0), 0.9f);
        EXPECT_EQ(Ink(rows, 10, 1, 0), 0.0f);
    }
}

// The flat walk over ten thousand nested groups: one info, and every clip
// level pushed for a group popped again.
TEST(ObjectCollectorTest, TheFlatWalkOverTenThousandNestedGroups) {
    Page page(20, 4);
    auto* innermost = new KvelDoc::Group;
    page.Rect(innermost, 2, 0, 6, 4, Cmyk(1, 0, 0, 0));
    KvelDoc::Group* outer = innermost;
    // Starting at 1 wraps 9999 groups around the innermost, again 10000 in all.
    for (int32_t i = 1; i < 10000; ++i) {
        auto* group = new KvelDoc::Group;
        group->AddObject(outer);
        outer = group;
    }
    outer->SetTransparency(Opacity(0.5f));
    page.content.AddObject(outer);
    ObjectCollector flat(page.geometry, DeviceRectangle{0, 0, 20, 4}, static_cast<KvelDoc::Visitable&>(page.content));
    ASSERT_EQ(flat.RootContainer()->children.size(), 1u);
    EXPECT_EQ(Fills(*flat.RootContainer()).size(), 1u);
    EXPECT_EQ(flat.Impl().ClipDepth(), 1u);
    const auto rows = page.Render(flat);
    // Exactly 1, not 0.5: the outermost group's half opacity plays no part in the flat walk.
    EXPECT_EQ(Ink(rows, 3, 1, 0), 1.0f);
}
