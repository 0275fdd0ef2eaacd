// The geometry kernel's exact numbers and predicates: TBigInt multiply,
// divide and gcd at 1 to 64 words beside GMP, and the segment intersection
// on integer segments (mostly rejected by their boxes, as in a sweep) and
// on exact segments, the side of a point and the sweep order, each beside
// CGAL's exact kernel (exact predicates and constructions).
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/intersections.h>
#include <benchmark/benchmark.h>

#include <gmp.h>

#include <random>
#include <string>
#include <vector>

#include "TBigInt.h"
#include "TIntSegment.h"
#include "TRatPoint.h"

namespace {

using BenchExactCgal = CGAL::Exact_predicates_exact_constructions_kernel;

std::string BenchExactHex(std::mt19937& random, int64_t words) {
    std::string hex;
    char buffer[16];
    for (int64_t i = 0; i < words; ++i) {
        std::snprintf(buffer, sizeof buffer, "%08x", static_cast<uint32_t>(random() | (i == 0 ? 0x80000000u : 0)));
        hex += buffer;
    }
    return hex;
}

// Arguments: words, operation (0 multiply, 1 divide, 2 gcd).
void BM_KernelBigInt(benchmark::State& state) {
    std::mt19937 random(static_cast<uint32_t>(state.range(0)));
    const ADT::TBigInt a{ADT::TBigInt::Value("0x" + BenchExactHex(random, 2 * state.range(0)))};
    const ADT::TBigInt b{ADT::TBigInt::Value("0x" + BenchExactHex(random, state.range(0)))};
    for (auto _ : state) {
        switch (state.range(1)) {
            case 0: benchmark::DoNotOptimize(a * b); break;
            case 1: benchmark::DoNotOptimize(ADT::TBigInt::Quotient(a, b)); break;
            default: benchmark::DoNotOptimize(ADT::TBigInt::Gcd(a, b));
        }
    }
}

void BM_GmpBigInt(benchmark::State& state) {
    std::mt19937 random(static_cast<uint32_t>(state.range(0)));
    mpz_t a, b, r;
    mpz_inits(a, b, r, nullptr);
    mpz_set_str(a, BenchExactHex(random, 2 * state.range(0)).c_str(), 16);
    mpz_set_str(b, BenchExactHex(random, state.range(0)).c_str(), 16);
    for (auto _ : state) {
        switch (state.range(1)) {
            case 0: mpz_mul(r, a, b); break;
            case 1: mpz_tdiv_q(r, a, b); break;
            default: mpz_gcd(r, a, b);
        }
        benchmark::DoNotOptimize(r);
    }
    mpz_clears(a, b, r, nullptr);
}

// 10,000 random integer segments.
std::vector<ADT::TIntSegment> BenchExactSegments() {
    std::mt19937 random(1);
    std::vector<ADT::TIntSegment> segments;
    for (int32_t i = 0; i < 10000; ++i) {
        ADT::TIntPoint a, b;
        a.x = static_cast<int32_t>(random() % 100000), a.y = static_cast<int32_t>(random() % 100000);
        b.x = a.x + static_cast<int32_t>(random() % 2000) - 1000, b.y = a.y + static_cast<int32_t>(random() % 2000) - 1000;
        segments.push_back(ADT::TIntSegment::FromPoints(a, b));
    }
    return segments;
}

BenchExactCgal::Segment_2 BenchExactToCgal(const ADT::TIntSegment& s) {
    return {BenchExactCgal::Point_2(s.x, s.y), BenchExactCgal::Point_2(s.EndX(), s.EndY())};
}

// Every pair of a window of 64 of the segments: `meets` counts the pairs
// that meet.
template <class Segment, class Meets>
void BenchExactPairs(benchmark::State& state, const std::vector<Segment>& segments, Meets meets) {
    for (auto _ : state) {
        int64_t met = 0;
        for (size_t i = 0; i + 64 < segments.size(); ++i)
            for (size_t j = i + 1; j < i + 64; ++j) met += meets(segments[i], segments[j]);
        benchmark::DoNotOptimize(met);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segments.size() - 64) * 63);
}

void BM_KernelIntersectInteger(benchmark::State& state) {
    ADT::TRatPoint p;
    BenchExactPairs(state, BenchExactSegments(), [&](const ADT::TIntSegment& s, const ADT::TIntSegment& t) {
        return ADT::Intersect(s, t, p) != 0;
    });
}

// The same pairs with CGAL's intersection (its point made, as ours is).
void BM_CgalIntersectInteger(benchmark::State& state) {
    std::vector<BenchExactCgal::Segment_2> segments;
    for (const ADT::TIntSegment& s : BenchExactSegments()) segments.push_back(BenchExactToCgal(s));
    BenchExactPairs(state, segments, [](const BenchExactCgal::Segment_2& s, const BenchExactCgal::Segment_2& t) {
        return static_cast<bool>(CGAL::intersection(s, t));
    });
}

// The side of the next segment's start against each segment.
void BM_KernelSideOfPoint(benchmark::State& state) {
    const std::vector<ADT::TIntSegment> segments = BenchExactSegments();
    for (auto _ : state) {
        int64_t sum = 0;
        for (size_t i = 0; i + 1 < segments.size(); ++i) sum += ADT::SideOfPoint(segments[i], segments[i + 1].Start());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segments.size() - 1));
}

void BM_CgalOrientation(benchmark::State& state) {
    std::vector<BenchExactCgal::Segment_2> segments;
    for (const ADT::TIntSegment& s : BenchExactSegments()) segments.push_back(BenchExactToCgal(s));
    for (auto _ : state) {
        int64_t sum = 0;
        for (size_t i = 0; i + 1 < segments.size(); ++i)
            sum += CGAL::orientation(segments[i].source(), segments[i].target(), segments[i + 1].source());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segments.size() - 1));
}

// Segments across one sweep line, ordered pairwise at it, with a common
// crossing every fourth pair (the tie the sweep breaks by slope).
std::vector<ADT::TIntSegment> BenchExactSweepSegments() {
    std::mt19937 random(2);
    std::vector<ADT::TIntSegment> segments;
    for (int32_t i = 0; i < 1024; ++i) {
        ADT::TIntPoint a, b;
        const int32_t x = i % 4 == 0 ? 500 : static_cast<int32_t>(random() % 1000);
        const int32_t dx = static_cast<int32_t>(random() % 200) - 100, dy = 1 + static_cast<int32_t>(random() % 100);
        a.x = x - dx, a.y = -dy, b.x = x + dx, b.y = dy;
        segments.push_back(ADT::TIntSegment::FromPoints(a, b));
    }
    return segments;
}

void BM_KernelCompareAtSweep(benchmark::State& state) {
    const std::vector<ADT::TIntSegment> segments = BenchExactSweepSegments();
    ADT::TIntPoint at;
    at.x = 700;
    for (auto _ : state) {
        int64_t sum = 0;
        for (size_t i = 0; i + 1 < segments.size(); ++i) sum += ADT::CompareAtSweep(segments[i], segments[i + 1], at, 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segments.size() - 1));
}

// CGAL orders segments along a vertical line: the same segments with x and y
// exchanged, at the same height.
void BM_CgalCompareAtSweep(benchmark::State& state) {
    std::vector<BenchExactCgal::Segment_2> segments;
    for (const ADT::TIntSegment& s : BenchExactSweepSegments())
        segments.emplace_back(BenchExactCgal::Point_2(s.y, s.x), BenchExactCgal::Point_2(s.EndY(), s.EndX()));
    const BenchExactCgal::Point_2 at(0, 700);
    for (auto _ : state) {
        int64_t sum = 0;
        for (size_t i = 0; i + 1 < segments.size(); ++i) sum += CGAL::compare_y_at_x(at, segments[i], segments[i + 1]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segments.size() - 1));
}

// Crossing segments between exact points with three-word coordinates.
void BM_KernelIntersectExact(benchmark::State& state) {
    const ADT::TBigInt big = ADT::TBigInt(1).ShiftLeft(70);
    const ADT::TRatSegment s(ADT::TRatPoint(ADT::TBigInt(0), ADT::TBigInt(0), ADT::TBigInt(3)),
                             ADT::TRatPoint(big, big, ADT::TBigInt(7)));
    const ADT::TRatSegment t(ADT::TRatPoint(ADT::TBigInt(0), big, ADT::TBigInt(5)),
                             ADT::TRatPoint(big, ADT::TBigInt(0), ADT::TBigInt(11)));
    for (auto _ : state) {
        ADT::TRatPoint p;
        benchmark::DoNotOptimize(ADT::TRatSegment::Intersect(s, t, p));
    }
}

// The same segments between CGAL's exact points.
void BM_CgalIntersectExact(benchmark::State& state) {
    using FT = BenchExactCgal::FT;
    const FT big = CGAL::ipower(FT(2), 70);
    const BenchExactCgal::Segment_2 s(BenchExactCgal::Point_2(0, 0), BenchExactCgal::Point_2(big / 7, big / 7));
    const BenchExactCgal::Segment_2 t(BenchExactCgal::Point_2(FT(0), big / 5), BenchExactCgal::Point_2(big / 11, FT(0)));
    for (auto _ : state) {
        const auto meet = CGAL::intersection(s, t);
        // Its exact value, as ours is: a lazy point would be worked out
        // only when read.
        if (meet) benchmark::DoNotOptimize(CGAL::exact(boost::get<BenchExactCgal::Point_2>(*meet)));
    }
}

}  // namespace

BENCHMARK(BM_KernelBigInt)->ArgsProduct({{1, 4, 16, 64}, {0, 1, 2}});
BENCHMARK(BM_GmpBigInt)->ArgsProduct({{1, 4, 16, 64}, {0, 1, 2}});
BENCHMARK(BM_KernelIntersectInteger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalIntersectInteger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelSideOfPoint);
BENCHMARK(BM_CgalOrientation);
BENCHMARK(BM_KernelCompareAtSweep);
BENCHMARK(BM_CgalCompareAtSweep);
BENCHMARK(BM_KernelIntersectExact);
BENCHMARK(BM_CgalIntersectExact);
