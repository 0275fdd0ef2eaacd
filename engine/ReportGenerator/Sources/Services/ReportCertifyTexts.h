#pragma once
// The report-text forms of the operations that fill a certified-workflow
// status record: the texts come from the report strings. The caller
// compares the certified profile with the current one (`match` null when
// there is no current profile).
#include <cstdint>

#include "ReportCertifyStatus.h"

class GfmFileProperties;

void SetIncomingProfileComparison(ReportCertifyStatus& record, const GfmFileProperties* certified,
                                  const ReportProfileMatch* match);
void SetOutgoingProfileComparison(ReportCertifyStatus& record, const GfmFileProperties* certified,
                                  const ReportProfileMatch* match);
// The text of the status code; "Not preflightable" whatever the code while
// that half has no certified profile stored (state other than 2).
void SetIncomingDocumentStatus(ReportCertifyStatus& record, int32_t code);
void SetOutgoingDocumentStatus(ReportCertifyStatus& record, int32_t code);
// Once per record: nothing when the result is stored already.
void SetOutgoingVudurudizResult(ReportCertifyStatus& record, bool noError);
