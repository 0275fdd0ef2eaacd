/*
 * Turns a trap ticket into a configured trap engine: a rule functor, a set of engine parameters
 * and a colour-pair table. Configure drives the work: it rebuilds the functor registry, converts
 * the ticket's values into a copy of the parameters, stores that copy and then builds the table
 * from rule templates. That order matters, because the table builder reads both the selected
 * functor and the stored trap distance. A number that does not fit 32 bits raises
 * ADT::TAccessException in the rounding helper, and Configure turns it into a false result with a
 * message.
 */
#include "TrapEngine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "DebugLog.h"
#include "TException.h"
#include "TLightnessFunctor.h"
#include "TReverseFunctors.h"
#include "Uni16Conversions.h"

namespace TrapperGlue {

using namespace TrapTickets;
using Trapper::TFillSelector;
using Trapper::TRuleTemplate;

namespace {

// Parameters travel as pointers, so each wrapper fixes the type behind the pointer and the
// argument converts at the call. Pick the wrapper by the parameter's type: 283.5 sent through
// TGSetInt would arrive as 283.
void TGSetInt(Trapper::TRuleFunctor& f, const char* name, int32_t value) { f.SetParameter(name, &value); }
void TGSetBool(Trapper::TRuleFunctor& f, const char* name, bool value) { f.SetParameter(name, &value); }
void TGSetDouble(Trapper::TRuleFunctor& f, const char* name, double value) { f.SetParameter(name, &value); }

int32_t TGImageDirection(TrapTicket::ImageTrapDirection d) {
    switch (d) {
        case TrapTicket::ImageTrapDirection::AlwaysToImage: return 2;
        case TrapTicket::ImageTrapDirection::AlwaysToLinework: return 1;
        default: return 0;
    }
}

int32_t TGTruncation(Truncation t) {
    switch (t) {
        case Truncation::OnEdge: return 1;
        case Truncation::OnCenter: return 2;
    }
    // Reached by a value outside the cases above; TGCaps and TGCorners end in the same way.
    return 0;
}

int32_t TGCaps(Caps c) {
    switch (c) {
        case Caps::Perpendicular: return 1;
        case Caps::Round: return 2;
        case Caps::Tangential: return 3;
    }
    return 0;
}

int32_t TGCorners(Corners c) {
    switch (c) {
        case Corners::Rounded: return 1;
        case Corners::Mitered: return 2;
        case Corners::Beveled: return 3;
    }
    return 0;
}

// NotAllowed ends in the default branch. Its 0 is the same number that BuildRules writes into a
// mode to forbid it.
int32_t TGDecision(Exception::Decision d) {
    switch (d) {
        case Exception::Decision::Automatic: return 1;
        case Exception::Decision::Force: return 2;
        default: return 0;
    }
}

void TGAppend(std::vector<TRuleTemplate>& out, const TRuleTemplate& t) {
    // Checked before the push, so the list cannot grow past the limit here. Configure does not
    // catch std::length_error, so it reaches Configure's caller.
    if (out.size() >= TrapEngine::kMaxTemplates) throw std::length_error("vector<T> too long");
    out.push_back(t);
}

// The first selector keeps its defaults, so only the second colour of a pair narrows the template.
TRuleTemplate TGToSelector(TFillSelector to) {
    TRuleTemplate t;
    t.second = std::move(to);
    return t;
}

TFillSelector TGKind(int32_t kind) {
    TFillSelector s;
    s.kind = kind;
    return s;
}

// The density is a fraction, 0.98 for rich black. The default of -1 equals the selector's own
// default and so sets no minimum.
TFillSelector TGBlack(double density = -1.0) {
    TFillSelector s;
    s.kind = 1;
    s.SetFirstName("Black");
    s.minimalDensity = density;
    return s;
}

}  // namespace

int32_t RoundHalfAway(double x) {
    // NaN has to be refused here: both comparisons of the range check below are false for it, so
    // it would get through to the cast.
    if (!std::isfinite(x)) ADT_THROW_ACCESS();
    const double r = std::round(x);
    // The range is tested after rounding and before the cast, since casting a double outside the
    // range of int32_t is undefined. 2147483647.4 still passes, while 2147483647.5 rounds to
    // 2147483648 and is refused.
    if (r < double(INT32_MIN) || r > double(INT32_MAX)) ADT_THROW_ACCESS();
    return int32_t(r);
}

// For example, 0.2 mm gives 566.93 and so 567 units. The 32-bit limit is reached at about 757
// metres.
int32_t MillimetresToEngineUnits(double millimetres) { return RoundHalfAway(millimetres * 72000.0 / 25.4); }

TrapEngine::TrapEngine() = default;

TrapEngine::~TrapEngine() {
    // The table was built with a raw pointer to a functor from the registry, so the table goes
    // first.
    fPairTable.reset();
    fRegistry.reset();
}

void TrapEngine::SetPairTable(Trapper::TRuleTable* table) {
    // Resetting a unique_ptr to the pointer it already holds would delete the table and keep the
    // dangling pointer.
    if (table == fPairTable.get()) return;
    fPairTable.reset(table);
}

Trapper::TRuleFunctor* TrapEngine::GetSelectedFunctor() const {
    // Null until SelectFunctor has created the registry.
    return fRegistry ? fRegistry->At(fFunctorIndex) : nullptr;
}

Trapper::TRuleFunctor* TrapEngine::SelectFunctor(const TrapTicket& ticket) {
    // A new registry with new functors means that no parameter set for an earlier ticket carries
    // over.
    fRegistry.reset(new Trapper::TFunctorRegistry());
    Trapper::TDataBase* database = GetDataBase();
    fRegistry->Add(new Trapper::TLightnessFunctor(database, true, true));
    fRegistry->Add(new Trapper::TPreventOverprintFunctor(database));
    const int32_t ctDirection = TGImageDirection(ticket.GetImageTrapping());
    // The reverse branch returns early, so the lightness functor stays registered with its default
    // parameters.
    if (ticket.GetReverseTrapping()) {
        fFunctorIndex = fRegistry->Find("TRP_TPreventOverprintFunctor");
        Trapper::TRuleFunctor* f = fRegistry->At(fFunctorIndex);
        if (!f) return nullptr;
        TGSetInt(*f, "ctdirection", ctDirection);
        const auto d = ticket.GetReverseTrapDirection();
        TGSetInt(*f, "trapdirection",
                 d == TrapTicket::ReverseTrapDirection::IntoDarkest ? 1
                 : d == TrapTicket::ReverseTrapDirection::IntoBoth  ? 2
                                                                    : 0);
        return f;
    }
    fFunctorIndex = fRegistry->Find("TRP_TLightnessFunctor");
    Trapper::TRuleFunctor* f = fRegistry->At(fFunctorIndex);
    if (!f) return nullptr;
    TGSetInt(*f, "ctdirection", ctDirection);
    // The ticket holds a fraction and the functor takes whole percent: 0.125 becomes 12.5 and
    // rounds to 13, 0.124 becomes 12. A huge difference throws here, before the engine parameters
    // are converted.
    TGSetInt(*f, "smalldensitydelta", RoundHalfAway(ticket.GetMinimumInkDifference() * 100.0));
    TGSetBool(*f, "allowpullback", true);
    TGSetBool(*f, "allowtrivialctpullback", true);
    TGSetBool(*f, "allowctpullback", ticket.GetAlsoPullbackVariable());
    TGSetInt(*f, "pullbackluminancesensitivity", ticket.GetAlsoPullbackLightInks() ? 0 : 50);
    TGSetInt(*f, "inkopacitymode",
             ticket.GetTrapInksToInkSequence() == TrapTicket::InkSequenceMode::OpaqueAndSpotInks ? 1 : 0);
    TGSetBool(*f, "computetrappaints", ticket.GetImageTrapColor() == TrapTicket::ImageTrapType::Flat);
    return f;
}

TFillSelector TrapEngine::MakeFillSelector(const Ink& ink) {
    TFillSelector s;
    const int32_t kind = int32_t(ink.GetType());
    // The ink type doubles as the selector kind; a value outside 0 to 7 falls back to kind 0.
    s.kind = kind >= 0 && kind <= 7 ? kind : 0;
    if (ink.GetType() == Ink::Type::ProcessInk) {
        static const char* const kNames[5] = {"*", "Cyan", "Magenta", "Yellow", "Black"};
        const int32_t p = int32_t(ink.GetProcessInkType());
        // Index 0 is the wildcard, which also serves a process ink type outside the table.
        s.SetFirstName(kNames[p >= 0 && p <= 4 ? p : 0]);
    } else if (ink.GetType() == Ink::Type::SpotInk) {
        s.SetFirstName(Uni16ToAnsi(ink.GetName()).c_str());
    }
    // Other kinds keep the selector's defaults: an image ink with a density of 0.5 still yields -1
    // and not pure.
    if (ink.GetType() == Ink::Type::ProcessInk || ink.GetType() == Ink::Type::SpotInk) {
        s.minimalDensity = ink.GetMinimalDensity();
        s.pure = ink.GetPure();
    }
    return s;
}

// Fields that no exception names keep the template's defaults. When two exceptions share a type,
// the later one in the list wins. Distances convert here, so a refused value throws out of this
// function.
TRuleTemplate TrapEngine::MakeRuleTemplate(const Rule& rule, const UnitConverter& toEngineUnits) {
    TRuleTemplate t;
    t.first = MakeFillSelector(rule.GetFromInk());
    t.second = MakeFillSelector(rule.GetToInk());
    for (const Exception& x : rule.GetExceptions()) {
        switch (x.GetType()) {
            case Exception::Type::Trapping: t.trapMode = TGDecision(x.GetDecision()); break;
            case Exception::Type::PullBack: t.pullbackMode = TGDecision(x.GetDecision()); break;
            case Exception::Type::ReverseTrapping: t.reverseMode = TGDecision(x.GetDecision()); break;
            case Exception::Type::TrapDistance: t.trapDistance = toEngineUnits(x.GetValue()); break;
            case Exception::Type::PullBackDistance: t.pullbackTrapDistance = toEngineUnits(x.GetValue()); break;
            case Exception::Type::TrapColorIntensity: t.intensity = x.GetValue(); break;
            case Exception::Type::TruncateTraps: t.truncation = TGTruncation(x.GetTruncation()); break;
            case Exception::Type::EndCaps: t.endCaps = TGCaps(x.GetCaps()); break;
            case Exception::Type::TrapCorners:
                t.corners = TGCorners(x.GetCorners());
                // For corners, the exception's value is the miter limit and not a distance, so it
                // is not converted.
                t.miterLimit = x.GetValue();
                break;
            case Exception::Type::PullBackFillingMode: break;
        }
    }
    return t;
}

// The output order is fixed: ticket parameters in the order below, then the ticket's rules in
// their own order. A ticket with every switch off, pullback allowed and no rules adds nothing.
void TrapEngine::BuildRules(const TrapTicket& ticket, const UnitConverter& toEngineUnits,
                            std::vector<TRuleTemplate>& out) {
    // A distance into the fills that a selector chooses.
    auto into = [&](bool on, TFillSelector to, double millimetres) {
        // A distance that is switched off is never converted, so an unusable value in it does no
        // harm.
        if (!on) return;
        TRuleTemplate t = TGToSelector(std::move(to));
        t.trapDistance = toEngineUnits(millimetres);
        TGAppend(out, t);
    };
    into(ticket.GetBlackDistanceOn(), TGBlack(), ticket.GetBlackDistance());
    into(ticket.GetSpotDistanceOn(), TGKind(2), ticket.GetSpotDistance());
    into(ticket.GetImageDistanceOn(), TGKind(4), ticket.GetImageDistance());
    if (ticket.GetPullbackDistanceOn()) {
        TRuleTemplate t;
        t.pullbackTrapDistance = toEngineUnits(ticket.GetPullbackDistance());
        TGAppend(out, t);
    }
    if (ticket.GetDontTrapImageToImage()) {
        TRuleTemplate t;
        t.first.kind = 4;
        t.second.kind = 4;
        // All three modes are zeroed so that neither a trap, a pullback nor a reverse trap remains
        // between two images.
        t.trapMode = t.pullbackMode = t.reverseMode = 0;
        TGAppend(out, t);
    }
    if (ticket.GetPullbackMode() != TrapTicket::PullbackMode::Allow) {
        // With both selectors at their defaults this bans pullback for every pair. The rich black
        // template must follow it, because it reopens pullback for black of at least 0.98.
        TRuleTemplate never;
        never.pullbackMode = 0;
        TGAppend(out, never);
        if (ticket.GetPullbackMode() == TrapTicket::PullbackMode::RichBlackOnly) {
            TRuleTemplate rich = TGToSelector(TGBlack(0.98));
            rich.pullbackMode = 1;
            TGAppend(out, rich);
        }
    }
    if (ticket.GetBlackTruncationOn()) {
        TRuleTemplate t = TGToSelector(TGBlack());
        t.truncation = TGTruncation(ticket.GetBlackTruncation());
        TGAppend(out, t);
    }
    for (const Rule& rule : ticket.GetRules()) TGAppend(out, MakeRuleTemplate(rule, toEngineUnits));
}

void TrapEngine::BuildPairTable(const TrapTicket& ticket, const UnitConverter& toEngineUnits,
                                const RealUnitConverter&) {
    Trapper::TDataBase* database = GetDataBase();
    Trapper::TRuleFunctor* functor = GetSelectedFunctor();
    std::unique_ptr<Trapper::TRuleTable> builder(
        Trapper::TRuleTable::MakeBuilder(database, false, functor, double(fParameters.trapDistance)));
    builder->AddRule(nullptr, nullptr, 0)->AddVariant(functor)->AddEmptyPlace();
    std::vector<TRuleTemplate> templates;
    BuildRules(ticket, toEngineUnits, templates);
    // SetPairTable takes ownership and drops the old table. It runs only after every template has
    // converted, so a refused distance leaves the old table in place.
    SetPairTable(Trapper::TRuleTable::MakeColourPairTable(database, *builder, templates));
}

bool TrapEngine::Configure(const TrapTicket& ticket, UnitConverter toEngineUnits,
                           RealUnitConverter toEngineUnitsReal) {
    fLastError.clear();
    try {
        // Set on the member before the copy below is taken, so the copy carries it too.
        fParameters.SetPaintMode(0);
        Trapper::TRuleFunctor* functor = SelectFunctor(ticket);
        if (!functor) {
            fLastError = "the rule functor of the ticket is not registered";
            KvelSys::DebugPrint("KvelTrap", 1, __FILE__, __LINE__, "Configure: %s", fLastError.c_str());
            return false;
        }
        // Set as a whole once every value has converted.
        Trapper::TEngineParameters p = fParameters;
        p.trapDistance = toEngineUnits(ticket.GetTrapDistance());
        // Both distances start out equal; a pullback distance of its own comes in later through a
        // template from BuildRules.
        p.pullbackTrapDistance = p.trapDistance;
        p.trapIntensity = float(ticket.GetTrapColorIntensity());
        const auto color = ticket.GetImageTrapColor();
        p.SetImageTrapColor(color == TrapTicket::ImageTrapType::Original ? 1
                            : color == TrapTicket::ImageTrapType::Extend ? 4
                            : color == TrapTicket::ImageTrapType::Flat   ? 3
                                                                         : 0);
        p.SetDefaultJoinMode(3);
        p.defaultTruncation = TGTruncation(ticket.GetTruncateTraps());
        p.defaultEndCaps = TGCaps(ticket.GetEndCaps());
        p.defaultCorners = TGCorners(ticket.GetTrapCorners());
        p.miterLimit = ticket.GetMiterLimit();
        const auto nc = ticket.GetNonCompetingMode();
        p.SetNonCompetingMode(nc == TrapTicket::NonCompetingMode::Rules  ? 0
                              : nc == TrapTicket::NonCompetingMode::Dark ? 1
                              : nc == TrapTicket::NonCompetingMode::None ? 2
                                                                         : 0);
        // The smaller of half the trap distance and 0.2 mm. Dividing by 2.0 keeps the half unit:
        // 567 gives 283.5, while 2835 gives 1417.5 and is capped at 567.
        TGSetDouble(*functor, "peekdistance", std::min(p.trapDistance / 2.0, double(toEngineUnits(0.2))));
        TGSetDouble(*functor, "minsampledistance", double(toEngineUnits(0.1)));
        // Must come before BuildPairTable, which reads the trap distance from the member.
        fParameters = p;
        // Without a real converter, the integer one stands in, so its results are whole units. The
        // lambda holds its own copy of the converter.
        if (!toEngineUnitsReal) toEngineUnitsReal = [toEngineUnits](double mm) { return double(toEngineUnits(mm)); };
        BuildPairTable(ticket, toEngineUnits, toEngineUnitsReal);
        return true;
    } catch (const ADT::TAccessException& e) {
        // Only this exception type becomes a false result; others, such as std::bad_function_call
        // from an empty converter, pass through to the caller.
        fLastError = "a value of the ticket does not fit the engine: " + std::string(e.what());
        KvelSys::DebugPrint("KvelTrap", 1, __FILE__, __LINE__, "Configure: %s", fLastError.c_str());
        return false;
    }
}

}  // namespace TrapperGlue
