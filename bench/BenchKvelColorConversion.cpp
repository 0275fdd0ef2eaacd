// The editor's RGB-to-CMYK converter on 4 megapixels, per megapixel, beside
// the colour engine's own batch conversion of the same pixels between the
// same profiles and ImageMagick's `convert -profile` of a 2048 x 2048 image.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "ColorConverter.h"
#include "FileSpec.h"
#include "GCConverter.h"
#include "GICCProfileReader.h"
#include "GPathName.h"
#include "GTable.h"
#include "ResourceLocations.h"

namespace {

constexpr int32_t kSide = 2048;
// 2048 * 2048 is 4,194,304, which fits int32_t; the buffer sizes below are widened to size_t
// before being multiplied by the channel count.
constexpr int32_t kPixels = kSide * kSide;
// A megapixel is a decimal million here, so the image counts as 4.194304 of them, not 4.
constexpr double kMegapixels = kPixels / 1e6;

using BenchClock = std::chrono::steady_clock;

// Milliseconds per megapixel of the timed loop.
double MsPerMegapixel(BenchClock::duration spent, int64_t iterations) {
    // Ten iterations that take 838.9 ms together give 838.9 / (10 * 4.194304), about 20 ms per
    // megapixel.
    return std::chrono::duration<double, std::milli>(spent).count() / (static_cast<double>(iterations) * kMegapixels);
}

using ovbench::PushResources;

std::string Profile(const char* name) { return std::string(OV_RESOURCES_DIR) + "/Default_Colorprofiles/" + name; }

// A smooth image with every channel moving.
std::vector<float> Pixels() {
    std::vector<float> rgb(static_cast<size_t>(kPixels) * 3);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            // Channels are interleaved, three floats per pixel, row after row.
            float* p = rgb.data() + (static_cast<size_t>(y) * kSide + x) * 3;
            p[0] = static_cast<float>(x) / kSide;
            p[1] = static_cast<float>(y) / kSide;
            // The sum wraps at the side length, so every channel stays within 0 to 2047/2048. The
            // pixel x = 1024, y = 1536 gets 0.5, 0.75 and (2560 % 2048) / 2048 = 0.25.
            p[2] = static_cast<float>((x + y) % kSide) / kSide;
        }
    return rgb;
}

void BM_KvelColorRgbToCmyk(benchmark::State& state) {
    PushResources();
    const std::vector<float> rgb = Pixels();
    std::vector<float> cmyk(static_cast<size_t>(kPixels) * 4);
    // The same 2 is passed to IccTransform in BM_KvelColorEngineConvertPixels; change both
    // together or the two results no longer compare like with like.
    KvelColor::RgbToCmykConverter converter(2);
    BenchClock::duration spent{};
    for (auto _ : state) {
        // The clock is read right around the conversion, so ms_per_mpx leaves out the rest of the
        // loop body, which the benchmark's own time includes.
        const BenchClock::time_point start = BenchClock::now();
        converter.Convert(rgb.data(), cmyk.data(), 3, kPixels);
        spent += BenchClock::now() - start;
        benchmark::DoNotOptimize(cmyk[0]);
    }
    state.counters["ms_per_mpx"] = MsPerMegapixel(spent, state.iterations());
}

void BM_KvelColorEngineConvertPixels(benchmark::State& state) {
    const std::vector<float> rgb = Pixels();
    // ConvertPixels is fed doubles, so the floats are widened once here, outside the timed loop.
    const std::vector<double> in(rgb.begin(), rgb.end());
    GICCProfileReader source{GPathName(Profile("sRGB_IEC61966-2-1_noBPC.icc").c_str())};
    GICCProfileReader target{GPathName(Profile("ISOcoated.icc").c_str())};
    // The engine converter the editor's converter holds, called directly.
    KvelColor::IccTransform transform(source, KvelColor::Rgb, target, KvelColor::Cmyk, 2);
    // This is a reference to a member of transform, not a copy, so transform has to outlive its
    // use in the loop.
    const std::shared_ptr<GCConverter>& converter = transform.converter;
    GTable<double> out;
    BenchClock::duration spent{};
    for (auto _ : state) {
        // The output table is reused, and emptying it falls before the clock starts.
        out.RemoveAll();
        const BenchClock::time_point start = BenchClock::now();
        converter->ConvertPixels(in.data(), kPixels, 3, GTable<const GFunction*>(), nullptr, nullptr, out);
        spent += BenchClock::now() - start;
        benchmark::DoNotOptimize(out[0]);
    }
    state.counters["ms_per_mpx"] = MsPerMegapixel(spent, state.iterations());
}

void BM_KvelColorImageMagickProfile(benchmark::State& state) {
    // The variable is tested first because building a std::string from a null pointer is
    // undefined.
    const std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    const std::string image = folder + "/ovbench-kvelcolor-rgb.tif";
    const std::string output = folder + "/ovbench-kvelcolor-cmyk.tif";
    const std::string size = std::to_string(kSide) + "x" + std::to_string(kSide);
    // The source image is made once, before the loop, in the same size as Pixels(), which is what
    // makes dividing by kMegapixels valid. Its content differs, being a red to blue gradient. The
    // quotes let the paths contain spaces.
    if (std::system(("convert -size " + size + " gradient:red-blue -profile '" +
                     Profile("sRGB_IEC61966-2-1_noBPC.icc") + "' '" + image + "' 2>/dev/null").c_str()) != 0) {
        state.SkipWithError("ImageMagick convert is missing");
        return;
    }
    ovbench::ToolMeasure measure;
    for (auto _ : state)
        measure = ovbench::MeasureTool({"convert", image, "-intent", "Relative", "-profile",
                                        Profile("ISOcoated.icc"), output},
                                       3);
    if (!measure.Ok()) {
        state.SkipWithError("convert -profile failed");
        return;
    }
    // The measured command also starts a process, reads one TIFF and writes another, so this
    // figure holds more than the colour conversion that the other two benchmarks time.
    state.counters["ms_per_mpx"] = measure.ms / kMegapixels;
    std::remove(image.c_str());
    std::remove(output.c_str());
}

}  // namespace

BENCHMARK(BM_KvelColorRgbToCmyk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KvelColorEngineConvertPixels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KvelColorImageMagickProfile)->Iterations(1)->Unit(benchmark::kMillisecond);
