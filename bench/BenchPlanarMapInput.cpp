// The planar map's input side: cutting a contour of n points into
// monotone chains (a zigzag with runs of 50 points, and a spiral whose
// runs are half turns), and computing the fill of a place covered by n
// overlapping transparent objects under a few attributed groups, with and
// without an opaque object halfway down that ends the walk. Chain building
// should grow linearly with n; the fill computation linearly with the
// objects it walks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "TFillPool.h"
#include "TInputStack.h"

namespace {

using namespace GeoMapper;

void BM_ChainBuildingZigzag(benchmark::State& state) {
    TOpaqueElementAttribute a;
    for (auto _ : state) {
        Input::TStack s;
        Input::TPath* p = s.GetRoot()->AddElement(&a);
        p->MoveTo(0, 0);
        for (int64_t i = 1; i < state.range(0); ++i) p->LineTo(int32_t(i), int32_t((i / 50) % 2 ? 50 - i % 50 : i % 50));
        s.body->Finish();
        benchmark::DoNotOptimize(s.body->chainCount);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ChainBuildingZigzag)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity(benchmark::oN);

void BM_ChainBuildingSpiral(benchmark::State& state) {
    TOpaqueElementAttribute a;
    const int64_t n = state.range(0);
    std::vector<ADT::TIntPoint> pts(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = 40 * M_PI * double(i) / double(n), r = 1000 + 1e6 * double(i) / double(n);
        pts[size_t(i)].x = int32_t(std::lround(r * std::cos(t)));
        pts[size_t(i)].y = int32_t(std::lround(r * std::sin(t)));
    }
    for (auto _ : state) {
        Input::TStack s;
        Input::TPath* p = s.GetRoot()->AddElement(&a);
        p->MoveTo(pts[0]);
        for (int64_t i = 1; i < n; ++i) p->LineTo(pts[size_t(i)]);
        s.body->Finish();
        benchmark::DoNotOptimize(s.body->chainCount);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ChainBuildingSpiral)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity(benchmark::oN);

class BenchGroupAttribute : public TGroupAttribute {
public:
    bool IsPassThrough() const override { return false; }
    bool IsIsolated() const override { return false; }
    bool IsKnockout() const override { return false; }
    int32_t GetBlendClass() const override { return 2; }
    int32_t GetOpacityClass() const override { return 2; }
    int32_t GetShapeClass() const override { return 2; }
};

void ComputeFills(benchmark::State& state, bool opaqueHalfway) {
    const int64_t n = state.range(0);
    TTransparentElementAttribute clear;
    TOpaqueElementAttribute opaque;
    BenchGroupAttribute group;
    Input::TStack s;
    std::vector<const Input::TObject*> objects;
    Input::TGroup* g = s.GetRoot();
    for (int64_t i = 0; i < n; ++i) {
        if (i % 100 == 0) g = s.GetRoot()->AddGroup(&group);
        const bool o = opaqueHalfway && i == n / 2;
        Input::TPath* p = g->AddElement(o ? static_cast<TElementAttribute*>(&opaque) : &clear);
        p->MoveTo(-100, -100);
        p->LineTo(100, -100);
        p->LineTo(100, 100);
        objects.push_back(static_cast<const Input::TElement*>(g->children->Tail()->value));
    }
    s.body->Finish();
    TMultiFillPool pool(s.GetRootFlag());
    TFillComputingState st;
    for (const Input::TObject* o : objects) st.Add(o, 1);
    for (auto _ : state) benchmark::DoNotOptimize(st.ComputeFill(pool));
    state.SetComplexityN(n);
}

void BM_ComputeFill(benchmark::State& state) { ComputeFills(state, false); }
BENCHMARK(BM_ComputeFill)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);

void BM_ComputeFillOpaqueHalfway(benchmark::State& state) { ComputeFills(state, true); }
BENCHMARK(BM_ComputeFillOpaqueHalfway)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);

}  // namespace
