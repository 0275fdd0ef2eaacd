// Decoding a 24-megapixel picture (6000 x 4000 RGB) from a JPEG, a PNG, a
// striped and a tiled TIFF file through the picture sources, per
// megapixel, beside djpeg and ImageMagick's convert decoding the same files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "JpegPictureSource.h"
#include "OvTestSupport.h"
#include "PngPictureSource.h"
#include "TiffPictureSource.h"

namespace {

// Times the decoding of four picture files made from one generated pattern. Files() writes raw
// samples and has ImageMagick turn them into a JPEG, a PNG and two TIFFs on the first call; later
// calls get the same folder. BenchImageFile then reads one of them row by row through the source
// type given as its template argument, and afterwards times the outside tools on the same path.
// The sizes here feed both the generator and the per-megapixel figures, so they must describe the
// files really made.
constexpr int kImageWidth = 6000;
constexpr int kImageHeight = 4000;

struct ImageFiles {
    ovtest::ScratchDir folder;
    // Stays false unless all four conversions succeed; BenchImageFile checks it before it opens a
    // file.
    bool made = false;
    std::string Path(const char* name) const { return folder.File(name); }
};

// The four files, made once by ImageMagick from a smooth pattern with some
// detail, so that every codec has real work.
const ImageFiles& Files() {
    static ImageFiles* files = [] {
        auto* made = new ImageFiles;
        const std::string raw = made->Path("image.rgb");
        {
            std::vector<char> line(static_cast<size_t>(kImageWidth) * 3);
            // The inner block closes and flushes this stream before convert reads the file.
            std::ofstream out(raw, std::ios::binary);
            uint32_t noise = 1;
            for (int y = 0; y < kImageHeight; ++y) {
                for (int x = 0; x < kImageWidth; ++x) {
                    // Unsigned arithmetic wraps modulo 2^32, and the fixed seed of 1 gives the
                    // same picture in each run.
                    noise = noise * 1664525u + 1013904223u;
                    // The ramp x / 24 runs from 0 to 249 over 6000 columns, and the top three bits
                    // of the noise add 0 to 7. At x = 2400 red is therefore 100 to 107.
                    line[static_cast<size_t>(x) * 3] = static_cast<char>(x / 24 + (noise >> 29));
                    line[static_cast<size_t>(x) * 3 + 1] = static_cast<char>(y / 16 + (noise >> 30));
                    line[static_cast<size_t>(x) * 3 + 2] = static_cast<char>((x + y) / 40);
                }
                out.write(line.data(), static_cast<std::streamsize>(line.size()));
            }
        }
        const std::string size = std::to_string(kImageWidth) + "x" + std::to_string(kImageHeight);
        // Raw RGB data has no header, so the size and depth must stand before the input name.
        const std::vector<std::string> input = {"convert", "-size", size, "-depth", "8", "rgb:" + raw};
        auto make = [&](std::vector<std::string> options, const std::string& target) {
            std::vector<std::string> args = input;
            args.insert(args.end(), options.begin(), options.end());
            args.push_back(target);
            return ovtest::RunTool(args) == 0;
        };
        made->made = make({"-quality", "90"}, made->Path("image.jpg")) && make({}, made->Path("image.png")) &&
                     make({"-compress", "none", "-define", "tiff:rows-per-strip=64"}, made->Path("strips.tif")) &&
                     make({"-compress", "none", "-define", "tiff:tile-geometry=256x256"}, made->Path("tiles.tif"));
        return made;
    }();
    return *files;
}

// Reader must be constructible from a FileSpec and offer CreateStream. The files are made before
// the timed loop, so their making is not counted.
template <class Reader>
void BenchImageFile(benchmark::State& state, const char* name, bool djpeg) {
    const ImageFiles& files = Files();
    if (!files.made) {
        state.SkipWithError("ImageMagick could not make the files");
        return;
    }
    const std::string path = files.Path(name);
    const KvelSys::FileSpec spec(KvelSys::Core::uni16string(path.begin(), path.end()));
    double oursMs = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Reader source(spec);
        std::shared_ptr<KvelImg::PictureStream> stream = source.CreateStream();
        std::vector<uint8_t> line(static_cast<size_t>(stream->GetBytesPerLine()));
        while (stream->ReadLine(line.data(), line.data() + line.size())) benchmark::DoNotOptimize(line.data());
        // The clock covers opening the source, allocating the row and reading to the end, but
        // stops before the stream and source are destroyed at the end of the loop body.
        oursMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    const double megapixels = double(kImageWidth) * kImageHeight / 1e6;
    // The total becomes a mean per run, and the divisor 1 avoids dividing by zero. A mean of 480
    // ms over 24 megapixels would be reported as 20.
    oursMs /= runs > 0 ? runs : 1;
    state.counters["ours_ms_per_megapixel"] = oursMs / megapixels;
    const ovbench::ToolMeasure convert = ovbench::MeasureTool({"convert", path, "rgb:/dev/null"}, 3);
    if (convert.Ok()) state.counters["convert_ms_per_megapixel"] = convert.ms / megapixels;
    // djpeg reads only JPEG, so the other formats are compared with convert alone.
    if (djpeg) {
        const ovbench::ToolMeasure peer = ovbench::MeasureTool({"djpeg", "-pnm", "-outfile", "/dev/null", path}, 3);
        if (peer.Ok()) state.counters["djpeg_ms_per_megapixel"] = peer.ms / megapixels;
    }
}

void BM_ImageFileJpeg(benchmark::State& state) { BenchImageFile<KvelImg::JpegPictureSource>(state, "image.jpg", true); }
void BM_ImageFilePng(benchmark::State& state) { BenchImageFile<KvelImg::PngPictureSource>(state, "image.png", false); }
void BM_ImageFileTiffStrips(benchmark::State& state) {
    BenchImageFile<KvelImg::TiffPictureSource>(state, "strips.tif", false);
}
void BM_ImageFileTiffTiles(benchmark::State& state) {
    BenchImageFile<KvelImg::TiffPictureSource>(state, "tiles.tif", false);
}
BENCHMARK(BM_ImageFileJpeg)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageFilePng)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageFileTiffStrips)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageFileTiffTiles)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
