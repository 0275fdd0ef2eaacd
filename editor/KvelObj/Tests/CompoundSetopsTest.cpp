/*
 * Runs the five set operations on small boxes whose results can be worked out by hand, and checks
 * area, contour and hole counts, and the XOR area against Clipper's answer. The tests own their
 * inputs and lend them as raw pointers; a result comes back as a raw pointer that the test must
 * take over. Results pass through ToPaths before they are measured. The last test covers
 * ResolveOverlaps, which takes a single compound and a fill rule instead of a list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CompoundSetops.h"
#include "SetopOracle.h"
#include "TAttribute.h"

namespace {

using namespace kvelobjtest;
using Op = Compound* (*)(const std::vector<Compound*>&);

// The position is the operation's number throughout these tests, and ClipperSetop is called with
// the same number. Reordering the table would pair results with the wrong expectations.
const Op kOps[5] = {UniteCompounds, IntersectCompounds, ExcludeCompounds, LastMinusOthers, FirstMinusOthers};

// Takes ownership of the result but does not check it, so a null from the operation reaches the
// caller as an empty pointer.
std::unique_ptr<Compound> Apply(int k, const std::vector<Compound*>& in) {
    return std::unique_ptr<Compound>(kOps[k](in));
}

TEST(CompoundSetops, EmptySequenceGivesNoneForAllFive) {
    // Null stands for no inputs at all; inputs that cover nothing give a compound that is empty
    // instead.
    for (Op op : kOps) EXPECT_EQ(op({}), nullptr);
}

TEST(CompoundSetops, NumericalAttributeEqualsBySameNumber) {
    GeoMapper::TNumericalAttribute a(3), b(3), c(4);
    GeoMapper::TOpaqueElementAttribute opaque;
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_FALSE(a.Equals(&c));
    EXPECT_FALSE(a.Equals(&opaque));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_EQ(a.GetType(), 1);
    EXPECT_EQ(a.GetOpacity(), 1);  // never hides what lies below
    // Coincident inputs stay two elements.
    EXPECT_FALSE(a.IsEqual(&b));
}

TEST(CompoundSetops, OneCompound) {
    // Two overlapping boxes in one compound: the overlap is a hole even-odd.
    const auto c = MakeCompound({Box(0, 0, 100, 100), Box(50, 50, 150, 150)});
    // Both pointers delete what they hold, so handing back the input itself would free it twice.
    const std::unique_ptr<Compound> copy(UniteCompounds({c.get()}));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), c.get());
    // The copy keeps its two overlapping outlines.
    EXPECT_EQ(ToPaths(*copy), ToPaths(*c));
    const double evenOdd = Area(EvenOdd(ToPaths(*c)));
    // The 50 x 50 overlap lies in both boxes and is painted by neither, so its 2500 comes off the
    // sum twice, leaving 15000.
    EXPECT_EQ(evenOdd, 20000 - 2 * 2500);
    // A sole input is at once the first, the last and the whole list, so these three operations
    // give its even-odd region.
    for (int k : {1, 3, 4}) {
        const auto r = Apply(k, {c.get()});
        ASSERT_NE(r, nullptr) << k;
        EXPECT_EQ(Area(ToPaths(*r)), evenOdd) << k;
        EXPECT_EQ(XorArea(ToPaths(*r), ToPaths(*c)), 0) << k;
        // The two L shapes touch only at (50, 100) and (100, 50), and must come out as two
        // contours, not as one contour around a hole.
        EXPECT_EQ(Counts(ToPaths(*r)), (ContourCounts{2, 0})) << k;
    }
    // Exclude drops what every input covers, which with one input is everything.
    const auto none = Apply(2, {c.get()});
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->IsEmpty());
}

TEST(CompoundSetops, TwoOverlappingSquares) {
    const auto a = MakeCompound({Box(0, 0, 100, 100)});
    const auto b = MakeCompound({Box(60, 40, 160, 140)});
    // Taken before any operation runs, so that the checks at the end can show a changed input.
    const ClipperLib::Paths pa = ToPaths(*a), pb = ToPaths(*b);
    // The overlap is [60, 100] x [40, 100], 2400 in area: the union is 17600, the exclusion 15200
    // and either difference 7600. Operation 3 keeps b, the last input, hence pb minus pa.
    const struct {
        int k;
        ClipperLib::Paths expected;
        ContourCounts counts;
    } cases[] = {
        {0, Clip(ClipperLib::ctUnion, pa, pb), {1, 0}},
        {1, Clip(ClipperLib::ctIntersection, pa, pb), {1, 0}},
        {2, Clip(ClipperLib::ctXor, pa, pb), {2, 0}},
        {3, Clip(ClipperLib::ctDifference, pb, pa), {1, 0}},
        {4, Clip(ClipperLib::ctDifference, pa, pb), {1, 0}},
    };
    for (const auto& c : cases) {
        const auto r = Apply(c.k, {a.get(), b.get()});
        ASSERT_NE(r, nullptr);
        const ClipperLib::Paths got = ToPaths(*r);
        EXPECT_EQ(XorArea(got, c.expected), 0) << c.k;
        EXPECT_EQ(Area(got), Area(c.expected)) << c.k;
        EXPECT_EQ(Counts(got), c.counts) << c.k;
    }
    // The inputs are left as they were.
    EXPECT_EQ(ToPaths(*a), pa);
    EXPECT_EQ(ToPaths(*b), pb);
}

TEST(CompoundSetops, ThreeCompoundsUnderExcludeAndFirstMinus) {
    const auto a = MakeCompound({Box(0, 0, 100, 100)});
    const auto b = MakeCompound({Box(50, 0, 150, 100)});
    const auto c = MakeCompound({Box(25, 50, 125, 150)});
    const std::vector<ClipperLib::Paths> in = {ToPaths(*a), ToPaths(*b), ToPaths(*c)};
    for (int k = 0; k < 5; ++k) {
        const auto r = Apply(k, {a.get(), b.get(), c.get()});
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(XorArea(ToPaths(*r), ClipperSetop(k, in)), 0) << k;
    }
    // Exclude drops only the part all three cover, [50, 100] x [50, 100].
    const auto ex = Apply(2, {a.get(), b.get(), c.get()});
    // The union is 20000, so 17500 remains. A plain XOR of three would also drop the places that
    // exactly two inputs cover.
    EXPECT_EQ(Area(ToPaths(*ex)), Area(ClipperSetop(0, in)) - 2500);
    // First minus the others: [0, 50] x [0, 50] and [0, 25] x [50, 100].
    const auto first = Apply(4, {a.get(), b.get(), c.get()});
    EXPECT_EQ(Area(ToPaths(*first)), 2500 + 1250);
}

TEST(CompoundSetops, NestedSameDirectionOutlinesGiveAHole) {
    const auto nested = MakeCompound({Box(0, 0, 100, 100), Box(25, 25, 75, 75)});
    const auto other = MakeCompound({Box(200, 200, 300, 300)});
    for (int k = 0; k < 5; ++k) {
        if (k == 2) continue;  // exclude of one compound is empty
        // Uniting a single compound returns a copy with its outlines as they were, so a second,
        // distant box is added to make the union work out the hole.
        const std::vector<Compound*> in =
            k == 0 ? std::vector<Compound*>{nested.get(), other.get()} : std::vector<Compound*>{nested.get()};
        const auto r = Apply(k, in);
        ASSERT_NE(r, nullptr);
        const ClipperLib::Paths got = ToPaths(*r);
        EXPECT_EQ(Counts(got).holes, 1) << k;
        EXPECT_EQ(Area(got), (k == 0 ? 10000 : 0) + 10000 - 2500) << k;
    }
    const auto ex = Apply(2, {nested.get(), other.get()});
    // Nothing is covered by both inputs, so exclude keeps everything: two outer contours and the
    // hole.
    EXPECT_EQ(Counts(ToPaths(*ex)), (ContourCounts{2, 1}));
}

TEST(CompoundSetops, InputsThatDoNotOverlap) {
    const auto a = MakeCompound({Box(0, 0, 100, 100)});
    const auto b = MakeCompound({Box(200, 0, 300, 100)});
    const auto inter = Apply(1, {a.get(), b.get()});
    ASSERT_NE(inter, nullptr);
    EXPECT_TRUE(inter->IsEmpty());
    const auto ex = Apply(2, {a.get(), b.get()});
    EXPECT_EQ(Counts(ToPaths(*ex)), (ContourCounts{2, 0}));
    EXPECT_EQ(Area(ToPaths(*ex)), 20000);
    // The order of the inputs changes only which one is first and last.
    const auto ab = Apply(4, {a.get(), b.get()}), ba = Apply(3, {b.get(), a.get()});
    // Both calls compute a minus b: a is first in one list and last in the other.
    EXPECT_EQ(XorArea(ToPaths(*ab), ToPaths(*ba)), 0);
    EXPECT_EQ(XorArea(ToPaths(*ab), ToPaths(*a)), 0);
}

TEST(CompoundSetops, MissingCompoundIsRefused) {
    const auto a = MakeCompound({Box(0, 0, 100, 100)});
    for (Op op : kOps) EXPECT_THROW(op({a.get(), nullptr}), std::invalid_argument);
    // The single-input case of unite must also check for null before it copies.
    EXPECT_THROW(UniteCompounds({nullptr}), std::invalid_argument);
}

TEST(CompoundSetops, EmptyCompoundsGiveEmptyResults) {
    Ready();
    Compound empty, alsoEmpty;
    for (int k = 0; k < 5; ++k) {
        const auto r = Apply(k, {&empty, &alsoEmpty});
        // Unlike an empty list, a list of empty compounds gives a compound, not null.
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->IsEmpty()) << k;
    }
}

}  // namespace

namespace {

TEST(CompoundSetops, ResolveOverlapsByRule) {
    // Two boxes the same way round overlap: non-zero paints the union,
    // even-odd leaves the overlap out; a box inside a box is a hole only
    // even-odd.
    const auto overlapping = MakeCompound({Box(0, 0, 100, 100), Box(50, 50, 150, 150)});
    // Rule 1 is non-zero and rule 0 even-odd. The overlap counts once under non-zero, 20000 -
    // 2500, and not at all under even-odd, 20000 - 5000.
    const std::unique_ptr<Compound> nonZero(KvelSetop::ResolveOverlaps(*overlapping, 1));
    ASSERT_NE(nonZero, nullptr);
    EXPECT_EQ(Area(ToPaths(*nonZero)), 17500);
    EXPECT_EQ(Counts(ToPaths(*nonZero)), (ContourCounts{1, 0}));
    const std::unique_ptr<Compound> evenOdd(KvelSetop::ResolveOverlaps(*overlapping, 0));
    EXPECT_EQ(Area(ToPaths(*evenOdd)), 15000);
    const auto nested = MakeCompound({Box(0, 0, 100, 100), Box(25, 25, 75, 75)});
    // The inner box has winding number 2, which non-zero still paints; even-odd takes its 2500
    // out.
    EXPECT_EQ(Area(ToPaths(*std::unique_ptr<Compound>(KvelSetop::ResolveOverlaps(*nested, 1)))), 10000);
    EXPECT_EQ(Area(ToPaths(*std::unique_ptr<Compound>(KvelSetop::ResolveOverlaps(*nested, 0)))), 7500);
    // Opposite turns cancel under non-zero.
    const auto cancelling = MakeCompound({Box(0, 0, 100, 100), {{0, 0}, {0, 100}, {100, 100}, {100, 0}}});
    // When nothing is painted the result is null, not an empty compound as with the set
    // operations, so callers must test the pointer.
    EXPECT_EQ(KvelSetop::ResolveOverlaps(*cancelling, 1), nullptr);
    Ready();
    Compound empty;
    EXPECT_EQ(KvelSetop::ResolveOverlaps(empty, 1), nullptr);
    EXPECT_THROW(KvelSetop::ResolveOverlaps(*nested, 2), std::invalid_argument);
    // A self-crossing bow tie under both rules: two triangles.
    const auto bow = MakeCompound({{{0, 0}, {100, 100}, {100, 0}, {0, 100}}});
    for (int32_t rule : {0, 1}) {
        const std::unique_ptr<Compound> r(KvelSetop::ResolveOverlaps(*bow, rule));
        // The edges cross at (50, 50) and leave two triangles of 2500. They wind in opposite
        // directions, +1 and -1, so both rules paint them although the signed area of the input is
        // 0.
        EXPECT_EQ(Area(ToPaths(*r)), 5000);
        EXPECT_EQ(XorArea(ToPaths(*r), Clip(ClipperLib::ctUnion, ToPaths(*bow), {}, ClipperLib::pftNonZero)), 0);
    }
}

}  // namespace
