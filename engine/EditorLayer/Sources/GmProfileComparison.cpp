#include "GmProfileComparison.h"

#include "GString.h"
#include "GmProfile.h"

namespace {

bool GmSameNames(const GmProfile& a, const GmProfile& b) {
    GString nameA, nameB, authorA, authorB, companyA, companyB;
    a.GetName(nameA);
    b.GetName(nameB);
    a.GetAuthor(authorA);
    b.GetAuthor(authorB);
    a.GetCompany(companyA);
    b.GetCompany(companyB);
    return nameA == nameB && authorA == authorB && companyA == companyB;
}

bool GmNeverStricter(const GmProfile&, const GmProfile&) { return false; }

const GmProfileComparisonOperators kGmBuiltInComparison = {&GmSameNames, &GmNeverStricter};
const GmProfileComparisonOperators* gGmComparison = &kGmBuiltInComparison;

}  // namespace

void GmProfileComparison(const GmProfile& a, const GmProfile& b, uint8_t& match, uint8_t& stricter) {
    match = gGmComparison->match(a, b) ? 1 : 0;
    stricter = gGmComparison->stricter(a, b) ? 1 : 0;
}

void GmResetProfileComparison(const GmProfileComparisonOperators* operators) {
    gGmComparison = operators ? operators : &kGmBuiltInComparison;
}
