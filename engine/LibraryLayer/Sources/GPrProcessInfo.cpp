/*
 * Keeps the inputs and results of one run in owning slots, each setter passing ownership on by
 * GAutoPtr assignment.
 */
#include "GPrProcessInfo.h"

#include "GmAcquiredFile.h"
#include "GrCertifiedVudurudizInfo.h"
#include "GrRDBHolder.h"

GPrProcessInfo::GPrProcessInfo() : fDocument(nullptr) {}

// Defined here because the slots delete through types the header only forward-declares; their
// headers are included above.
GPrProcessInfo::~GPrProcessInfo() = default;

void GPrProcessInfo::AddExtraVisitors(GTable<GOVisitorBase*>&) {}

void GPrProcessInfo::SetReportStore(const GAutoPtr<GrRDBHolder>& store) { fReportStore = store; }

GAutoPtr<GrRDBHolder> GPrProcessInfo::TakeReportStore() {
    // The copy takes the ownership; the slot keeps the pointer.
    return fReportStore;
}

void GPrProcessInfo::SetProfileCopy(const GAutoPtr<GmAcquiredProfile>& profile) { fProfileCopy = profile; }

void GPrProcessInfo::SetCertifyRecord(const GAutoPtr<GrCertifiedVudurudizInfo>& record) { fCertifyRecord = record; }
