// Region queries of the spatial tree over 10^5 to 10^6 objects beside a
// brute-force scan and Boost.Geometry's R-tree (quadratic, 16) over the same
// boxes, with query windows near the top, the middle and the bottom of the
// content; and the cost of linking and unlinking. The tree's walk visits
// every node whose top is at most the query's bottom: near the top a query
// costs about log n + k, near the bottom it grows linearly.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <random>
#include <vector>

#include "KvelDB.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BenchPoint = bg::model::point<int32_t, 2, bg::cs::cartesian>;
using BenchBox = bg::model::box<BenchPoint>;

struct BenchSpatialContent {
    explicit BenchSpatialContent(int count) {
        std::mt19937 random(17);
        std::uniform_int_distribution<int32_t> place(0, 20000000);
        std::uniform_int_distribution<int32_t> size(100, 20000);
        tree = KvelDB::treenew();
        for (int i = 0; i < count; ++i) {
            KvelDB::PathSegment* leaf = KvelDB::segnew();
            leaf->top = place(random);
            leaf->left = place(random);
            leaf->bottom = leaf->top + size(random);
            leaf->right = leaf->left + size(random);
            KvelDB::objapp(tree, leaf);
            leaves.push_back(leaf);
            rtree.insert(BenchBox(BenchPoint(leaf->left, leaf->top), BenchPoint(leaf->right, leaf->bottom)));
        }
    }
    ~BenchSpatialContent() { KvelDB::objdel(tree); }
    KvelDB::SpatialTree* tree;
    std::vector<KvelDB::PathSegment*> leaves;
    bgi::rtree<BenchBox, bgi::quadratic<16>> rtree;
};

// The query window: `where` 0 near the top, 1 the middle, 2 the bottom.
KvelDB::Box BenchWindow(int where) {
    const int32_t top = where == 0 ? 100000 : where == 1 ? 10000000 : 19800000;
    return KvelDB::Box{top, 9000000, top + 200000, 9200000};
}

void BM_SpatialTreeRegion(benchmark::State& state) {
    BenchSpatialContent content(static_cast<int>(state.range(0)));
    const KvelDB::Box window = BenchWindow(static_cast<int>(state.range(1)));
    size_t found = 0;
    for (auto _ : state) {
        KvelDB::RegionCursor cursor;
        KvelDB::rstart(cursor, content.tree, KvelDB::kSegment, 0, 0, window);
        found = 0;
        while (KvelDB::rnext(cursor) != nullptr) ++found;
        KvelDB::rend(cursor);
    }
    state.counters["found"] = static_cast<double>(found);
}

void BM_SpatialTreeBruteForce(benchmark::State& state) {
    BenchSpatialContent content(static_cast<int>(state.range(0)));
    const KvelDB::Box w = BenchWindow(static_cast<int>(state.range(1)));
    size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const KvelDB::PathSegment* o : content.leaves)
            if (o->top <= w.bottom && o->bottom >= w.top && o->left <= w.right && o->right >= w.left) ++found;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}

void BM_SpatialTreeBoostRtree(benchmark::State& state) {
    BenchSpatialContent content(static_cast<int>(state.range(0)));
    const KvelDB::Box w = BenchWindow(static_cast<int>(state.range(1)));
    const BenchBox query(BenchPoint(w.left, w.top), BenchPoint(w.right, w.bottom));
    size_t found = 0;
    for (auto _ : state) {
        std::vector<BenchBox> hits;
        content.rtree.query(bgi::intersects(query), std::back_inserter(hits));
        found = hits.size();
    }
    state.counters["found"] = static_cast<double>(found);
}

// One leaf unlinked and linked again at its place.
void BM_SpatialTreeRelink(benchmark::State& state) {
    BenchSpatialContent content(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        KvelDB::PathSegment* leaf = content.leaves[i++ % content.leaves.size()];
        KvelDB::List* parent = leaf->parent;
        KvelDB::Object* after = leaf->prev;
        KvelDB::objunl(leaf);
        KvelDB::objins(parent, after, leaf);
    }
}

void BenchSpatialArgs(benchmark::internal::Benchmark* bench) {
    for (int count : {100000, 300000, 1000000})
        for (int where : {0, 1, 2}) bench->Args({count, where});
}

BENCHMARK(BM_SpatialTreeRegion)->Apply(BenchSpatialArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpatialTreeBruteForce)->Apply(BenchSpatialArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpatialTreeBoostRtree)->Apply(BenchSpatialArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpatialTreeRelink)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
