#pragma once
// The geometric trap engine: it walks every boundary of the content's
// planar map through the trap database and hands trap shapes back to it.
// Its parameters, rule table and functors belong to the subclass that
// configures it; a run keeps no state in the engine.
#include <cstdint>
#include <functional>
#include <memory>

#include "TArray.h"
#include "TCollapsion.h"
#include "TDataBase.h"
#include "TEngineParameters.h"
#include "TRuleFunctor.h"
#include "TUIInterface.h"

namespace Trapper {

class TRuleTable;

class TEngine {
public:
    explicit TEngine(std::shared_ptr<TUIInterface> ui = TUIInterface::EngineInterface());
    TEngine(const TEngine&) = delete;
    TEngine& operator=(const TEngine&) = delete;
    // Clears the display, then drops the pair table and the functor.
    virtual ~TEngine();

    virtual const TDataBase* GetDataBase() const = 0;
    virtual TDataBase* GetDataBase() = 0;
    virtual const TEngineParameters& GetParameters() const = 0;
    virtual TEngineParameters& GetParameters() = 0;
    virtual void SetPairTable(TRuleTable* table);
    virtual TRuleTable* GetPairTable();
    virtual void SetFunctor(TRuleFunctor* functor);
    virtual bool IsBusy();
    virtual int32_t GetCounts(int32_t* a, int32_t* b);
    virtual int32_t ResetHook(intptr_t a, intptr_t b, intptr_t c);
    // The destructor's steps; what ResetHook answers.
    virtual int32_t Clear();
    virtual void ReservedHook(intptr_t);
    virtual void GetState(uint8_t* a, int32_t* b);
    // The unit scale of the shared interface: every engine that shares it
    // converts with the scale set last.
    virtual void SetUnitScale(int32_t scale);

    // One trap run (run mode 0 full, 1 bleed, 5 partial): the map from
    // the database, its fills numbered, the boundaries handed over when the
    // database wants them, the progress started with two steps a boundary,
    // then each boundary's side 1 and side 0 between BeginTraps and
    // EndTraps, and the map released (also when the run fails).
    void Run(TDataBase& database, TRuleTable* rules, const TEngineParameters& parameters, int32_t runMode);

    TUIInterface& GetUIInterface() const { return *fUI; }

protected:
    // What a run holds while it works.
    struct TTrapRun {
        TDataBase& database;
        TRuleTable* rules;
        const TEngineParameters& parameters;
        int32_t runMode;
        GeoMapper::TGraph* graph;
        // Whether coordinates are divided by the geometry scale before
        // offsetting and multiplied after.
        bool scaled;
    };
    // Readies the rule table for the map once its fills are numbered:
    // the table numbers them too and may build its dictionary.
    virtual void PrepareRules(TTrapRun& run);
    // The traps of one side of a boundary; nothing here: the shape builder
    // overrides it.
    virtual void BuildSide(TTrapRun& run, const TBoundary& boundary, int32_t side);

private:
    std::shared_ptr<TUIInterface> fUI;
};

// The steps of one trap call over the database's map of the run mode, the
// same for the engine and the trap builder: the map's fills numbered and
// `prepare` given the map, the boundaries handed over when the database
// wants them, the progress started with two steps a boundary, then `side`
// for each boundary's side 1 and side 0 between BeginTraps and EndTraps,
// and the map released (also when the call fails).
void RunTrapCall(TDataBase& database, const TEngineParameters& parameters, int32_t runMode,
                 const std::function<void(GeoMapper::TGraph&)>& prepare,
                 const std::function<void(GeoMapper::TGraph&, const TBoundary&, int32_t)>& side);

// Numbers the fills of a map from 1 in the map's fill order, the
// continuous-tone ones first, and answers how many there are.
uint32_t NumberFills(const GeoMapper::TGraph& graph, TDataBase& database);

// The rule functors of a configuration, in the order they were added.
class TFunctorRegistry {
public:
    TFunctorRegistry() : fFunctors(8) {}
    TFunctorRegistry(const TFunctorRegistry&) = delete;
    TFunctorRegistry& operator=(const TFunctorRegistry&) = delete;
    ~TFunctorRegistry() { Clear(); }

    void Add(TRuleFunctor* functor);
    // The index of the first functor of that name, ignoring case; -1.
    int32_t Find(const char* name) const;
    // Null past the end.
    TRuleFunctor* At(int32_t index) const;
    int32_t Count() const { return fFunctors.Count(); }
    // Lets go of every functor (one still held by a rule stays with it).
    void Clear();

private:
    ADT::TDynArray<TRuleFunctorPtr> fFunctors;
};

}  // namespace Trapper
