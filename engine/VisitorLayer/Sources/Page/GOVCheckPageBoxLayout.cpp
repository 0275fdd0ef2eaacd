#include "GOVCheckPageBoxLayout.h"

#include <cstdio>

#include "GBuffer.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageBoxLayout.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCheckPageBoxLayoutName = 410650;
constexpr uint32_t kGOVCheckPageBoxLayoutCategory = 0x20;
constexpr int32_t kGOVCheckPageBoxLayoutMessage = 4310526;
// Report lines of screen viewing, press layout and PDF/X.
constexpr int32_t kGOVCheckPageBoxLayoutLines[3] = {308700, 308701, 308702};

std::string GOVCheckPageBoxLayoutNumber(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

GOVCheckPageBoxLayout::GOVCheckPageBoxLayout(int32_t purpose, double minMediaOffset, double minBleedOffset,
                                             int32_t whatWithCropBox, int32_t pdfxVersion)
    : fPurpose(purpose),
      fMinMediaOffset(minMediaOffset),
      fMinBleedOffset(minBleedOffset),
      fWhatWithCropBox(whatWithCropBox),
      fPDFXVersion(pdfxVersion) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVCheckPageBoxLayoutCategory);
}

GOVCheckPageBoxLayout::GOVCheckPageBoxLayout(int32_t purpose, int32_t pdfxVersion)
    : GOVCheckPageBoxLayout(purpose, 0, 0, GOVSelectByPageBoxLayout::kCropIsMedia, pdfxVersion) {
    fShortForm = true;
}

GOVCheckPageBoxLayout::GOVCheckPageBoxLayout(const GOVCheckPageBoxLayout& other)
    : GOVDefaultCheck(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fPurpose(other.fPurpose),
      fMinMediaOffset(other.fMinMediaOffset),
      fMinBleedOffset(other.fMinBleedOffset),
      fWhatWithCropBox(other.fWhatWithCropBox),
      fPDFXVersion(other.fPDFXVersion),
      fShortForm(other.fShortForm) {
    PublishParameters();
}

void GOVCheckPageBoxLayout::Register() {
    GOVRegistry::RegisterPrototype(new GOVCheckPageBoxLayout(GOVSelectByPageBoxLayout::kScreenViewing, 0, 0,
                                                             GOVSelectByPageBoxLayout::kCropIsMedia, 0));
}

void GOVCheckPageBoxLayout::GetName(GString& out) const { GStringTable::GetString(kGOVCheckPageBoxLayoutName, out); }

void GOVCheckPageBoxLayout::GetDescription(GString& out) const { GetName(out); }

void GOVCheckPageBoxLayout::SaveParameters(GOValueDict& stored) {
    GOVDocumentSupport::StoreVersion(stored, fPDFXVersion >= 4 ? 3 : 2);
    stored.PutLong(1, fPurpose);
    stored.PutDouble(2, fMinMediaOffset);
    stored.PutDouble(3, fMinBleedOffset);
    stored.PutLong(4, fWhatWithCropBox);
    stored.PutLong(5, fPDFXVersion);
}

void GOVCheckPageBoxLayout::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    // Nothing is taken from a stored form newer than this class.
    if (version < 0) return;
    stored.GetLong(1, fPurpose);
    stored.GetDouble(2, fMinMediaOffset);
    stored.GetDouble(3, fMinBleedOffset);
    stored.GetLong(4, fWhatWithCropBox);
    if (version >= 2)
        stored.GetLong(5, fPDFXVersion);
    else
        fPDFXVersion = 0;
    fShortForm = false;
    UpdateParameters();
}

void GOVCheckPageBoxLayout::PublishParameters() {
    SetParameter(GBuffer("Purpose"), GValue(fPurpose));
    SetParameter(GBuffer("MinMediaOffset"), GValue(fMinMediaOffset));
    SetParameter(GBuffer("MinBleedOffset"), GValue(fMinBleedOffset));
    SetParameter(GBuffer("WhatWithCropBox"), GValue(fWhatWithCropBox));
    SetParameter(GBuffer("PDFXVersion"), GValue(fPDFXVersion));
}

void GOVCheckPageBoxLayout::UpdateParameters() {
    ReplaceParameter(GBuffer("Purpose"), GValue(fPurpose));
    ReplaceParameter(GBuffer("MinMediaOffset"), GValue(fMinMediaOffset));
    ReplaceParameter(GBuffer("MinBleedOffset"), GValue(fMinBleedOffset));
    ReplaceParameter(GBuffer("WhatWithCropBox"), GValue(fWhatWithCropBox));
    ReplaceParameter(GBuffer("PDFXVersion"), GValue(fPDFXVersion));
}

void GOVCheckPageBoxLayout::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Purpose", fPurpose);
    GOVDocumentSupport::ReadParameter(*this, "MinMediaOffset", fMinMediaOffset);
    GOVDocumentSupport::ReadParameter(*this, "MinBleedOffset", fMinBleedOffset);
    GOVDocumentSupport::ReadParameter(*this, "WhatWithCropBox", fWhatWithCropBox);
    GOVDocumentSupport::ReadParameter(*this, "PDFXVersion", fPDFXVersion);
}

void GOVCheckPageBoxLayout::SetUpMessages() {
    SetMessage(kGOVCheckPageBoxLayoutMessage);
    const int32_t layout = GOVSelectByPageBoxLayout::LayoutText(fPurpose, fPDFXVersion);
    if (layout != 0) SetRecordValue(GBuffer("BoxLayoutType"), layout);
}

void GOVCheckPageBoxLayout::LogPage(GOPage* page) {
    // A list of this page alone: clones never share one.
    GTable<int32_t> codes;
    if (GOVSelectByPageBoxLayout::CheckLayout(page, fPurpose, fMinMediaOffset, fMinBleedOffset, fWhatWithCropBox,
                                              fPDFXVersion, codes) == 0)
        return;
    GTable<int32_t> texts;
    for (int32_t i = 0; i < codes.Count(); ++i) texts.Append(GOVSelectByPageBoxLayout::kProblemTextBase + codes[i]);
    LogHitWithTextIdList(GBuffer("PageBoxLayoutError"), texts);
    SetFailed();
}

bool GOVCheckPageBoxLayout::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t purpose = GOVSelectByPageBoxLayout::kScreenViewing;
    record.GetLong(kFieldPurpose, purpose);
    int32_t line = kGOVCheckPageBoxLayoutLines[0];
    if (purpose == GOVSelectByPageBoxLayout::kPressLayout)
        line = kGOVCheckPageBoxLayoutLines[1];
    else if (purpose == GOVSelectByPageBoxLayout::kPDFXLayout)
        line = kGOVCheckPageBoxLayoutLines[2];
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, GOVDocumentSupport::FormatText(line));
    return word == GOVDocumentSupport::kWordWarning;
}

std::string GOVCheckPageBoxLayout::DescribeArguments() const {
    if (fShortForm) return "(" + std::to_string(fPurpose) + ", " + std::to_string(fPDFXVersion) + ")";
    return "(" + std::to_string(fPurpose) + ", " + GOVCheckPageBoxLayoutNumber(fMinMediaOffset) + ", " +
           GOVCheckPageBoxLayoutNumber(fMinBleedOffset) + ", " + std::to_string(fWhatWithCropBox) + ", " +
           std::to_string(fPDFXVersion) + ")";
}
