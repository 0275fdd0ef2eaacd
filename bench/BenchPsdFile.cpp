// Decoding a 24-megapixel CMYK picture with an alpha channel (6000 x 4000)
// from a run-length Photoshop file through the Photoshop picture source,
// per megapixel, beside ImageMagick's convert decoding the same file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "OvTestSupport.h"
#include "PsdPictureSource.h"

namespace {

// The pattern in File() relies on these sizes: x / 24 and y / 16 both end at 249 and (x + y) / 40
// at 249 too, so with the noise added the bytes stay within 255. A larger picture would wrap them,
// and 3000 and 2000 would no longer be its halves.
constexpr int kPsdWidth = 6000;
constexpr int kPsdHeight = 4000;

struct PsdFile {
    ovtest::ScratchDir folder;
    bool made = false;
};

// Made once by ImageMagick from a smooth pattern with some noise, so that
// the runs are of every length.
const PsdFile& File() {
    // The result is kept even when convert fails, so a later call does not try again. The object
    // is never deleted, which keeps the folder's path usable until the process ends.
    static PsdFile* file = [] {
        auto* made = new PsdFile;
        const std::string raw = made->folder.File("image.cmyka");
        {
            std::vector<char> line(static_cast<size_t>(kPsdWidth) * 5);
            // The stream lives in an inner block so that its destructor flushes and closes the
            // 120,000,000 bytes before convert reads them.
            std::ofstream out(raw, std::ios::binary);
            // A fixed seed gives the same picture in each run; the multiplication wraps modulo
            // 2^32 by design of unsigned arithmetic.
            uint32_t noise = 1;
            for (int y = 0; y < kPsdHeight; ++y) {
                for (int x = 0; x < kPsdWidth; ++x) {
                    noise = noise * 1664525u + 1013904223u;
                    char* p = &line[static_cast<size_t>(x) * 5];
                    // The top two noise bits add 0 to 3 and break up the runs here, while the
                    // fourth channel holds one value for half a line.
                    p[0] = static_cast<char>(x / 24 + (noise >> 30));
                    p[1] = static_cast<char>(y / 16);
                    p[2] = static_cast<char>((x + y) / 40 + (noise >> 31));
                    p[3] = static_cast<char>(x < 3000 ? 0 : 40);
                    p[4] = static_cast<char>(y < 2000 ? 255 : x / 24);
                }
                out.write(line.data(), static_cast<std::streamsize>(line.size()));
            }
        }
        const std::string size = std::to_string(kPsdWidth) + "x" + std::to_string(kPsdHeight);
        // Raw samples carry no header, so the size and depth must come before the input name.
        made->made = ovtest::RunTool({"convert", "-size", size, "-depth", "8", "cmyka:" + raw, "-compress", "RLE",
                                      made->folder.File("image.psd")}) == 0;
        return made;
    }();
    return *file;
}

void BM_PsdFileCmykAlphaRunLength(benchmark::State& state) {
    const PsdFile& file = File();
    if (!file.made) {
        state.SkipWithError("ImageMagick could not make the file");
        return;
    }
    const std::string path = file.folder.File("image.psd");
    const KvelSys::FileSpec spec(path);
    double oursMs = 0;
    int runs = 0;
    for (auto _ : state) {
        // The clock covers opening the source and creating the stream as well as reading the
        // lines; it stops before both are destroyed.
        const auto start = std::chrono::steady_clock::now();
        KvelImg::PsdPictureSource source(spec);
        std::shared_ptr<KvelImg::PictureStream> stream = source.CreateStream();
        std::vector<uint8_t> line(static_cast<size_t>(stream->GetBytesPerLine()));
        while (stream->ReadLine(line.data(), line.data() + line.size())) benchmark::DoNotOptimize(line.data());
        oursMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    const double megapixels = double(kPsdWidth) * kPsdHeight / 1e6;
    oursMs /= runs > 0 ? runs : 1;
    state.counters["ours_ms_per_megapixel"] = oursMs / megapixels;
    // The suffix [0] picks the first image of the file, in Photoshop files the merged picture. The
    // counter is left out when the tool fails.
    const ovbench::ToolMeasure convert = ovbench::MeasureTool({"convert", path + "[0]", "cmyk:/dev/null"}, 3);
    if (convert.Ok()) state.counters["convert_ms_per_megapixel"] = convert.ms / megapixels;
}
BENCHMARK(BM_PsdFileCmykAlphaRunLength)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
