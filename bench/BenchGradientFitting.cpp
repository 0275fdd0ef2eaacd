// The editor's colour functions: `Sample` of a 16-segment stitching function
// at a million parameters, and the fitting of every one-input shading
// function of the corpus into exponential segments, per function.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GBuffer.h"
#include "GException.h"
#include "GOFunctionType4.h"
#include "GOObjectFactory.h"
#include "GPathName.h"
#include "GradientStopModel.h"
#include "ShadingCorpusFunctions.h"

namespace {

// Times two operations on colour functions: sampling a synthetic stitching function, and fitting
// the functions gathered from the corpus. The sampling benchmark builds its own input, while the
// fitting one takes its input from CorpusShadingFunctions, which starts the layers and opens the
// documents on its first call and returns the same list afterwards. Both report items per second,
// an item being one parameter in the first and one fit in the second.
void BM_GradientStitchingSample(benchmark::State& state) {
    // Four outputs, sixteen segments of curved interpolation.
    KvelPaint::StitchingColorFunction function(4, 16);
    for (size_t i = 0; i < function.GetFunctions().size(); ++i) {
        const float c0[4] = {0.1f * (i % 3), 0.2f, 0.05f * (i % 7), 1};
        const float c1[4] = {0.9f, 0.1f * (i % 5), 0.3f, 0};
        // The exponent climbs from 0.5 in the first segment to 2.0 in the last, passing 1.0, a
        // straight ramp, at i = 5.
        function.GetFunctions()[i] = std::make_shared<KvelPaint::ExponentialColorFunction>(c0, c1, 4, 0.5 + 0.1 * i);
    }
    constexpr int32_t kCount = 1000000;
    // Room for four floats per parameter, 4,000,000 in all, allocated once so that the loop does
    // not time it.
    std::vector<float> out(static_cast<size_t>(kCount) * 4);
    for (auto _ : state) {
        function.Sample(0, 1, kCount, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// The corpus's shading functions, read once.
std::vector<std::vector<std::shared_ptr<KvelPaint::ColorFunction>>>& CorpusShadingFunctions() {
    static auto* functions = [] {
        RegisterFileLayer();
        InitializeObjectLayer();
        // An existing factory is kept, so objects already using it are not cut off from it.
        if (!GOObjectFactory::GetInstance()) GOObjectFactory::SetInstance(new GOObjectFactory());
        GOFunctionType4::InitOperatorTable();
        auto* all = new std::vector<std::vector<std::shared_ptr<KvelPaint::ColorFunction>>>();
        // Static, so a copy of each opened document lasts until the program exits instead of
        // ending with the loop body.
        static std::vector<GADoc> open;
        for (const std::string& file : ovbench::CorpusFiles()) {
            try {
                GADoc doc(GPathName(file.c_str()), GBuffer(), 0);
                open.push_back(doc);
                int skipped = 0;
                // Functions are added after the whole document has been read, so one that throws
                // GException on the way adds none and the loop moves on to the next file.
                for (auto& parts : kvelpainttest::ShadingColorFunctions(doc, skipped)) all->push_back(parts);
            } catch (const GException&) {
            }
        }
        return all;
    }();
    return *functions;
}

void BM_GradientFitCorpusShadings(benchmark::State& state) {
    const auto& shadings = CorpusShadingFunctions();
    if (shadings.empty()) {
        state.SkipWithError("no shading functions in the corpus");
        return;
    }
    for (auto _ : state) {
        for (const auto& parts : shadings) {
            // A shading with a single function is fitted directly; one with several is fitted
            // jointly into one result, so three parts still count as one item.
            std::shared_ptr<KvelPaint::StitchingColorFunction> fitted =
                parts.size() == 1 ? KvelPaint::FitColorFunction(*parts.front(), false)
                                  : KvelPaint::FitColorFunctions(parts, nullptr, false);
            benchmark::DoNotOptimize(fitted.get());
        }
    }
    // Items are fitted functions: the time per item is the time per fit.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(shadings.size()));
    state.counters["functions"] = static_cast<double>(shadings.size());
}

}  // namespace

BENCHMARK(BM_GradientStitchingSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradientFitCorpusShadings)->Unit(benchmark::kMillisecond);
