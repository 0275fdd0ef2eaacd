// The selection operations over contents of 10^3 to 10^5 squares, laid out
// flat or nested ten groups deep, each beside a brute-force scan of a plain
// list of the same objects doing the same geometric test, so that the cost
// of the walk, the histories and the policy shows against the tests alone.
#if __has_include("SelectionOperations.h")
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ContentClasses.h"
#include "DBMeasures.h"
#include "Paint.h"
#include "PathBuilder.h"
#include "Segments.h"
#include "SelectionOperations.h"

namespace {

// Squares are 800 wide on a pitch of 1000, so a gap of 200 parts each from its neighbours and no
// two touch or overlap. The point and tolerance cases rely on this: a point inside one square lies
// outside the boxes of the others.
constexpr int32_t kBenchSquare = 800;
constexpr int32_t kBenchPitch = 1000;

// The leaves are the same path objects that hang in the content, listed in the order they were
// added. The brute-force scans walk this list and so skip the group tree; nothing is deleted
// through these pointers.
struct BenchSelectionScene {
    KvelDoc::Content content;
    std::vector<KvelDoc::Selectable*> leaves;
    int32_t side = 0;
};

// Builds one closed square with its lower corner at x, y. The compound is allocated here and
// passed on as a raw pointer, which the scene builder hands straight to a path.
KvelObj::Compound* BenchSquareCompound(int32_t x, int32_t y) {
    KvelObj::PathBuilder builder;
    builder.MoveTo({x, y});
    builder.LineTo({x + kBenchSquare, y});
    builder.LineTo({x + kBenchSquare, y + kBenchSquare});
    builder.LineTo({x, y + kBenchSquare});
    auto* compound = new KvelObj::Compound;
    compound->Append(KvelObj::AsOutline(builder.Close()));
    return compound;
}

// Squares on a grid; nested: in runs of ten, each run inside a chain of ten
// groups.
std::unique_ptr<BenchSelectionScene> MakeBenchSelectionScene(int count, bool nested) {
    // A function-local static, so initialisation runs once however many scenes are built, and
    // before the first paint or outline is made. The comma expression only gives the static a
    // value to hold.
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
    static const auto paint = KvelPaint::MakeFlatPaint(KvelColor::TintList(0.5f));
    auto scene = std::make_unique<BenchSelectionScene>();
    // Finds the smallest side whose square holds the count: 1000 gives 32, since 31 * 31 = 961 is
    // too few; 10000 gives 100 and 100000 gives 317. The last rows may stay partly empty.
    int32_t side = 1;
    while (side * side < count) ++side;
    scene->side = side;
    KvelDoc::Group* innermost = nullptr;
    for (int i = 0; i < count; ++i) {
        // Every tenth path starts a new chain. Clearing the pointer first makes the outermost
        // group go into the content and each later one into the group before it, leaving the tenth
        // as the parent of the next ten paths. A nested scene of 1000 paths therefore also holds
        // 100 * 10 = 1000 groups.
        if (nested && i % 10 == 0) {
            innermost = nullptr;
            for (int depth = 0; depth < 10; ++depth) {
                auto* group = new KvelDoc::Group;
                if (innermost != nullptr)
                    innermost->AddObject(group);
                else
                    scene->content.AddObject(group);
                innermost = group;
            }
        }
        auto* path = new KvelDoc::Path;
        // In a flat scene no group was ever made, so the pointer is still null and the path goes
        // directly into the content.
        if (innermost != nullptr)
            innermost->AddObject(path);
        else
            scene->content.AddObject(path);
        // Fills the grid row by row: with a side of 32, path 33 lands in column 1, row 1, at
        // (1000, 1000).
        path->AddSourceGeometry(BenchSquareCompound((i % side) * kBenchPitch, (i / side) * kBenchPitch));
        path->SetFillPaint(paint);
        // The result is dropped on purpose. The scans ask for the box with these same arguments,
        // so the cost of a first call falls here, outside the timed loops.
        path->GetBoundingBox(4, 1.0);
        scene->leaves.push_back(path);
    }
    return scene;
}

// A quarter of the grid.
KvelObj::Rectangle BenchRegion(const BenchSelectionScene& scene) {
    // For a side of 32 the region ends at 16000 and holds columns and rows 0 to 15, thus 256
    // squares. An odd side puts the edge through a square: 317 gives 158500, which cuts the one
    // spanning 158000 to 158800, so that column and row are not fully inside.
    const int32_t half = scene.side * kBenchPitch / 2;
    return KvelObj::Rectangle(0, 0, half, half);
}

KvelObj::Point BenchPoint(const BenchSelectionScene& scene) {
    // The centre of the square in the middle column and row. With a side of 32 this is 16 * 1000 +
    // 400 = 16400, inside path 16 * 32 + 16 = 528.
    const int32_t middle = (scene.side / 2) * kBenchPitch + kBenchSquare / 2;
    return KvelObj::Point(middle, middle);
}

bool BenchAcceptsVisibleUnlocked(KvelDoc::Selectable& object) { return !object.IsHidden() && !object.IsLocked(); }

// Expects the path count as the first argument and the nesting flag as the second. The item rate
// counts paths only, so the groups of a nested scene show up as extra time per item.
void BenchSetCounters(benchmark::State& state) {
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["nested"] = static_cast<double>(state.range(1));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Edges are inclusive: a box that shares a side with the region still counts as inside.
bool BenchBoxInside(const KvelObj::Rectangle& box, const KvelObj::Rectangle& region) {
    return box.x >= region.x && box.y >= region.y && box.Right() <= region.Right() && box.Top() <= region.Top();
}

void BM_SelectInRectangle(benchmark::State& state) {
    auto scene = MakeBenchSelectionScene(static_cast<int>(state.range(0)), state.range(1) != 0);
    const KvelObj::Rectangle region = BenchRegion(*scene);
    // The scene is built once, outside the timing, so later passes start from whatever selection
    // state the pass before left.
    for (auto _ : state)
        KvelDoc::SelectInRectangle(scene->content, BenchAcceptsVisibleUnlocked, region,
                                   KvelDoc::SelectionMode::Replace, KvelDoc::SelectDescendantsOfSelected);
    BenchSetCounters(state);
}

void BM_SelectInRectangleScan(benchmark::State& state) {
    auto scene = MakeBenchSelectionScene(static_cast<int>(state.range(0)), state.range(1) != 0);
    const KvelObj::Rectangle region = BenchRegion(*scene);
    for (auto _ : state) {
        size_t inside = 0;
        // The policy is asked first and short-circuits the box test; the resulting bool adds 0 or
        // 1.
        for (KvelDoc::Selectable* leaf : scene->leaves)
            inside += BenchAcceptsVisibleUnlocked(*leaf) && BenchBoxInside(leaf->GetBoundingBox(4, 1.0), region);
        benchmark::DoNotOptimize(inside);
    }
    BenchSetCounters(state);
}

void BM_SelectInsideOutline(benchmark::State& state) {
    auto scene = MakeBenchSelectionScene(static_cast<int>(state.range(0)), state.range(1) != 0);
    const KvelObj::Rectangle region = BenchRegion(*scene);
    for (auto _ : state)
        benchmark::DoNotOptimize(KvelDoc::SelectInsideOutline(scene->content, BenchAcceptsVisibleUnlocked, region,
                                                              KvelDoc::SelectionMode::Replace, nullptr,
                                                              KvelDoc::SelectDescendantsOfSelected));
    BenchSetCounters(state);
}

void BM_SelectInsideOutlineScan(benchmark::State& state) {
    auto scene = MakeBenchSelectionScene(static_cast<int>(state.range(0)), state.range(1) != 0);
    const KvelObj::Rectangle region = BenchRegion(*scene);
    for (auto _ : state) {
        // A fresh vector for each pass, so its allocations and growth are part of the measured
        // time. The test is made per outline, not per leaf.
        std::vector<KvelObj::Outline*> found;
        for (KvelDoc::Selectable* leaf : scene->leaves)
            for (auto at = leaf->CompoundsBegin(4, 1.0), end = leaf->CompoundsEnd(4, 1.0); at != end; ++at)
                for (KvelObj::Outline* outline : **at)
                    if (BenchBoxInside(KvelObj::GetBoundingRectangle(outline), region)) found.push_back(outline);
        benchmark::DoNotOptimize(found.data());
    }
    BenchSetCounters(state);
}

void BM_SelectAtPoint(benchmark::State& state) {
    auto scene = MakeBenchSelectionScene(static_cast<int>(state.range(0)), state.range(1) != 0);
    const KvelObj::Point point = BenchPoint(*scene);
    for (auto _ : state)
        KvelDoc::SelectAtPoint(scene->content, BenchAcceptsVisibleUnlocked, point, KvelDoc::SelectionMode::Replace,
                               KvelDoc::SelectDescendantsOfSelected);
    BenchSetCounters(state);
}

void BM_SelectAtPointScan(benchmark::State& state) {
    auto scene = MakeBenchSelectionScene(static_cast<int>(state.range(0)), state.range(1) != 0);
    const KvelObj::Point point = BenchPoint(*scene);
    // The point test takes a row and a column, so the point is converted once, before the timed
    // loop.
    const KvelObj::DatabasePosition at = KvelObj::ToDatabase(point);
    for (auto _ : state) {
        // Later leaves overwrite earlier ones, so the last match in list order wins and the whole
        // list is walked even after a hit.
        KvelDoc::Selectable* hit = nullptr;
        for (KvelDoc::Selectable* leaf : scene->leaves) {
            // The cheap box test keeps the outline test to the one square around the point.
            if (!leaf->GetBoundingBox(4, 1.0).Contains(point)) continue;
            for (auto c = leaf->CompoundsBegin(4, 1.0), end = leaf->CompoundsEnd(4, 1.0); c != end; ++c)
                for (const KvelObj::Outline* outline : **c)
                    if (KvelDB::ptinpath(at.row, at.column, outline) != 0) hit = leaf;
        }
        benchmark::DoNotOptimize(hit);
    }
    BenchSetCounters(state);
}

void BM_SelectNearPoint(benchmark::State& state) {
    auto scene = MakeBenchSelectionScene(static_cast<int>(state.range(0)), state.range(1) != 0);
    const KvelObj::Point point = BenchPoint(*scene);
    for (auto _ : state)
        KvelDoc::SelectNearPoint(scene->content, BenchAcceptsVisibleUnlocked, point, 300,
                                 KvelDoc::SelectionMode::Replace, KvelDoc::SelectDescendantsOfSelected);
    BenchSetCounters(state);
}

void BM_SelectNearPointScan(benchmark::State& state) {
    auto scene = MakeBenchSelectionScene(static_cast<int>(state.range(0)), state.range(1) != 0);
    const KvelObj::Point point = BenchPoint(*scene);
    // Must stay equal to the tolerance passed in BM_SelectNearPoint, or the two cases no longer
    // measure the same question.
    const int32_t tolerance = 300;
    for (auto _ : state) {
        int32_t best = INT32_MAX;
        for (KvelDoc::Selectable* leaf : scene->leaves) {
            const KvelObj::Rectangle box = leaf->GetBoundingBox(4, 1.0);
            // The box grown by the tolerance, with the low sides included and the high sides
            // excluded. The low sides are widened to 64 bits so the subtraction cannot wrap. For x
            // = 16400 the square from 16000 passes, while its right neighbour, grown to start at
            // 16700, is dropped.
            if (!(static_cast<int64_t>(box.x) - tolerance <= point.x && point.x < box.Right() + tolerance &&
                  static_cast<int64_t>(box.y) - tolerance <= point.y && point.y < box.Top() + tolerance))
                continue;
            for (auto c = leaf->CompoundsBegin(4, 1.0), end = leaf->CompoundsEnd(4, 1.0); c != end; ++c)
                for (const KvelObj::Outline* outline : **c)
                    best = std::min(best, KvelObj::DistanceToPolyline(KvelObj::PointIterator::begin(outline, 1.0),
                                                                      KvelObj::PointIterator::end(outline), point,
                                                                      tolerance));
        }
        benchmark::DoNotOptimize(best);
    }
    BenchSetCounters(state);
}

void BM_InvertSelection(benchmark::State& state) {
    auto scene = MakeBenchSelectionScene(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        KvelDoc::InvertSelection(scene->content, BenchAcceptsVisibleUnlocked, KvelDoc::SelectDescendantsOfSelected);
    BenchSetCounters(state);
}

void BM_InvertSelectionScan(benchmark::State& state) {
    auto scene = MakeBenchSelectionScene(static_cast<int>(state.range(0)), state.range(1) != 0);
    std::vector<bool> flags(scene->leaves.size(), false);
    for (auto _ : state) {
        // Successive passes undo each other: the first turns the accepted flags on, the second
        // turns them off again.
        for (size_t i = 0; i < flags.size(); ++i)
            if (BenchAcceptsVisibleUnlocked(*scene->leaves[i])) flags[i] = !flags[i];
        benchmark::DoNotOptimize(flags);
    }
    BenchSetCounters(state);
}

void BM_SelectionUpdate(benchmark::State& state) {
    auto scene = MakeBenchSelectionScene(static_cast<int>(state.range(0)), state.range(1) != 0);
    // Inverting a freshly built scene once, untimed, provides the selection to be updated; the
    // callback does nothing.
    KvelDoc::InvertSelection(scene->content, BenchAcceptsVisibleUnlocked, [](KvelDoc::Content&) {});
    KvelDoc::Selection& selection = scene->content.GetSelection();
    for (auto _ : state) {
        // Marked stale in each pass, so that Update does not start from a selection the previous
        // pass already brought up to date.
        selection.MarkStale();
        selection.Update();
        benchmark::DoNotOptimize(selection.GetExtent());
    }
    BenchSetCounters(state);
}

// Prepares its selection as BM_SelectionUpdate does, but the timed part only gathers the selected
// leaves and computes no extent.
void BM_SelectionUpdateScan(benchmark::State& state) {
    auto scene = MakeBenchSelectionScene(static_cast<int>(state.range(0)), state.range(1) != 0);
    KvelDoc::InvertSelection(scene->content, BenchAcceptsVisibleUnlocked, [](KvelDoc::Content&) {});
    for (auto _ : state) {
        std::vector<KvelDoc::Selectable*> selected;
        for (KvelDoc::Selectable* leaf : scene->leaves)
            if (leaf->IsSelected()) selected.push_back(leaf);
        benchmark::DoNotOptimize(selected.data());
    }
    BenchSetCounters(state);
}

// The argument order must match the range(0) and range(1) reads above: count first, then the
// nesting flag. Each case runs three flat sizes, then three nested ones.
void BenchSelectionSizes(benchmark::internal::Benchmark* bench) {
    for (int nested = 0; nested < 2; ++nested)
        for (int count : {1000, 10000, 100000}) bench->Args({count, nested});
    bench->Unit(benchmark::kMicrosecond);
}

}  // namespace

// Each operation is registered directly before its scan with the same sizes, so the pairs stand
// together in the report.
BENCHMARK(BM_SelectInRectangle)->Apply(BenchSelectionSizes);
BENCHMARK(BM_SelectInRectangleScan)->Apply(BenchSelectionSizes);
BENCHMARK(BM_SelectInsideOutline)->Apply(BenchSelectionSizes);
BENCHMARK(BM_SelectInsideOutlineScan)->Apply(BenchSelectionSizes);
BENCHMARK(BM_SelectAtPoint)->Apply(BenchSelectionSizes);
BENCHMARK(BM_SelectAtPointScan)->Apply(BenchSelectionSizes);
BENCHMARK(BM_SelectNearPoint)->Apply(BenchSelectionSizes);
BENCHMARK(BM_SelectNearPointScan)->Apply(BenchSelectionSizes);
BENCHMARK(BM_InvertSelection)->Apply(BenchSelectionSizes);
BENCHMARK(BM_InvertSelectionScan)->Apply(BenchSelectionSizes);
BENCHMARK(BM_SelectionUpdate)->Apply(BenchSelectionSizes);
BENCHMARK(BM_SelectionUpdateScan)->Apply(BenchSelectionSizes);
#endif
