#pragma once
// The layer between a trap ticket and the geometric trap engine: it keeps
// the engine's parameters, chooses and sets the rule functor that decides
// each pair of colours, turns the ticket's parameters and rules into rule
// templates and builds the colour-pair table from them. Subclasses supply
// the trap database.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TEngine.h"
#include "TRuleTable.h"
#include "TrapTicket.h"

namespace TrapperGlue {

// Millimetres to engine units (integers) and to engine units as reals.
using UnitConverter = std::function<int32_t(double)>;
using RealUnitConverter = std::function<double(double)>;

// Millimetres × 72000 / 25.4 rounded half away from zero; a value that is
// not finite or lies beyond 32 bits throws ADT::TAccessException.
int32_t MillimetresToEngineUnits(double millimetres);
// x rounded half away from zero; the same refusal.
int32_t RoundHalfAway(double x);

class TrapEngine : public Trapper::TEngine {
public:
    // The most templates a configuration makes.
    static constexpr size_t kMaxTemplates = 33554431;

    TrapEngine();
    // The colour-pair table, then the functor registry, then the base.
    ~TrapEngine() override;

    const Trapper::TEngineParameters& GetParameters() const override { return fParameters; }
    Trapper::TEngineParameters& GetParameters() override { return fParameters; }
    // Takes the table and deletes the previous one.
    void SetPairTable(Trapper::TRuleTable* table) override;
    Trapper::TRuleTable* GetPairTable() override { return fPairTable.get(); }

    // Readies the engine for a run from the ticket: true when it is ready;
    // false when the selected functor is not registered, or a value of the
    // ticket does not fit the engine (the reason goes to the debug log and
    // LastError), leaving the parameters not yet set and the table as they
    // were. An empty integer converter throws std::bad_function_call.
    bool Configure(const TrapTickets::TrapTicket& ticket, UnitConverter toEngineUnits,
                   RealUnitConverter toEngineUnitsReal = RealUnitConverter());
    // Rebuilds the registry and selects and sets the ticket's functor; null
    // when its name is not registered.
    Trapper::TRuleFunctor* SelectFunctor(const TrapTickets::TrapTicket& ticket);
    // Appends the templates of the ticket's parameters, then one per rule.
    void BuildRules(const TrapTickets::TrapTicket& ticket, const UnitConverter& toEngineUnits,
                    std::vector<Trapper::TRuleTemplate>& out);
    void BuildPairTable(const TrapTickets::TrapTicket& ticket, const UnitConverter& toEngineUnits,
                        const RealUnitConverter& toEngineUnitsReal);
    static Trapper::TRuleTemplate MakeRuleTemplate(const TrapTickets::Rule& rule, const UnitConverter& toEngineUnits);
    static Trapper::TFillSelector MakeFillSelector(const TrapTickets::Ink& ink);

    int32_t GetFunctorIndex() const { return fFunctorIndex; }
    Trapper::TFunctorRegistry* GetRegistry() const { return fRegistry.get(); }
    Trapper::TRuleFunctor* GetSelectedFunctor() const;
    const std::string& LastError() const { return fLastError; }

private:
    std::unique_ptr<Trapper::TFunctorRegistry> fRegistry;
    int32_t fFunctorIndex = -1;
    Trapper::TEngineParameters fParameters;
    std::unique_ptr<Trapper::TRuleTable> fPairTable;
    std::string fLastError;
};

}  // namespace TrapperGlue
