// Converting a megapixel of samples between the packed depths, bytes and
// floats, beside ImageMagick reducing a 16-bit PAM of the same size to 8
// bits (its time includes reading and writing the files).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "OvTestSupport.h"
#include "SampleConverters.h"

namespace {

// One iteration converts exactly one megapixel, the same count as the 1024 by 1024 image written
// for ImageMagick; change both together.
constexpr size_t kSamples = 1024 * 1024;

void BM_SampleConvertersToBytes(benchmark::State& state) {
    const int32_t bits = static_cast<int32_t>(state.range(0));
    // Rounded up to whole bytes: 131,072 bytes at 1 bit per sample, 2,097,152 at 16.
    std::vector<uint8_t> packed((kSamples * static_cast<size_t>(bits) + 7) / 8);
    // The multiplier is odd, so any 256 consecutive bytes hold every value once: 7, 138, 13 and so
    // on.
    for (size_t i = 0; i < packed.size(); ++i)
        packed[i] = static_cast<uint8_t>(i * 131 + 7);
    std::vector<uint8_t> bytes(kSamples);
    const KvelImg::BitToOneByteConverter converter(bits);
    for (auto _ : state) {
        converter.Convert(bytes.data(), packed.data(), kSamples);
        benchmark::DoNotOptimize(bytes.data());
    }
    // The iteration count stands for megapixels only because kSamples is one megapixel; kIsRate
    // divides it by the measured time.
    state.counters["megapixels_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SampleConvertersToBytes)->Arg(1)->Arg(2)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_SampleConvertersFloatRoundTrip(benchmark::State& state) {
    // The result goes to its own buffer, so every iteration starts from the same source bytes.
    std::vector<uint8_t> bytes(kSamples), back(kSamples);
    for (size_t i = 0; i < kSamples; ++i)
        bytes[i] = static_cast<uint8_t>(i * 131 + 7);
    std::vector<float> floats(kSamples);
    const KvelImg::BitToFloatConverter toFloat(8);
    const KvelImg::FloatToBitConverter fromFloat(8);
    for (auto _ : state) {
        // The floats written here are the input of the next call, so the rate counts round trips,
        // not single conversions.
        toFloat.Convert(floats.data(), bytes.data(), kSamples);
        fromFloat.Convert(back.data(), floats.data(), kSamples);
        benchmark::DoNotOptimize(back.data());
    }
    state.counters["megapixels_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SampleConvertersFloatRoundTrip)->Unit(benchmark::kMillisecond);

// ImageMagick's depth reduction of a one-channel 16-bit megapixel.
void BM_SampleConvertersImageMagickPeer(benchmark::State& state) {
    ovtest::ScratchDir scratch;
    const std::string in = scratch.File("in.pam"), out = scratch.File("out.pam");
    {
        // The enclosing block destroys the stream, which flushes and closes the file before
        // convert reads it.
        std::ofstream pam(in, std::ios::binary);
        pam << "P7\nWIDTH 1024\nHEIGHT 1024\nDEPTH 1\nMAXVAL 65535\nTUPLTYPE GRAYSCALE\nENDHDR\n";
        // A MAXVAL of 65535 takes two bytes per sample.
        std::vector<char> data(kSamples * 2);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>(i * 131 + 7);
        pam.write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    ovbench::ToolMeasure peer;
    for (auto _ : state)
        peer = ovbench::MeasureTool({"convert", in, "-depth", "8", out}, 3);
    if (!peer.Ok()) {
        state.SkipWithError("convert did not run");
        return;
    }
    state.counters["convert_ms"] = peer.ms;
}
// Each pass overwrites the measure, so one iteration is enough.
BENCHMARK(BM_SampleConvertersImageMagickPeer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
