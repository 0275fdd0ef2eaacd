/*
 * Tests each dictionary as it opens and counts it under one code. The count of that code and the
 * total go up together, so the total equals the sum of the counts.
 */
#include "GAVCountActionsByType.h"

#include "GADict.h"
#include "GAName.h"
#include "GName.h"

namespace {

bool GAVCountActionsName(const GADict& dict, const char* key, GBuffer& out) {
    GAObject value;
    dict.Get(value, GName(key));
    if (value.GetType() != kGAName) return false;
    GAName(value).GetString(out);
    return true;
}

}  // namespace

void GAVCountActionsByType::BeginDict(const GADict& dict) {
    GBuffer type;
    const bool typed = GAVCountActionsName(dict, "Type", type);
    if (typed && !(type == GBuffer("Action"))) return;
    GBuffer subtype;
    if (!GAVCountActionsName(dict, "S", subtype)) return;
    int32_t code = GetActionTypeCode(subtype);
    if (code == kActionTypeNamed) {
        GBuffer named;
        // A missing "N", or one outside the table, leaves the action under kActionTypeNamed.
        if (GAVCountActionsName(dict, "N", named) && GetActionTypeCode(named) != 0) code = GetActionTypeCode(named);
    }
    if (code == 0 && !typed) return;
    ++fCounts[code];
    ++fTotal;
}
