// The front end on degenerate inputs (collinear and coincident edges,
// shared vertices, spikes, holes touching outlines, 1-unit squares,
// coordinates of +-40,000,000) against exact areas: CGAL's arrangement of
// the inputs' edges and of our result's, each face classified by the
// parity and winding of every operand, and the area where our result and
// the exact set differ summed exactly. It must stay within the inputs'
// perimeter times one unit.
#include <CGAL/Arr_curve_data_traits_2.h>
#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "ClipperOracleSupport.h"
#include "DBDuplicate.h"
#include "KvelDB.h"
#include "SetopOperations.h"

namespace {

using setoptest::InputGenerator;
using setoptest::OracleInputs;
using setoptest::Ring;
using setoptest::RingOf;
using setoptest::RingPerimeter;

// Three operands: the two inputs and our result. For each, how many of its
// edges lie on an arrangement edge and their winding sum, with +1 for an
// edge that runs the way of the arrangement curve.
struct ExactTags {
    // Coincident edges add up here, and only whether the number is odd matters for parity.
    std::array<int, 3> count{};
    std::array<int, 3> winding{};
    // CGAL's curve-data traits compare tags before joining two adjacent curves, so edges with
    // different tags stay apart.
    bool operator==(const ExactTags& o) const { return count == o.count && winding == o.winding; }
};

// Called where curves overlap, so that one arrangement edge carries the tags of every input edge
// on it. Two edges of one operand running opposite ways add up to count 2 and winding 0, and
// crossing them changes nothing.
struct ExactMerge {
    ExactTags operator()(const ExactTags& a, const ExactTags& b) const {
        ExactTags t;
        for (int i = 0; i < 3; ++i) t.count[i] = a.count[i] + b.count[i], t.winding[i] = a.winding[i] + b.winding[i];
        return t;
    }
};

using ExactKernel = CGAL::Exact_predicates_exact_constructions_kernel;
using ExactSegments = CGAL::Arr_segment_traits_2<ExactKernel>;
using ExactTraits = CGAL::Arr_curve_data_traits_2<ExactSegments, ExactTags, ExactMerge>;
using ExactArrangement = CGAL::Arrangement_2<ExactTraits>;

// Where a face lies relative to each operand: parity 1 means inside by the even-odd rule, winding
// is the signed number of turns around it.
struct FaceState {
    std::array<int, 3> parity{};
    std::array<int, 3> winding{};
};

// Holds one case: Add is called for each operand first, then DifferenceArea builds the arrangement
// from everything collected. Operands 0 and 1 describe the wanted set, and operand 2 has to be our
// result.
class ExactPlane {
public:
    // The modulo supplies the closing edge of each ring. Coordinates of this size convert to
    // double without loss, so the kernel starts from exact points.
    void Add(const std::vector<Ring>& rings, int operand) {
        for (const Ring& ring : rings)
            for (size_t i = 0; i < ring.size(); ++i) {
                const auto& p = ring[i];
                const auto& q = ring[(i + 1) % ring.size()];
                // A segment of zero length is no valid curve for the traits.
                if (p == q) continue;
                // x the column, y the row.
                const ExactKernel::Point_2 a(double(p.second), double(p.first)), b(double(q.second), double(q.first));
                ExactTags tags;
                tags.count[operand] = 1;
                // The comparison goes by x and then y, which matches the left-to-right sense of
                // arrangement curves. An edge from column 0 to column 100 gets +1 and its reverse
                // -1; a vertical edge gets +1 when its row increases.
                tags.winding[operand] = CGAL::compare_xy(a, b) == CGAL::SMALLER ? 1 : -1;
                curves.push_back(ExactTraits::Curve_2(ExactSegments::Curve_2(a, b), tags));
            }
    }

    // The area of the faces where `wanted` (of the inputs' state) differs
    // from our result's even-odd fill.
    double DifferenceArea(const std::function<bool(const FaceState&)>& wanted) {
        // Insertion splits the curves at every crossing and overlap, so each face is wholly inside
        // or outside each operand. States then spread from face to face, and the areas of the
        // faces that disagree are summed.
        ExactArrangement arrangement;
        CGAL::insert(arrangement, curves.begin(), curves.end());
        std::map<ExactArrangement::Face_const_handle, FaceState> state;
        std::queue<ExactArrangement::Face_const_handle> pending;
        // The unbounded face is outside every closed ring, so its zero parity and winding are
        // known and all other states follow from it.
        state[arrangement.unbounded_face()] = FaceState();
        pending.push(arrangement.unbounded_face());
        // Steps across one halfedge to the face on its other side. A face that already has a state
        // is left alone: because the rings are closed, every route to it gives the same values.
        const auto visit = [&](ExactArrangement::Halfedge_const_handle h) {
            const ExactArrangement::Face_const_handle here = h->face(), there = h->twin()->face();
            if (state.count(there)) return;
            FaceState s = state[here];
            const ExactTags& tags = h->curve().data();
            // A halfedge has its own face on its left, so the step goes to the right. Across an
            // edge tagged +1, a left-to-right halfedge lowers the winding by 1, and its twin,
            // where this is -1, raises it again.
            const int along = h->direction() == CGAL::ARR_LEFT_TO_RIGHT ? 1 : -1;
            for (int i = 0; i < 3; ++i) {
                // An odd number of coincident edges flips inside and outside; an even number
                // leaves the parity as it was.
                s.parity[i] ^= tags.count[i] & 1;
                // The face left of an edge winds once more than the one right.
                s.winding[i] -= tags.winding[i] * along;
            }
            state[there] = s;
            pending.push(there);
        };
        while (!pending.empty()) {
            const ExactArrangement::Face_const_handle f = pending.front();
            pending.pop();
            // With bounded segments the unbounded face has no outer boundary to walk.
            if (!f->is_unbounded()) {
                auto c = f->outer_ccb(), start = c;
                do visit(c); while (++c != start);
            }
            // Components lying inside a face touch it only through its inner boundaries. Without
            // this walk a square nested in another would never get a state.
            for (auto hole = f->inner_ccbs_begin(); hole != f->inner_ccbs_end(); ++hole) {
                auto c = *hole, start = c;
                do visit(c); while (++c != start);
            }
        }
        // The sum stays in the kernel's exact numbers and becomes a double only on return. A
        // square of side 80,000,000 has a doubled area of 1.28e16, beyond the range in which
        // doubles hold every integer.
        ExactKernel::FT total = 0;
        for (auto f = arrangement.faces_begin(); f != arrangement.faces_end(); ++f) {
            // Every state there is zero and none of the membership rules wants such a face, so
            // leaving it out hides no difference.
            if (f->is_unbounded()) continue;
            const FaceState& s = state[f];
            // Skips faces on which the wanted set and our result agree, both in or both out.
            if (wanted(s) == (s.parity[2] != 0)) continue;
            ExactKernel::FT area = SignedArea(f->outer_ccb());
            // Inner boundaries run the opposite way and have negative area, so adding them
            // subtracts the holes: a 100 by 100 face with a 50 by 50 hole gives 10000 - 2500 =
            // 7500.
            for (auto hole = f->inner_ccbs_begin(); hole != f->inner_ccbs_end(); ++hole) area += SignedArea(*hole);
            total += area;
        }
        return CGAL::to_double(total);
    }

private:
    template <class Circulator>
    static ExactKernel::FT SignedArea(Circulator c) {
        // The shoelace sum, which is twice the area: a unit square adds up to 2. An edge with the
        // same face on both sides is walked in both directions and cancels out.
        ExactKernel::FT sum = 0;
        const Circulator start = c;
        do {
            const auto& p = c->source()->point();
            const auto& q = c->target()->point();
            sum += p.x() * q.y() - q.x() * p.y();
        } while (++c != start);
        return sum / 2;
    }

    // Edges of all operands together, told apart only by their tags.
    std::vector<ExactTraits::Curve_2> curves;
};

// Descends through nested lists to every path below the result. A null result gives no rings and
// so stands for the empty set.
std::vector<Ring> RingsBelow(const KvelDB::Object* result) {
    std::vector<Ring> rings;
    if (result == nullptr) return rings;
    KvelDB::DeepCursor cursor;
    cursor.start(static_cast<const KvelDB::List*>(result), KvelDB::kPath, 0, 0, 0, 0);
    while (KvelDB::Object* o = cursor.advance()) {
        Ring ring = RingOf(static_cast<KvelDB::Path*>(o));
        // Two-point contours are kept: their edge is added once in each direction, so it changes
        // neither parity nor winding.
        if (ring.size() >= 2) rings.push_back(ring);
    }
    cursor.stop();
    return rings;
}

// Takes the half-open range from..to. The sequence holds duplicates, so deleting it leaves the
// inputs intact.
KvelDB::Sequence* ExactSequence(const std::vector<KvelDB::Path*>& paths, size_t from, size_t to) {
    KvelDB::Sequence* s = KvelDB::seqmake();
    for (size_t i = from; i < to; ++i) KvelDB::objapp(s, KvelDB::objdupe(paths[i]));
    return s;
}

struct ExactCase {
    std::string name;
    std::vector<Ring> first;
    std::vector<Ring> second;
};

// The corners run so that the plane's winding inside is +1. The Positive rule wants a winding
// below 0, so for a lone box it expects an empty result.
Ring Box(int64_t top, int64_t left, int64_t bottom, int64_t right) { return {{top, left}, {top, right}, {bottom, right}, {bottom, left}}; }

// Each case is a name, the first operand's rings and the second's. Every operation runs on every
// case, so an added case has to make sense for all of them.
std::vector<ExactCase> DegenerateFixtures() {
    const int64_t big = 40000000;
    std::vector<ExactCase> cases = {
        {"collinear points on edges", {{{0, 0}, {0, 50}, {0, 100}, {50, 100}, {100, 100}, {100, 0}}}, {Box(0, 50, 100, 150)}},
        {"coincident edges", {Box(0, 0, 100, 100)}, {Box(0, 100, 100, 200), Box(100, 0, 200, 100)}},
        {"the same square twice", {Box(0, 0, 100, 100)}, {Box(0, 0, 100, 100)}},
        {"partly coincident edges", {Box(0, 0, 100, 100)}, {Box(30, 100, 60, 200), Box(20, 20, 80, 100)}},
        {"shared vertices", {Box(0, 0, 10, 10), Box(10, 10, 20, 20)}, {Box(10, 0, 20, 10), Box(0, 10, 10, 20)}},
        {"a bow tie", {{{0, 0}, {100, 100}, {100, 0}, {0, 100}}}, {Box(25, 25, 75, 75)}},
        {"spikes out and in", {{{0, 0}, {0, 100}, {50, 100}, {50, 200}, {50, 100}, {100, 100}, {100, 0}, {50, 0}, {50, 50}, {50, 0}}},
         {Box(40, 40, 60, 160)}},
        {"a hole touching the outline at a vertex", {Box(0, 0, 100, 100), {{0, 50}, {50, 80}, {50, 20}}}, {Box(0, 40, 60, 60)}},
        {"a hole touching the outline along an edge", {Box(0, 0, 100, 100), Box(0, 20, 50, 80)}, {Box(-10, 10, 30, 90)}},
        {"one-unit squares", {Box(0, 0, 1, 1), Box(1, 1, 2, 2), Box(0, 2, 1, 3)}, {Box(0, 1, 1, 2), Box(1, 0, 2, 1), Box(1, 2, 2, 3)}},
        {"one-unit squares overlapping by half their edges", {Box(0, 0, 1, 1), Box(2, 2, 3, 3)}, {Box(0, 1, 1, 2), Box(1, 1, 2, 2)}},
        {"coordinates of 40,000,000", {{{-big, -big}, {big, 0}, {-big, big}}}, {Box(-big, -big, big, big), Box(-1, -1, 1, 1)}},
        {"a wide sliver", {{{-big, -big}, {big, big}, {big, big - 1}}}, {{{-big, big}, {big, -big}, {big - 1, -big}}}},
        {"a figure eight", {{{0, 0}, {100, 100}, {0, 100}, {100, 0}}}, {{{0, 0}, {100, 100}, {100, 0}, {0, 100}}}},
        {"nested squares", {Box(0, 0, 100, 100), Box(25, 25, 75, 75)}, {Box(50, 50, 150, 150), Box(60, 60, 70, 70)}},
    };
    return cases;
}

// The values index kExactNames, so both have to keep the same order.
enum class ExactOperation { Unite, Subtract, Intersect, EvenOdd, NonZero, Positive, BoxClip };

// Our result on the case's inputs and the exact membership it should have.
struct ExactRun {
    // Owned by whoever receives the run, and possibly null.
    KvelDB::Sequence* result = nullptr;
    // Left empty for BoxClip, where ExactDifference supplies the rule.
    std::function<bool(const FaceState&)> wanted;
    std::vector<Ring> clipBox;
};

// The first half rings form the first operand and the others the second. All three sequences are
// built whatever the operation and deleted before returning, so the result must stand on its own.
ExactRun RunOperation(ExactOperation op, const OracleInputs& inputs, size_t half) {
    KvelSetop::Operations& ops = KvelSetop::Operations::Instance();
    ExactRun run;
    KvelDB::Sequence* first = ExactSequence(inputs.paths, 0, half);
    KvelDB::Sequence* second = ExactSequence(inputs.paths, half, inputs.paths.size());
    KvelDB::Sequence* all = ExactSequence(inputs.paths, 0, inputs.paths.size());
    switch (op) {
        case ExactOperation::Unite:
            run.result = ops.UniteObjects(first, second);
            run.wanted = [](const FaceState& s) { return s.parity[0] || s.parity[1]; };
            break;
        case ExactOperation::Subtract:
            run.result = ops.Subtract(first, second);
            // The first operand is the one taken away from the second.
            run.wanted = [](const FaceState& s) { return s.parity[1] && !s.parity[0]; };
            break;
        case ExactOperation::Intersect:
            run.result = ops.IntersectObjects(first, second);
            run.wanted = [](const FaceState& s) { return s.parity[0] && s.parity[1]; };
            break;
        case ExactOperation::EvenOdd:
            run.result = KvelSetop::NormaliseByFillRule(all, 0);
            // Normalisation sees all rings as one set, whose parity is the exclusive or of the two
            // operands' parities.
            run.wanted = [](const FaceState& s) { return (s.parity[0] ^ s.parity[1]) != 0; };
            break;
        case ExactOperation::NonZero:
            run.result = KvelSetop::NormaliseByFillRule(all, 1);
            // Windings of the two operands add up. The same square given twice has winding 2 and
            // stays filled here, while even-odd leaves it empty.
            run.wanted = [](const FaceState& s) { return s.winding[0] + s.winding[1] != 0; };
            break;
        case ExactOperation::Positive:
            // Rows grow downwards: with x the column and y the row, our
            // positive winding is the plane's negative.
            run.result = KvelSetop::NormaliseByFillRule(all, 2);
            run.wanted = [](const FaceState& s) { return s.winding[0] + s.winding[1] < 0; };
            break;
        case ExactOperation::BoxClip: {
            // The box is cut from the bounds of all inputs so that it lies within them: for bounds
            // of 0 to 100 both ways it has top 25, left 33, bottom 80 and right 75.
            const int64_t t = all->top + (all->bottom - all->top) / 4, l = all->left + (all->right - all->left) / 3;
            const int64_t b = all->bottom - (all->bottom - all->top) / 5, r = all->right - (all->right - all->left) / 4;
            int32_t simple = 0;
            run.result = ops.BoxClip(all, int32_t(t), int32_t(l), int32_t(b), int32_t(r), &simple);
            run.clipBox = {Box(t, l, b, r)};
            break;
        }
    }
    KvelDB::objdel(first);
    KvelDB::objdel(second);
    KvelDB::objdel(all);
    return run;
}

const char* const kExactNames[] = {"UniteObjects",          "Subtract",  "IntersectObjects", "NormaliseByFillRule 0",
                                   "NormaliseByFillRule 1", "NormaliseByFillRule 2", "BoxClip"};

// The area where our result and the exact set differ, for one case.
double ExactDifference(ExactOperation op, const std::vector<Ring>& first, const std::vector<Ring>& second, double* perimeter) {
    std::vector<Ring> rings = first;
    rings.insert(rings.end(), second.begin(), second.end());
    OracleInputs inputs(rings);
    *perimeter = inputs.perimeter;
    // The rings of the first operand were put in front, so their number is the dividing point.
    ExactRun run = RunOperation(op, inputs, first.size());
    ExactPlane plane;
    if (op == ExactOperation::BoxClip) {
        // The inputs as one operand, the box the other.
        plane.Add(rings, 0);
        plane.Add(run.clipBox, 1);
        // All inputs are operand 0 here, so its parity is their common even-odd fill, and the clip
        // keeps the part of it inside the box.
        run.wanted = [](const FaceState& s) { return s.parity[0] && s.parity[1]; };
    } else {
        plane.Add(first, 0);
        plane.Add(second, 1);
    }
    // The rings are copied out before the result is deleted on the next line.
    plane.Add(RingsBelow(run.result), 2);
    if (run.result != nullptr) KvelDB::objdel(run.result);
    return plane.DifferenceArea(run.wanted);
}

// The seeded test picks from this list with n % 7, so its length and that divisor have to agree.
const ExactOperation kExactOperations[] = {ExactOperation::Unite,   ExactOperation::Subtract, ExactOperation::Intersect,
                                           ExactOperation::EvenOdd, ExactOperation::NonZero,  ExactOperation::Positive,
                                           ExactOperation::BoxClip};

TEST(SetopExactOracle, DegenerateFixturesAgainstExactAreas) {
    // 15 fixtures by 7 operations make 105 comparisons, and a failure names both.
    for (const ExactCase& c : DegenerateFixtures())
        for (ExactOperation op : kExactOperations) {
            double perimeter = 0;
            const double difference = ExactDifference(op, c.first, c.second, &perimeter);
            EXPECT_LE(difference, perimeter + 1.0) << kExactNames[int(op)] << " of " << c.name;
        }
}

TEST(SetopExactOracle, SeededDegenerateInputsAgainstExactAreas) {
    // The generator's degenerate kinds: bow ties, coincident rectangles,
    // triangles meeting at a vertex, spikes, 1-unit squares.
    InputGenerator generator(255);
    int beyond = 0, compared = 0;
    for (int n = 0; n < 350; ++n) {
        // Categories 2 to 6 alternate with a period of 5 and operations with 7, so the 350 cases
        // meet each of the 35 pairings ten times.
        const int category = 2 + n % 5;
        std::vector<Ring> rings = generator.Make(category);
        // Both operands come from one seeded generator, so the order and number of these calls fix
        // every later case.
        std::vector<Ring> more = generator.Make(category);
        const ExactOperation op = kExactOperations[n % 7];
        double perimeter = 0;
        const double difference = ExactDifference(op, rings, more, &perimeter);
        ++compared;
        // Cases beyond the bound are printed and counted and the loop goes on, so one run shows
        // all of them.
        if (difference > perimeter + 1.0) {
            ++beyond;
            std::printf("%s case %d category %d: exact difference %.1f, perimeter %.1f\n", kExactNames[int(op)], n, category,
                        difference, perimeter);
        }
    }
    EXPECT_EQ(beyond, 0);
    EXPECT_EQ(compared, 350);
}

}  // namespace
