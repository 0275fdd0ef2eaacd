// Regions: the edge cases of their algebra and queries in one table, the
// banded region's shape check and smoothing, counts and the handle
// operations that accept empty regions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GprNullLogScope.h"
#include "RegionTestSupport.h"

namespace RegionTest {
namespace {

// The operation a table row puts to the test. The five that produce a region (Intersect, Unite,
// Subtract, SubtractCommonRows, SymmetricDifference) leave the test's switch by break and share
// the ownership checks after it. The others check their own answer inside the switch and move on
// to the next row.
enum class Op {
    Intersect, Intersects, Unite, Subtract, SubtractCommonRows, SymmetricDifference,
    Contains, RowSpans, Equals, Simplify, CheckShape, Area
};
// Which operand a combining operation answers with, as a new reference.
enum class Same { None, A, B };

// One row of the table, flat so that a single loop can run all the operations. A field that its
// operation does not read holds a neutral value. The helpers below fill the fields by position, so
// adding or reordering a field means changing each of them.
struct EdgeCase {
    const char* name;
    Op op;
    Shape a;
    Shape b;
    Shape result;        // combining operations and Simplify
    Same same;           // combining operations
    bool answer;         // Intersects, Contains, Equals, CheckShape
    int32_t x, y;        // Contains (x, y); RowSpans (y)
    // The runs the query should append, without the run the test puts in the list beforehand.
    std::vector<RessSpan> row;  // RowSpans
    int logLines;        // CheckShape: sub-optimal lines written
    // 64 bits wide, since the table's areas reach past 2^32.
    int64_t area;        // Area
};

// Leaving same at None is itself a claim: a result that is not null must then be a new region,
// distinct from both operands and held once. Name A or B where the operation should hand back an
// operand.
EdgeCase Combine(const char* name, Op op, Shape a, Shape b, Shape result, Same same = Same::None) {
    return {name, op, std::move(a), std::move(b), std::move(result), same, false, 0, 0, {}, 0, 0};
}
// A question with a yes or no answer. Contains rows pass Null() as b and give the pixel;
// Intersects and Equals rows give both operands and leave the pixel at 0, 0, unread.
EdgeCase Truth(const char* name, Op op, Shape a, Shape b, bool answer, int32_t x = 0, int32_t y = 0) {
    return {name, op, std::move(a), std::move(b), Null(), Same::None, answer, x, y, {}, 0, 0};
}
EdgeCase Row(const char* name, Shape a, int32_t y, std::vector<RessSpan> row) {
    return {name, Op::RowSpans, std::move(a), Null(), Null(), Same::None, false, 0, y, std::move(row), 0, 0};
}
// Simplify changes a in place, so result is the shape a itself should have afterwards.
EdgeCase Simplified(const char* name, Shape a, Shape result) {
    return {name, Op::Simplify, std::move(a), Null(), std::move(result), Same::None, false, 0, 0, {}, 0, 0};
}
// Validity and logging are separate expectations: a sub-optimal shape is valid and writes a line,
// while an invalid one is expected to write none.
EdgeCase Checked(const char* name, Shape a, bool valid, int logLines) {
    return {name, Op::CheckShape, std::move(a), Null(), Null(), Same::None, valid, 0, 0, {}, logLines, 0};
}
EdgeCase AreaOf(const char* name, Shape a, int64_t area) {
    return {name, Op::Area, std::move(a), Null(), Null(), Same::None, false, 0, 0, {}, 0, area};
}


// Three bands: a full row band, a thin band with two runs, a full band.
Shape ThinMiddle(int32_t y1, std::vector<RessSpan> middle, std::vector<RessSpan> above = {{0, 20}},
                 std::vector<RessSpan> below = {{0, 20}}) {
    // The bands cover rows 0 to 4, 4 to y1 and y1 to 10, so y1 alone sets the middle band's
    // height: 5 makes it one row high, 6 two rows. The default outer bands are single runs without
    // gaps, so a gap in the middle has no gap beside it unless a row passes its own above or
    // below.
    return Banded({{0, std::move(above)}, {4, std::move(middle)}, {y1, std::move(below)}}, 10);
}

const std::vector<EdgeCase>& EdgeCases() {
    // Built once, on first use. The rows hold shapes rather than region handles, so the table can
    // outlive a test without adding to the live count that the fixture compares.
    static const std::vector<EdgeCase> cases = {
        // Touching edges share no pixel.
        Combine("touching rects intersect to null", Op::Intersect, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), Null()),
        Truth("touching rects do not intersect", Op::Intersects, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), false),
        Truth("overlapping rects intersect", Op::Intersects, Rect(0, 0, 10, 10), Rect(9, 9, 20, 20), true),
        Combine("side by side rects unite to one run", Op::Unite, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10),
                Rect(0, 0, 20, 10)),
        Combine("stacked rects coalesce", Op::Unite, Rect(0, 0, 10, 10), Rect(0, 10, 10, 20), Rect(0, 0, 10, 20)),
        Combine("nested rect unites to the outer itself", Op::Unite, Rect(0, 0, 10, 10), Rect(2, 2, 5, 5),
                Rect(0, 0, 10, 10), Same::A),
        Combine("outer rect unites to itself as second operand", Op::Unite, Rect(2, 2, 5, 5), Rect(0, 0, 10, 10),
                Rect(0, 0, 10, 10), Same::B),
        Combine("rect minus itself is null", Op::Subtract, Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), Null()),
        Combine("rect minus its top half", Op::Subtract, Rect(0, 0, 10, 10), Rect(0, 0, 10, 5), Rect(0, 5, 10, 10)),
        Combine("rect minus a hole", Op::Subtract, Rect(0, 0, 10, 10), Rect(3, 3, 6, 6),
                Banded({{0, {{0, 10}}}, {3, {{0, 3}, {6, 10}}}, {6, {{0, 10}}}}, 10)),
        Combine("the difference keeps the rows above the other's top", Op::Subtract, Rect(0, 0, 10, 10),
                Rect(3, 5, 6, 20), Banded({{0, {{0, 10}}}, {5, {{0, 3}, {6, 10}}}}, 10)),
        Combine("the difference of common rows drops them", Op::SubtractCommonRows, Rect(0, 0, 10, 10),
                Rect(3, 5, 6, 20), Banded({{5, {{0, 3}, {6, 10}}}}, 10)),
        Combine("region minus a disjoint region is itself", Op::Subtract,
                Banded({{0, {{0, 10}}}, {3, {}}, {6, {{0, 10}}}}, 10), Rect(2, 3, 8, 6),
                Banded({{0, {{0, 10}}}, {3, {}}, {6, {{0, 10}}}}, 10), Same::A),
        Combine("rects with a vertical gap unite to a gap band", Op::Unite, Rect(0, 0, 10, 5), Rect(0, 8, 10, 12),
                Banded({{0, {{0, 10}}}, {5, {}}, {8, {{0, 10}}}}, 12)),
        Combine("banded region inside a rect intersects to itself", Op::Intersect, Rect(-5, -5, 30, 30),
                Banded({{0, {{0, 3}, {5, 9}}}}, 4), Banded({{0, {{0, 3}, {5, 9}}}}, 4), Same::B),
        Combine("rect holding a banded region unites to the rect itself", Op::Unite,
                Banded({{0, {{0, 3}, {5, 9}}}}, 4), Rect(0, 0, 9, 4), Rect(0, 0, 9, 4), Same::B),
        Combine("rect cuts a banded region to one run", Op::Intersect, Banded({{0, {{0, 3}, {5, 9}}}}, 4),
                Rect(5, 1, 20, 2), Rect(5, 1, 9, 2)),
        // Once one list runs out, the other's next part still joins a part
        // it touches.
        Combine("side by side rects differ symmetrically in one run", Op::SymmetricDifference, Rect(0, 0, 10, 10),
                Rect(10, 0, 20, 10), Rect(0, 0, 20, 10)),
        Combine("equal rects differ symmetrically in nothing", Op::SymmetricDifference, Rect(0, 0, 10, 10),
                Rect(0, 0, 10, 10), Null()),
        Combine("crossing rects differ symmetrically in a frame", Op::SymmetricDifference, Rect(0, 0, 10, 10),
                Rect(5, 5, 15, 15),
                Banded({{0, {{0, 10}}}, {5, {{0, 5}, {10, 15}}}, {10, {{5, 15}}}}, 15)),
        // Half-open on both axes.
        Truth("rect holds its first pixel", Op::Contains, Rect(0, 0, 10, 10), Null(), true, 0, 0),
        Truth("rect does not hold column x1", Op::Contains, Rect(0, 0, 10, 10), Null(), false, 10, 5),
        Truth("rect does not hold row y1", Op::Contains, Rect(0, 0, 10, 10), Null(), false, 5, 10),
        Truth("banded region holds its first pixel", Op::Contains, Banded({{0, {{0, 3}, {5, 9}}}}, 4), Null(), true,
              0, 0),
        Truth("banded region does not hold a run's x1", Op::Contains, Banded({{0, {{0, 3}, {5, 9}}}}, 4), Null(),
              false, 3, 0),
        Truth("banded region does not hold row y1", Op::Contains, Banded({{0, {{0, 3}, {5, 9}}}}, 4), Null(), false,
              0, 4),
        Row("a row of an empty middle band has no runs", Banded({{0, {{0, 10}}}, {5, {}}, {8, {{0, 10}}}}, 12), 6, {}),
        Row("a row below the box has no runs", Banded({{0, {{0, 10}}}, {5, {}}, {8, {{0, 10}}}}, 12), 12, {}),
        Row("a row above a rect has no runs", Rect(0, 0, 10, 10), -1, {}),
        Row("a row of a band gives its runs", Banded({{0, {{0, 3}, {5, 9}}}, {2, {{1, 2}}}}, 4), 1,
            {{0, 3}, {5, 9}}),
        Truth("a rect is not a one-run banded region", Op::Equals, Rect(0, 0, 10, 10), Banded({{0, {{0, 10}}}}, 10),
              false),
        Truth("a one-run banded region is not a rect", Op::Equals, Banded({{0, {{0, 10}}}}, 10), Rect(0, 0, 10, 10),
              false),
        Truth("equal banded regions", Op::Equals, Banded({{0, {{0, 3}, {5, 9}}}}, 4),
              Banded({{0, {{0, 3}, {5, 9}}}}, 4), true),
        // Smoothing adds pixels only.
        Simplified("a one-pixel gap closes", Banded({{0, {{0, 5}, {6, 9}}}}, 3), Banded({{0, {{0, 9}}}}, 3)),
        Simplified("a wider gap of a lone band stays", Banded({{0, {{0, 5}, {7, 9}}}}, 1),
                   Banded({{0, {{0, 5}, {7, 9}}}}, 1)),
        Simplified("a thin middle band's gap closes", ThinMiddle(5, {{0, 5}, {7, 9}}),
                   ThinMiddle(5, {{0, 9}})),
        Simplified("a middle band two rows high keeps its gap", ThinMiddle(6, {{0, 5}, {7, 9}}),
                   ThinMiddle(6, {{0, 5}, {7, 9}})),
        Simplified("a gap overlapping a gap above stays", ThinMiddle(5, {{0, 5}, {7, 9}}, {{0, 4}, {8, 20}}),
                   ThinMiddle(5, {{0, 5}, {7, 9}}, {{0, 4}, {8, 20}})),
        Simplified("a gap overlapping a gap below stays", ThinMiddle(5, {{0, 5}, {7, 9}}, {{0, 20}}, {{0, 5}, {7, 20}}),
                   ThinMiddle(5, {{0, 5}, {7, 9}}, {{0, 20}}, {{0, 5}, {7, 20}})),
        Simplified("a gap beside a neighbour's gap closes", ThinMiddle(5, {{0, 5}, {7, 9}}, {{0, 10}, {14, 20}}),
                   ThinMiddle(5, {{0, 9}}, {{0, 10}, {14, 20}})),
        Simplified("a thin first band keeps its gap",
                   Banded({{0, {{0, 5}, {7, 9}}}, {1, {{0, 20}}}, {2, {{0, 20}, {22, 23}}}}, 3),
                   Banded({{0, {{0, 5}, {7, 9}}}, {1, {{0, 20}}}, {2, {{0, 20}, {22, 23}}}}, 3)),
        // Two thin bands in a row: the upper one closes the gap that no
        // neighbour shares and keeps the one the lower band shares, which
        // keeps it in turn whichever way the pass reads the band above.
        Simplified("adjacent thin bands keep their shared gap",
                   Banded({{0, {{0, 30}}}, {4, {{0, 5}, {7, 15}, {17, 30}}}, {5, {{0, 15}, {17, 30}}},
                           {6, {{0, 30}}}},
                          9),
                   Banded({{0, {{0, 30}}}, {4, {{0, 15}, {17, 30}}}, {5, {{0, 15}, {17, 30}}}, {6, {{0, 30}}}}, 9)),
        Checked("no bands is valid", Banded({}, 0), true, 0),
        Checked("touching runs are valid but sub-optimal", Banded({{0, {{0, 5}, {5, 9}}}}, 3), true, 1),
        Checked("a canonical shape is valid", Banded({{0, {{0, 5}, {6, 9}}}, {3, {}}, {5, {{0, 1}}}}, 6), true, 0),
        Checked("a band of no height is sub-optimal", Banded({{0, {{0, 5}}}, {3, {{0, 1}, {3, 4}}}}, 3), true, 1),
        Checked("an empty first band is sub-optimal", Banded({{0, {}}, {3, {{0, 1}, {3, 4}}}}, 5), true, 1),
        Checked("two empty bands in a row are sub-optimal", Banded({{0, {{0, 1}}}, {1, {}}, {2, {}}, {3, {{0, 1}}}}, 5),
                true, 1),
        Checked("overlapping runs are invalid", Banded({{0, {{0, 5}, {4, 9}}}}, 3), false, 0),
        Checked("rows going up are invalid", Banded({{3, {{0, 5}, {6, 9}}}}, 1), false, 0),
        AreaOf("a clip of 65536 x 65536 pixels", Rect(0, 0, 65536, 65536), int64_t{1} << 32),
        AreaOf("runs wider than 2^31 pixels",
               Banded({{-kNearLimit, {{-kNearLimit, kNearLimit}, {kNearLimit + 1, kNearLimit + 2}}}}, kNearLimit),
               (int64_t{2} * kNearLimit + 1) * (int64_t{2} * kNearLimit)),
    };
    return cases;
}

// Takes the leak check from its base: the live count is read before the body and again in
// TearDown, when the handles local to the body are gone.
class RegionEdgeCaseTest : public RegionLeakTest {};

TEST_F(RegionEdgeCaseTest, EveryEdgeCaseOfTheTable) {
    for (const EdgeCase& c : EdgeCases()) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each row, so a line logged by one row cannot count towards the
        // next. Its destructor empties the logger slot on the continue paths as well.
        ScopedInfoRecorder log;
        RessHandle a = Make(c.a);
        RessHandle b = Make(c.b);
        // Counts from before the operation, as the base for the ownership checks below. A null
        // operand has no count and stands as 0.
        const int32_t countA = a ? a->ReferenceCount() : 0;
        const int32_t countB = b ? b->ReferenceCount() : 0;
        RessHandle result;
        // In the cases below, continue acts on the loop over the rows, not on the switch, so those
        // rows skip the checks on result, which would still be null.
        switch (c.op) {
            case Op::Intersect: result = a->Intersect(*b); break;
            case Op::Unite: result = a->Unite(*b); break;
            case Op::Subtract: result = a->Subtract(*b); break;
            // The flag limits the answer to rows that both operands cover. Rows 0 to 10 minus rows
            // 5 to 20 keep just rows 5 to 10 here, where the plain difference also keeps rows 0 to
            // 5 whole.
            case Op::SubtractCommonRows: result = a->Subtract(*b, true); break;
            case Op::SymmetricDifference: result = a->SymmetricDifference(*b); break;
            case Op::Intersects:
                // Asked in both directions, because the answer must not depend on which operand is
                // the receiver.
                EXPECT_EQ(a->Intersects(*b), c.answer);
                EXPECT_EQ(b->Intersects(*a), c.answer);
                continue;
            case Op::Contains: EXPECT_EQ(a->Contains(c.x, c.y), c.answer); continue;
            case Op::Equals: EXPECT_EQ(a->Equals(*b), c.answer); continue;
            case Op::RowSpans: {
                // The list starts with a run that no row of the table expects, which proves that
                // the call appends and leaves earlier content alone. Row 1 of the two-run band
                // must give [-7,-6), [0,3), [5,9).
                std::vector<RessSpan> row{{-7, -6}};
                a->AppendRowSpans(c.y, row);
                std::vector<RessSpan> expected{{-7, -6}};
                expected.insert(expected.end(), c.row.begin(), c.row.end());
                EXPECT_TRUE(row == expected);
                continue;
            }
            case Op::Simplify:
                a->Simplify();
                // Compares edges and spans exactly, so a gap closed by mistake fails the row just
                // as a gap left open does.
                ExpectShape(a, c.result);
                continue;
            case Op::CheckShape: {
                // The cast result is used without a null test, so a CheckShape row must be given a
                // Banded shape; a Rect or Null there would dereference a null pointer.
                EXPECT_EQ(BandedOf(a)->checkShape(), c.answer);
                std::string lines;
                // The whole recorded text is compared with logLines copies of the line, so 0
                // demands silence and 1 rules out a second report of the same shape.
                for (int i = 0; i < c.logLines; ++i) lines += SubOptimalLine();
                EXPECT_EQ(log.logger().info, lines);
                continue;
            }
            // The widest row has runs of 2^31 and 1 pixels over 2^31 rows, which makes 2^62 +
            // 2^31. The coordinates fit 32 bits, but the first run's width and the height already
            // do not.
            case Op::Area: EXPECT_EQ(a->Area(), c.area); continue;
        }
        ExpectShape(result, c.result);
        // The operand the result must be, or null when the row expects a new region or none.
        const RessImpl* same = c.same == Same::A ? a.get() : c.same == Same::B ? b.get() : nullptr;
        if (same) {
            // Pointer identity, because an equal copy would pass ExpectShape and still miss the
            // sharing that the row claims.
            EXPECT_EQ(result.get(), same);
        } else if (result) {
            // A new region must not alias an operand, since a later in-place Translate or Simplify
            // on one would then change the other.
            EXPECT_NE(result.get(), a.get());
            EXPECT_NE(result.get(), b.get());
            // The handle result is the sole owner. A higher count would mean a reference that
            // nothing here gives back, and so a leak.
            EXPECT_EQ(result->ReferenceCount(), 1);
        }
        if (a) {
            // The handle result is still alive at this point, so a returned operand counts one
            // more than before: for the nested rects, a goes from 1 to 2. An operand that was not
            // returned must be back at its old count.
            EXPECT_EQ(a->ReferenceCount(), countA + (c.same == Same::A ? 1 : 0));
        }
        if (b) {
            EXPECT_EQ(b->ReferenceCount(), countB + (c.same == Same::B ? 1 : 0));
        }
    }
}

TEST_F(RegionEdgeCaseTest, CheckShapeWithoutLoggerPrintsNothingAndInstallsNone) {
    // Empties the slot first, so the test does not depend on what ran before it.
    ErrorLog::releaseLogger();
    RessHandle touching = Make(Banded({{0, {{0, 5}, {5, 9}}}}, 3));
    // Both streams are captured around the one call, so output from building the region cannot be
    // mistaken for output of the check.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Touching runs are a matter of form, so the check still answers true when there is nobody to
    // tell.
    EXPECT_TRUE(BandedOf(touching)->checkShape());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The check may look for a logger but must not leave one of its own in the slot.
    EXPECT_EQ(ErrorLog::installedLogger(), nullptr);
}

// Inside a rendering's null scope the line reaches the application's
// logger when there is one, and is discarded otherwise.
TEST_F(RegionEdgeCaseTest, CheckShapeLogsThroughTheNullScope) {
    RessHandle touching = Make(Banded({{0, {{0, 5}, {5, 9}}}}, 3));
    {
        // The recorder has to be installed before the null scope opens, as it plays the
        // application's logger that the scope finds in place.
        ScopedInfoRecorder log;
        {
            GprNullLogScope scope;
            EXPECT_TRUE(BandedOf(touching)->checkShape());
        }
        // Read after the null scope has closed: the slot must hold the very same recorder again.
        // The slot owns that object, so the text checked next is still there to read.
        EXPECT_EQ(ErrorLog::installedLogger(), &log.logger());
        EXPECT_EQ(log.logger().info, SubOptimalLine());
    }
    testing::internal::CaptureStdout();
    {
        // By now the recorder's destructor has emptied the slot, so this scope opens with no
        // application logger behind it and the line must vanish.
        GprNullLogScope scope;
        EXPECT_TRUE(BandedOf(touching)->checkShape());
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Closing the scope must leave the slot as empty as it was found.
    EXPECT_EQ(ErrorLog::installedLogger(), nullptr);
}

TEST_F(RegionEdgeCaseTest, OneEdgeAndSpansBeyondTheArraysAreInvalid) {
    ScopedInfoRecorder log;
    // Two spans, so a band edge may name a first span from 0 to 2, where 2 is the end of the list.
    const std::vector<RessSpan> spans{{0, 1}, {3, 4}};
    const std::vector<std::vector<RessBandEdge>> edgeSets = {
        {{0, 0}},                  // one edge
        {{0, 0}, {2, 3}},          // a band ending past the spans
        {{0, 1}, {2, 0}},          // a band ending before it starts
        {{0, -1}, {2, 2}},         // a band starting before the spans
    };
    for (const auto& edges : edgeSets) {
        // Calls the factory directly, because a Shape cannot express these arrays: Arrays() takes
        // each firstSpan from the running span count and closes a non-empty list with a final
        // edge.
        RessHandle region = VOZOrivu::Private::MakeBandedRegion(edges, spans);
        EXPECT_FALSE(BandedOf(region)->checkShape()) << Describe(region);
    }
    // One recorder serves the four regions, so a sub-optimal line from any of them shows up here.
    EXPECT_EQ(log.logger().info, "");
}

TEST_F(RegionEdgeCaseTest, TranslateMovesBoxRunsAndRows) {
    RessHandle banded = Make(Banded({{0, {{0, 3}, {5, 9}}}, {2, {{1, 2}}}}, 4));
    banded->Translate(10, -20);
    // Span indices stay as they are; just the coordinates move. Row 2 becomes -18, the closing
    // edge 4 becomes -16, and the run [5,9) becomes [15,19).
    ExpectShape(banded, Banded({{-20, {{10, 13}, {15, 19}}}, {-18, {{11, 12}}}}, -16));
    // The box is compared separately, since ExpectShape looks at just the edges and spans of a
    // banded region. A box left at its old place would go unnoticed there.
    EXPECT_EQ(banded->Box(), (RessRect{10, -20, 19, -16}));
    RessHandle rect = Make(Rect(0, 0, 10, 10));
    rect->Translate(-5, 5);
    EXPECT_EQ(rect->Box(), (RessRect{-5, 5, 5, 15}));
}

TEST_F(RegionEdgeCaseTest, ComplexityCountsHundredsOfRuns) {
    std::vector<Band> bands;
    std::vector<RessSpan> runs;
    // Runs one pixel wide with gaps of two: [0,1), [3,4) and so on up to [747,748). None touch, so
    // the 250 runs are truly separate.
    for (int32_t i = 0; i < 250; ++i) runs.push_back({3 * i, 3 * i + 1});
    RessHandle many = Make(Banded({{0, runs}}, 1));
    // The hint is 2 for 250 runs and 0 for two runs, while a plain rect answers 1, so a small
    // banded region ranks below a rect.
    EXPECT_EQ(many->ComplexityHint(), 2);
    EXPECT_EQ(Make(Banded({{0, {{0, 1}, {3, 4}}}}, 1))->ComplexityHint(), 0);
    EXPECT_EQ(Make(Rect(0, 0, 1, 1))->ComplexityHint(), 1);
}

TEST_F(RegionEdgeCaseTest, SwapAndHandlesKeepCounts) {
    RessHandle a = Make(Rect(0, 0, 1, 1));
    RessHandle b = Make(Rect(0, 0, 2, 2));
    // Plain pointers that own nothing and so leave the counts at 1. They stay valid because a and
    // b between them hold both regions throughout.
    RessImpl* first = a.get();
    RessImpl* second = b.get();
    VOZOrivu::Private::SwapRegions(a, b);
    EXPECT_EQ(a.get(), second);
    EXPECT_EQ(b.get(), first);
    EXPECT_EQ(first->ReferenceCount(), 1);
    EXPECT_EQ(second->ReferenceCount(), 1);
    {
        // After the swap a holds the second region, so that is the count the copy raises, until
        // the block ends.
        RessHandle copy = a;
        EXPECT_EQ(second->ReferenceCount(), 2);
    }
    EXPECT_EQ(second->ReferenceCount(), 1);
    // The run's two columns come first and then the rows: x0 = 1, x1 = 4, y0 = 2, y1 = 3. The box
    // lists them as x0, y0, x1, y1.
    RessHandle made = VOZOrivu::Private::MakeRectRegionFromRun(1, 4, 2, 3);
    EXPECT_EQ(made->Box(), (RessRect{1, 2, 4, 3}));
}

// Handles that may be empty: an empty operand leaves the other operand
// (shared) for the union and nothing for the intersection.
TEST_F(RegionEdgeCaseTest, IntersectAndUniteRegionsAcceptEmptyHandles) {
    const RessHandle none;
    const RessHandle a = Make(Rect(0, 0, 10, 10));
    const RessHandle b = Make(Rect(5, 0, 20, 10));
    // The operands are references because copied handles would raise the counts checked below. The
    // table must therefore not outlive the three handles above.
    struct Case {
        const char* name;
        const RessHandle& left;
        const RessHandle& right;
        Shape intersection;
        const RessImpl* unionIs;  // the operand the union shares, or null
        Shape unite;
    };
    const Case cases[] = {
        {"null with null", none, none, Null(), nullptr, Null()},
        {"a with null", a, none, Null(), a.get(), Rect(0, 0, 10, 10)},
        {"null with a", none, a, Null(), a.get(), Rect(0, 0, 10, 10)},
        {"a with b", a, b, Rect(5, 0, 10, 10), nullptr, Rect(0, 0, 20, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectShape(VOZOrivu::IntersectRegions(c.left, c.right), c.intersection);
        // Kept in a named handle so that the shared operand has exactly two owners when its count
        // is read: the handle declared above and this one.
        const RessHandle united = VOZOrivu::UniteRegions(c.left, c.right);
        ExpectShape(united, c.unite);
        if (c.unionIs) {
            EXPECT_EQ(united.get(), c.unionIs);
            EXPECT_EQ(c.unionIs->ReferenceCount(), 2);
        }
    }
    // The unions made in the loop are gone, so a is back to its one owner.
    EXPECT_EQ(a->ReferenceCount(), 1);
}

}  // namespace
}  // namespace RegionTest
