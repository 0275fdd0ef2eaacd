/*
 * Reports pages through a GOVSelectDiffPageBoxes built from two box codes and a required
 * difference; LogPage itself does no comparison. The three fields are the source of everything
 * else: Rebuild derives the identity and the selection from them, and the publish and update
 * methods copy them into the named parameters. Whatever changes a field must therefore call
 * Rebuild before pages are visited. LogPage adds the two rectangles to a hit on request, and
 * WriteRecordReport turns a stored record into a line of text.
 */
#include "GOVCheckDiffPageBoxes.h"

#include <climits>
#include <cstdio>

#include "GBuffer.h"
#include "GName.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageBox.h"
#include "GOVSelectDiffPageBoxes.h"
#include "GOValueDict.h"
#include "GPointBase.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCheckDiffPageBoxesName = 410643;
constexpr int32_t kGOVCheckDiffPageBoxesMessage = 4310941;
constexpr int32_t kGOVCheckDiffPageBoxesBleedTrimLine = 301046;
constexpr int32_t kGOVCheckDiffPageBoxesLine = 301047;
constexpr uint32_t kGOVCheckDiffPageBoxesCategory = 32;
// "media" .. "bleed" and "media box" .. "bleed box", by box code from 1.
constexpr int32_t kGOVDiffShortNames = 410123;
constexpr int32_t kGOVDiffLongNames = 4308605;
// The field of a stored report record that holds the page index.
constexpr int32_t kGOVDiffFieldPageIndex = 20;

// Turns box codes 1 to 5 into text offsets 0 to 4. Any other code gets offset 0, the media box, so
// the resulting id stays within the five names: code 5 gives 4308605 + 4 = 4308609, and code 9
// gives 4308605.
int32_t GOVDiffBoxIndex(int32_t box) { return box >= 1 && box <= 5 ? box - 1 : 0; }

}  // namespace

GOVCheckDiffPageBoxes::GOVCheckDiffPageBoxes(int32_t boxType1, int32_t boxType2, const Size& difference)
    : fPageBoxType1(boxType1), fPageBoxType2(boxType2), fDifference(difference) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    Rebuild();
    PublishParameters();
    SetCertifyCategory(kGOVCheckDiffPageBoxesCategory);
}

// Rebuild is not called here, so a copy relies on the base copy constructor for its identity and
// selection.
GOVCheckDiffPageBoxes::GOVCheckDiffPageBoxes(const GOVCheckDiffPageBoxes& other)
    : GOVDefaultCheck(other),
      fPageBoxType1(other.fPageBoxType1),
      fPageBoxType2(other.fPageBoxType2),
      fDifference(other.fDifference) {
    PublishParameters();
}

int32_t GOVCheckDiffPageBoxes::IdentityOf(int32_t boxType1, int32_t boxType2) {
    // The order of the pair counts: bleed then trim gives 1204, while trim then bleed gives 1203.
    return boxType1 == GOPage::kBleedBox && boxType2 == GOPage::kTrimBox ? kBleedTrimIdentity : kIdentity;
}

void GOVCheckDiffPageBoxes::Register() {
    GOVRegistry::RegisterPrototype(new GOVCheckDiffPageBoxes(GOPage::kCropBox, GOPage::kArtBox, Size(0, 0)));
    GOVRegistry::RegisterPrototype(new GOVCheckDiffPageBoxes(GOPage::kBleedBox, GOPage::kTrimBox, Size(0, 0)));
}

void GOVCheckDiffPageBoxes::Rebuild() {
    SetIdentityNumber(IdentityOf(fPageBoxType1, fPageBoxType2));
    // The selection receives the values at construction, so a new one is made instead of changing
    // the old one.
    SetSelection(new GOVSelectDiffPageBoxes(fPageBoxType1, fPageBoxType2, fDifference));
}

void GOVCheckDiffPageBoxes::GetName(GString& out) const {
    GStringTable::GetString(kGOVCheckDiffPageBoxesName, out);
}

void GOVCheckDiffPageBoxes::SaveParameters(GOValueDict& stored) {
    stored.PutPoint(1, GPointBase<double>(fDifference.width, fDifference.height));
    stored.PutLong(2, fPageBoxType1);
    stored.PutLong(3, fPageBoxType2);
}

void GOVCheckDiffPageBoxes::LoadParameters(const GOValueDict& stored) {
    GPointBase<double> pair;
    // Each key is taken on its own; a missing one leaves the current value of its field in place.
    if (stored.GetPoint(1, pair)) fDifference = Size(pair.x, pair.y);
    int32_t box = 0;
    if (stored.GetLong(2, box)) fPageBoxType1 = box;
    if (stored.GetLong(3, box)) fPageBoxType2 = box;
    // The loaded boxes can change the identity as well: an object made as 1203 becomes 1204 when
    // the stored pair is bleed and trim.
    Rebuild();
    UpdateParameters();
}

void GOVCheckDiffPageBoxes::PublishParameters() {
    SetParameter(GBuffer("Difference"), GValue(fDifference));
    SetParameter(GBuffer("PageBoxType1"), GValue(fPageBoxType1));
    SetParameter(GBuffer("PageBoxType2"), GValue(fPageBoxType2));
}

void GOVCheckDiffPageBoxes::UpdateParameters() {
    ReplaceParameter(GBuffer("Difference"), GValue(fDifference));
    ReplaceParameter(GBuffer("PageBoxType1"), GValue(fPageBoxType1));
    ReplaceParameter(GBuffer("PageBoxType2"), GValue(fPageBoxType2));
}

void GOVCheckDiffPageBoxes::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Difference", fDifference);
    GOVDocumentSupport::ReadParameter(*this, "PageBoxType1", fPageBoxType1);
    GOVDocumentSupport::ReadParameter(*this, "PageBoxType2", fPageBoxType2);
    // The selection decides what is reported, so it must test the new values.
    Rebuild();
}

void GOVCheckDiffPageBoxes::SetUpMessages() {
    SetMessage(kGOVCheckDiffPageBoxesMessage);
    // The identity follows the box pair, so under 1204 the two words are fixed as bleed and trim.
    // The first box takes its word from the short names and the second from the long names.
    const bool bleedTrim = GetIdentityCode() == kBleedTrimIdentity;
    SetRecordValue(GBuffer("FirstCurrentBoxType"),
                   kGOVDiffShortNames + (bleedTrim ? GOPage::kBleedBox - 1 : GOVDiffBoxIndex(fPageBoxType1)));
    SetRecordValue(GBuffer("SecondCurrentBoxType"),
                   kGOVDiffLongNames + (bleedTrim ? GOPage::kTrimBox - 1 : GOVDiffBoxIndex(fPageBoxType2)));
}

void GOVCheckDiffPageBoxes::LogPage(GOPage* page) {
    // The values below belong to the hit, so nothing is added when LogHit returns false.
    if (!page || !LogHit()) return;
    // The box is measured only if the variable is in use, which spares the work for the other
    // hits.
    if (UsesVariable(GName("FirstBox")))
        LogValue(GName("FirstBox"), GOVPageBoxSupport::RectValue(GOVSelectByPageBox::MeasuredBox(page, fPageBoxType1)));
    if (UsesVariable(GName("SecondBox")))
        LogValue(GName("SecondBox"),
                 GOVPageBoxSupport::RectValue(GOVSelectByPageBox::MeasuredBox(page, fPageBoxType2)));
}

bool GOVCheckDiffPageBoxes::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t pageIndex = 0;
    record.GetLong(kGOVDiffFieldPageIndex, pageIndex);
    // The stored index counts from 0 and the report from 1, so index 4 prints as page 5. A
    // negative index is printed unchanged, and INT32_MAX is left alone because adding 1 would
    // overflow.
    const GString page(pageIndex >= 0 && pageIndex < INT32_MAX ? pageIndex + 1 : pageIndex);
    GString text;
    // The line for 1204 takes only the page; the general line also needs the names of both boxes.
    if (GetIdentityCode() == kBleedTrimIdentity) {
        text = GOVDocumentSupport::FormatText(kGOVCheckDiffPageBoxesBleedTrimLine, page);
    } else {
        GString first, second;
        GStringTable::GetString(kGOVDiffLongNames + GOVDiffBoxIndex(fPageBoxType1), first);
        GStringTable::GetString(kGOVDiffLongNames + GOVDiffBoxIndex(fPageBoxType2), second);
        text = GOVDocumentSupport::FormatText(kGOVCheckDiffPageBoxesLine, first, second, page);
    }
    const int32_t severity = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(severity, text);
    return severity == GOVDocumentSupport::kWordWarning;
}

std::string GOVCheckDiffPageBoxes::DescribeArguments() const {
    char numbers[64];
    // Two %g values and the separator fit well within 64 characters. %g keeps six significant
    // digits, so 841.8898 is shown as 841.89.
    std::snprintf(numbers, sizeof numbers, "%g, %g", fDifference.width, fDifference.height);
    return "(" + std::to_string(fPageBoxType1) + ", " + std::to_string(fPageBoxType2) + ", " + numbers + ")";
}
