// Tiles a 1 x 1 mm pattern cell of two filled paths over an A3 page: the
// first request builds some 125,000 tiles, a second one for the same area
// returns them unchanged. Beside it, the peer clones the cell's objects as
// often into plain forms, without the pattern's bookkeeping.
#if __has_include("PatternTiling.h")
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "BenchPdfSupport.h"
#include "ContentClasses.h"
#include "CopyContext.h"
#include "PathBuilder.h"
#include "PatternPaint.h"
#include "PatternTiling.h"

namespace {

// Millimetres in thousandths of a point.
int32_t Millimetres(double mm) { return static_cast<int32_t>(std::lround(mm * 72000.0 / 25.4)); }

const KvelObj::Rectangle& A3() {
    static const KvelObj::Rectangle area(0, 0, Millimetres(297), Millimetres(420));
    return area;
}

std::shared_ptr<KvelDoc::FormContent> BenchCell() {
    KvelObj::Initialize();
    auto cell = std::make_shared<KvelDoc::FormContent>();
    const int32_t size = Millimetres(1);
    for (int32_t k = 0; k < 2; ++k) {
        auto* path = new KvelDoc::Path;
        cell->AddObject(path);
        auto* compound = new KvelObj::Compound;
        compound->Append(KvelObj::MakeRectanglePath(KvelObj::Rectangle(k * size / 2, 0, size / 2, size)));
        path->AddSourceGeometry(compound);
        path->SetFillPaint(KvelPaint::MakeFlatPaint(KvelColor::TintList(0.5f)));
    }
    return cell;
}

std::shared_ptr<const KvelPaint::PatternPaint> BenchPattern(const std::shared_ptr<KvelDoc::FormContent>& cell) {
    KvelPaint::PatternPaintFactory factory;
    factory.GetContent() = cell;
    factory.GetBoundingBox() = KvelObj::Rectangle(0, 0, Millimetres(1), Millimetres(1));
    factory.GetStep() = KvelObj::Point(Millimetres(1), Millimetres(1));
    return std::static_pointer_cast<const KvelPaint::PatternPaint>(factory.CreatePaint());
}

size_t CountTiles(KvelDoc::Blendable* group) {
    size_t count = 0;
    for (auto at = group->ChildrenBegin(), end = group->ChildrenEnd(); at != end; ++at) ++count;
    return count;
}

void BM_PatternTilesA3Build(benchmark::State& state) {
    const auto cell = BenchCell();
    size_t tiles = 0;
    for (auto _ : state) {
        const auto paint = BenchPattern(cell);
        tiles = CountTiles(paint->GetTiles(A3()));
    }
    const long peakKb = ovbench::PeakKbOfChild([&] { BenchPattern(cell)->GetTiles(A3()); });
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
}

void BM_PatternTilesA3Unchanged(benchmark::State& state) {
    const auto cell = BenchCell();
    const auto paint = BenchPattern(cell);
    paint->GetTiles(A3());
    for (auto _ : state) benchmark::DoNotOptimize(paint->GetTiles(A3()));
}

// The peer: the same copies of the cell into forms, nothing else.
void BM_PatternTilesA3PeerClones(benchmark::State& state) {
    const auto cell = BenchCell();
    const auto paint = BenchPattern(cell);
    const size_t tiles = CountTiles(paint->GetTiles(A3()));
    for (auto _ : state) {
        KvelDoc::Group group;
        for (size_t t = 0; t < tiles; ++t) {
            auto* form = new KvelDoc::Form;
            KvelDoc::CopyContext context(nullptr, 0);
            for (auto at = cell->ContentBegin(), end = cell->ContentEnd(); at != end; ++at)
                form->AddObject((*at)->Clone(context));
            group.AddObject(form);
        }
        benchmark::DoNotOptimize(CountTiles(&group));
    }
}

}  // namespace

BENCHMARK(BM_PatternTilesA3Build)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternTilesA3Unchanged)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PatternTilesA3PeerClones)->Iterations(2)->Unit(benchmark::kMillisecond);
#endif
