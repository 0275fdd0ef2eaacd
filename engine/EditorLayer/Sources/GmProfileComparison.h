#pragma once
// How two preflight profiles compare. The first is the reference (the
// profile required, such as a document's certified profile), the second the
// candidate (the profile a run checks with): `match` when the candidate is
// the same as the reference setting by setting, `stricter` when it is not
// the same but at least as strict. The comparison's operators can be
// replaced; with none installed it is the key-by-key comparison, and a
// profile that cannot be compared (an embedded action list that cannot be
// read) neither matches nor is stricter.
#include <cstdint>

class GmProfile;

struct GmProfileComparisonOperators {
    bool (*match)(const GmProfile& a, const GmProfile& b);
    bool (*stricter)(const GmProfile& a, const GmProfile& b);
};

void GmProfileComparison(const GmProfile& a, const GmProfile& b, uint8_t& match, uint8_t& stricter);
// Installs the operators (kept, not copied); null goes back to the
// built-in comparison.
void GmResetProfileComparison(const GmProfileComparisonOperators* operators);
