// Ink readings of paint stacks and picking. `GetPaintStackColorAt` at 72
// ppi over 10^4 seeded stacks of 1 to 32 flat items (opacities, blend modes,
// nested and knockout stacks, some soft-masked items); the time is per call.
// `ObjectsAtCentre` at a document point of an A4 page of 10^4 flat
// rectangles, collecting the page's content for the 21 x 21 square around
// the point as the trapping query does; the time is per query, beside the
// collection of the square alone (most of the query's cost: every object's
// bounds are tested).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "ContentClasses.h"
#include "ObjectCollector.h"
#include "ObjectsAtCentre.h"
#include "Paint.h"
#include "PaintCollector.h"
#include "PathBuilder.h"
#include "Separation.h"
#include "Transparency.h"

namespace {

using namespace KvelSc;

// Draws four random tints, one for each of the separations with index 0 to 3, and advances the
// shared generator, so adding or moving a call changes everything drawn after it.
std::shared_ptr<const KvelPaint::Paint> StackBenchCmyk(std::mt19937& random) {
    std::uniform_real_distribution<float> unit(0, 1);
    KvelColor::TintList list;
    for (int32_t i = 0; i < 4; ++i)
        list.GetEntries().emplace_back(unit(random),
                                       KvelColor::SeparationManager::Instance().FindByIndex(i)->second.get());
    return KvelPaint::MakeFlatPaint(list);
}

// Builds a random stack with exactly `items` paint items, not counting nested stacks or the items
// inside soft masks. One draw c from 0 to 9 steers each turn: it may first open or close a nested
// stack, and then an item is added in every case.
std::shared_ptr<KvelDoc::PaintStack> StackBenchStack(std::mt19937& random, int32_t items) {
    std::uniform_int_distribution<int32_t> choice(0, 9), mode(0, 11);
    std::uniform_real_distribution<float> opacity(0.2f, 1.0f);
    auto stack = std::make_shared<KvelDoc::PaintStack>();
    // The path from the root to the stack now being filled. The raw pointers stay valid because
    // each nested stack is stored in its parent's items before it is pushed here.
    std::vector<KvelDoc::PaintStack*> open{stack.get()};
    for (int32_t i = 0; i < items; ++i) {
        const int32_t c = choice(random);
        // At most three nested levels below the root. A new stack is never left empty, since this
        // turn's item goes straight into it.
        if (c == 0 && open.size() < 4) {
            auto nested = std::make_shared<KvelDoc::PaintStack>();
            nested->transparency = std::make_shared<KvelBlend::Transparency>(
                static_cast<KvelBlend::BlendMode>(mode(random)), opacity(random), 1.0f, choice(random) < 5,
                choice(random) < 3, false);
            open.back()->items.push_back(nested);
            open.push_back(nested.get());
        } else if (c == 1 && open.size() > 1) {
            // The root is never popped, so open.back() is valid on every turn.
            open.pop_back();
        }
        auto item = std::make_shared<KvelDoc::PaintItem>(StackBenchCmyk(random));
        // One item in ten on average gets a soft mask, holding a single flat item of its own.
        // Draws 0, 1, 3, 4 and 5 give a random blend mode and opacity, and 6 to 9 leave the item
        // plain.
        if (c == 2) {
            item->transparency = std::make_shared<KvelBlend::SoftMask>(KvelBlend::Normal, 1.0f, 1.0f, false, false,
                                                                       false, nullptr, KvelColor::TintList(), false,
                                                                       false);
            auto mask = std::make_shared<KvelDoc::PaintStack>();
            mask->items.push_back(std::make_shared<KvelDoc::PaintItem>(StackBenchCmyk(random)));
            item->softMask = mask;
        } else if (c < 6) {
            item->transparency = std::make_shared<KvelBlend::Transparency>(
                static_cast<KvelBlend::BlendMode>(mode(random)), opacity(random), 1.0f, false, false, false);
        }
        open.back()->items.push_back(item);
    }
    return stack;
}

void BM_PaintStackColorAt(benchmark::State& state) {
    KvelObj::Initialize();
    // The fixed seed and the building of all stacks before the loop make each run of a build
    // measure the same stacks, with no generation time included.
    std::mt19937 random(304);
    std::uniform_int_distribution<int32_t> size(1, 32);
    std::vector<std::shared_ptr<KvelDoc::PaintStack>> stacks;
    for (int32_t i = 0; i < 10000; ++i) stacks.push_back(StackBenchStack(random, size(random)));
    size_t next = 0;
    for (auto _ : state) {
        KvelColor::TintList colour =
            GetPaintStackColorAt(nullptr, *stacks[next], KvelObj::Point(100000, 200000), 72.0);
        benchmark::DoNotOptimize(colour);
        // Goes round the stacks again after the last one. With fewer than 10,000 iterations the
        // mean covers only the first stacks.
        next = (next + 1) % stacks.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PaintStackColorAt)->Unit(benchmark::kMicrosecond);

// A page of 10^4 flat rectangles as a document content.
KvelDoc::FormContent& PickingBenchPage() {
    // Built on first use and kept until the process ends, so both picking benchmarks query the
    // very same page and neither times its making.
    static KvelDoc::FormContent* page = [] {
        KvelObj::Initialize();
        constexpr int32_t kWidth = 595, kHeight = 842;
        std::mt19937 random(1304);
        std::uniform_real_distribution<double> side(5, 40), unit(0, 1);
        auto* content = new KvelDoc::FormContent;
        for (int32_t i = 0; i < 10000; ++i) {
            const double w = side(random), h = side(random);
            // The range shrinks by the rectangle's own size, so none crosses the page edge: a
            // width of 40 allows x from 0 to 555.
            const double x = unit(random) * (kWidth - w), y = unit(random) * (kHeight - h);
            KvelObj::PathBuilder builder;
            // The corners go round from (x, y), turned from points into thousandths of a point.
            builder.MoveTo(KvelObj::Point(static_cast<int32_t>(x * 1000), static_cast<int32_t>(y * 1000)));
            builder.LineTo(KvelObj::Point(static_cast<int32_t>((x + w) * 1000), static_cast<int32_t>(y * 1000)));
            builder.LineTo(
                KvelObj::Point(static_cast<int32_t>((x + w) * 1000), static_cast<int32_t>((y + h) * 1000)));
            builder.LineTo(KvelObj::Point(static_cast<int32_t>(x * 1000), static_cast<int32_t>((y + h) * 1000)));
            auto* compound = new KvelObj::Compound;
            compound->Append(KvelObj::AsOutline(builder.Close()));
            auto* path = new KvelDoc::Path;
            path->AddSourceGeometry(compound);
            path->SetFillPaint(StackBenchCmyk(random));
            content->AddObject(path);
        }
        return content;
    }();
    return *page;
}

// The whole query, or (collectOnly) the collection of the square alone.
void RunPickingBench(benchmark::State& state, bool collectOnly) {
    KvelDoc::FormContent& content = PickingBenchPage();
    KvelColor::SeparationSet list;
    KvelColor::EnsureProcessSeparations(list);
    // Both variants start from this seed and so visit the same sequence of points, which lets
    // their times be compared: the difference is what ObjectsAtCentre adds to the collection.
    std::mt19937 random(2304);
    std::uniform_int_distribution<int32_t> px(0, 595 * 1000), py(0, 842 * 1000);
    size_t found = 0;
    for (auto _ : state) {
        const int32_t x = px(random), y = py(random);
        ConverterGeometry geometry;
        // The square reaches 10 units, a hundredth of a point, to each side of the point: x =
        // 297500 gives 297490 to 297510. With 21 pixels a side there is a middle one, index 10,
        // where the device rectangle begins.
        geometry.Set(KvelObj::Rectangle(x - 10, y - 10, 20, 20), 21, 21, false);
        geometry.SetFlatness(1000.0);
        ObjectCollector collector(geometry, DeviceRectangle{10, 10, 11, 11}, content);
        if (collectOnly)
            found += collector.RootContainer()->children.size();
        else
            found += ObjectsAtCentre(list, geometry, collector).size();
    }
    benchmark::DoNotOptimize(found);
    // The sum holds root container children in one variant and found objects in the other, hence
    // the two counter names; either is reported as a mean per query.
    state.counters[collectOnly ? "infos" : "objects_found"] =
        static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_ObjectsAtCentre(benchmark::State& state) { RunPickingBench(state, false); }
void BM_ObjectsAtCentreCollectionOnly(benchmark::State& state) { RunPickingBench(state, true); }
BENCHMARK(BM_ObjectsAtCentre)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ObjectsAtCentreCollectionOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
