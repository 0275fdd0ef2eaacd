// A million levels of nesting in a page's content, as the marked-content
// tests build a hundred thousand: marked sequences inside marked sequences
// converted into sections, then walked, copied and freed; clip groups inside
// clip groups asked for their clip and box, walked, copied and freed. Each
// is done in loops, never one call per level, so the time per level stays
// flat; counter "levels".
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchPdfSupport.h"
#include "GOClipPath.h"
#include "GOClippingGroup.h"
#include "GOClippingObject.h"
#include "GOGraphicsState.h"
#include "GOMarkedContentWalkers.h"
#include "GOMark.h"
#include "GOMarkedClipSequence.h"
#include "GOMarkedContainer.h"
#include "GOObjectFactory.h"
#include "GOPageContent.h"
#include "GOSubPath.h"
#include "GQuad.h"

namespace {

typedef GSharedObject<GOClippingObject> BenchNestedClip;

class BenchNestedPage : public GOPageContent {};

// Empty when every answer is the one the tests expect, else what was wrong.
const char* BenchNestedSections(int levels) {
    BenchNestedClip root(new GOMarkedClipSequence(GBuffer("L"), false));
    GOMarkedClipSequence* at = static_cast<GOMarkedClipSequence*>(root.Get());
    for (int i = 1; i < levels; ++i) {
        GOMarkedClipSequence* next = new GOMarkedClipSequence(GBuffer("L"), false);
        at->Add(next);
        at = next;
    }
    at->Add(new GOMarkedClipSequence(GBuffer("P"), true));
    if (root->HasClipping()) return "the sequences had a clip";
    GOGraphicsState state;
    int32_t layers = 0;
    GOContentObject* converted = GOConvertMarkedSequence(static_cast<GOMarkedClipSequence&>(*root), state, layers, nullptr);
    root = nullptr;

    BenchNestedPage page;
    page.Append(converted);
    GOMarkedContainer* deepest = static_cast<GOMarkedContainer*>(converted);
    for (int i = 1; i < levels; ++i) deepest = static_cast<GOMarkedContainer*>(deepest->GetContent()->GetAt(0));
    if (deepest->GetContent()->GetCount() != 1) return "the deepest section lost its mark";
    page.ClearModified();
    deepest->GetContent()->Append(new GOMark(GBuffer("Q")));
    if (!page.IsModified()) return "the page was not modified";
    if (deepest->GetResourceManager() != nullptr) return "the deepest section found resources";

    gomarkedtest::NestingCounter walk;
    page.Accept(walk);
    if (walk.containers != GOMarkedContainer::kMaxWalkDepth + 1 || walk.handler.count != 1)
        return "the walk of the sections did not stop at its depth";

    gomarkedtest::NewClipsCopying strategy;
    GOObject* copy = converted->Clone(strategy);
    GOMarkedContainer* copyAt = static_cast<GOMarkedContainer*>(copy);
    for (int i = 1; i < levels; ++i) copyAt = static_cast<GOMarkedContainer*>(copyAt->GetContent()->GetAt(0));
    const bool copied = copyAt->GetContent()->GetCount() == 2;
    delete copy;
    return copied ? nullptr : "the copy's deepest section differs";
}

const char* BenchNestedClipGroups(int levels) {
    GOClipPath* rect = new GOClipPath();
    GOSubPath* sub = new GOSubPath();
    sub->SetRectangle(GRectBase<double>(0, 0, 10, 10));
    rect->AppendSubPath(sub);
    rect->SetFillRule(2);
    BenchNestedClip clip(rect);
    BenchNestedClip top(new GOClippingGroup());
    GOClippingGroup* group = static_cast<GOClippingGroup*>(top.Get());
    for (int i = 1; i < levels; ++i) {
        GOClippingGroup* next = new GOClippingGroup();
        group->Add(next);
        group = next;
    }
    group->Add(clip.Get());
    if (!top->HasClipping() || !top->IncludesClip(clip.Get())) return "the groups lost their clip";
    GRectBase<double> box;
    top->GetBoundingBox(box);
    if (box.right != 10) return "the groups' box is wrong";
    if (!top->IntersectsQuad(GQuad(GRectBase<double>(-1, 4, 1, 6))) ||
        !GOClipIntersectsQuad(GQuad(GRectBase<double>(4, 4, 6, 6)), top.Get()))
        return "the groups missed a quad inside";

    gomarkedtest::NestingCounter walk;
    top->Accept(walk);
    if (walk.groups != GOClippingGroup::kMaxWalkDepth + 1 || walk.handler.count != 1)
        return "the walk of the groups did not stop at its depth";

    gomarkedtest::NewClipsCopying strategy;
    BenchNestedClip copied(static_cast<GOClippingObject*>(top->Clone(strategy)));
    if (!copied->HasClipping() || copied->IncludesClip(clip.Get())) return "the copy of the groups differs";
    if (!static_cast<GOClippingGroup*>(top.Get())->Remove(clip.Get()) || top->HasClipping())
        return "the clip was not removed";
    return nullptr;
}

void BM_NestedContentLevels(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    ovbench::StartedLayers layers;
    // An object factory, as the tests have; one left by layers started
    // earlier in the run is kept.
    const bool ownFactory = GOObjectFactory::GetInstance() == nullptr;
    if (ownFactory) GOObjectFactory::SetInstance(new GOObjectFactory());
    const char* wrong = nullptr;
    for (auto _ : state) {
        if (!wrong) wrong = BenchNestedSections(levels);
        if (!wrong) wrong = BenchNestedClipGroups(levels);
    }
    if (ownFactory) GOObjectFactory::SetInstance(nullptr);
    if (wrong) state.SkipWithError(wrong);
    state.counters["levels"] = levels;
    state.SetItemsProcessed(state.iterations() * levels);
}

}  // namespace

BENCHMARK(BM_NestedContentLevels)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
