// Finding the end of a large inline image: Flate-coded samples of up to
// 50 MB are offered to the candidate test at eight "EI" positions inside the
// data and once whole, as the parser does. Each try decodes no further than
// the image's size, so the time grows with the size of the data.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "GAFileLayer.h"
#include "GAFlateFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GBuffer.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GOInlineImage.h"
#include "GOObjectFactory.h"

namespace {

void BenchInlineStart() {
    static bool started = [] {
        RegisterFileLayer();
        InitializeObjectLayer();
        if (!GOObjectFactory::GetInstance()) GOObjectFactory::SetInstance(new GOObjectFactory());
        return true;
    }();
    (void)started;
}

void BM_InlineImageAcceptData(benchmark::State& state) {
    BenchInlineStart();
    const int32_t megabytes = static_cast<int32_t>(state.range(0));
    const int32_t width = 1024;
    const int32_t height = megabytes * 1024;
    // Samples that compress only a little, so that the coded data are large.
    GBuffer plain;
    plain.SetLength(width * height);
    uint32_t seed = 12345;
    for (int32_t i = 0; i < plain.Length(); ++i) {
        seed = seed * 1103515245u + 12345u;
        plain.Data()[i] = static_cast<uint8_t>((seed >> 16) & 0x3F);
    }
    GMemoryInStream source(plain);
    std::unique_ptr<GInStream> encoder(GAFlateFilter(1, 1, 1, 8).MakeEncodeStream(source));
    GBuffer coded, chunk;
    while (encoder->Read(chunk, 1 << 20) > 0) coded.Append(chunk);

    GOInlineImage image;
    const GADict dict = image.GetDict();
    dict.Put(GName("W"), GANumber(dict.GetDoc(), width, kGAInline));
    dict.Put(GName("H"), GANumber(dict.GetDoc(), height, kGAInline));
    dict.Put(GName("BPC"), GANumber(dict.GetDoc(), 8, kGAInline));
    dict.Put(GName("CS"), GAName(dict.GetDoc(), GBuffer("G"), kGAInline));
    dict.Put(GName("F"), GAName(dict.GetDoc(), GBuffer("Fl"), kGAInline));
    for (auto _ : state) {
        for (int32_t k = 1; k <= 8; ++k) benchmark::DoNotOptimize(image.AcceptData(coded.Mid(0, coded.Length() / 9 * k)));
        benchmark::DoNotOptimize(image.AcceptData(coded));
    }
    state.counters["coded_MB"] = coded.Length() / 1048576.0;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(plain.Length()));
}
BENCHMARK(BM_InlineImageAcceptData)->Arg(6)->Arg(12)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
