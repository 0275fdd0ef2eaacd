/*
 * Drives a trap run over the map that a database supplies. Run packs its arguments into a TTrapRun
 * and gives RunTrapCall two callbacks, which reach the virtual PrepareRules once and BuildSide for
 * the two sides of each boundary. Fills are numbered before either callback runs, so rule
 * preparation sees the numbers. The registry at the end takes no part in the run and keeps
 * functors to be found by name or index.
 */
#include "TEngine.h"

#include "TException.h"
#include "TPointLocator.h"
#include "TRuleTable.h"

namespace Trapper {

TEngine::TEngine(std::shared_ptr<TUIInterface> ui) : fUI(std::move(ui)) {
    // The member is tested because ui has already been moved from; the other methods dereference
    // fUI without a check.
    if (!fUI) ADT_THROW_ACCESS();
}

TEngine::~TEngine() {
    fUI->ClearDisplay();
    // Virtual calls from a destructor reach this class's bodies, which is
    // what the steps ask for here.
    TEngine::SetPairTable(nullptr);
    TEngine::SetFunctor(nullptr);
    TEngine::ResetHook(0, 0, 0);
}

void TEngine::SetPairTable(TRuleTable*) {}
TRuleTable* TEngine::GetPairTable() { return nullptr; }
void TEngine::SetFunctor(TRuleFunctor*) {}
bool TEngine::IsBusy() { return false; }

int32_t TEngine::GetCounts(int32_t* a, int32_t* b) {
    if (a) *a = 0;
    if (b) *b = 0;
    return 0;
}

int32_t TEngine::ResetHook(intptr_t, intptr_t, intptr_t) { return 0; }

int32_t TEngine::Clear() {
    // Unlike the destructor's, the calls that follow dispatch virtually, so a subclass's overrides
    // run.
    fUI->ClearDisplay();
    SetPairTable(nullptr);
    SetFunctor(nullptr);
    return ResetHook(0, 0, 0);
}

void TEngine::ReservedHook(intptr_t) {}

void TEngine::GetState(uint8_t* a, int32_t* b) {
    if (a) *a = 0;
    if (b) *b = 0;
}

void TEngine::SetUnitScale(int32_t scale) { fUI->SetScale(double(scale)); }

void TEngine::PrepareRules(TTrapRun& run) {
    if (run.rules) run.rules->Prepare(*run.graph);
}

void TEngine::BuildSide(TTrapRun&, const TBoundary&, int32_t) {}

uint32_t NumberFills(const GeoMapper::TGraph& graph, TDataBase& database) {
    uint32_t number = 0;
    // Pass 0 takes the fills that are not flat and pass 1 the flat ones: two of the first and
    // three of the second get 1 to 2 and 3 to 5.
    for (int pass = 0; pass < 2; ++pass) {
        GeoMapper::TGraph::TFillWalk walk(graph);
        GeoMapper::TFill* fill;
        while (walk.Next(fill)) {
            if (database.IsFlat(fill) != (pass == 1)) continue;
            // Tested before the increment, so the number cannot wrap to 0, which LFNumber uses for
            // a null fill.
            if (number == UINT32_MAX) ADT_THROW_ACCESS();
            fill->number = ++number;
        }
    }
    return number;
}

namespace {

// Gives the map back however the run ends.
struct TEGraphRelease {
    TDataBase& database;
    GeoMapper::TGraph* graph;
    ~TEGraphRelease() {
        if (graph) database.ReleaseGraph(graph);
    }
};

}  // namespace

void RunTrapCall(TDataBase& database, const TEngineParameters& parameters, int32_t runMode,
                 const std::function<void(GeoMapper::TGraph&)>& prepare,
                 const std::function<void(GeoMapper::TGraph&, const TBoundary&, int32_t)>& side) {
    GeoMapper::TGraph* graph = database.GetGraph(runMode);
    // Set up before the map is worked on, so an exception from numbering or a callback still
    // returns it.
    TEGraphRelease release{database, graph};
    // Without a map the call still reaches BeginTraps and EndTraps, with no sides between them.
    if (graph) {
        NumberFills(*graph, database);
        prepare(*graph);
    }
    if (graph && database.WantsBoundaries()) {
        TMapBoundaries boundaries(*graph);
        TBoundary boundary;
        while (boundaries.Next(boundary)) database.TakeBoundary(boundary);
        database.EndBoundaries();
    }
    GeoMapper::TProgress* progress = database.GetProgress();
    if (progress) {
        int64_t count = 0;
        if (graph) {
            TMapBoundaries boundaries(*graph);
            TBoundary boundary;
            while (boundaries.Next(boundary)) ++count;
        }
        // Two steps a boundary must fit 32 bits: 1073741823 boundaries give 2147483646 and pass,
        // one more throws, and does so before BeginTraps.
        if (2 * count > INT32_MAX) ADT_THROW_ACCESS();
        database.SetProgressWeight(progress, 1.0);
        progress->Start(int32_t(2 * count), 1.0);
    }
    database.BeginTraps(runMode);
    if (graph) {
        TMapBoundaries boundaries(*graph);
        TBoundary boundary;
        while (boundaries.Next(boundary)) {
            for (int32_t s : {1, 0}) {
                side(*graph, boundary, s);
                if (progress) progress->FirstStageItemDone();
            }
        }
    }
    database.EndTraps(parameters);
    // Cleared first, so that a ReleaseGraph that throws is not called again by the destructor.
    release.graph = nullptr;
    database.ReleaseGraph(graph);
}

void TEngine::Run(TDataBase& database, TRuleTable* rules, const TEngineParameters& parameters, int32_t runMode) {
    // The map is null here and set by the first callback, which runs before any side is built.
    TTrapRun run{database, rules, parameters, runMode, nullptr, parameters.ScalesGeometry()};
    RunTrapCall(
        database, parameters, runMode,
        [&](GeoMapper::TGraph& graph) {
            run.graph = &graph;
            PrepareRules(run);
        },
        [&](GeoMapper::TGraph&, const TBoundary& boundary, int32_t side) { BuildSide(run, boundary, side); });
}

void TFunctorRegistry::Add(TRuleFunctor* functor) {
    if (!functor) ADT_THROW_ACCESS();
    fFunctors.Append(TRuleFunctorPtr(functor));
}

int32_t TFunctorRegistry::Find(const char* name) const {
    for (int32_t i = 0; i < fFunctors.Count(); ++i)
        if (SameNameIgnoringCase(fFunctors[i]->GetName(), name)) return i;
    return -1;
}

TRuleFunctor* TFunctorRegistry::At(int32_t index) const {
    // A negative index is accepted, so the -1 of Find leads to null.
    return index >= 0 && index < fFunctors.Count() ? fFunctors[index].get() : nullptr;
}

void TFunctorRegistry::Clear() { fFunctors.Clear(); }

}  // namespace Trapper
