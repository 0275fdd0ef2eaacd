#include "GOVChangeDocumentDates.h"
#include "GOVChangeDocumentInfo.h"
#include "GOVCheckDocumentDates.h"
#include "GOVCheckInfoString.h"
#include "GOVSelectByDocInfo.h"
#include "GmCategoryBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;

// One information entry of the profile: its keys, and its code for the
// check and selection and for the change, which number entries apart.
struct GmInfoEntry {
    int32_t checkKey;
    int32_t matchKey;
    int32_t textKey;
    int32_t fixKey;
    int32_t fixTextKey;  // 0: the producer, whose fix writes "Unknown"
    int32_t checkCode;
    int32_t changeCode;
};

const GmInfoEntry kGmInfoEntries[] = {
    {4000, 4001, 4002, 4200, 4201, 1, 1},  // title
    {4003, 4004, 4005, 4202, 4203, 2, 2},  // subject
    {4006, 4007, 4008, 4204, 4205, 3, 3},  // author
    {4009, 4010, 4011, 4206, 4207, 4, 5},  // keywords
    {4012, 4013, 4014, 4208, 0, 5, 0},     // producer
    {4015, 4016, 4017, 4209, 4210, 6, 4},  // creator
};

void GmInfoEntryBuild(const GmInfoEntry& entry, GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    if (!build::ReadSwitch(profile, entry.checkKey)) return;
    // The problem the profile names: the entry contains (0) or does not
    // contain (1) the text.
    const int32_t match = build::ReadInt(profile, entry.matchKey);
    const bool known = match == 0 || match == 1;
    if (!known) build::ClearFullyRecognised();
    const GString text = build::ReadText(profile, entry.textKey);
    if (build::FixesAllowed(profile) && build::ReadSwitch(profile, entry.fixKey)) {
        if (entry.fixTextKey == 0) {
            // The producer's fix fills an empty or missing producer only.
            fixes.Append(build::NewSelectAll());
            fixes.Append(new GOVSelectByDocInfo(entry.checkCode, 3, GString(), 0, 0));
            build::AddFix(fixes, profile, new GOVChangeDocumentInfo(entry.changeCode, false, GString("Unknown")));
            return;
        }
        // Neither a check nor a fix is built on a condition this program
        // does not know: it would report, or overwrite, on a guess.
        if (!known) return;
        fixes.Append(build::NewSelectAll());
        fixes.Append(new GOVSelectByDocInfo(entry.checkCode, match == 0 ? 4 : 5, text, 0, 0));
        build::AddFix(fixes, profile,
                      new GOVChangeDocumentInfo(entry.changeCode, false, build::ReadText(profile, entry.fixTextKey)));
        return;
    }
    if (!known) return;
    build::AddStandardCheck(checks, profile, entry.checkKey,
                            new GOVCheckInfoString(entry.checkCode, match == 0 ? 3 : 4, 0, text, 0));
}

}  // namespace

void GmCategoryBuilders::BuildDocumentInformation(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    for (const GmInfoEntry& entry : kGmInfoEntries) GmInfoEntryBuild(entry, profile, checks, fixes);
    if (!build::ReadSwitch(profile, 4018)) return;
    if (build::FixesAllowed(profile) && build::ReadSwitch(profile, 4211)) {
        fixes.Append(build::NewSelectAll());
        build::AddFix(fixes, profile, new GOVChangeDocumentDates());
        return;
    }
    build::AddStandardCheck(checks, profile, 4018, new GOVCheckDocumentDates(0));
}
