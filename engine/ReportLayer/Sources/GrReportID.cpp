/*
 * The persisted form is a typed dictionary made without adding any fields of its own.
 */
#include "GrReportID.h"

#include "GADict.h"
#include "GADoc.h"
#include "GrValue.h"

GAObject GrReportID::Write(const GADoc& doc) const { return GrNewTypedDict(doc, "ReportID", kGADirect); }
