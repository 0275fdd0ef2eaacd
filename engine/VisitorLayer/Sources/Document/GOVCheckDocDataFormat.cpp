/*
 * Sets up a check that a file has the required data format and leaves the matching to a
 * GOVSelectByDocDataFormat object. That object is built for the opposite format: a requirement of
 * 1 selects files of format 2, and 2 selects format 1. What is selected is thus the violation, and
 * MakeSelection has to run again whenever fFormat changes.
 */
#include "GOVCheckDocDataFormat.h"

#include "GOTypeSet.h"
#include "GOVDocumentSelections.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

GOVCheckDocDataFormat::GOVCheckDocDataFormat(int32_t format) : fFormat(format) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x2);
    MakeSelection();
}

void GOVCheckDocDataFormat::Register() { GOVRegistry::RegisterPrototype(new GOVCheckDocDataFormat(1)); }

// Selects the file of the format opposite to the required one.
void GOVCheckDocDataFormat::MakeSelection() { SetSelection(new GOVSelectByDocDataFormat(fFormat == 1 ? 2 : 1)); }

GOVisitorBase* GOVCheckDocDataFormat::Clone() const {
    GOVCheckDocDataFormat* clone = new GOVCheckDocDataFormat(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckDocDataFormat::GetName(GString& out) const { GStringTable::GetString(400465, out); }

void GOVCheckDocDataFormat::GetDescription(GString& out) const {
    GString word;
    // A format other than 1 or 2 leaves the word empty, so the description is formatted without
    // one.
    if (fFormat == 1 || fFormat == 2) word = GStringTable::GetString(fFormat == 1 ? 400468 : 400467);
    out = GOVDocumentSupport::FormatText(400466, word);
}

void GOVCheckDocDataFormat::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fFormat); }

void GOVCheckDocDataFormat::LoadParameters(const GOValueDict& stored) {
    // The stored number goes straight into fFormat without being narrowed to 1 or 2.
    GOVDocumentSupport::LoadLong(stored, 1, fFormat);
    UpdateParameters();
    // The selection was built from the former format and has to be replaced along with the
    // parameter.
    MakeSelection();
}

void GOVCheckDocDataFormat::PublishParameters() { SetParameter(GBuffer("DocDataFormat"), GValue(fFormat)); }
void GOVCheckDocDataFormat::UpdateParameters() { ReplaceParameter(GBuffer("DocDataFormat"), GValue(fFormat)); }
void GOVCheckDocDataFormat::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "DocDataFormat", fFormat);
    MakeSelection();
}

void GOVCheckDocDataFormat::SetUpMessages() {
    SetMessage(4301013);
    // The text follows the required format, with any value but 1 handled like 2.
    SetRecordValue(GBuffer("DocFormat"), fFormat == 1 ? 4300502 : 4300501);
}

bool GOVCheckDocDataFormat::WriteRecordReport(XAReportRecordCursor& record) {
    // Starts at 0, which the text choice below treats like any value other than 1 and turns into
    // text 300501.
    int32_t format = 0;
    record.GetLong(GOVDocumentSupport::kFieldOldValue1, format);
    const int32_t severity = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(severity,
                                  GOVDocumentSupport::FormatText(301013, GStringTable::GetString(format == 1 ? 300502 : 300501)));
    return severity == GOVDocumentSupport::kWordWarning;
}
