#pragma once
// The units the system knows by name: each with its fixed symbol, its
// localised abbreviation and its localised names (table "KvelSystem").
// Built once, on first use, in the language current then.
#include <map>
#include <vector>

#include "Uni16String.h"
#include "Unit.h"

namespace KvelSys {

class UnitRegistry {
public:
    using uni16string = Core::uni16string;

    static const UnitRegistry& Instance();

    // A text that is not registered gives the plain number unit.
    Unit FindBySymbol(const uni16string& text) const;
    Unit FindByAbbreviation(const uni16string& text) const;
    // Letter case is ignored.
    Unit FindByName(const uni16string& text) const;
    bool IsKnown(const Unit& unit) const;
    // Empty when the unit is not registered.
    uni16string GetAbbreviation(const Unit& unit) const;
    std::vector<uni16string> GetAbbreviations() const;
    std::vector<uni16string> GetNames() const;

private:
    struct IgnoringCase {
        bool operator()(const uni16string& a, const uni16string& b) const;
    };

    UnitRegistry();
    void Register(const uni16string& symbol, const uni16string& abbreviation, const std::vector<uni16string>& names,
                  const Unit& unit);

    std::map<uni16string, Unit> fSymbols;
    std::map<uni16string, Unit> fAbbreviations;
    std::map<uni16string, Unit, IgnoringCase> fNames;
};

}  // namespace KvelSys
