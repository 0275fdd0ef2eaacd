// The region algebra against a pixel-set model: random pairs of banded
// regions, with coordinates near 0 and near +-2^30, combined by every
// operation and compared cell by cell on the grid of their coordinates
// (each cell of that grid lies wholly inside or outside every operand, so
// the grid is the pixel set, compressed). Every answer must be in the
// canonical form the operations promise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "RegionTestSupport.h"

namespace RegionTest {
namespace {


// Draws all random choices from one engine, so a seed fixes the whole run with a given standard
// library. An added or removed draw changes every later pair.
class Generator {
public:
    explicit Generator(uint32_t seed) : fRandom(seed) {}

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(fRandom); }

    // Coordinates of one pair, on one axis: near 0, near one end of the
    // range, or near all three at once.
    std::vector<int32_t> Pool() {
        std::vector<int32_t> bases;
        switch (Uniform(0, 3)) {
            case 0: bases = {0}; break;
            case 1: bases = {kNearLimit - 12}; break;
            case 2: bases = {-kNearLimit}; break;
            default: bases = {-kNearLimit, -6, kNearLimit - 12}; break;
        }
        std::vector<int32_t> pool;
        for (int32_t base : bases) {
            // Each base yields 13 consecutive coordinates, such as -6 to 6, so a pool has 13 or 39
            // values. So few values make the edges of two operands coincide often, which is where
            // region code has its special cases.
            for (int32_t offset = 0; offset <= 12; ++offset) pool.push_back(base + offset);
        }
        return pool;
    }

    std::vector<int32_t> Pick(const std::vector<int32_t>& pool, size_t count) {
        // Shuffling a copy and cutting it gives distinct values, since the pool has no repeats;
        // sorting then makes them strictly increasing. The callers ask for at most 12 of at least
        // 13 values, so they get the full count.
        std::vector<int32_t> values = pool;
        std::shuffle(values.begin(), values.end(), fRandom);
        values.resize(std::min(count, values.size()));
        std::sort(values.begin(), values.end());
        return values;
    }

    // A region in canonical form: up to 8 bands of up to 6 runs that do
    // not touch, or a rectangle; never empty.
    Shape Region(const std::vector<int32_t>& xs, const std::vector<int32_t>& ys) {
        // Goes round again when the draw produced no run at all, which is how the result is kept
        // from being empty.
        for (;;) {
            if (Uniform(0, 3) == 0) {
                const std::vector<int32_t> x = Pick(xs, 2);
                const std::vector<int32_t> y = Pick(ys, 2);
                return Rect(x[0], y[0], x[1], y[1]);
            }
            // Two to nine rows make one to eight bands: each row starts a band and the last one is
            // the bottom.
            const std::vector<int32_t> rows = Pick(ys, static_cast<size_t>(Uniform(2, 9)));
            std::vector<Band> bands;
            size_t spans = 0;
            for (size_t k = 0; k + 1 < rows.size(); ++k) {
                // An even count lets the sorted values pair up as run starts and ends. They are
                // distinct, so x[1] < x[2] and neighbouring runs keep a gap of at least one pixel.
                const std::vector<int32_t> x = Pick(xs, 2 * static_cast<size_t>(Uniform(0, 6)));
                Band band{rows[k], {}};
                for (size_t i = 0; i + 1 < x.size(); i += 2) band.spans.push_back({x[i], x[i + 1]});
                // A canonical region starts at its first non-empty band, so empty bands above it
                // are left out. Later empty bands stay, as gaps between rows.
                if (bands.empty() && band.spans.empty()) continue;
                // Leaving out a band equal to the one before merges the two, because a band
                // reaches to the next kept row. With rows 2, 5, 9 and the same runs twice, one
                // band from 2 to 9 remains.
                if (!bands.empty() && bands.back().spans == band.spans) continue;
                spans += band.spans.size();
                bands.push_back(std::move(band));
            }
            int32_t bottom = rows.back();
            // A trailing empty band gives its y to the bottom: rows 2, 5, 9 with the second band
            // empty end at 5. Equal neighbours are already merged, so at most one band goes here.
            while (!bands.empty() && bands.back().spans.empty()) {
                bottom = bands.back().y;
                bands.pop_back();
            }
            if (spans == 0) continue;
            // One run in total means one band, since the first and last bands are non-empty by
            // now. Canonical form wants that as a rectangle.
            if (spans == 1) {
                const Band& band = bands.front();
                return Rect(band.spans[0].x0, band.y, band.spans[0].x1, bottom);
            }
            return Banded(std::move(bands), bottom);
        }
    }

private:
    std::mt19937 fRandom;
};

// Collects every boundary of the shape, unsorted and with repeats; the caller must sort and remove
// duplicates before the lists serve as grid axes.
void AddCoordinates(const Shape& shape, std::vector<int32_t>& xs, std::vector<int32_t>& ys) {
    if (shape.kind == Shape::kRect) {
        xs.insert(xs.end(), {shape.box.x0, shape.box.x1});
        ys.insert(ys.end(), {shape.box.y0, shape.box.y1});
        return;
    }
    for (const Band& band : shape.bands) {
        ys.push_back(band.y);
        for (const RessSpan& span : band.spans) xs.insert(xs.end(), {span.x0, span.x1});
    }
    ys.push_back(shape.bottom);
}

// The compressed pixel set: one flag per cell of the grid.
struct Grid {
    // Both axes must be sorted and free of repeats, as the binary searches need. Cell i spans
    // xs[i] up to but not including xs[i + 1].
    std::vector<int32_t> xs;
    std::vector<int32_t> ys;
    // One cell fewer than coordinates. The axis must not be empty, or the unsigned subtraction
    // wraps; a non-empty shape supplies at least two coordinates.
    size_t Columns() const { return xs.size() - 1; }
    size_t Rows() const { return ys.size() - 1; }
    size_t Cells() const { return Columns() * Rows(); }
    // Cells are numbered row by row. The widening comes before the subtraction because a width
    // from near -2^30 to near 2^30 is about 2^31, beyond int32_t.
    int64_t CellArea(size_t cell) const {
        const size_t i = cell % Columns();
        const size_t j = cell / Columns();
        return (int64_t{xs[i + 1]} - xs[i]) * (int64_t{ys[j + 1]} - ys[j]);
    }
    bool HasX(int32_t x) const { return std::binary_search(xs.begin(), xs.end(), x); }
    bool HasY(int32_t y) const { return std::binary_search(ys.begin(), ys.end(), y); }
};

using Pixels = std::vector<char>;

// Gives the exact position for a coordinate on the axis; for any other value it gives the next
// larger one, so callers pass grid coordinates.
size_t Index(const std::vector<int32_t>& axis, int32_t value) {
    return static_cast<size_t>(std::lower_bound(axis.begin(), axis.end(), value) - axis.begin());
}

// The cells of the shape, read from its description.
Pixels PixelsOf(const Shape& shape, const Grid& grid) {
    Pixels pixels(grid.Cells());
    std::vector<Band> bands = shape.bands;
    int32_t bottom = shape.bottom;
    // A rectangle is rewritten as one band with one run, so the loop below serves both kinds.
    if (shape.kind == Shape::kRect) {
        bands = {{shape.box.y0, {{shape.box.x0, shape.box.x1}}}};
        bottom = shape.box.y1;
    }
    for (size_t k = 0; k < bands.size(); ++k) {
        // A band ends where the next begins, or at the bottom. For bands at 2 and 5, bottom 9 and
        // grid rows 2, 4, 5, 9, the first fills rows 0 and 1 and the second row 2.
        const size_t rowEnd = Index(grid.ys, k + 1 < bands.size() ? bands[k + 1].y : bottom);
        for (size_t j = Index(grid.ys, bands[k].y); j < rowEnd; ++j) {
            for (const RessSpan& span : bands[k].spans) {
                for (size_t i = Index(grid.xs, span.x0); i < Index(grid.xs, span.x1); ++i) {
                    pixels[j * grid.Columns() + i] = 1;
                }
            }
        }
    }
    return pixels;
}

// Whether the pixel at grid point (i, j), or the one diagonally before it,
// is in the set: each lies in one cell, or outside the grid.
bool Has(const Pixels& pixels, const Grid& grid, size_t i, size_t j, size_t back) {
    // Checked before the subtraction, since size_t would wrap below 0. Nothing lies before the
    // first grid line, so the answer there is false.
    if (i < back || j < back) return false;
    i -= back;
    j -= back;
    // The last coordinate of an axis starts no cell, so a point on it is outside the set.
    return i < grid.Columns() && j < grid.Rows() && pixels[j * grid.Columns() + i];
}

int64_t AreaOf(const Pixels& pixels, const Grid& grid) {
    int64_t area = 0;
    for (size_t cell = 0; cell < pixels.size(); ++cell) {
        if (pixels[cell]) area += grid.CellArea(cell);
    }
    return area;
}

// The region's runs, cell by cell; false when it has a coordinate that is
// not on the grid (the answer made up a boundary).
bool RegionPixels(const RessImpl& region, const Grid& grid, Pixels& pixels) {
    const RessRect& box = region.Box();
    if (!grid.HasX(box.x0) || !grid.HasX(box.x1) || !grid.HasY(box.y0) || !grid.HasY(box.y1)) return false;
    // Rows are sampled below only at grid coordinates, so a band edge between two of them would go
    // unseen. Checking the edges first makes one sample per grid row enough.
    if (const auto* banded = dynamic_cast<const RessImpl_MRess*>(&region)) {
        for (const RessBandEdge& edge : banded->Edges()) {
            if (!grid.HasY(edge.y)) return false;
        }
    }
    pixels.assign(grid.Cells(), 0);
    std::vector<RessSpan> row;
    for (size_t j = 0; j < grid.Rows(); ++j) {
        // AppendRowSpans adds to the vector, so the runs of the row before must go first.
        row.clear();
        region.AppendRowSpans(grid.ys[j], row);
        for (const RessSpan& span : row) {
            if (!grid.HasX(span.x0) || !grid.HasX(span.x1)) return false;
            const size_t first = std::lower_bound(grid.xs.begin(), grid.xs.end(), span.x0) - grid.xs.begin();
            const size_t last = std::lower_bound(grid.xs.begin(), grid.xs.end(), span.x1) - grid.xs.begin();
            for (size_t i = first; i < last; ++i) pixels[j * grid.Columns() + i] = 1;
        }
    }
    return true;
}

// Canonical form of a banded answer: rows strictly increasing, first and
// last band non-empty, neighbours different, at least two runs, and a
// shape check that passes without the sub-optimal line.
void ExpectCanonical(const RessImpl_MRess& banded, InfoRecorder& logger) {
    const auto& edges = banded.Edges();
    const auto& spans = banded.Spans();
    // The last edge closes the last band, so one band already needs two edges. The check is fatal
    // because front(), back() and the loop depend on it.
    ASSERT_GE(edges.size(), 2u);
    EXPECT_GE(spans.size(), 2u) << "a region of one run must be a rectangle";
    EXPECT_EQ(edges.front().firstSpan, 0);
    EXPECT_EQ(edges.back().firstSpan, static_cast<int32_t>(spans.size()));
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        EXPECT_LT(edges[k].y, edges[k + 1].y);
        // A band's runs lie between its firstSpan and that of the next edge; equal values mean an
        // empty band, which is allowed only in the middle.
        const bool empty = edges[k].firstSpan == edges[k + 1].firstSpan;
        if (k == 0 || k + 2 == edges.size()) {
            EXPECT_FALSE(empty) << "first or last band empty";
        }
        if (k > 0) {
            const auto previous = spans.begin() + edges[k - 1].firstSpan;
            const auto first = spans.begin() + edges[k].firstSpan;
            const auto last = spans.begin() + edges[k + 1].firstSpan;
            // Lengths are compared first, because std::equal takes as many runs from the previous
            // band as this one has.
            EXPECT_FALSE(first - previous == last - first && std::equal(first, last, previous))
                << "equal neighbouring bands at row " << edges[k].y;
        }
    }
    // The text length before and after shows whether checkShape wrote anything, even if the
    // recorder already held text.
    const size_t logged = logger.info.size();
    EXPECT_TRUE(banded.checkShape());
    EXPECT_EQ(logger.info.size(), logged) << "sub-optimal answer";
}

class RegionModelTest : public RegionLeakTest {};

TEST_F(RegionModelTest, RandomPairsMatchThePixelSetModel) {
    ScopedInfoRecorder log;
    Generator generate(20261229);
    int failures = 0;
    // Stops after five failing pairs, so a broken operation does not flood the log with thousands
    // of reports.
    for (int pair = 0; pair < 10000 && failures < 5; ++pair) {
        const std::vector<int32_t> xPool = generate.Pool();
        const std::vector<int32_t> yPool = generate.Pool();
        // Both shapes draw from the same pools, which makes shared edges and touching regions
        // likely.
        const Shape shapeA = generate.Region(xPool, yPool);
        const Shape shapeB = generate.Region(xPool, yPool);
        const RessHandle a = Make(shapeA);
        const RessHandle b = Make(shapeB);
        // The operands must be canonical themselves, or a bad answer could stem from a bad input.
        for (const RessHandle* operand : {&a, &b}) {
            if (const RessImpl_MRess* banded = BandedOf(*operand)) ExpectCanonical(*banded, log.logger());
        }

        Grid grid;
        AddCoordinates(shapeA, grid.xs, grid.ys);
        AddCoordinates(shapeB, grid.xs, grid.ys);
        for (std::vector<int32_t>* axis : {&grid.xs, &grid.ys}) {
            std::sort(axis->begin(), axis->end());
            axis->erase(std::unique(axis->begin(), axis->end()), axis->end());
        }
        const Pixels inA = PixelsOf(shapeA, grid);
        const Pixels inB = PixelsOf(shapeB, grid);

        // Passing expectations add no parts to the result, so a higher count after the checks
        // marks this pair as failing.
        const int failedBefore = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();

        bool share = false;
        for (size_t cell = 0; cell < inA.size(); ++cell) share = share || (inA[cell] && inB[cell]);
        EXPECT_EQ(a->Intersects(*b), share);
        EXPECT_EQ(b->Intersects(*a), share);
        EXPECT_EQ(a->Area(), AreaOf(inA, grid));
        EXPECT_EQ(b->Area(), AreaOf(inB, grid));

        // Every cell's first pixel and the pixel diagonally before it.
        for (size_t j = 0; j < grid.ys.size(); ++j) {
            for (size_t i = 0; i < grid.xs.size(); ++i) {
                for (int32_t back : {0, 1}) {
                    // The loops include the last coordinate of each axis, so this also tests that
                    // right and bottom ends are exclusive: the point on the end is outside, while
                    // the one before it may be inside.
                    const int32_t x = grid.xs[i] - back;
                    const int32_t y = grid.ys[j] - back;
                    if (a->Contains(x, y) != Has(inA, grid, i, j, static_cast<size_t>(back)))
                        ADD_FAILURE() << "Contains (" << x << ", " << y << ")";
                }
            }
        }

        struct Answer {
            const char* name;
            RessHandle region;
            // Takes A's flag first and B's second, whichever operand the operation was called on;
            // hence B - A is written q && !p.
            bool (*rule)(bool, bool);
        };
        // All eight answers are computed before the first is checked, so a failure report can show
        // them together. The symmetric operations run in both orders because the two operands may
        // take different paths.
        const Answer answers[] = {
            {"A & B", a->Intersect(*b), [](bool p, bool q) { return p && q; }},
            {"B & A", b->Intersect(*a), [](bool p, bool q) { return p && q; }},
            {"A | B", a->Unite(*b), [](bool p, bool q) { return p || q; }},
            {"B | A", b->Unite(*a), [](bool p, bool q) { return p || q; }},
            {"A - B", a->Subtract(*b), [](bool p, bool q) { return p && !q; }},
            {"B - A", b->Subtract(*a), [](bool p, bool q) { return q && !p; }},
            {"A ^ B", a->SymmetricDifference(*b), [](bool p, bool q) { return p != q; }},
            {"B ^ A", b->SymmetricDifference(*a), [](bool p, bool q) { return p != q; }},
        };
        for (const Answer& answer : answers) {
            SCOPED_TRACE(answer.name);
            Pixels expected(inA.size());
            bool any = false;
            for (size_t cell = 0; cell < expected.size(); ++cell) {
                expected[cell] = answer.rule(inA[cell], inB[cell]);
                any = any || expected[cell];
            }
            // The model decides whether the answer is empty. The check must leave the round here,
            // since an empty answer has no region to read.
            if (!any) {
                EXPECT_FALSE(answer.region) << "an empty answer must be a null handle";
                continue;
            }
            ASSERT_TRUE(answer.region);
            if (const RessImpl_MRess* banded = BandedOf(answer.region)) {
                ExpectCanonical(*banded, log.logger());
            } else {
                EXPECT_NE(dynamic_cast<const RessImpl_Rect*>(answer.region.get()), nullptr);
            }
            Pixels got;
            ASSERT_TRUE(RegionPixels(*answer.region, grid, got)) << "a boundary off the operands' grid";
            EXPECT_TRUE(got == expected);
            EXPECT_EQ(answer.region->Area(), AreaOf(expected, grid));
            // Picks one random cell and tests its first pixel; remainder and quotient by Columns()
            // give back column and row. The draw depends on the model alone, so the regions'
            // answers cannot shift the random sequence.
            const size_t cell = static_cast<size_t>(generate.Uniform(0, static_cast<int>(expected.size()) - 1));
            EXPECT_EQ(answer.region->Contains(grid.xs[cell % grid.Columns()], grid.ys[cell / grid.Columns()]),
                      expected[cell] != 0);
        }
        if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != failedBefore) {
            // Counts failing pairs, not single failed checks, and then describes both operands and
            // every answer so the case can be rebuilt by hand.
            ++failures;
            std::string text = "pair " + std::to_string(pair) + ": A " + Describe(a) + ", B " + Describe(b);
            for (const Answer& answer : answers) {
                text += "\n  " + std::string(answer.name) + " = " + Describe(answer.region);
            }
            ADD_FAILURE() << text;
        }
    }
    // No operation in the whole run may have logged anything, not just the calls to checkShape.
    EXPECT_EQ(log.logger().info, "");
}

}  // namespace
}  // namespace RegionTest
