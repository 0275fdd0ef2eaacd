/*
 * Checks how the boxes of a page are arranged for a given purpose and logs the problems of a page
 * as one hit. The rules, storage and parameter handling belong to the shared Settings of
 * GOVSelectByPageBoxLayout; this class forwards to them and adds the messages. It installs no
 * selection of its own, so LogPage runs the test itself and returns silently when the page passes.
 * Report lines are chosen by the purpose kept in the record, not by the present settings.
 */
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
    // %g keeps six significant digits and drops trailing zeros, so 2.50 prints as 2.5 and 14.17323
    // as 14.1732. snprintf cuts the text rather than write past the buffer.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

GOVCheckPageBoxLayout::GOVCheckPageBoxLayout(int32_t purpose, double minMediaOffset, double minBleedOffset,
                                             int32_t whatWithCropBox, int32_t pdfxVersion)
    : fSettings{purpose, minMediaOffset, minBleedOffset, whatWithCropBox, pdfxVersion} {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVCheckPageBoxLayoutCategory);
}

GOVCheckPageBoxLayout::GOVCheckPageBoxLayout(int32_t purpose, int32_t pdfxVersion)
    : GOVCheckPageBoxLayout(purpose, 0, 0, GOVSelectByPageBoxLayout::kCropIsMedia, pdfxVersion) {
    // The flag affects only DescribeArguments, which then prints two arguments in place of five.
    fShortForm = true;
}

GOVCheckPageBoxLayout::GOVCheckPageBoxLayout(const GOVCheckPageBoxLayout& other)
    : GOVDefaultCheck(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fSettings(other.fSettings),
      fShortForm(other.fShortForm) {
    PublishParameters();
}

void GOVCheckPageBoxLayout::Register() {
    GOVRegistry::RegisterPrototype(new GOVCheckPageBoxLayout(GOVSelectByPageBoxLayout::kScreenViewing, 0, 0,
                                                             GOVSelectByPageBoxLayout::kCropIsMedia, 0));
}

void GOVCheckPageBoxLayout::GetName(GString& out) const { GStringTable::GetString(kGOVCheckPageBoxLayoutName, out); }

void GOVCheckPageBoxLayout::GetDescription(GString& out) const { GetName(out); }

// LoadParameters passes the same 5; the two have to change together.
void GOVCheckPageBoxLayout::SaveParameters(GOValueDict& stored) { fSettings.Save(stored, 5); }

void GOVCheckPageBoxLayout::LoadParameters(const GOValueDict& stored) {
    // A negative result leaves the published parameters and the short form flag as they were.
    if (fSettings.Load(stored, 5, *this) < 0) return;
    // Loaded settings may hold offsets and a crop box rule that the short form would not show.
    fShortForm = false;
    UpdateParameters();
}

void GOVCheckPageBoxLayout::PublishParameters() { fSettings.Publish(*this); }

void GOVCheckPageBoxLayout::UpdateParameters() { fSettings.Update(*this); }

void GOVCheckPageBoxLayout::ApplyParameters() { fSettings.Apply(*this); }

void GOVCheckPageBoxLayout::SetUpMessages() {
    SetMessage(kGOVCheckPageBoxLayoutMessage);
    const int32_t layout = GOVSelectByPageBoxLayout::LayoutText(fSettings.purpose, fSettings.pdfxVersion);
    // A layout text of 0 means there is no name for this purpose and version, so the record value
    // is left out.
    if (layout != 0) SetRecordValue(GBuffer("BoxLayoutType"), layout);
}

void GOVCheckPageBoxLayout::LogPage(GOPage* page) {
    // A list of this page alone: clones never share one.
    GTable<int32_t> codes;
    if (fSettings.Check(page, codes) == 0) return;
    GTable<int32_t> texts;
    // Each problem code becomes a text id by adding the base, so codes 1 and 4 give base + 1 and
    // base + 4, in the order the test found them.
    for (int32_t i = 0; i < codes.Count(); ++i) texts.Append(GOVSelectByPageBoxLayout::kProblemTextBase + codes[i]);
    LogHitWithTextIdList(GBuffer("PageBoxLayoutError"), texts);
    // Reached only for a page with problems; one that passes has already returned.
    SetFailed();
}

bool GOVCheckPageBoxLayout::WriteRecordReport(XAReportRecordCursor& record) {
    // Screen viewing is the starting value, and its line also serves a purpose that is neither
    // press layout nor PDF/X.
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
    const GOVSelectByPageBoxLayout::Settings& s = fSettings;
    // The short form leaves out the offsets and the crop box rule, which its constructor fixes at
    // 0, 0 and kCropIsMedia.
    if (fShortForm) return "(" + std::to_string(s.purpose) + ", " + std::to_string(s.pdfxVersion) + ")";
    return "(" + std::to_string(s.purpose) + ", " + GOVCheckPageBoxLayoutNumber(s.minMediaOffset) + ", " +
           GOVCheckPageBoxLayoutNumber(s.minBleedOffset) + ", " + std::to_string(s.whatWithCropBox) + ", " +
           std::to_string(s.pdfxVersion) + ")";
}
