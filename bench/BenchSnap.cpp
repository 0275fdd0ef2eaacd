// The snap searches' pair loop with 10^2 to 10^4 particles on each side:
// the free search and the touch filter both look at every static particle
// against every moving one, so their times grow with the product.
#include <benchmark/benchmark.h>

#include <random>

#include "Particles.h"
#include "Snap.h"

namespace {

// The fixed seed gives the same particles on each run of one build. The kinds take turns, so 100
// particles are 34 points, 33 x lines and 33 y lines.
KvelObj::ParticleList BenchSnapParticles(int64_t n, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> coordinate(-10000000, 10000000);
    KvelObj::ParticleList list;
    for (int64_t i = 0; i < n; ++i) {
        const KvelObj::Point p(coordinate(random), coordinate(random));
        switch (i % 3) {
            case 0: list.push_back(KvelObj::MakePointParticle(p)); break;
            case 1: list.push_back(KvelObj::MakeXLineParticle(p)); break;
            default: list.push_back(KvelObj::MakeYLineParticle(p)); break;
        }
    }
    return list;
}

// The two sides use different seeds, because equal ones would give identical lists. Building them
// stays outside the timed loop.
void BM_SnapBestSnap(benchmark::State& state) {
    const KvelObj::ParticleList statics = BenchSnapParticles(state.range(0), 1);
    const KvelObj::ParticleList moving = BenchSnapParticles(state.range(0), 2);
    const KvelObj::Transformation t = KvelObj::Transformation::Translation(1500, -700);
    for (auto _ : state) benchmark::DoNotOptimize(KvelObj::BestSnap(statics, moving, t, 5000));
    // Counts pairs rather than particles: 10,000 on each side make 10^8 items per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
    // Gives the library the n for its fit against the n squared named at registration.
    state.SetComplexityN(state.range(0));
}

// Set up like BM_SnapBestSnap with the same translation, but with its own seeds and no distance
// argument.
void BM_SnapKeepTouchingParticles(benchmark::State& state) {
    const KvelObj::ParticleList statics = BenchSnapParticles(state.range(0), 3);
    const KvelObj::ParticleList moving = BenchSnapParticles(state.range(0), 4);
    const KvelObj::Transformation t = KvelObj::Transformation::Translation(1500, -700);
    for (auto _ : state) benchmark::DoNotOptimize(KvelObj::KeepTouchingParticles(statics, moving, t));
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
    state.SetComplexityN(state.range(0));
}

// The multiplier of 10 yields the sizes 100, 1000 and 10000.
BENCHMARK(BM_SnapBestSnap)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNSquared);
BENCHMARK(BM_SnapKeepTouchingParticles)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNSquared);

}  // namespace
