// Strokable objects and shapes: the stroke parameters and their reports, the
// stroke outline and area built on demand (precision reuse, dashes, dots),
// the stroke's reach, hostile parameters, and the compounds of a shape by
// kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "ContentClasses.h"
#include "CopyContext.h"
#include "Paint.h"
#include "PathBuilder.h"

using namespace KvelDoc;

namespace strokable_test {

// A shape of the tests' own, counting its stroke reports.
class LineShape : public Shape {
public:
    LineShape() = default;
    // The counter isn't copied: a clone starts again at 0 through the initialiser of the field.
    LineShape(const LineShape& source, CopyContext& context) : Shape(source, context) {}
    ContentObject* Clone(CopyContext& context) const override { return new LineShape(*this, context); }
    void StrokeChangedHook() override { ++reports; }
    int reports = 0;
};

// The list needs at least one point, since the first is read without a check; a single point gives
// a path with a MoveTo and nothing else. The library is initialised once, on the first call. The
// compound is returned as a raw pointer, which the tests hand straight to AddSourceGeometry.
KvelObj::Compound* StrokePolyline(const std::vector<KvelObj::Point>& points, bool closed) {
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
    KvelObj::PathBuilder builder;
    builder.MoveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i) builder.LineTo(points[i]);
    return new KvelObj::Compound(KvelObj::AsOutline(closed ? builder.Close() : builder.Finish()));
}

std::shared_ptr<const KvelPaint::Paint> StrokeFlat() { return KvelPaint::MakeFlatPaint(KvelColor::TintList(0.5f)); }

// Attaches the shape to the content before it gets geometry, paint and width. The counter is
// cleared last because the set-up itself may report changes; a test then counts only its own. The
// cap remains at its default, square, so tests that measure lengths set a butt cap first.
LineShape* StrokedShape(Content& content, KvelObj::Compound* geometry, int32_t width) {
    auto* shape = new LineShape;
    content.AddObject(shape);
    shape->AddSourceGeometry(geometry);
    shape->SetStrokePaint(StrokeFlat());
    shape->SetLineWidth(width);
    shape->reports = 0;
    return shape;
}

// Looks at the children as they are and builds nothing, so a test must first call something that
// does. An object counts only if all the given bits are set. Content objects are left out before
// the cast, which would be wrong for them, and so are excluded compounds.
std::vector<KvelObj::Compound*> StrokeOutlines(ContentObject& object, uint32_t bits) {
    std::vector<KvelObj::Compound*> out;
    for (KvelDB::Object* at = object.head; at != nullptr; at = at->next)
        if ((at->flags & bits) == bits && (at->flags & (KvelDB::kContent | KvelDB::kExcluded)) == 0)
            out.push_back(static_cast<KvelObj::Compound*>(at));
    return out;
}

// Gives one box per outline, so the number of boxes is the number of separate pieces. Sorting by
// the left edge frees the tests from the order in which pieces were made; pieces with an equal
// left edge remain in no fixed order.
std::vector<KvelObj::Rectangle> StrokePieceBoxes(const KvelObj::Compound& compound) {
    std::vector<KvelObj::Rectangle> boxes;
    for (KvelObj::Outline* outline : compound) boxes.push_back(KvelObj::GetBoundingRectangle(outline));
    std::sort(boxes.begin(), boxes.end(),
              [](const KvelObj::Rectangle& a, const KvelObj::Rectangle& b) { return a.x.value < b.x.value; });
    return boxes;
}

// The line lies on the x axis from the origin, so x measures distance along the path and y shows
// half the stroke width on either side.
KvelObj::Compound* StrokeLine(int32_t length) { return StrokePolyline({{0, 0}, {length, 0}}, false); }

}  // namespace strokable_test

using namespace strokable_test;

TEST(StrokableTest, Defaults) {
    LineShape shape;
    EXPECT_EQ(shape.GetLineWidth(), 0);
    EXPECT_EQ(shape.GetLineJoin(), Strokable::kJoinMiter);
    EXPECT_EQ(shape.GetLineCap(), Strokable::kCapSquare);
    EXPECT_EQ(shape.GetMiterLimit(), 4.0);
    EXPECT_TRUE(shape.GetDashArray().empty());
    EXPECT_EQ(shape.GetDashPhase(), 0);
    // A shape with neither width nor paint is not stroked; the other defaults have no effect until
    // both are given.
    EXPECT_FALSE(shape.IsStroked());
    EXPECT_EQ(Strokable::StrokePaintUnlinkKey(), u"StrokePaintUnlink");
    EXPECT_FALSE(shape.GetBool(Strokable::StrokePaintUnlinkKey()));
}

TEST(StrokableTest, AWidthOfOneHasNoOutlineButAReach) {
    Content content;
    LineShape* shape = StrokedShape(content, StrokePolyline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, true), 1);
    // Kind 8 asks for the stroke outline and finds none at this width, while kind 16 below still
    // gives a reach. Code that needs the extent of a hairline must therefore not rely on kind 8.
    EXPECT_TRUE(shape->GetBoundingBox(8, 1.0).IsEmpty());
    EXPECT_TRUE(StrokeOutlines(*shape, Strokable::kStrokeOutline).empty());
    const KvelObj::Rectangle box = shape->GetBoundingBox(16, 1.0);
    // Miter join, limit 4: a reach of 4 units and one more.
    EXPECT_EQ(box.x.value, -5);
    // The reach is added on both sides of the square: 1000 + 2 × 5 = 1010.
    EXPECT_EQ(box.width.value, 1010);
}

TEST(StrokableTest, ACoarserPrecisionReusesTheOutlineAFinerOneRebuildsIt) {
    Content content;
    LineShape* shape = StrokedShape(content, StrokeLine(1000), 100);
    shape->UpdateStrokeOutline(10);
    ASSERT_EQ(StrokeOutlines(*shape, Strokable::kStrokeOutline).size(), 1u);
    // Kept only to compare addresses: the same pointer later means that the outline was reused and
    // not rebuilt with equal values.
    const KvelObj::Compound* first = StrokeOutlines(*shape, Strokable::kStrokeOutline)[0];
    EXPECT_EQ(shape->GetOutlinePrecision(), 10);
    // A slightly finer request is still served by the existing outline: 9.6 against 10 is close
    // enough, 9.4 below is not.
    shape->UpdateStrokeOutline(9.6);
    EXPECT_EQ(StrokeOutlines(*shape, Strokable::kStrokeOutline)[0], first);
    // The recorded precision stays the one the outline was built with. Were it moved to 9.6, a run
    // of small steps could drift far from the real precision without any rebuild.
    EXPECT_EQ(shape->GetOutlinePrecision(), 10);
    shape->UpdateStrokeOutline(9.4);
    EXPECT_EQ(shape->GetOutlinePrecision(), 9.4);
    // The rebuilt outline replaces the old one; a second one beside it would be painted twice.
    EXPECT_EQ(StrokeOutlines(*shape, Strokable::kStrokeOutline).size(), 1u);
}

TEST(StrokableTest, TheSolidOutlineCoversTheLineAndItsCaps) {
    Content content;
    LineShape* shape = StrokedShape(content, StrokeLine(1000), 100);
    shape->SetLineCap(Strokable::kCapButt);
    KvelObj::Rectangle box = shape->GetBoundingBox(8, 1.0);
    EXPECT_EQ(box.x.value, 0);
    EXPECT_EQ(box.width.value, 1000);
    // Half the width of 100 lies on each side of the line, so y runs from -50 to 50.
    EXPECT_EQ(box.y.value, -50);
    EXPECT_EQ(box.height.value, 100);
    shape->SetLineCap(Strokable::kCapSquare);
    // No explicit update is needed after the cap changes, as asking for the box rebuilds the
    // outline. Square caps add half the width at each end: 1000 + 2 × 50 = 1100, starting at -50.
    box = shape->GetBoundingBox(8, 1.0);
    EXPECT_EQ(box.x.value, -50);
    EXPECT_EQ(box.width.value, 1100);
}

TEST(StrokableTest, DotsOfADashArrayAreTwoUnitsLong) {
    Content content;
    LineShape* shape = StrokedShape(content, StrokeLine(100), 20);
    shape->SetLineCap(Strokable::kCapButt);
    // A dash of 0 is lengthened to 2 at the cost of the gap, so {0, 5} becomes {2, 3}. The period
    // stays 5, and the line of 100 units holds 100 / 5 = 20 dots that start at 0, 5, 10 and so on
    // up to 95.
    shape->SetDashArray({0, 5});
    shape->UpdateStrokeOutline(1.0);
    const auto outlines = StrokeOutlines(*shape, Strokable::kStrokeOutline);
    ASSERT_EQ(outlines.size(), 1u);
    const auto boxes = StrokePieceBoxes(*outlines[0]);
    ASSERT_EQ(boxes.size(), 20u);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].x.value, static_cast<int32_t>(5 * i)) << i;
        // The last dot starts 5 units before the end of its segment, which
        // is as near as a cut comes to a segment's end: it runs to the end.
        EXPECT_EQ(boxes[i].width.value, i + 1 < boxes.size() ? 2 : 5) << i;
    }
}

TEST(StrokableTest, ACutNearTheEndOfASegmentLeavesTheRestToThePiece) {
    Content content;
    // A dash ends 4 units before the corner: the gap of 2 that would follow
    // falls into that rest, so the next dash starts at the corner itself,
    // 2 units later, and the pattern keeps its place along the outline.
    LineShape* shape = StrokedShape(content, StrokePolyline({{0, 0}, {44, 0}, {44, 100}}, false), 4);
    shape->SetLineCap(Strokable::kCapButt);
    shape->SetDashArray({40, 2});
    shape->UpdateStrokeOutline(1.0);
    const auto outlines = StrokeOutlines(*shape, Strokable::kStrokeOutline);
    ASSERT_EQ(outlines.size(), 1u);
    std::vector<KvelObj::Rectangle> boxes = StrokePieceBoxes(*outlines[0]);
    ASSERT_EQ(boxes.size(), 4u);
    // Three of the four pieces lie on the upright leg and share the left edge 42, so the order by
    // x alone leaves them undecided. The second key, y, puts them in path order.
    std::sort(boxes.begin(), boxes.end(), [](const KvelObj::Rectangle& p, const KvelObj::Rectangle& q) {
        return std::make_pair(p.x.value, p.y.value) < std::make_pair(q.x.value, q.y.value);
    });
    // The path is 44 + 100 = 144 units long and the pattern repeats every 42. On the upright leg y
    // is the path distance less 44. The second dash, 42 to 82, therefore shows from 0 to 38, and
    // the third, 84 to 124, from 40 to 80. The fourth starts at 126 and is cut by the end of the
    // path, so it runs from 82 to 100. The width of 4 puts x at 42 to 46.
    const int32_t expected[4][4] = {{0, -2, 40, 4}, {42, 0, 4, 38}, {42, 40, 4, 40}, {42, 82, 4, 18}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(boxes[i].x.value, expected[i][0]) << i;
        EXPECT_EQ(boxes[i].y.value, expected[i][1]) << i;
        EXPECT_EQ(boxes[i].width.value, expected[i][2]) << i;
        EXPECT_EQ(boxes[i].height.value, expected[i][3]) << i;
    }
}

TEST(StrokableTest, APhaseStartsInsideThePattern) {
    Content content;
    LineShape* shape = StrokedShape(content, StrokeLine(100), 20);
    shape->SetLineCap(Strokable::kCapButt);
    shape->SetDashArray({3, 5});
    // The pattern is 8 units long with its gap from 3 to 8, so phase 4 begins inside the gap. What
    // remains of it is 8 - 4 = 4 units, the dash covers 4 to 7, and after a full gap of 5 the next
    // one starts at 12.
    shape->SetDashPhase(4);
    shape->UpdateStrokeOutline(1.0);
    const auto boxes = StrokePieceBoxes(*StrokeOutlines(*shape, Strokable::kStrokeOutline)[0]);
    ASSERT_GE(boxes.size(), 2u);
    // Four units of gap left, then a dash of 3.
    EXPECT_EQ(boxes[0].x.value, 4);
    EXPECT_EQ(boxes[0].width.value, 3);
    EXPECT_EQ(boxes[1].x.value, 12);
}

// A path of one point has no length and no direction, yet its round caps must still paint
// something instead of vanishing.
TEST(StrokableTest, ASinglePointWithRoundCapsIsARoundDot) {
    Content content;
    LineShape* shape = StrokedShape(content, StrokePolyline({{500, 500}}, false), 100);
    shape->SetLineCap(Strokable::kCapRound);
    const KvelObj::Rectangle dot = shape->GetBoundingBox(8, 1.0);
    ASSERT_FALSE(dot.IsEmpty());
    // The tolerance of 3 leaves room for the flattening of the curves, so the exact size of the
    // dot isn't fixed by this test.
    EXPECT_NEAR(dot.width.value, 102, 3);
    EXPECT_NEAR(dot.height.value, 100, 3);
    const KvelObj::Rectangle reach = shape->GetBoundingBox(16, 1.0);
    ASSERT_FALSE(reach.IsEmpty());
    // The reach is worked out separately from the outline and must enclose what is painted; the
    // test checks this for the horizontal extent.
    EXPECT_LE(reach.x.value, dot.x.value);
    EXPECT_GE(reach.x.value + reach.width.value, dot.x.value + dot.width.value);
}

TEST(StrokableTest, SettersReportOnlyChanges) {
    Content content;
    LineShape* shape = StrokedShape(content, StrokeLine(1000), 100);
    shape->SetLineJoin(Strokable::kJoinRound);
    EXPECT_EQ(shape->reports, 1);
    // Builds the outline, so that the check below can tell an outline left valid from one that was
    // out of date all along.
    shape->GetBoundingBox(8, 1.0);
    // The miter limit of a round join is stored without any report.
    shape->SetMiterLimit(10);
    EXPECT_EQ(shape->GetMiterLimit(), 10);
    EXPECT_EQ(shape->reports, 1);
    EXPECT_FALSE(shape->IsStrokeOutlineOutOfDate());
    shape->SetDashArray({10, 20});
    // The second call sets an equal array. Arrays are compared by value, so the two calls add a
    // single report, from 1 to 2.
    shape->SetDashArray({10, 20});
    EXPECT_EQ(shape->reports, 2);
    // The width is already 100 from the set-up, so this is no change either.
    shape->SetLineWidth(100);
    EXPECT_EQ(shape->reports, 2);
    // Without a paint nothing is stroked and nothing reported.
    // Taking the paint away is a report of its own.
    shape->SetStrokePaint(nullptr);
    EXPECT_EQ(shape->reports, 3);
    EXPECT_FALSE(shape->IsStroked());
    shape->SetLineWidth(50);
    EXPECT_EQ(shape->reports, 3);
    EXPECT_TRUE(shape->GetBoundingBox(8, 1.0).IsEmpty());
}

TEST(StrokableTest, ANewPaintIsAttachedToTheOutlines) {
    Content content;
    LineShape* shape = StrokedShape(content, StrokeLine(1000), 100);
    // Builds the outline with the first paint. The new paint must reach this existing outline,
    // since nothing asks for a rebuild before the check at the pointer.
    shape->GetBoundingBox(8, 1.0);
    const auto paint = StrokeFlat();
    shape->SetStrokePaint(paint);
    EXPECT_EQ(StrokeOutlines(*shape, Strokable::kStrokeOutline)[0]->GetPaint(), paint);
    // The area is first built after the change of paint and must pick up the new one too.
    shape->UpdateStrokeArea(1.0);
    const auto areas = StrokeOutlines(*shape, Strokable::kStrokeArea);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0]->GetPaint(), paint);
}

TEST(StrokableTest, InsideAClippingPathNothingIsStroked) {
    Content content;
    auto* group = new Group;
    content.AddObject(group);
    // The flag is set on the group and not on the shape. Paint and width are both given below, so
    // the clipping parent is the only thing left that can keep the shape from being stroked.
    group->SetClippingPath(true);
    auto* shape = new LineShape;
    group->AddObject(shape);
    shape->AddSourceGeometry(StrokeLine(1000));
    shape->SetStrokePaint(StrokeFlat());
    shape->SetLineWidth(100);
    EXPECT_FALSE(shape->IsStroked());
    EXPECT_TRUE(shape->GetBoundingBox(8, 1.0).IsEmpty());
}

TEST(StrokableTest, TheStrokeAreaIsClippedByTheParentGroup) {
    Content content;
    auto* group = new Group;
    content.AddObject(group);
    auto* clip = new LineShape;
    group->AddObject(clip);
    // The clip spans x from 0 to 500 and is far taller than the stroke, so it can cut the line
    // only at its right end.
    clip->AddSourceGeometry(StrokePolyline({{0, -1000}, {500, -1000}, {500, 1000}, {0, 1000}}, true));
    clip->SetClippingPath(true);
    auto* shape = new LineShape;
    group->AddObject(shape);
    shape->AddSourceGeometry(StrokeLine(1000));
    shape->SetStrokePaint(StrokeFlat());
    shape->SetLineWidth(100);
    // With butt caps the unclipped stroke would cover exactly 0 to 1000, so the width of 500 below
    // comes from the clip alone.
    shape->SetLineCap(Strokable::kCapButt);
    const KvelObj::Rectangle area = shape->GetBoundingBox(2, 1.0);
    EXPECT_EQ(area.x.value, 0);
    EXPECT_EQ(area.width.value, 500);
}

TEST(StrokableTest, ACopyKeepsTheParametersAndRebuilds) {
    Content content;
    LineShape* shape = StrokedShape(content, StrokeLine(1000), 100);
    shape->SetDashArray({10, 20});
    shape->SetMiterLimit(7);
    CopyContext context(nullptr, 0);
    // The clone is put into no content, so the pointer here has to own it.
    std::unique_ptr<ContentObject> copy(shape->Clone(context));
    auto* twin = static_cast<LineShape*>(copy.get());
    EXPECT_EQ(twin->GetLineWidth(), 100);
    EXPECT_EQ(twin->GetDashArray(), (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(twin->GetMiterLimit(), 7);
    // Outline and area are not taken over as valid: the copy has its parameters at once and builds
    // both when they are first needed.
    EXPECT_TRUE(twin->IsStrokeOutlineOutOfDate());
    EXPECT_TRUE(twin->IsStrokeAreaOutOfDate());
}

TEST(StrokableTest, DashPreparation) {
    struct Case {
        std::vector<int32_t> in, out;
    };
    // An empty result means a solid stroke. A 0 grows to 2 at its neighbour's cost, so the period
    // is kept: {0, 5} gives {2, 3} and {5, 0} gives {3, 2}. In {3, 0, 0, 5} the two zeros in the
    // middle drop out and leave {3, 5}. {0, 1} has too little to give, and negative entries or a
    // sum of 0 make the whole pattern empty.
    const Case cases[] = {
        {{0, 5}, {2, 3}},      {{3, 0, 0, 5}, {3, 5}}, {{0}, {}},       {{0, 0}, {}},
        {{-5, 5}, {}},         {{5, 0}, {3, 2}},       {{4, 6}, {4, 6}}, {{0, 1}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Strokable::PrepareDashes(c.in), c.out) << ::testing::PrintToString(c.in);
}

TEST(StrokableTest, ObjectSpacePrecisionIsFiniteForEveryMap) {
    using T = KvelObj::Transformation;
    EXPECT_EQ(Strokable::ObjectSpacePrecision(10, T()), 10);
    // The precision is divided by the scale of the map: 10 / 2 = 5. The next case would give 1 / 4
    // and is raised to 1, the lowest value allowed.
    EXPECT_EQ(Strokable::ObjectSpacePrecision(10, T(2, 0, 0, 2, 0, 0)), 5);
    EXPECT_EQ(Strokable::ObjectSpacePrecision(1, T(4, 0, 0, 4, 0, 0)), 1);
    // These maps have no inverse: one collapses everything to a point, the others to a line.
    // Dividing by their scale carelessly could give infinity or NaN, which would spoil every later
    // outline calculation.
    for (const T& singular : {T(0, 0, 0, 0, 5, 5), T(1, 1, 1, 1, 0, 0), T(0, 0, 0, 3, 0, 0)}) {
        const double h = Strokable::ObjectSpacePrecision(10, singular);
        EXPECT_TRUE(std::isfinite(h));
        EXPECT_GE(h, 1);
    }
}

TEST(StrokableTest, HostileParametersEndSolidOrClamped) {
    // Patterns that never advance are stroked solid.
    for (const std::vector<int32_t>& dashes :
         {std::vector<int32_t>{-5, 5}, std::vector<int32_t>{0, 0}, std::vector<int32_t>{0}}) {
        Content content;
        LineShape* shape = StrokedShape(content, StrokeLine(1000), 20);
        shape->SetDashArray(dashes);
        shape->UpdateStrokeOutline(1.0);
        const auto outlines = StrokeOutlines(*shape, Strokable::kStrokeOutline);
        ASSERT_EQ(outlines.size(), 1u);
        // One piece means that the stroke is unbroken; had the pattern been followed without any
        // advance, the cutting could go on without end.
        EXPECT_EQ(StrokePieceBoxes(*outlines[0]).size(), 1u);
    }
    {
        // A phase far beyond the pattern is reduced first.
        Content content;
        LineShape* shape = StrokedShape(content, StrokeLine(1000), 20);
        shape->SetLineCap(Strokable::kCapButt);
        shape->SetDashArray({3, 5});
        // The largest 32-bit value is 8 × 268435455 + 7, so the phase comes down to 7, with one
        // unit of gap left. Dashes then start at 1, 9, 17 and so on, 125 of them on 1000 units,
        // well above the 100 asked for.
        shape->SetDashPhase(std::numeric_limits<int32_t>::max());
        shape->UpdateStrokeOutline(1.0);
        EXPECT_GT(StrokePieceBoxes(*StrokeOutlines(*shape, Strokable::kStrokeOutline)[0]).size(), 100u);
    }
    {
        // More pieces than the limit: solid.
        Content content;
        LineShape* shape = StrokedShape(content, StrokeLine(3000000), 20);
        // Dashes and gaps of one unit over 3,000,000 units would ask for 1,500,000 pieces.
        shape->SetDashArray({1, 1});
        shape->UpdateStrokeOutline(1.0);
        EXPECT_EQ(StrokePieceBoxes(*StrokeOutlines(*shape, Strokable::kStrokeOutline)[0]).size(), 1u);
    }
    {
        // A huge miter limit and a huge width reach no farther than the
        // working area.
        Content content;
        // The path turns back almost on itself at (1000, 0), where a miter grows extremely long.
        // With the limit raised to 1e30 below, the join no longer cuts it short, so only the
        // bounds of the working area do.
        LineShape* shape = StrokedShape(content, StrokePolyline({{0, 0}, {1000, 0}, {0, 10}}, false), 1000);
        shape->SetMiterLimit(1e30);
        const KvelObj::Rectangle reach = shape->GetBoundingBox(16, 1.0);
        EXPECT_FALSE(reach.IsEmpty());
        EXPECT_LT(reach.width.value, 100000000);
        EXPECT_FALSE(shape->GetBoundingBox(8, 1.0).IsEmpty());
        shape->SetLineWidth(std::numeric_limits<int32_t>::max());
        const KvelObj::Rectangle wide = shape->GetBoundingBox(8, 1.0);
        EXPECT_GE(wide.x.value, KvelObj::PathBuilder::kAreaLow);
        // The sum is formed in 64 bits, as a left edge and a width of this size could overflow 32
        // bits.
        EXPECT_LE(wide.x.value + int64_t(wide.width.value), KvelObj::PathBuilder::kAreaHigh);
    }
}

namespace strokable_test {

// Keeps only the flag bits the tests compare, so that other flags on a compound don't disturb an
// equality. Both ends of the range must be asked for with the same kind and precision.
std::vector<uint32_t> ShapeKindBits(Shape& shape, int32_t kind) {
    std::vector<uint32_t> out;
    for (auto at = shape.CompoundsBegin(kind, 1.0), end = shape.CompoundsEnd(kind, 1.0); at != end; ++at)
        out.push_back((*at)->flags & 0x14640000u);
    return out;
}

}  // namespace strokable_test

TEST(ShapeTest, CompoundsByKind) {
    Content content;
    LineShape* shape = StrokedShape(content, StrokePolyline({{0, 0}, {100, 0}, {100, 100}}, true), 10);
    shape->AddSourceGeometry(StrokePolyline({{200, 0}, {300, 0}, {300, 100}}, true));
    shape->AddSourceGeometry(StrokePolyline({{400, 0}, {500, 0}, {500, 100}}, true));
    shape->SetFillPaint(StrokeFlat());
    // One compound for each of the three geometries added. Kind 1 yields them before any outline
    // has been prepared.
    EXPECT_EQ(ShapeKindBits(*shape, 1).size(), 3u);
    shape->PrepareOutlines(2, 1.0);
    EXPECT_EQ(ShapeKindBits(*shape, 1), (std::vector<uint32_t>(3, 0x10000000u)));
    // Fill areas and stroke areas in child order.
    const std::vector<uint32_t> painted = ShapeKindBits(*shape, 2);
    ASSERT_EQ(painted.size(), 6u);
    // Each geometry gives a fill area followed by its stroke area, so even places hold fills and
    // odd ones strokes. Both values share the bit 0x40000; 0x4000000 marks the fill and 0x200000
    // the stroke.
    for (size_t i = 0; i < painted.size(); ++i) EXPECT_EQ(painted[i], i % 2 == 0 ? 0x4040000u : 0x240000u) << i;
    const std::vector<uint32_t> twelve = ShapeKindBits(*shape, 12);
    ASSERT_EQ(twelve.size(), 6u);
    // The same alternation for the outlines: the fill and stroke bits are unchanged, but 0x400000
    // takes the place of the area bit 0x40000.
    for (size_t i = 0; i < twelve.size(); ++i) EXPECT_EQ(twelve[i], i % 2 == 0 ? 0x4400000u : 0x600000u) << i;
    // An excluded compound is never yielded.
    shape->head->flags |= KvelDB::kExcluded;
    for (int32_t kind : {1, 2, 4, 8, 12, 16})
        for (auto at = shape->CompoundsBegin(kind, 1.0), end = shape->CompoundsEnd(kind, 1.0); at != end; ++at)
            EXPECT_EQ((*at)->flags & KvelDB::kExcluded, 0u);
    // The first child, excluded above, is one of the three source geometries, so two remain.
    EXPECT_EQ(ShapeKindBits(*shape, 1).size(), 2u);
}

TEST(ShapeTest, NoGeometryNoCompounds) {
    LineShape shape;
    // Without children the range must be empty for every kind, so a loop from begin to end runs
    // zero times and needs no check beforehand.
    for (int32_t kind : {1, 2, 4, 8, 12, 16}) EXPECT_TRUE(shape.CompoundsBegin(kind, 1.0) == shape.CompoundsEnd(kind, 1.0));
}
