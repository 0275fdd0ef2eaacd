// The rasteriser's function evaluators beside the engine's own, on the same
// function objects: sampled functions of one and three inputs, linear and
// cubic, exponential, stitching and calculator functions. Each benchmark
// evaluates both a quarter of a million times per iteration (the cubic
// function of three inputs a hundredth of that) and reports the
// evaluations per second of each and their ratio (rasteriser / engine).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FunctionFactory.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOFunction.h"
#include "GOFunctionType4.h"
#include "GOObjectFactory.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GTable.h"

namespace {

constexpr int64_t kRasterEvaluations = 250000;

class RasterFunctionBenchEngine {
public:
    // fDoc is constructed before this body runs, but it is opened only after the layers, the
    // factory and the operator table have been set up. A factory that is already installed is left
    // in place.
    RasterFunctionBenchEngine() {
        RegisterFileLayer();
        InitializeObjectLayer();
        if (!GOObjectFactory::GetInstance()) GOObjectFactory::SetInstance(new GOObjectFactory());
        GOFunctionType4::InitOperatorTable();
        fDoc.Open();
    }
    GADoc& Doc() { return fDoc; }

private:
    GADoc fDoc;
};

// One engine serves all the benchmarks here. It is never deleted, so the objects made in its
// document are not torn down during exit.
RasterFunctionBenchEngine& RasterBenchEngine() {
    static RasterFunctionBenchEngine* engine = new RasterFunctionBenchEngine();
    return *engine;
}

GAArray RasterBenchNumbers(const GADoc& doc, const std::vector<double>& values) {
    GAArray array(doc, kGADirect);
    for (double v : values) array.Append(GANumber(doc, v, kGADirect));
    return array;
}

// Holds the entries common to the function types built here. The domain lists a lower and an upper
// bound for each input in turn.
GADict RasterBenchDict(const GADoc& doc, int type, const std::vector<double>& domain) {
    GADict dict(doc, kGADirect);
    dict.Put(GName("FunctionType"), GANumber(doc, type, kGADirect));
    dict.Put(GName("Domain"), RasterBenchNumbers(doc, domain));
    return dict;
}

// A sampled function of `inputs` inputs of `side` samples each and four
// 8-bit outputs.
GAObject RasterBenchSampled(int inputs, int side, int order) {
    GADoc& doc = RasterBenchEngine().Doc();
    std::vector<double> domain;
    std::vector<double> size;
    int points = 1;
    for (int i = 0; i < inputs; ++i) {
        // Three inputs of 17 samples give a domain of three pairs, 17 * 17 * 17 = 4913 points and,
        // at four bytes a point, 19652 bytes of data.
        domain.insert(domain.end(), {0, 1});
        size.push_back(side);
        points *= side;
    }
    GBuffer data;
    data.SetLength(points * 4);
    // The i / 7 term keeps the bytes from repeating every 256, as i * 37 alone would. Byte 7 is
    // 259 + 1 = 260, cut to 4.
    for (int32_t i = 0; i < data.Length(); ++i) data.Data()[i] = static_cast<uint8_t>((i * 37 + i / 7) & 255);
    GADict dict = RasterBenchDict(doc, 0, domain);
    // A sampled function takes its number of outputs from the pairs in Range, so these four pairs
    // must match the four bytes per point above.
    dict.Put(GName("Range"), RasterBenchNumbers(doc, {0, 1, 0, 1, 0, 1, 0, 1}));
    dict.Put(GName("Size"), RasterBenchNumbers(doc, size));
    dict.Put(GName("BitsPerSample"), GANumber(doc, 8, kGADirect));
    dict.Put(GName("Order"), GANumber(doc, order, kGADirect));
    // The filter table is empty, so the samples are stored as they are. PDF requires streams to be
    // indirect objects.
    return GAStream(doc, dict, data, GTable<GAFilter>(), kGAIndirect);
}

GAObject RasterBenchExponential(double c0, double c1) {
    GADoc& doc = RasterBenchEngine().Doc();
    GADict dict = RasterBenchDict(doc, 2, {0, 1});
    // Each output is C0 + x^N * (C1 - C0). With c0 = 0 and c1 = 1 the outputs are x^2.2, 1 -
    // x^2.2, x^2.2 again and a constant 0.5.
    dict.Put(GName("C0"), RasterBenchNumbers(doc, {c0, c1, c0, 0.5}));
    dict.Put(GName("C1"), RasterBenchNumbers(doc, {c1, c0, c1, 0.5}));
    dict.Put(GName("N"), GANumber(doc, 2.2, kGADirect));
    GAObject object = dict;
    object.ChangeMode(kGAIndirect, doc);
    return object;
}

GAObject RasterBenchStitching() {
    GADoc& doc = RasterBenchEngine().Doc();
    GADict dict = RasterBenchDict(doc, 3, {0, 1});
    GAArray functions(doc, kGADirect);
    functions.Append(RasterBenchExponential(0, 1));
    functions.Append(RasterBenchExponential(1, 0.2));
    functions.Append(RasterBenchExponential(0.2, 0.8));
    dict.Put(GName("Functions"), functions);
    // Three functions need two bounds and three Encode pairs. The last pair is reversed: an input
    // of 0.7 lies a quarter of the way from 0.6 to 1 and reaches the third function as 0.75.
    dict.Put(GName("Bounds"), RasterBenchNumbers(doc, {0.3, 0.6}));
    dict.Put(GName("Encode"), RasterBenchNumbers(doc, {0, 1, 0, 1, 1, 0}));
    GAObject object = dict;
    object.ChangeMode(kGAIndirect, doc);
    return object;
}

GAObject RasterBenchCalculator() {
    GADoc& doc = RasterBenchEngine().Doc();
    // Both branches leave four values, as the output count demands. An input of 0.75 becomes 0.5
    // and yields 0.1, 0.45, 0, 0.05; an input of 0.25 also becomes 0.5 and yields 0.05, 0.225, 0,
    // 0.025.
    GSharedObject<GOFunction> f(GOObjectFactory::GetInstance()->CreateCalculatorFunction(
        doc, 1, 4,
        GString("{ dup 0.5 gt { 0.5 sub 2 mul dup 0.2 mul exch dup 0.9 mul exch dup 0 mul exch 0.1 mul } "
                "{ 2 mul dup 0.1 mul exch dup 0.45 mul exch 0 exch 0.05 mul } ifelse }")));
    return f->GetObject();
}

// The rasteriser's function is created from the engine's one, so both sides evaluate the same
// object. Creation happens before the loop and is not timed.
void RasterBenchCompare(benchmark::State& state, const GAObject& object, int64_t count = kRasterEvaluations) {
    GSharedObject<GOFunction> engine(GOObjectFactory::GetInstance()->CreateFunction(object));
    VOZOrivu::FunctionFactory factory;
    const std::shared_ptr<VOZOrivu::Function> raster = factory.Create(engine.Get());
    if (!engine || !raster) {
        state.SkipWithError("no function");
        return;
    }
    const int32_t m = raster->m;
    std::vector<double> in(static_cast<size_t>(m));
    std::vector<double> out(static_cast<size_t>(raster->n));
    GTable<double> engineIn;
    engineIn.SetCount(m);
    GTable<double> engineOut;
    double rasterSeconds = 0;
    double engineSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int64_t i = 0; i < count; ++i) {
            // Input k is ten bits of i, taken 5 * k bits up and scaled to 0 to 1 inclusive, which
            // stays inside the domains used here. For i = 1000 the inputs are 1000 / 1023, 31 /
            // 1023 and 0. With 250000 evaluations the third input stays below 0.24.
            for (int32_t k = 0; k < m; ++k) in[k] = static_cast<double>((i >> (5 * k)) & 1023) / 1023.0;
            raster->Evaluate(in.data(), out.data());
        }
        benchmark::DoNotOptimize(out.data());
        const auto middle = std::chrono::steady_clock::now();
        for (int64_t i = 0; i < count; ++i) {
            // The inputs must be formed exactly as in the loop above, so that both sides see the
            // same points and carry the same filling cost.
            for (int32_t k = 0; k < m; ++k) engineIn[k] = static_cast<double>((i >> (5 * k)) & 1023) / 1023.0;
            engine->Evaluate(engineIn, engineOut);
        }
        benchmark::DoNotOptimize(engineOut.Data());
        const auto end = std::chrono::steady_clock::now();
        rasterSeconds += std::chrono::duration<double>(middle - start).count();
        engineSeconds += std::chrono::duration<double>(end - middle).count();
    }
    // Three iterations of 250000 give 750000 evaluations for each side, not for the two together.
    const double evaluations = static_cast<double>(state.iterations() * count);
    state.counters["raster_per_s"] = evaluations / rasterSeconds;
    state.counters["engine_per_s"] = evaluations / engineSeconds;
    // Time over time in this order equals the rasteriser's rate over the engine's, so a value
    // above 1 means the rasteriser is faster.
    state.counters["ratio"] = engineSeconds / rasterSeconds;
}

void BM_RasterFunctionSampled1Linear(benchmark::State& state) { RasterBenchCompare(state, RasterBenchSampled(1, 256, 1)); }
void BM_RasterFunctionSampled1Cubic(benchmark::State& state) { RasterBenchCompare(state, RasterBenchSampled(1, 256, 3)); }
void BM_RasterFunctionSampled3Linear(benchmark::State& state) { RasterBenchCompare(state, RasterBenchSampled(3, 17, 1)); }
// Every evaluation reduces the whole grid with splines along each input.
void BM_RasterFunctionSampled3Cubic(benchmark::State& state) {
    // A hundredth of the usual count, 2500 evaluations, keeps the run short.
    RasterBenchCompare(state, RasterBenchSampled(3, 17, 3), kRasterEvaluations / 100);
}
void BM_RasterFunctionExponential(benchmark::State& state) { RasterBenchCompare(state, RasterBenchExponential(0, 1)); }
void BM_RasterFunctionStitching(benchmark::State& state) { RasterBenchCompare(state, RasterBenchStitching()); }
void BM_RasterFunctionCalculator(benchmark::State& state) { RasterBenchCompare(state, RasterBenchCalculator()); }

// The time printed for a benchmark spans both evaluators; only the counters tell them apart.
BENCHMARK(BM_RasterFunctionSampled1Linear)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RasterFunctionSampled1Cubic)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RasterFunctionSampled3Linear)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RasterFunctionSampled3Cubic)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RasterFunctionExponential)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RasterFunctionStitching)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RasterFunctionCalculator)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
