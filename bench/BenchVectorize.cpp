// Tracing the alpha of square masks of 1,000 to 8,000 pixels a side: forty
// disks of radii from 2 % to 10 % of the side, some with holes, over a
// transparent ground (the picture is made once per size).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "FromScratchPictureSource.h"
#include "PictureData.h"
#include "PicturePaint.h"
#include "Vectorizers.h"

namespace {

// A mask is painted line by line into a one-channel picture, wrapped as a picture paint and then
// traced to a compound path in the timed loop. The mask is finished before timing starts, so only
// the tracing is measured.
std::shared_ptr<const KvelPaint::PicturePaint> BVMask(int32_t side) {
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
    // The fixed seed, set anew on each call, gives every size the same disks scaled to its side.
    std::mt19937 random(348);
    std::uniform_real_distribution<double> unit(0, 1);
    struct Disk {
        double x, y, r;
        bool hole;
    };
    std::vector<Disk> disks;
    // Every third disk, starting with the first, has a hole, which makes 14 of the 40.
    for (int i = 0; i < 40; ++i)
        disks.push_back({unit(random) * side, unit(random) * side, (0.02 + 0.08 * unit(random)) * side, i % 3 == 0});
    auto source = std::make_shared<KvelImg::FromScratchPictureSource>(side, side, 1, 0, nullptr);
    const auto writer = source->GetDataProvider();
    std::vector<uint8_t> line(static_cast<size_t>(side));
    for (int32_t y = 0; y < side; ++y) {
        std::fill(line.begin(), line.end(), uint8_t(0));
        for (const Disk& d : disks) {
            const double dy = y + 0.5 - d.y;
            if (std::fabs(dy) >= d.r) continue;
            // Half the width of the disk on this line, measured at pixel centres: radius 50 at
            // distance 30 gives 40.
            const double half = std::sqrt(d.r * d.r - dy * dy);
            // The hole has half the radius. For radius 50 at distance 15 it reaches sqrt(625 -
            // 225) = 20 to each side; where there is no hole, -1 lets every pixel pass the test
            // below.
            const double inner = d.hole && std::fabs(dy) < d.r / 2 ? std::sqrt(d.r * d.r / 4 - dy * dy) : -1;
            // The span is cut to the picture, since a disk may reach over its edge. Pixels are
            // only ever set, so one disk can fill another's hole.
            for (int32_t x = std::max(0, int32_t(d.x - half)); x < std::min(side, int32_t(d.x + half) + 1); ++x)
                if (std::fabs(x + 0.5 - d.x) >= inner) line[size_t(x)] = 255;
        }
        writer->Write(line.data(), side);
    }
    KvelPaint::PicturePaintFactory factory;
    factory.GetPicture() = KvelImg::PictureData::Create(source);
    return std::static_pointer_cast<const KvelPaint::PicturePaint>(factory.CreatePaint());
}

void BM_VectorizeAlpha(benchmark::State& state) {
    const auto mask = BVMask(int32_t(state.range(0)));
    const KvelDoc::ChannelTests channels{{0, false}};
    const KvelDoc::SampleTest test = [](uint8_t v) { return v != 0; };
    for (auto _ : state) {
        std::unique_ptr<KvelObj::Compound> traced(KvelDoc::VectorizeAlpha(nullptr, *mask, channels, test));
        benchmark::DoNotOptimize(traced.get());
    }
    // Items are pixels, so the rates of different sizes can be compared.
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
// Range adds the powers of two between its ends, so the sides are 1000, 1024, 2048, 4096 and 8000.
BENCHMARK(BM_VectorizeAlpha)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMillisecond);

}  // namespace
