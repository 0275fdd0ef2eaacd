#pragma once
// How two preflight profiles compare: `match` when they agree, `stricter`
// when the first demands more than the second. The comparison's operators
// can be replaced; with none installed two profiles match when name,
// author and company agree, and neither is found stricter.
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
