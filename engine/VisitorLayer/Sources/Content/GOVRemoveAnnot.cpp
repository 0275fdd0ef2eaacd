/*
 * Takes an annotation off the page being walked and logs the removal. SetUpMessages makes the
 * configuration for the hits and notes the generation of the report database, and RemoveAnnotation
 * asks GetRemovalConfiguration for it, which hands it out only while that generation is current.
 * SetUpMessages therefore has to run before removals can be logged under the configuration.
 */
#include "GOVRemoveAnnot.h"

#include "GOAnnotation.h"
#include "GOContext.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GString.h"
#include "GStringTable.h"
#include "GrReportDatabase.h"

namespace {
constexpr int32_t kGOVRemoveAnnotCode = 2065;
constexpr int32_t kGOVRemoveAnnotName = 441030;
constexpr uint32_t kGOVRemoveAnnotCertify = 0xc00;
constexpr int32_t kGOVRemoveAnnotMessage = 4308122;
constexpr int32_t kGOVRemoveAnnotRecordText = 308122;
constexpr int32_t kGOVRemoveAnnotKind = 51;
}  // namespace

GOVRemoveAnnot::GOVRemoveAnnot() {
    GetStrategy().AddTypes(GOTypeSet(kGOVRemoveAnnotKind));
    SetIdentityNumber(kGOVRemoveAnnotCode);
    SetCertifyCategory(kGOVRemoveAnnotCertify);
}

GOVRemoveAnnot::~GOVRemoveAnnot() = default;

void GOVRemoveAnnot::GetName(GString& out) const { GStringTable::GetString(kGOVRemoveAnnotName, out); }

void GOVRemoveAnnot::GetDescription(GString& out) const { GetName(out); }

void GOVRemoveAnnot::SetUpMessages() {
    fRemoval = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fRemoval, kGOVRemoveAnnotMessage);
    // The generation is kept beside the raw pointer because the pointer alone cannot tell later
    // whether its configuration still exists.
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    fRemovalGeneration = database ? database->GetGeneration() : 0;
}

GrRecordConfiguration* GOVRemoveAnnot::GetRemovalConfiguration() const {
    // A committed database emptied its store: the configuration is gone.
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    if (!fRemoval || !database || database->GetGeneration() != fRemovalGeneration) return nullptr;
    return fRemoval;
}

bool GOVRemoveAnnot::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVRemoveAnnotRecordText);
}

int32_t GOVRemoveAnnot::RemoveAnnotation(GOAnnotation* annotation) {
    const GTable<GOPage*>& pages = GOContext::PageStack();
    // The page on top of the stack is the one being walked; with an empty stack nothing is logged
    // or removed.
    GOPage* page = pages.IsEmpty() ? nullptr : pages[pages.Count() - 1];
    if (!page || !annotation) return 0;
    // Counted and logged while the annotation is still on its page.
    NextRemoval();
    LogConfiguration(GetRemovalConfiguration());
    return page->RemoveAnnotation(annotation) ? 1 : 0;
}
