#include "GrValueReportItemString.h"

#include "GADict.h"
#include "GADoc.h"
#include "GrValueVisitor.h"

GAutoPtr<GrValue> GrValueReportItemString::Clone() const { return GAutoPtr<GrValue>(new GrValueReportItemString()); }

void GrValueReportItemString::Read(const GAObject& object) { static_cast<void>(GADict(object)); }

GAObject GrValueReportItemString::Write(const GADoc& doc) const {
    return GrNewTypedDict(doc, "ReportItemString", kGAIndirect);
}

void GrValueReportItemString::Accept(GrValueVisitor& visitor) const { visitor.VisitReportItemString(*this); }
