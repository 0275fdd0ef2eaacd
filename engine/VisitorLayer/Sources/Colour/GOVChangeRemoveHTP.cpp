/*
 * Resets halftone phases at two levels: on each element handed to ChangeElement, and in the
 * objects reachable from the page tree once the document ends. Both paths log a hit and return 3
 * when something changed, or return 0 without a hit. WriteRecordReport turns a logged record into
 * a report message.
 */
#include "GOVChangeRemoveHTP.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAObject.h"
#include "GAObjectImp.h"
#include "GAPartialProcessingStrategy.h"
#include "GAVDetectUsedExtGState.h"
#include "GName.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GRemoveHTPHelper.h"
#include "GString.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVRemoveHTPName = 492750;
constexpr int32_t kGOVRemoveHTPMessage = 4308500;
constexpr int32_t kGOVRemoveHTPReport = 308500;
constexpr int32_t kGOVRemoveHTPFixedLevel = 13;
constexpr uint32_t kGOVRemoveHTPCategory = 0x1F000u;
}  // namespace

GOVChangeRemoveHTP::GOVChangeRemoveHTP() {
    // Content elements are needed for ChangeElement, the document kind for ChangeEndDocument.
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOTypeSet(GODocument::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVRemoveHTPCategory);
}

void GOVChangeRemoveHTP::Register() { GOVRegistry::RegisterPrototype(new GOVChangeRemoveHTP()); }

GOVisitorBase* GOVChangeRemoveHTP::Clone() const {
    auto* clone = new GOVChangeRemoveHTP(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeRemoveHTP::GetName(GString& out) const { GStringTable::GetString(kGOVRemoveHTPName, out); }

// The change has no settings, so there is nothing to store or read back.
void GOVChangeRemoveHTP::SaveParameters(GOValueDict&) {}
void GOVChangeRemoveHTP::LoadParameters(const GOValueDict&) {}

void GOVChangeRemoveHTP::SetUpMessages() { SetMessage(kGOVRemoveHTPMessage); }

bool GOVChangeRemoveHTP::WriteRecordReport(XAReportRecordCursor& record) {
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    if (!interpreter) return true;
    int32_t level = 0;
    // A record whose level can't be read counts as not fixed and is reported as an error, as is a
    // level other than 13.
    const bool fixed = record.GetLong(GOVDocumentSupport::kFieldLevel, level) && level == kGOVRemoveHTPFixedLevel;
    const GOVDocumentSupport::RecordObject object = GOVDocumentSupport::ReadRecordObject(record);
    interpreter->LogObjectMessage(fixed ? GODBInterpreter::kSeverityFixed : GODBInterpreter::kSeverityError,
                                  kGOVRemoveHTPReport, object.count, 1, object.page, object.box, 0);
    return true;
}

int32_t GOVChangeRemoveHTP::ChangeElement(GOElement* element) {
    // One non-zero axis is enough: a phase of (0, 5) becomes (0, 0), while (0, 0) returns early
    // without a hit.
    if (!element || (element->GetHalftonePhaseX() == 0 && element->GetHalftonePhaseY() == 0)) return 0;
    element->SetHalftonePhase(0, 0);
    LogHit();
    return 3;
}

int32_t GOVChangeRemoveHTP::RemoveDocumentPhases(const GADoc& doc) {
    // The detector works on this helper, so the helper must be declared first and outlive it.
    // Deletion waits until the walk is over, which keeps the dictionaries unchanged while they are
    // traversed.
    GRemoveHTPHelper helper;
    GAVDetectUsedExtGState detector(helper);
    // No entry is left out: the walk meets each object once, so "Parent"
    // links and other loops end.
    GAPartialProcessingStrategy strategy;
    GADict catalog;
    doc.GetCatalog(catalog);
    GAObject pages;
    catalog.Get(pages, GName("Pages"));
    // Without a page tree dictionary there is nothing to walk, and 0 tells the caller that nothing
    // was removed.
    if (pages.GetType() != kGADict) return 0;
    GADict(pages).Accept(detector, strategy);
    return helper.DeleteEntries();
}

int32_t GOVChangeRemoveHTP::ChangeEndDocument(GODocument* object) {
    if (!object || RemoveDocumentPhases(object->GetGADoc()) == 0) return 0;
    // Logged once per document, however many entries were deleted.
    LogHit();
    return 3;
}
