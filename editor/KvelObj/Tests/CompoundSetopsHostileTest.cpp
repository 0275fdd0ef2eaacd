// Hostile inputs of the compound set operations, offsets and clean-up:
// each ends in a result or a clear exception, and leaks nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "CompoundSetops.h"
#include "OutlineCleanup.h"
#include "SetopOracle.h"
#include "TException.h"

namespace {

using namespace kvelobjtest;

// A polygon of n points around a circle, every point moved a little.
Ring JaggedCircle(int n, double radius, uint32_t seed) {
    std::mt19937 rng(seed);
    Ring r;
    r.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n, rad = radius + double(rng() % 64);
        r.push_back(PointFromDoubles(rad * std::cos(a), rad * std::sin(a)));
    }
    return r;
}

// The map's runs over a million points take minutes under the sanitizers
// (the benchmark runs them); here the clean-up takes a million points and
// the set operations and offset a hundred thousand.
TEST(CompoundSetopsHostile, MillionPointCompound) {
    const auto big = MakeCompound({JaggedCircle(1000000, 5000000, 1)});
    const std::unique_ptr<Compound> simple(SimplifyCompound(*big, 100));
    ASSERT_NE(simple, nullptr);
    EXPECT_LT(SegmentCount(*simple->begin()), 1000000);
    EXPECT_EQ(OutlineCount(*std::unique_ptr<Compound>(RemoveContained(*big))), 1);
    EXPECT_FALSE(IsRectangle(*big));
    const std::unique_ptr<Compound> round(RoundCompound(*big, 10));
    EXPECT_GT(SegmentCount(*round->begin()), 900000);

    const auto large = MakeCompound({JaggedCircle(100000, 5000000, 2)});
    const auto box = MakeCompound({Box(0, 0, 6000000, 6000000)});
    const std::unique_ptr<Compound> quarter(IntersectCompounds({large.get(), box.get()}));
    ASSERT_NE(quarter, nullptr);
    const double area = Area(ToPaths(*quarter));
    EXPECT_NEAR(area, M_PI * 5.0e6 * 5.0e6 / 4, 0.01 * area);
    const std::unique_ptr<Compound> grown(OffsetCompound(*large, 10000, 0, nullptr));
    ASSERT_NE(grown, nullptr);
    EXPECT_GT(Area(ToPaths(*grown)), Area(ToPaths(*large)));
}

TEST(CompoundSetopsHostile, TenThousandCompounds) {
    std::vector<std::unique_ptr<Compound>> own;
    std::vector<Compound*> in;
    for (int i = 0; i < 10000; ++i) {
        const int32_t x = (i % 100) * 1000, y = (i / 100) * 1000;
        own.push_back(MakeCompound({Box(x, y, x + 1500, y + 1500)}));
        in.push_back(own.back().get());
    }
    const std::unique_ptr<Compound> all(UniteCompounds(in));
    EXPECT_EQ(Area(ToPaths(*all)), 100500.0 * 100500.0);
    // No point is covered by every square.
    const std::unique_ptr<Compound> none(IntersectCompounds(in));
    EXPECT_TRUE(none->IsEmpty());
    const std::unique_ptr<Compound> first(FirstMinusOthers(in));
    EXPECT_EQ(Area(ToPaths(*first)), 1000.0 * 1000.0);
    const std::unique_ptr<Compound> last(LastMinusOthers(in));
    EXPECT_EQ(Area(ToPaths(*last)), 1000.0 * 1000.0);
}

TEST(CompoundSetopsHostile, RepeatedAndCoincidentPoints) {
    const auto point = MakeCompound({{{5, 5}, {5, 5}, {5, 5}}});
    const auto square = MakeCompound({Box(0, 0, 100, 100)});
    const auto again = MakeCompound({Box(0, 0, 100, 100), Box(0, 0, 100, 100)});
    const auto repeated = MakeCompound({{{0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 100}, {100, 100}, {0, 100}}});
    for (Compound* (*op)(const std::vector<Compound*>&) :
         {UniteCompounds, IntersectCompounds, ExcludeCompounds, LastMinusOthers, FirstMinusOthers}) {
        const std::unique_ptr<Compound> a(op({point.get(), square.get()}));
        ASSERT_NE(a, nullptr);
        const std::unique_ptr<Compound> b(op({square.get(), repeated.get(), square.get()}));
        ASSERT_NE(b, nullptr);
        // A compound of one outline twice covers nothing even-odd.
        const std::unique_ptr<Compound> c(op({again.get(), square.get()}));
        ASSERT_NE(c, nullptr);
    }
    // Identical inputs: all of it is covered by all of them.
    const std::unique_ptr<Compound> same(IntersectCompounds({square.get(), repeated.get(), square.get()}));
    EXPECT_EQ(Area(ToPaths(*same)), 10000);
    const std::unique_ptr<Compound> nothing(ExcludeCompounds({square.get(), repeated.get(), square.get()}));
    EXPECT_TRUE(nothing->IsEmpty());
    const std::unique_ptr<Compound> cancelled(UniteCompounds({again.get(), point.get()}));
    EXPECT_TRUE(cancelled->IsEmpty());
    for (int32_t d : {-50, 0, 50}) {
        const std::unique_ptr<Compound> o(OffsetCompound(*point, d, 2, nullptr));
        ASSERT_NE(o, nullptr);
        const std::unique_ptr<Compound> r(OffsetCompound(*repeated, d, 1, nullptr));
        EXPECT_EQ(Area(ToPaths(*r)), d > 0 ? 200.0 * 200 - 2 * 50 * 50 : (100.0 + 2 * d) * (100.0 + 2 * d));
    }
    const std::unique_ptr<Compound> simple(SimplifyCompound(*point, 5));
    const std::unique_ptr<Compound> round(RoundCompound(*point, 5));
    EXPECT_TRUE(round->IsEmpty());
}

TEST(CompoundSetopsHostile, HugeOffsets) {
    const auto square = MakeCompound({Box(0, 0, 100000, 100000)});
    // Growing by 2^30 leaves the map's frame: a clear exception.
    for (int32_t join : {0, 1, 2}) {
        EXPECT_THROW(OffsetCompound(*square, int32_t(1) << 30, join, nullptr), ADT::TAccessException);
        const std::unique_ptr<Compound> gone(OffsetCompound(*square, -(int32_t(1) << 30), join, nullptr));
        ASSERT_NE(gone, nullptr);
        EXPECT_TRUE(gone->IsEmpty());
    }
    const std::unique_ptr<Compound> far(OffsetCompound(*square, 20000000, 0, nullptr));
    ASSERT_NE(far, nullptr);
    EXPECT_FALSE(far->IsEmpty());
    const double huge = 1e300;
    EXPECT_THROW(OffsetCompound(*square, int32_t(1) << 30, 2, &huge), ADT::TAccessException);
}

}  // namespace
