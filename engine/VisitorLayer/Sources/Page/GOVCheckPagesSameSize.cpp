/*
 * Reports the pages that a size selection picks, while the check itself holds only the number of
 * the page box to compare. The selection gets that number when it is built, so the constructor,
 * loading and applying parameters each end by building a new one. The same number is published as
 * the BoxType parameter and stored under key 1.
 */
#include "GOVCheckPagesSameSize.h"

#include "GBuffer.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVPageGeometryVisitors.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageSize.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVCheckPagesSameSizeName = 494264;
constexpr uint32_t kGOVCheckPagesSameSizeCategory = 0x20;
constexpr int32_t kGOVCheckPagesSameSizeMessage = 4310609;
constexpr int32_t kGOVCheckPagesSameSizeLine = 309234;

}  // namespace

GOVCheckPagesSameSize::GOVCheckPagesSameSize(int32_t box) : fBoxType(box) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVCheckPagesSameSizeCategory);
    MakeSelection();
}

GOVCheckPagesSameSize::GOVCheckPagesSameSize(const GOVCheckPagesSameSize& other)
    : GOVDefaultCheck(other), fBoxType(other.fBoxType) {
    // The box is copied above and the selection is left to the base class copy, so only the
    // parameter is set again here.
    PublishParameters();
}

void GOVCheckPagesSameSize::Register() { GOVRegistry::RegisterPrototype(new GOVCheckPagesSameSize(GOPage::kMediaBox)); }

void GOVCheckPagesSameSize::MakeSelection() { SetSelection(new GOVSelectByPageSize(0, fBoxType)); }

void GOVCheckPagesSameSize::GetName(GString& out) const { GStringTable::GetString(kGOVCheckPagesSameSizeName, out); }

void GOVCheckPagesSameSize::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fBoxType); }

void GOVCheckPagesSameSize::LoadParameters(const GOValueDict& stored) {
    // A failed read resets the box, so the value held before the load does not survive a missing
    // key.
    if (!stored.GetLong(1, fBoxType)) fBoxType = GOPage::kMediaBox;
    UpdateParameters();
    MakeSelection();
}

void GOVCheckPagesSameSize::PublishParameters() {
    SetParameter(GBuffer("BoxType"), GValue(static_cast<GOPage::PageBoxType>(fBoxType)));
}

void GOVCheckPagesSameSize::UpdateParameters() {
    ReplaceParameter(GBuffer("BoxType"), GValue(static_cast<GOPage::PageBoxType>(fBoxType)));
}

void GOVCheckPagesSameSize::ApplyParameters() {
    auto box = static_cast<GOPage::PageBoxType>(fBoxType);
    // BoxType is published as a PageBoxType, so it is read back through a local of that type and
    // then copied to the integer field.
    GOVDocumentSupport::ReadParameter(*this, "BoxType", box);
    fBoxType = box;
    MakeSelection();
}

void GOVCheckPagesSameSize::SetUpMessages() { SetMessage(kGOVCheckPagesSameSizeMessage); }

// The page is not measured here: whatever arrives counts as a hit, since the size test belongs to
// the selection.
void GOVCheckPagesSameSize::LogPage(GOPage*) { LogHit(); }

bool GOVCheckPagesSameSize::WriteRecordReport(XAReportRecordCursor& record) {
    return GOVPageGeometryVisitors::WriteCheckLine(record, kGOVCheckPagesSameSizeLine);
}
