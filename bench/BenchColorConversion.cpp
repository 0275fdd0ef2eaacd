// Managed colour conversions from sRGB to the PostScript interpreter's CMYK:
// a converter asked for per colour, as conversions of single colours do,
// with the colour engine's transforms kept between calls and with them
// built afresh each time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "GCColorSpace.h"
#include "GCConverter.h"
#include "GCSettingsContext.h"
#include "GICCProfileReader.h"
#include "GPathName.h"
#include "GTable.h"

namespace {

const char kBenchSRGB[] = "/usr/share/color/icc/sRGB.icc";
const char kBenchCMYK[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

void BenchConvertPerColour(benchmark::State& state, bool releaseTransforms) {
    if (!std::filesystem::exists(kBenchSRGB) || !std::filesystem::exists(kBenchCMYK)) {
        state.SkipWithError("the Debian ICC profiles are not installed");
        return;
    }
    GCColorManagement::Start();
    GCConverterFactory::Install(1);
    GICCProfileReader source{GPathName(kBenchSRGB)};
    GICCProfileReader target{GPathName(kBenchCMYK)};
    GCDeviceRGB rgb;
    GCDeviceCMYK cmyk;
    GCConversionDescription d;
    d.source.space = &rgb;
    d.source.profile = &source;
    d.target = &cmyk;
    d.targetProfile = &target;
    d.renderingIntent = 1;
    GTable<double> in;
    in.Append(0.2);
    in.Append(0.6);
    in.Append(0.9);
    GTable<double> out;
    for (auto _ : state) {
        if (releaseTransforms) GCConverterFactory::Release();
        std::shared_ptr<GCConverter> converter = GCConverterFactory::Installed()->MakeManagedConverter(d);
        converter->Convert(in, GTable<const GFunction*>(), nullptr, nullptr, out);
        benchmark::DoNotOptimize(out[0]);
    }
    GCColorManagement::Stop();
}

void BM_ColorConversionCachedTransform(benchmark::State& state) { BenchConvertPerColour(state, false); }
void BM_ColorConversionTransformPerCall(benchmark::State& state) { BenchConvertPerColour(state, true); }

}  // namespace

BENCHMARK(BM_ColorConversionCachedTransform);
BENCHMARK(BM_ColorConversionTransformPerCall);
