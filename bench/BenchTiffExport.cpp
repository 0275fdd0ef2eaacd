// Exporting a 24-megapixel CMYK picture with one spot channel (6000 x 4000,
// five 8-bit channels) as an uncompressed TIFF file, per megapixel, beside
// tiffcp -c none copying the exported file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "BenchPdfSupport.h"
#include "OvTestSupport.h"
#include "PictureSource.h"
#include "Separation.h"
#include "TiffExport.h"

namespace {

// A synthetic picture source hands out line streams to the TIFF writer, and the benchmark times
// whole exports to a scratch file. These constants are shared by the stream, the source and the
// final per-megapixel arithmetic, so the three agree on the picture's size. After the timed loop,
// the last exported file becomes the input of the tiffcp run, so the export has to come first.
constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;
constexpr int32_t kChannels = 5;

// Lines computed as they are read, so that the picture is never whole in
// memory.
class PatternStream : public KvelImg::PictureStream {
public:
    int32_t GetWidth() const override { return kWidth; }
    int32_t GetHeight() const override { return kHeight; }
    int32_t GetChannelCount() const override { return kChannels; }
    int32_t GetBitsPerComponent() const override { return 8; }
    // Fills one line with the channels of each pixel side by side. The line counter only moves
    // forward, so a stream can be read once; after the last line it returns false and leaves the
    // buffer alone.
    bool ReadLine(uint8_t* first, uint8_t* last) override {
        CheckLineRange(first, last);
        if (fLine >= kHeight) return false;
        for (int32_t x = 0; x < kWidth; ++x)
            for (int32_t c = 0; c < kChannels; ++c)
                first[x * kChannels + c] = static_cast<uint8_t>(x / 24 + fLine / 16 + c * 50);
        ++fLine;
        return true;
    }

private:
    int32_t fLine = 0;
};

class PatternSource : public KvelImg::PictureSource {
public:
    PatternSource() : PictureSource(false) {}
    std::shared_ptr<KvelImg::PictureStream> CreateStream() override { return std::make_shared<PatternStream>(); }
    int32_t GetSourceKind() const override { return 1; }
    bool IsSameAs(const PictureSource& other) const override { return &other == this; }
    KvelImg::PictureColorSpace GetColorSpace() const override { return KvelImg::kPictureCmyk; }
    int32_t GetWidth() const override { return kWidth; }
    int32_t GetHeight() const override { return kHeight; }
    int32_t GetBitsPerComponent() const override { return 8; }
    // The spot channel counts as a colour channel here, not as alpha.
    int32_t GetColorChannelCount() const override { return kChannels; }
    int32_t GetAlphaChannelCount() const override { return 0; }
    KvelImg::uni16string GetChannelName(int32_t index) const override {
        // One name per channel, in channel order. The index is not checked, so it must lie between
        // 0 and 4, and a larger kChannels needs more names.
        static const char16_t* const kNames[] = {u"Cyan", u"Magenta", u"Yellow", u"Black", u"Bench Orange"};
        return kNames[index];
    }
    int32_t GetCompression() const override { return 0; }
    KvelObj::Compound* GetClipPath() const override { return nullptr; }
    std::shared_ptr<KvelImg::ColorTable> GetColorTable() const override { return nullptr; }
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override { return nullptr; }
};

void BM_TiffExportCmykSpot(benchmark::State& state) {
    KvelColor::Representation orange;
    orange.SetRgb({1.0f, 0.5f, 0.0f});
    // The spot colour is registered under the same name that the source gives its fifth channel,
    // before any export starts.
    KvelColor::SeparationManager::Instance().GetOrAdd(u"Bench Orange", u"Bench Orange", -1, KvelColor::Opaque, orange);
    ovtest::ScratchDir folder;
    const std::string path = folder.File("export.tif");
    auto source = std::make_shared<PatternSource>();
    double oursMs = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Each iteration writes to the same path, so one file is left at the end. A failed export
        // returns at once, before tiffcp is run.
        if (!KvelImg::WritePictureAsTiff(source, KvelSys::FileSpec(path), nullptr)) {
            state.SkipWithError("the export failed");
            return;
        }
        oursMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    const double megapixels = double(kWidth) * kHeight / 1e6;
    // Three runs taking 720 ms together give 240 ms per run and, over 24 megapixels, 10 ms per
    // megapixel. The check on runs avoids a division by zero.
    state.counters["ours_ms_per_megapixel"] = oursMs / (runs > 0 ? runs : 1) / megapixels;
    const ovbench::ToolMeasure peer =
        ovbench::MeasureTool({"tiffcp", "-c", "none", path, folder.File("copy.tif")}, 3);
    // Without a good measurement the counter is left out, so a missing tool does not show up as a
    // time of zero.
    if (peer.Ok()) state.counters["tiffcp_ms_per_megapixel"] = peer.ms / megapixels;
}
BENCHMARK(BM_TiffExportCmykSpot)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
