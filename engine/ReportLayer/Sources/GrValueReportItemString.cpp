/*
 * Lets a report item string travel as a value: fString does the reading, writing and text lookup,
 * and this class adds the kind, the copy and the typed dictionary around it.
 */
#include "GrValueReportItemString.h"

#include "GADict.h"
#include "GADoc.h"
#include "GrValueVisitor.h"

GAutoPtr<GrValue> GrValueReportItemString::Clone() const {
    return GAutoPtr<GrValue>(new GrValueReportItemString(fString));
}

void GrValueReportItemString::Read(const GAObject& object) { fString.Read(GADict(object)); }

GAObject GrValueReportItemString::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "ReportItemString", kGAIndirect);
    // Adds its entries to the dictionary that already carries the type.
    fString.Write(doc, dict);
    return dict;
}

GString GrValueReportItemString::GetText() const {
    GString text;
    fString.GetText(text);
    return text;
}

void GrValueReportItemString::Accept(GrValueVisitor& visitor) const { visitor.VisitReportItemString(*this); }
