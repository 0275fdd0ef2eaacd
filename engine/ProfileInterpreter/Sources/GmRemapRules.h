#pragma once
// A colour-remap table as the builders fill it: owned rules, freed on every
// way out. One table serves several fixes in turn: a fix copies the rules
// and the builder then empties the table.
#include <cstdint>

#include "GOColorSpec.h"
#include "GOVColorRemapData.h"
#include "GTable.h"

class GmVisitorList;

class GmRemapRules {
public:
    GmRemapRules() = default;
    GmRemapRules(const GmRemapRules&) = delete;
    GmRemapRules& operator=(const GmRemapRules&) = delete;
    ~GmRemapRules() { Clear(); }

    // A new rule with the defaults, appended.
    GOVColorRemapData& Add();
    // Colour space -> keep.
    void AddKeep(int32_t space);
    // Colour space -> converted to a colour space.
    void AddConvert(int32_t space, int32_t target);
    // Special range (ICC-based colours included) -> converted to a colour
    // space; the rule is answered for further fields.
    GOVColorRemapData& AddSpecialToSpace(int32_t range, int32_t target);
    // Special range (ICC-based colours included) -> a specific colour.
    void AddSpecialToColor(int32_t range, const GOColorSpec& color);
    // All other colours -> converted to a colour space.
    void AddOthersToSpace(int32_t target);

    bool IsEmpty() const { return fRules.Count() == 0; }
    const GTable<GOVColorRemapData*>& Table() const { return fRules; }
    // Deletes every rule, last first, and empties the table.
    void Clear();

private:
    // Special range (ICC-based colours included) -> the target kind.
    GOVColorRemapData& AddSpecial(int32_t range, int32_t targetKind);

    GTable<GOVColorRemapData*> fRules;
};

namespace GmCategoryBuilders {

// The remap fix maker: nothing for an empty table; otherwise a select-all,
// the table closed by a rule keeping all other colours, and the remap fix
// of it with logging from `log`; the table is emptied.
void AddRemapFix(GmRemapRules& rules, GmVisitorList& list, bool log);
// The remap fix of the table as it stands (mode 2, logging from `log`)
// appended to the list; the table is emptied.
void AddRemapFixAsIs(GmRemapRules& rules, GmVisitorList& list, bool log);

}  // namespace GmCategoryBuilders
