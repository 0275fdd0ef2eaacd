/*
 * Keeps what a run notes about a document's certification before and after it, and copies that
 * into the status structure a report is made from. The kind can be settled only once.
 */
#include "GrCertifiedVudurudizInfo.h"

#include "ReportCertifyStatus.h"

GrCertifiedVudurudizInfo::GrCertifiedVudurudizInfo()
    : fCertifiedBefore(false), fCertifiedAfter(false), fKind(kKindUnsettled), fStatusSettled(true) {}

GrCertifiedVudurudizInfo::~GrCertifiedVudurudizInfo() = default;

GString GrCertifiedVudurudizInfo::GetStatusText(int32_t status) {
    // Indexed directly by status, so the order must follow the status constants. Statuses 4 and 5
    // share one text; -1 or 8 gives an empty string.
    static const char* const kTexts[] = {
        "Not Certified",
        "Not preflightable",
        "Not preflighted",
        "Vudurudized with errors",
        "Vudurudized successfully",
        "Vudurudized successfully",
        "Edited outside the Varnet PDF workflow",
        "Corrupt",
    };
    if (status < kStatusNotCertified || status > kStatusCorrupt) return GString();
    return GString(kTexts[status]);
}

void GrCertifiedVudurudizInfo::SetKind(int32_t kind) {
    // The first value other than 1 sticks: after SetKind(3), SetKind(2) changes nothing.
    if (fKind == kKindUnsettled) fKind = kind;
}

void GrCertifiedVudurudizInfo::FillReportStatus(ReportCertifyStatus& out) const {
    InitCertifyStatus(out);
    // `to` is passed by value, so its members have to refer into `out` for these assignments to
    // reach it. The two description texts become author and company.
    const auto fill = [](ReportProfileHalf to, const Half& from) {
        to.state = from.profileKind;
        to.name = from.profileName;
        to.author = from.profileDescription;
        to.company = from.profileSecondDescription;
        to.comparison = from.comparison;
        to.documentStatus = from.status;
    };
    out.incomingCertified = fCertifiedBefore;
    fill(out.Incoming(), fBefore);
    for (int32_t i = 0; i < fMessages.Count(); ++i) out.sessionActions.Append(fMessages[i]);
    out.outgoingCertified = fCertifiedAfter;
    out.outgoingState = ReportCertifyStatus::kOutgoingGenerated;
    fill(out.Outgoing(), fAfter);
}
