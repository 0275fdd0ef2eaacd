// The single PDF/X checks of category 1028, switched on one by one; each is
// a standard check with its own check key and no compliance flag.
#include "GOTypeSet.h"
#include "GOVChangePDFXVersionKey.h"
#include "GOVAnnotationChecks.h"
#include "GOVCheckPDFXTrapnet.h"
#include "GOVCheckPDFXVersionKey.h"
#include "GOVCheckPS.h"
#include "GOVCheckSeparatedPage.h"
#include "GOVCheckUnknown.h"
#include "GOVDefaultRemove.h"
#include "GOVAnnotationSelections.h"
#include "GOVSelectType.h"
#include "GmCategoryBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;

constexpr int32_t kGmPDFXKeysInlinePSKind = 15;
constexpr int32_t kGmPDFXKeysPSXObjectKind = 30;
// Every annotation type but TrapNet.
constexpr int32_t kGmPDFXKeysAnnotations = 0x4FFF7FFF;

// "Select all" and the collected visitors, when there are any.
void GmPDFXKeysHandOver(GmVisitorList& collected, GmVisitorList& list) {
    if (collected.IsEmpty()) return;
    list.Append(build::NewSelectAll());
    list.AppendCopies(collected);
}

}  // namespace

void GmCategoryBuilders::BuildPDFXKeys(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    const bool fixesAllowed = build::FixesAllowed(profile);
    GmVisitorList localChecks, localFixes;
    if (build::ReadSwitch(profile, 31000)) {
        if (fixesAllowed && build::ReadSwitch(profile, 30200)) {
            GOTypeSet kinds(kGmPDFXKeysInlinePSKind);
            kinds |= GOTypeSet(kGmPDFXKeysPSXObjectKind);
            fixes.Append(new GOVSelectType(kinds));
            build::AddFix(fixes, profile, new GOVDefaultRemove(false));
        }
        build::AddStandardCheck(checks, profile, 31000, new GOVCheckPS());
    }
    if (build::ReadSwitch(profile, 31002))
        build::AddCheck(localChecks, profile, 31002, new GOVCheckPDFXTrapnet(build::ReadInt(profile, 39001)));
    if (build::ReadSwitch(profile, 31003)) {
        // The user asked for this key: the fix writes it whatever other
        // checks find.
        const int32_t version = build::ReadInt(profile, 39002);
        if (fixesAllowed && build::ReadSwitch(profile, 30205))
            build::AddFix(localFixes, profile, new GOVChangePDFXVersionKey(version));
        build::AddCheck(localChecks, profile, 31003, new GOVCheckPDFXVersionKey(version));
    }
    if (build::ReadSwitch(profile, 31013)) {
        checks.Append(build::NewSelectAll());
        build::AddCheck(localChecks, profile, 31013, new GOVCheckSeparatedPage());
    }
    if (build::ReadSwitch(profile, 31014)) {
        checks.Append(build::NewSelectAll());
        build::AddCheck(localChecks, profile, 31014, new GOVCheckUnknown());
    }
    if (build::ReadSwitch(profile, 31018)) {
        localChecks.Append(new GOVSelectAnnotation(kGmPDFXKeysAnnotations));
        build::AddCheck(localChecks, profile, 31018, new GOVCheckAnnotInArea(0));
    }
    GmPDFXKeysHandOver(localChecks, checks);
    GmPDFXKeysHandOver(localFixes, fixes);
}
