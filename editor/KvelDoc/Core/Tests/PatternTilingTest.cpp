// Pattern tiles: copies of the cell over the cells an area touches, kept
// while nothing changes, repainted for uncoloured patterns, bounded for
// tiny or zero steps; and the colours a cell content uses.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ChangesNotifier.h"
#include "ContentClasses.h"
#include "PathBuilder.h"
#include "PatternPaint.h"
#include "PatternTiling.h"
#include "Separation.h"

using namespace KvelDoc;

namespace pattern_tiling_test {

// The index must exist, as the lookup is dereferenced without a check. The result is a reference
// to the manager's own entry because tint lists store its address.
const KvelColor::Separation& Ink(int32_t index) {
    return *KvelColor::SeparationManager::Instance().FindByIndex(index)->second;
}

// A paint of a single ink. Tests that build an expected paint with this compare it by value,
// through *, since the other side was made separately.
std::shared_ptr<const KvelPaint::Paint> Flat(int32_t ink, float tint) {
    KvelColor::TintList list;
    list.GetEntries().emplace_back(tint, &Ink(ink));
    return KvelPaint::MakeFlatPaint(list);
}

// Returns the path without fill or stroke; callers set the paint they need, and one test leaves it
// unpainted.
Path* CellPath(Content& content, int32_t size) {
    // The library is set up once, before the first geometry is built, however many paths follow.
    // The cast to void keeps the unused variable from raising a warning.
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
    auto* path = new Path;
    content.AddObject(path);
    auto* compound = new KvelObj::Compound;
    // The square starts at (100, 100). With size 500 it ends at 600, well inside the 1000 by 1000
    // box that Pattern uses.
    compound->Append(KvelObj::MakeRectanglePath(KvelObj::Rectangle(100, 100, size, size)));
    path->AddSourceGeometry(compound);
    return path;
}

// A cell content with one filled square. The content is shared because the pattern factory is
// given it too; filled points into it and is valid while the content lives.
struct Cell {
    std::shared_ptr<FormContent> content = std::make_shared<FormContent>();
    Path* filled = nullptr;

    Cell() {
        filled = CellPath(*content, 500);
        filled->SetFillPaint(Flat(0, 0.5f));
    }
};

// Builds a paint whose cell box is fixed at (0, 0) to (1000, 1000). A step of 1000 therefore puts
// cells edge to edge, and a larger one leaves gaps.
std::shared_ptr<const KvelPaint::PatternPaint> Pattern(const Cell& cell, KvelObj::Point step,
                                                       const KvelPaint::Transformation& m = KvelPaint::Transformation(),
                                                       bool uncolored = false) {
    KvelPaint::PatternPaintFactory factory;
    factory.GetContent() = cell.content;
    factory.GetBoundingBox() = KvelObj::Rectangle(0, 0, 1000, 1000);
    factory.GetStep() = step;
    factory.GetTransformation() = m;
    factory.GetUncolored() = uncolored;
    // Set for coloured patterns too. The tests expect it to have an effect just when uncolored is
    // true.
    factory.GetColor().GetEntries().emplace_back(0.7f, &Ink(2));
    // The cast is unchecked and relies on this factory producing a PatternPaint.
    return std::static_pointer_cast<const KvelPaint::PatternPaint>(factory.CreatePaint());
}

// A child that is not a Form gives a null entry instead of being skipped, so the size still counts
// all children. The pointers are borrowed from the group.
std::vector<Form*> Tiles(Blendable* group) {
    std::vector<Form*> tiles;
    for (auto at = group->ChildrenBegin(), end = group->ChildrenEnd(); at != end; ++at)
        tiles.push_back(dynamic_cast<Form*>(*at));
    return tiles;
}

std::vector<ContentObject*> Children(ContentObject* object) {
    std::vector<ContentObject*> children;
    for (auto at = object->ChildrenBegin(), end = object->ChildrenEnd(); at != end; ++at) children.push_back(*at);
    return children;
}

}  // namespace pattern_tiling_test

using namespace pattern_tiling_test;

TEST(PatternTilingTest, OneCellAndTwoColumnsHalfACellToTheLeft) {
    Cell cell;
    const auto paint = Pattern(cell, {1000, 1000});
    // The area coincides with one cell. Its neighbours touch it along an edge without overlapping,
    // and they get no tile.
    const std::vector<Form*> one = Tiles(paint->GetTiles(KvelObj::Rectangle(0, 0, 1000, 1000)));
    ASSERT_EQ(one.size(), 1u);
    ASSERT_NE(one[0], nullptr);
    // The cell's objects, then the clipping path of the box.
    const std::vector<ContentObject*> inside = Children(one[0]);
    ASSERT_EQ(inside.size(), 2u);
    // The tile holds a copy of the cell's path, while the copy shares the original's paint object,
    // as the pointer comparison below shows.
    EXPECT_NE(inside[0], cell.filled);
    EXPECT_TRUE(static_cast<Path*>(inside[1])->IsClippingPath());
    EXPECT_EQ(static_cast<Path*>(inside[1])->FillPaint(), nullptr);
    EXPECT_EQ(static_cast<Path*>(inside[0])->FillPaint(), cell.filled->FillPaint());

    // The area runs from -500 to 500 in x, so it overlaps the cells at -1000 and 0. In y it stays
    // within one row. Tiles come from left to right.
    const std::vector<Form*> two = Tiles(paint->GetTiles(KvelObj::Rectangle(-500, 0, 1000, 1000)));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0]->GetTransformation(), KvelObj::Transformation::Translation(-1000, 0));
    EXPECT_EQ(two[1]->GetTransformation(), KvelObj::Transformation::Translation(0, 0));
}

TEST(PatternTilingTest, ANegativeStepTilesAsThePositiveOne) {
    Cell cell;
    const auto positive = Pattern(cell, {1000, 2000});
    const auto negative = Pattern(cell, {-1000, -2000});
    // In x the area runs from -1500 to 2500 and meets the cells at -2000, -1000, 0, 1000 and 2000.
    // In y it runs from 300 to 3300 and meets the rows at 0 and 2000. That makes the 5 by 2 tiles
    // expected below.
    const KvelObj::Rectangle area(-1500, 300, 4000, 3000);
    const std::vector<Form*> a = Tiles(positive->GetTiles(area));
    const std::vector<Form*> b = Tiles(negative->GetTiles(area));
    ASSERT_EQ(a.size(), 5u * 2u);
    ASSERT_EQ(a.size(), b.size());
    // Compared index by index, so the order of the tiles has to agree as well as their places.
    for (size_t k = 0; k < a.size(); ++k) EXPECT_EQ(a[k]->GetTransformation(), b[k]->GetTransformation()) << k;
}

TEST(PatternTilingTest, TilesFollowThePaintsTransformationAfterTheirTranslation) {
    Cell cell;
    // Doubles and then shifts by 10000 in x. Taken backwards, x from 10000 to 12000 becomes 0 to
    // 1000, and y from 0 to 4000 becomes 0 to 2000: one column and two rows.
    const KvelPaint::Transformation m(2, 0, 0, 2, 10000, 0);
    const auto paint = Pattern(cell, {1000, 1000}, m);
    // The area in the object's space covers pattern space (0, 0) to (1000, 2000).
    const std::vector<Form*> tiles = Tiles(paint->GetTiles(KvelObj::Rectangle(10000, 0, 2000, 4000)));
    ASSERT_EQ(tiles.size(), 2u);
    // The second tile is moved by 1000 within pattern space before the paint's transformation
    // acts. Its origin therefore lands at (10000, 2000); adding the shift afterwards would put it
    // at (10000, 1000).
    KvelPaint::Transformation expected = m;
    expected *= KvelObj::Transformation::Translation(0, 1000);
    EXPECT_EQ(tiles[1]->GetTransformation(), expected);
    // The remembered area is kept in pattern space, not in the object's space in which it was
    // asked for.
    EXPECT_EQ(paint->GetImpl().area, KvelObj::Rectangle(0, 0, 1000, 2000));
}

TEST(PatternTilingTest, TheSameAreaKeepsTheTilesUntilTheCellChanges) {
    Cell cell;
    const auto paint = Pattern(cell, {1000, 1000});
    const KvelObj::Rectangle area(0, 0, 3000, 1000);
    Blendable* group = paint->GetTiles(area);
    const std::vector<Form*> first = Tiles(group);
    ASSERT_EQ(first.size(), 3u);
    // Neither the group nor its tiles are made anew: both this check and the next compare
    // pointers.
    EXPECT_EQ(paint->GetTiles(area), group);
    EXPECT_EQ(Tiles(group), first);
    EXPECT_FALSE(paint->GetImpl().changed);

    // A second object in the cell, announced as a change of its content.
    CellPath(*cell.content, 200)->SetFillPaint(Flat(1, 0.2f));
    // The change has to be collected for the cell's content and posted. The flag is set by the
    // time the post returns, and the next GetTiles rebuilds and clears it.
    ContentChanges changes(cell.content.get());
    changes.Add(KvelObj::Rectangle(0, 0, 10, 10), WhatFlags(ContentChanged::kFill));
    ChangesNotifier::Instance().PostContentChanges(changes);
    EXPECT_TRUE(paint->GetImpl().changed);
    // A rebuild hands out a new group of new tiles.
    const std::vector<Form*> rebuilt = Tiles(paint->GetTiles(area));
    EXPECT_FALSE(paint->GetImpl().changed);
    ASSERT_EQ(rebuilt.size(), 3u);
    // Two paths from the cell and the clipping path of the box.
    EXPECT_EQ(Children(rebuilt[0]).size(), 3u);
    // Another area rebuilds as well.
    EXPECT_EQ(Tiles(paint->GetTiles(KvelObj::Rectangle(0, 0, 1000, 1000))).size(), 1u);
}

TEST(PatternTilingTest, UncolouredCellsTakeThePatternColourWhereTheyArePainted) {
    Cell cell;
    // The cell now gets a stroked path, a clipping path and an unpainted one after the filled one.
    // Tiles keep this order, so the indices below follow it.
    Path* stroked = CellPath(*cell.content, 300);
    stroked->SetStrokePaint(Flat(3, 1.0f));
    Path* clipping = CellPath(*cell.content, 400);
    clipping->SetFillPaint(Flat(1, 0.4f));
    clipping->SetClippingPath(true);
    CellPath(*cell.content, 600);
    const auto paint = Pattern(cell, {1000, 1000}, KvelPaint::Transformation(), true);
    const std::vector<Form*> tiles = Tiles(paint->GetTiles(KvelObj::Rectangle(0, 0, 1000, 1000)));
    ASSERT_EQ(tiles.size(), 1u);
    const std::vector<ContentObject*> inside = Children(tiles[0]);
    // Four copies from the cell plus the clipping path of the box at the end.
    ASSERT_EQ(inside.size(), 5u);
    // Built here from the pattern's colour, 0.7 of ink 2, and so compared by value with what the
    // tiles carry.
    const auto colour = KvelPaint::MakeFlatPaint(paint->GetColor());
    auto* filled = static_cast<Path*>(inside[0]);
    EXPECT_TRUE(*filled->FillPaint() == *colour);
    auto* stroke = static_cast<Path*>(inside[1]);
    ASSERT_NE(stroke->StrokePaint(), nullptr);
    EXPECT_TRUE(*stroke->StrokePaint() == *colour);
    // The colour replaces a paint that is there and never adds one: the stroked path had no fill
    // and still has none.
    EXPECT_EQ(stroke->FillPaint(), nullptr);
    // A clipping path keeps its own fill; an unpainted object stays so.
    auto* clip = static_cast<Path*>(inside[2]);
    EXPECT_EQ(clip->FillPaint(), clipping->FillPaint());
    EXPECT_EQ(static_cast<Path*>(inside[3])->FillPaint(), nullptr);
    EXPECT_EQ(static_cast<Path*>(inside[3])->StrokePaint(), nullptr);
    // The cell itself is untouched.
    EXPECT_TRUE(*cell.filled->FillPaint() == *Flat(0, 0.5f));
}

TEST(PatternTilingTest, ZeroStepsEmptyCellsAndTooManyTiles) {
    Cell cell;
    // A zero step in one direction is enough to give no tiles, even over a huge area, so the step
    // never serves as a divisor or a loop increment that goes nowhere.
    for (const KvelObj::Point step : {KvelObj::Point(0, 1000), KvelObj::Point(1000, 0)})
        EXPECT_TRUE(Tiles(Pattern(cell, step)->GetTiles(KvelObj::Rectangle(0, 0, 100000000, 100000000))).empty());
    // The bounding box is left at its default. A 1000 by 1000 box at this step would give 5 by 5
    // tiles for the area below; here there are none.
    KvelPaint::PatternPaintFactory empty;
    empty.GetContent() = cell.content;
    empty.GetStep() = KvelObj::Point(1000, 1000);
    const auto noCell = std::static_pointer_cast<const KvelPaint::PatternPaint>(empty.CreatePaint());
    EXPECT_TRUE(Tiles(noCell->GetTiles(KvelObj::Rectangle(0, 0, 5000, 5000))).empty());
    // One unit apart over a thousand points in each direction.
    const auto tiny = Pattern(cell, {1, 1});
    // A million positions in each direction would mean at least 10^12 tiles. The request ends in
    // an exception before such a number is built.
    EXPECT_THROW(tiny->GetTiles(KvelObj::Rectangle(0, 0, 1000000, 1000000)), std::logic_error);
    // An all-zero matrix has no inverse, so the area cannot be carried into pattern space.
    EXPECT_THROW(Pattern(cell, {1000, 1000}, KvelPaint::Transformation(0, 0, 0, 0, 0, 0))
                     ->GetTiles(KvelObj::Rectangle(0, 0, 10, 10)),
                 std::invalid_argument);
}

TEST(PatternTilingTest, ACellsColourSpaceIsThatOfItsPaints) {
    Cell cell;
    Path* stroked = CellPath(*cell.content, 300);
    stroked->SetStrokePaint(Flat(3, 1.0f));
    const auto coloured = Pattern(cell, {1000, 1000});
    // Ink 0 comes from the fill and ink 3 from the stroke. The pattern's own ink 2 is set as well
    // but does not count for a coloured pattern.
    const KvelColor::SeparationSet space = coloured->GetColorSpace();
    ASSERT_EQ(space.size(), 2u);
    EXPECT_NE(space.Find(Ink(0)), space.end());
    EXPECT_NE(space.Find(Ink(3)), space.end());
    // For an uncoloured pattern it is the other way round: its own ink 2 counts and the cell's
    // paints do not.
    const KvelColor::SeparationSet own = Pattern(cell, {1000, 1000}, KvelPaint::Transformation(), true)->GetColorSpace();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_NE(own.Find(Ink(2)), own.end());

    // The visitor exchanges paints that exist. The filled path takes the new one, while the
    // stroked path does not gain a fill.
    SetPaintsVisitor visitor(Flat(1, 1.0f));
    cell.content->Accept(visitor);
    EXPECT_TRUE(*cell.filled->FillPaint() == *Flat(1, 1.0f));
    EXPECT_EQ(stroked->FillPaint(), nullptr);
}
