// Colours of action settings stored one by one in the repository of a
// container document (saving disabled, as an action-list file holds it), at
// 250, 500 and 1,000 colours: the time per colour shows whether each store
// costs more as the repository grows.
#include <benchmark/benchmark.h>

#include <memory>

#include "GADict.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOCMYKValue.h"
#include "GOColorSpec.h"
#include "GOContainerFile.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GOValueDict.h"
#include "GOVisitorBase.h"

namespace {

void BM_ContainerStoresColours(benchmark::State& state) {
    RegisterFileLayer();
    if (!GOInitialize()) {
        state.SkipWithError("the object model did not start");
        return;
    }
    const int32_t count = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<GODocument> document(new GODocument(true));
        GOContainerFile container(document.get(), GRectBase<double>(0, 0, 500, 500), false, false);
        GOValueDict stored(GADict(document->GetGADoc(), kGADirect));
        int32_t key = 0;
        for (int32_t i = 0; i < count; ++i) {
            const GOColorSpec color(GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(),
                                    new GOCMYKValue(i / double(count), 0, 0, 0));
            GOVisitorBase::SaveColor(stored, &container, key, GBuffer("3200"), color);
        }
        container.Flush();
        benchmark::DoNotOptimize(key);
    }
    state.counters["per_colour_us"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    GOTerminate();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

}  // namespace

BENCHMARK(BM_ContainerStoresColours)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
