/*
 * Thin entry points that guard against a missing profile where needed and pass the work on to the
 * profile builders.
 */
#include "GmProfileRunSupport.h"

#include "GString.h"
#include "GmInformationBuilder.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"

bool GmProfileRunTest(const GmProfile* profile) {
    // The order matters: the version gate dereferences the profile, so null is ruled out first.
    return profile && profile->IsValid() && GmProfileBuild::PassesVersionGate(*profile);
}

int32_t GmVisitorTableBuilder(GOVTable& table, GmProfile* profile) {
    if (!profile) return kGmBuildNotRecognised;
    return GmProfileVisitorBuilder(table, profile);
}

bool GmSetUpRunChain(GOVTable& chain, GmProfile* profile, const GRangeSet& pages) {
    // A null profile is passed on rather than refused, unlike in the table builder above.
    return GmBuildInformationVisitors(chain, profile, pages);
}
