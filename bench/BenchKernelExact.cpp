// The geometry kernel's exact numbers and predicates: TBigInt multiply,
// divide and gcd at 1 to 64 words beside GMP, and the segment intersection
// on integer segments (mostly rejected by their boxes, as in a sweep) and
// on exact segments.
#include <benchmark/benchmark.h>

#include <gmp.h>

#include <random>
#include <string>
#include <vector>

#include "TBigInt.h"
#include "TIntSegment.h"
#include "TRatPoint.h"

namespace {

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

// 10,000 random integer segments, every pair of a window of 64.
void BM_KernelIntersectInteger(benchmark::State& state) {
    std::mt19937 random(1);
    std::vector<ADT::TIntSegment> segments;
    for (int32_t i = 0; i < 10000; ++i) {
        ADT::TIntPoint a, b;
        a.x = static_cast<int32_t>(random() % 100000), a.y = static_cast<int32_t>(random() % 100000);
        b.x = a.x + static_cast<int32_t>(random() % 2000) - 1000, b.y = a.y + static_cast<int32_t>(random() % 2000) - 1000;
        segments.push_back(ADT::TIntSegment::FromPoints(a, b));
    }
    int64_t pairs = 0;
    for (auto _ : state) {
        int64_t met = 0;
        ADT::TRatPoint p;
        for (size_t i = 0; i + 64 < segments.size(); ++i)
            for (size_t j = i + 1; j < i + 64; ++j) met += ADT::Intersect(segments[i], segments[j], p) != 0;
        benchmark::DoNotOptimize(met);
        pairs = static_cast<int64_t>(segments.size() - 64) * 63;
    }
    state.SetItemsProcessed(state.iterations() * pairs);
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

}  // namespace

BENCHMARK(BM_KernelBigInt)->ArgsProduct({{1, 4, 16, 64}, {0, 1, 2}});
BENCHMARK(BM_GmpBigInt)->ArgsProduct({{1, 4, 16, 64}, {0, 1, 2}});
BENCHMARK(BM_KernelIntersectInteger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelIntersectExact);
