#include "GmProfileRunSupport.h"

#include "GString.h"
#include "GmInformationBuilder.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"

bool GmProfileRunTest(const GmProfile* profile) {
    return profile && profile->IsValid() && GmProfileBuild::PassesVersionGate(*profile);
}

void GmProfileComparison(const GmProfile& a, const GmProfile& b, uint8_t& match, uint8_t& stricter) {
    GString nameA, nameB, authorA, authorB, companyA, companyB;
    a.GetName(nameA);
    b.GetName(nameB);
    a.GetAuthor(authorA);
    b.GetAuthor(authorB);
    a.GetCompany(companyA);
    b.GetCompany(companyB);
    match = nameA == nameB && authorA == authorB && companyA == companyB ? 1 : 0;
    stricter = 0;
}

int32_t GmVisitorTableBuilder(GOVTable& table, GmProfile* profile) {
    if (!profile) return kGmBuildNotRecognised;
    return GmProfileVisitorBuilder(table, profile);
}

bool GmSetUpRunChain(GOVTable& chain, GmProfile* profile, const GRangeSet& pages) {
    return GmBuildInformationVisitors(chain, profile, pages);
}
