/*
 * Fills either half of a status record with texts from the report strings in place of the fixed
 * English words. Each profile or document status setter picks its half and leaves the work to a
 * shared helper. The profile comparison has to be stored before the document status, because the
 * status text depends on the profile state that the comparison sets.
 */
#include "ReportCertifyTexts.h"

#include "GString.h"
#include "GStringTable.h"
#include "GfmFileProperties.h"

namespace {

constexpr int32_t kRCTMatch = 45360;
constexpr int32_t kRCTStricter = 45361;
constexpr int32_t kRCTNoMatch = 45362;
constexpr int32_t kRCTNotPreflightable = 45306;
constexpr int32_t kRCTWithErrors = 45302;
constexpr int32_t kRCTSuccessfully = 45303;

void RCTProfileComparison(ReportProfileHalf half, const GfmFileProperties* certified,
                          const ReportProfileMatch* match) {
    const GString texts[3] = {GStringTable::GetString(kRCTMatch), GStringTable::GetString(kRCTStricter),
                              GStringTable::GetString(kRCTNoMatch)};
    FillProfileComparison(half, certified, match, texts);
}

void RCTDocumentStatus(ReportProfileHalf half, int32_t code) {
    // The initial state 1 counts as having no profile, just like state 0. With state 2, code 6
    // gives text 45304.
    half.documentStatus = GStringTable::GetString(half.state == 2 ? CertifyStatusTextId(code) : kRCTNotPreflightable);
}

}  // namespace

void SetIncomingProfileComparison(ReportCertifyStatus& record, const GfmFileProperties* certified,
                                  const ReportProfileMatch* match) {
    RCTProfileComparison(record.Incoming(), certified, match);
}

void SetOutgoingProfileComparison(ReportCertifyStatus& record, const GfmFileProperties* certified,
                                  const ReportProfileMatch* match) {
    RCTProfileComparison(record.Outgoing(), certified, match);
}

void SetIncomingDocumentStatus(ReportCertifyStatus& record, int32_t code) {
    RCTDocumentStatus(record.Incoming(), code);
}

void SetOutgoingDocumentStatus(ReportCertifyStatus& record, int32_t code) {
    RCTDocumentStatus(record.Outgoing(), code);
}

void SetOutgoingVudurudizResult(ReportCertifyStatus& record, bool noError) {
    if (record.resultStored) return;
    // SetVudurudizResult tests and sets the same flag, so whichever of the two stores first keeps
    // its text.
    record.resultStored = true;
    record.outgoingDocumentStatus = GStringTable::GetString(noError ? kRCTSuccessfully : kRCTWithErrors);
}
