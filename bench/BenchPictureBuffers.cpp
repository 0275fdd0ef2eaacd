// The picture plumbing per megapixel: 16-to-8 and 1-to-8 bit stream
// conversion, RGB-to-CMYK stream conversion beside ImageMagick's `convert
// -profile`, 10^4 tile allocations through a cache that must purge, runs of
// 256 pixels read back from a file-buffered picture, and whole pyramid
// levels of a 10000 x 8000 CMYK picture beside `convert -filter box -resize`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "FileSpec.h"
#include "FromScratchPictureSource.h"
#include "ICCProfile.h"
#include "PictureBuffer.h"
#include "PictureData.h"
#include "RawPictureStream.h"
#include "ResourceLocations.h"
#include "StreamConverters.h"

namespace {

using namespace KvelImg;
using BenchClock = std::chrono::steady_clock;

// Side in pixels of the square test picture that the conversion, profile and run benchmarks share:
// 2048 x 2048 is 4.194304 megapixels, the divisor that turns a whole pass into time per megapixel.
constexpr int32_t kSide = 2048;
constexpr double kSideMegapixels = kSide * static_cast<double>(kSide) / 1e6;

// Answers every folder request with the resource directory fixed at build time; the boolean
// argument makes no difference.
class PictureBenchResources : public KvelSys::ResourceProvider {
public:
    bool GetFolder(KvelSys::FileSpec& folder, bool) override {
        folder = KvelSys::FileSpec(std::string(OV_RESOURCES_DIR) + "/");
        return folder.IsSet();
    }
};

// The function-local static makes the push happen once, however often benchmarks call this; the
// library may enter a benchmark function several times while it settles the iteration count. The
// provider is never deleted, so the pointer handed to Push stays valid until the process ends.
void PushPictureResources() {
    static PictureBenchResources* resources = [] {
        auto* made = new PictureBenchResources;
        KvelSys::ResourceLocations::Push(made);
        return made;
    }();
    (void)resources;
}

std::string PictureProfile(const char* name) {
    return std::string(OV_RESOURCES_DIR) + "/Default_Colorprofiles/" + name;
}

// Fills the buffer from a linear congruential generator with a fixed seed, so each run of the
// program measures the same bytes. The first seed becomes 1873839200, whose bits 16 to 23 give the
// byte 176.
std::vector<uint8_t> PictureBytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    uint32_t seed = 99;
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 23 because the low bits of such a generator repeat after very short
        // periods: the lowest one merely alternates.
        b = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

// Reads every line of the stream; the time per megapixel of the picture.
double DrainStream(PictureStream& stream) {
    // One line of the stream's own output format, allocated before the clock starts so that the
    // allocation is not timed.
    std::vector<uint8_t> line(static_cast<size_t>(stream.GetBytesPerLine()));
    const BenchClock::time_point start = BenchClock::now();
    // ReadLine's false result ends the loop, so a stream can be drained once; callers build a new
    // one for each iteration.
    while (stream.ReadLine(line.data(), line.data() + line.size()))
        benchmark::DoNotOptimize(line[0]);
    const double ms = std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
    // Divides by the stream's own size, so a pass of 8.4 ms over 2048 x 2048 pixels reports about
    // 2 ms per megapixel.
    return ms / (stream.GetWidth() * static_cast<double>(stream.GetHeight()) / 1e6);
}

// Shared body of the two bit-depth benchmarks. The source bytes are made once, outside the timed
// loop, with lines packed at the given depth: 2048 one-bit samples take 256 bytes, not 2048.
void BitsToBytes(benchmark::State& state, int32_t bits, int32_t channels) {
    const std::vector<uint8_t> pixels =
        PictureBytes(static_cast<size_t>(kSide) * static_cast<size_t>(PackedLineSize(bits, channels, kSide)));
    // Overwritten by each iteration, so the counter shows the last pass. It covers the reading
    // alone, while the library's own time also includes building the converter.
    double msPerMpx = 0;
    for (auto _ : state) {
        BitToOneByteStreamConverter converter(
            std::make_shared<RawPictureStream>(pixels.data(), kSide, kSide, channels, bits));
        msPerMpx = DrainStream(converter);
    }
    state.counters["ms_per_mpx"] = msPerMpx;
}

void BM_PictureSixteenToEightBits(benchmark::State& state) { BitsToBytes(state, 16, 3); }
void BM_PictureOneToEightBits(benchmark::State& state) { BitsToBytes(state, 1, 1); }

void BM_PictureRgbToCmykStream(benchmark::State& state) {
    PushPictureResources();
    const std::vector<uint8_t> pixels = PictureBytes(static_cast<size_t>(kSide) * kSide * 3);
    // Both profiles are loaded before the loop and shared by all the converters, which keeps
    // reading the profile files out of the measurement.
    auto rgb = std::make_shared<KvelColor::ICCProfile>(KvelSys::FileSpec(PictureProfile("sRGB_IEC61966-2-1_noBPC.icc")));
    auto cmyk = std::make_shared<KvelColor::ICCProfile>(KvelSys::FileSpec(PictureProfile("ISOcoated.icc")));
    double msPerMpx = 0;
    for (auto _ : state) {
        ColorSpaceConverter converter(std::make_shared<RawPictureStream>(pixels.data(), kSide, kSide, 3, 8), rgb, cmyk,
                                      1);
        msPerMpx = DrainStream(converter);
    }
    state.counters["ms_per_mpx"] = msPerMpx;
}

void BM_PictureImageMagickProfile(benchmark::State& state) {
    const std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    const std::string image = folder + "/ovbench-picture-rgb.tif";
    const std::string output = folder + "/ovbench-picture-cmyk.tif";
    const std::string size = std::to_string(kSide) + "x" + std::to_string(kSide);
    // Prepares the input outside the loop: a generated RGB picture of the same size as ours,
    // tagged with the same sRGB profile. Any non-zero status from the shell ends the benchmark
    // here.
    if (std::system(("convert -size " + size + " plasma:fractal -depth 8 -profile '" +
                     PictureProfile("sRGB_IEC61966-2-1_noBPC.icc") + "' '" + image + "' 2>/dev/null")
                        .c_str()) != 0) {
        state.SkipWithError("ImageMagick convert is missing");
        return;
    }
    // The time is that of whole program runs, so it includes process start and reading and writing
    // the files, which our in-memory stream conversion does not have.
    ovbench::ToolMeasure measure;
    for (auto _ : state)
        measure = ovbench::MeasureTool(
            {"convert", image, "-intent", "Relative", "-profile", PictureProfile("ISOcoated.icc"), output}, 3);
    if (measure.Ok())
        state.counters["ms_per_mpx"] = measure.ms / kSideMegapixels;
    else
        state.SkipWithError("convert -profile failed");
    std::remove(image.c_str());
    std::remove(output.c_str());
}

// Tiles of 256 x 256 CMYK pixels, half of them kept by their picture, in a
// cache of room for 64: every allocation past it purges.
void BM_PictureTileAllocations(benchmark::State& state) {
    class Keeper : public PictureBufferOwner {
    public:
        // Drops the picture's own reference to the evicted tile, found by address. The return must
        // follow the erase, which invalidates the iterator; a tile that was not kept matches
        // nothing and is ignored.
        void BufferEvicted(PictureBuffer& buffer) override {
            for (auto it = tiles.begin(); it != tiles.end(); ++it)
                if (it->get() == &buffer) {
                    tiles.erase(it);
                    return;
                }
        }
        std::vector<std::shared_ptr<PictureBuffer>> tiles;
    };
    double nsPerAllocation = 0;
    for (auto _ : state) {
        // 64 tiles of 256 x 256 x 4 bytes are 16,777,216 bytes. The 10,000 allocations ask for
        // about 156 times that.
        PictureBufferCache cache(64LL * 256 * 256 * 4);
        // Declared after the cache, so it is destroyed first and lets go of its tiles while the
        // cache still exists.
        Keeper keeper;
        const BenchClock::time_point start = BenchClock::now();
        for (int32_t i = 0; i < 10000; ++i) {
            std::shared_ptr<PictureBuffer> tile = cache.Allocate(&keeper, PictureRect{0, 0, 256, 256}, 4);
            // Even tiles stay referenced by the keeper until evicted; odd ones lose the local
            // reference at the end of the turn. The measured time per allocation therefore also
            // includes this push and the keeper's search on eviction.
            if (i % 2 == 0)
                keeper.tiles.push_back(tile);
        }
        nsPerAllocation = std::chrono::duration<double, std::nano>(BenchClock::now() - start).count() / 10000;
        benchmark::DoNotOptimize(keeper.tiles.size());
    }
    state.counters["ns_per_allocation"] = nsPerAllocation;
}

void BM_PictureBufferedRuns(benchmark::State& state) {
    FromScratchPictureSource source(kSide, kSide, 4, 0, nullptr);
    {
        // Fills the picture with 2048 copies of one line of 8192 bytes. The enclosing block ends
        // the provider's life before the first stream is created for reading.
        auto provider = source.GetDataProvider();
        const std::vector<uint8_t> line = PictureBytes(static_cast<size_t>(kSide) * 4);
        for (int32_t y = 0; y < kSide; ++y)
            provider->Write(line.data(), static_cast<int64_t>(line.size()));
    }
    std::vector<uint8_t> run(256 * 4);
    double msPerMpx = 0;
    for (auto _ : state) {
        auto stream = source.CreateRandomAccessStream();
        const BenchClock::time_point start = BenchClock::now();
        // Reads in row order, eight runs to a line, starting at x = 0, 256 and so on up to 1792:
        // 16,384 calls in all. The run length must divide kSide, or the last run would pass the
        // line's end.
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; x += 256) {
                stream->ReadRun(x, y, run.data(), 256);
                benchmark::DoNotOptimize(run[0]);
            }
        msPerMpx = std::chrono::duration<double, std::milli>(BenchClock::now() - start).count() / kSideMegapixels;
    }
    state.counters["ms_per_mpx"] = msPerMpx;
}

// A CMYK picture held in memory by the benchmark.
class BenchCmykSource : public PictureSource {
public:
    BenchCmykSource(int32_t width, int32_t height, const std::vector<uint8_t>& pixels)
        : PictureSource(false), fWidth(width), fHeight(height), fPixels(pixels) {}
    // A new stream over the same pixels for each call, so the source can be read from the start
    // any number of times.
    std::shared_ptr<PictureStream> CreateStream() override {
        return std::make_shared<RawPictureStream>(fPixels.data(), fWidth, fHeight, 4, 8);
    }
    int32_t GetSourceKind() const override { return 1; }
    // Identity, not content: two sources over the same pixels count as different.
    bool IsSameAs(const PictureSource& other) const override { return &other == this; }
    PictureColorSpace GetColorSpace() const override { return kPictureCmyk; }
    int32_t GetWidth() const override { return fWidth; }
    int32_t GetHeight() const override { return fHeight; }
    int32_t GetBitsPerComponent() const override { return 8; }
    int32_t GetColorChannelCount() const override { return 4; }
    int32_t GetAlphaChannelCount() const override { return 0; }
    int32_t GetCompression() const override { return 0; }
    KvelObj::Compound* GetClipPath() const override { return nullptr; }
    std::shared_ptr<ColorTable> GetColorTable() const override { return nullptr; }
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override { return nullptr; }

private:
    int32_t fWidth;
    int32_t fHeight;
    // A reference, which avoids a second copy of 320,000,000 bytes; the vector must outlive the
    // source and its streams.
    const std::vector<uint8_t>& fPixels;
};

constexpr int32_t kLevelWidth = 10000;
constexpr int32_t kLevelHeight = 8000;
constexpr double kLevelMegapixels = kLevelWidth * static_cast<double>(kLevelHeight) / 1e6;

// Made on first use and kept until the process ends, so all factors of both level benchmarks share
// one 320 MB buffer and the sources may refer to it.
const std::vector<uint8_t>& LevelPixels() {
    static const std::vector<uint8_t> pixels = PictureBytes(static_cast<size_t>(kLevelWidth) * kLevelHeight * 4);
    return pixels;
}

// The first tile of a new picture: one pass over the source into the
// buffered copy, the whole level cut from it in the same pass.
void BM_PictureWholeLevel(benchmark::State& state) {
    PushPictureResources();
    const int32_t factor = static_cast<int32_t>(state.range(0));
    auto source = std::make_shared<BenchCmykSource>(kLevelWidth, kLevelHeight, LevelPixels());
    double ms = 0;
    for (auto _ : state) {
        // A new picture for each iteration, created before the clock starts, so that GetTile has
        // to build the level instead of finding it ready.
        auto picture = PictureData::Create(source);
        const BenchClock::time_point start = BenchClock::now();
        auto tile = picture->GetTile(PictureFractionRect{0, 0, 1, 1}, factor, nullptr, false);
        ms = std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
        benchmark::DoNotOptimize(tile->GetRow(0)[0]);
    }
    // Empties the process-wide cache so that buffers of this factor do not take up room during the
    // next benchmark.
    PictureBufferCache::Instance().Clear();
    // Per megapixel of the source, not of the level, which keeps the factors comparable: at factor
    // 4 the divisor is still 80.
    state.counters["ms_per_mpx"] = ms / kLevelMegapixels;
}

// The system's ImageMagick policy caps its pixel cache (256 MiB of memory,
// 1 GiB of disk), which the 10000 x 8000 CMYK picture passes at 16 bits per
// sample: the peer reduces the picture's first quarter (5000 x 4000) and is
// given per megapixel of what it read.
void BM_PictureImageMagickBoxResize(benchmark::State& state) {
    const int32_t factor = static_cast<int32_t>(state.range(0));
    const int32_t width = kLevelWidth / 2, height = kLevelHeight / 2;
    const std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    const std::string image = folder + "/ovbench-picture-level.cmyk";
    const std::string output = folder + "/ovbench-picture-level-out.cmyk";
    {
        std::ofstream out(image, std::ios::binary);
        // Writes the first 80,000,000 bytes, which are the top 2000 rows of the large picture;
        // each row of 10,000 pixels is then read as two rows of 5000. The block closes the file
        // before convert opens it.
        out.write(reinterpret_cast<const char*>(LevelPixels().data()), static_cast<std::streamsize>(width) * height * 4);
    }
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Floating-point division, because factor 16 needs 6.25 percent and integers would give 6.
    const std::string percent = std::to_string(100.0 / factor) + "%";
    ovbench::ToolMeasure measure;
    // The raw CMYK file has no header, so size and depth must come before its name.
    for (auto _ : state)
        measure = ovbench::MeasureTool({"convert", "-size", size, "-depth", "8", "cmyk:" + image, "-filter", "box",
                                        "-resize", percent, "cmyk:" + output},
                                       1);
    if (measure.Ok())
        state.counters["ms_per_mpx"] = measure.ms / (width * static_cast<double>(height) / 1e6);
    else
        state.SkipWithError("convert -filter box -resize failed");
    std::remove(image.c_str());
    std::remove(output.c_str());
}

}  // namespace

BENCHMARK(BM_PictureSixteenToEightBits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureOneToEightBits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureRgbToCmykStream)->Unit(benchmark::kMillisecond);
// One iteration is enough, since MeasureTool itself runs the program three times and takes the
// median.
BENCHMARK(BM_PictureImageMagickProfile)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureTileAllocations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureBufferedRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureWholeLevel)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);
// The same factors as BM_PictureWholeLevel, so the results can be compared pair by pair.
BENCHMARK(BM_PictureImageMagickBoxResize)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
