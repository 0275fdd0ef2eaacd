/*
 * Runs one setting-by-setting comparison of two profiles and turns its two flags into the answers
 * match and stricter. Calls go through a file-wide pointer to an operator table, which starts at
 * the built-in table and is swapped by GmResetProfileComparison; it decides for every later call.
 */
#include "GmProfileComparison.h"

#include "GException.h"
#include "GmProfile.h"
#include "GmtPCComparison.h"

namespace {

// The reference comes first, the candidate second.
void GmKeyByKey(const GmProfile& reference, const GmProfile& candidate, bool& identical, bool& compatible) {
    identical = compatible = false;
    try {
        // The comparison object takes the candidate first, the reverse of the parameter order used
        // here.
        GmtPCComparison comparison(&candidate, &reference);
        comparison.Run();
        identical = comparison.identical;
        compatible = comparison.compatible;
    } catch (const GException&) {
        identical = compatible = false;
    }
}

bool GmKeyByKeyMatch(const GmProfile& reference, const GmProfile& candidate) {
    bool identical = false, compatible = false;
    GmKeyByKey(reference, candidate, identical, compatible);
    return identical;
}

bool GmKeyByKeyStricter(const GmProfile& reference, const GmProfile& candidate) {
    bool identical = false, compatible = false;
    GmKeyByKey(reference, candidate, identical, compatible);
    return compatible && !identical;
}

const GmProfileComparisonOperators kGmBuiltInComparison = {&GmKeyByKeyMatch, &GmKeyByKeyStricter};
const GmProfileComparisonOperators* gGmComparison = &kGmBuiltInComparison;

}  // namespace

void GmProfileComparison(const GmProfile& a, const GmProfile& b, uint8_t& match, uint8_t& stricter) {
    if (gGmComparison == &kGmBuiltInComparison) {
        // One comparison gives both answers.
        bool identical = false, compatible = false;
        GmKeyByKey(a, b, identical, compatible);
        match = identical ? 1 : 0;
        // Compatible alone is not enough: a pair with both flags set is a match, so it answers 1
        // and 0, never 1 and 1.
        stricter = compatible && !identical ? 1 : 0;
        return;
    }
    match = gGmComparison->match(a, b) ? 1 : 0;
    stricter = gGmComparison->stricter(a, b) ? 1 : 0;
}

void GmResetProfileComparison(const GmProfileComparisonOperators* operators) {
    gGmComparison = operators ? operators : &kGmBuiltInComparison;
}
