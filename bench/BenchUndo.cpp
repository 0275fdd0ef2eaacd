// The undo history at scale: content actions executed, then undone and
// redone in steps of a hundred (scopes of a hundred actions each).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Actions.h"
#include "BenchPdfSupport.h"
#include "ContentClasses.h"

namespace {

// A stand-alone action that moves nothing reports the same two changes whether it is done, undone
// or redone, so the run measures the history's own work. The run fills a document's action list in
// groups, steps back to the start and then forward to the end. The benchmark times that run and
// repeats it once more in a child to read its peak memory.
class BenchUndoMove : public KvelDoc::ContentAction {
public:
    BenchUndoMove(KvelDoc::Content* content, KvelDoc::ContentObject* object)
        : ContentAction(content, Permissions()), fObject(object) {}
    KvelSys::Core::uni16string GetName() const override { return u"move"; }
    void Do() override { Record(); }
    void Redo() override { Record(); }
    void Undo() override { Record(); }

private:
    void Record() {
        AddChange(KvelObj::Rectangle(0, 0, 1000, 1000), KvelDoc::WhatFlags(0x802u));
        AddChange(*fObject, KvelDoc::WhatFlags(0x4u));
    }
    KvelDoc::ContentObject* fObject;
};

void BenchUndoRun(int64_t actions) {
    KvelDoc::Document document;
    KvelDoc::Content content(&document);
    auto* object = new KvelDoc::Path;
    content.AddObject(object);
    // The inner loop advances the count, and each scope closes after at most 100 actions: 250
    // actions would make groups of 100, 100 and 50.
    for (int64_t done = 0; done < actions;) {
        KvelDoc::ActionList::GroupScope scope(document, u"");
        for (int index = 0; index < 100 && done < actions; ++index, ++done)
            (new BenchUndoMove(&content, object))->Execute();
    }
    // Both loops below end only because each Undo or Redo moves the position.
    KvelDoc::ActionList& history = document.GetActionList();
    while (history.GetPosition() > 0) history.Undo(true);
    while (static_cast<size_t>(history.GetPosition()) < history.GetSize()) history.Redo(true);
}

void BM_UndoContentActions(benchmark::State& state) {
    for (auto _ : state) BenchUndoRun(state.range(0));
    // This extra run comes after the timed loop, so it adds nothing to the reported time.
    const long peak = ovbench::PeakKbOfChild([&] { BenchUndoRun(state.range(0)); });
    state.counters["peak_mb"] = static_cast<double>(peak) / 1024.0;
    state.counters["actions"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_UndoContentActions)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
