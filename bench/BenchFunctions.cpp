// A calculator function and a sampled function evaluated a million times
// each: the program is compiled and the sample table read at the first
// evaluation only, so the rest is the evaluation itself.
#include <benchmark/benchmark.h>

#include <cstdint>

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

constexpr int64_t kEvaluations = 1000000;

// A tint transform of the usual kind: one tint into four CMYK components,
// with a branch.
const char* const kBenchCalculatorProgram =
    "{ dup 0.5 gt { 0.5 sub 2 mul dup 0.2 mul exch dup 0.9 mul exch dup 0 mul exch 0.1 mul } "
    "{ 2 mul dup 0.1 mul exch dup 0.45 mul exch 0 exch 0.05 mul } ifelse }";

// The engine started once for all function benchmarks, with one new
// document that holds the functions.
class BenchFunctionEngine {
public:
    BenchFunctionEngine() {
        RegisterFileLayer();
        InitializeObjectLayer();
        GOObjectFactory::SetInstance(new GOObjectFactory());
        GOFunctionType4::InitOperatorTable();
        fDoc.Open();
    }
    GADoc& Doc() { return fDoc; }

private:
    GADoc fDoc;
};

BenchFunctionEngine& BenchEngine() {
    static BenchFunctionEngine* engine = new BenchFunctionEngine();
    return *engine;
}

GAArray BenchNumbers(const GADoc& doc, std::initializer_list<double> values) {
    GAArray array(doc, kGADirect);
    for (double v : values) array.Append(GANumber(doc, v, kGADirect));
    return array;
}

void BM_CalculatorFunction(benchmark::State& state) {
    GADoc& doc = BenchEngine().Doc();
    GSharedObject<GOFunction> f(
        GOObjectFactory::GetInstance()->CreateCalculatorFunction(doc, 1, 4, GString(kBenchCalculatorProgram)));
    GTable<double> in;
    in.Append(0.0);
    GTable<double> out;
    for (auto _ : state) {
        for (int64_t i = 0; i < kEvaluations; ++i) {
            in[0] = static_cast<double>(i & 1023) / 1023.0;
            f->Evaluate(in, out);
        }
        benchmark::DoNotOptimize(out.Data());
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_CalculatorFunction)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SampledFunction(benchmark::State& state) {
    GADoc& doc = BenchEngine().Doc();
    // Two inputs on a 33 x 33 grid, three 8-bit outputs: a typical
    // colour-conversion table.
    const int32_t side = 33;
    GBuffer data;
    data.SetLength(side * side * 3);
    for (int32_t i = 0; i < data.Length(); ++i) data.Data()[i] = static_cast<uint8_t>((i * 37) & 255);
    GADict dict(doc, kGADirect);
    dict.Put(GName("FunctionType"), GANumber(doc, 0, kGADirect));
    dict.Put(GName("Domain"), BenchNumbers(doc, {0, 1, 0, 1}));
    dict.Put(GName("Range"), BenchNumbers(doc, {0, 1, 0, 1, 0, 1}));
    dict.Put(GName("Size"), BenchNumbers(doc, {side, side}));
    dict.Put(GName("BitsPerSample"), GANumber(doc, 8, kGADirect));
    const GAStream stream(doc, dict, data, GTable<GAFilter>(), kGAIndirect);
    GSharedObject<GOFunction> f(GOObjectFactory::GetInstance()->CreateFunction(stream));
    GTable<double> in;
    in.Append(0.0);
    in.Append(0.0);
    GTable<double> out;
    for (auto _ : state) {
        for (int64_t i = 0; i < kEvaluations; ++i) {
            in[0] = static_cast<double>(i & 1023) / 1023.0;
            in[1] = static_cast<double>((i >> 10) & 1023) / 1023.0;
            f->Evaluate(in, out);
        }
        benchmark::DoNotOptimize(out.Data());
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_SampledFunction)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
