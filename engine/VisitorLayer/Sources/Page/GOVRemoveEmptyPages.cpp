/*
 * Sets up the removal of empty pages as a short program and keeps its two settings in step with
 * stored values and named parameters. AppendExpansion narrows the selection to empty pages and
 * then places a clone of this action, whose base class does the deleting. Loading goes from stored
 * values to fields to parameters, while ApplyParameters goes from parameters back to the fields.
 */
#include "GOVRemoveEmptyPages.h"

#include "GBuffer.h"
#include "GOVDocumentSupport.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectEmptyPageObj.h"
#include "GOVSelectOperator.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVRemoveEmptyPagesName = 410040;
constexpr int32_t kGOVRemoveEmptyPagesDescription = 410043;
constexpr int32_t kGOVRemoveEmptyPagesMessage = 4301022;
constexpr int32_t kGOVRemoveEmptyPagesLine = 301022;
constexpr uint32_t kGOVRemoveEmptyPagesCertify = 4;

GOPage::PageBoxType GOVRemoveEmptyPagesBox(int32_t box) {
    // The box arrives as a plain number from storage or a parameter, so it is checked before the
    // cast; a number outside the range from media box to bleed box counts as the media box.
    return box >= GOPage::kMediaBox && box <= GOPage::kBleedBox ? static_cast<GOPage::PageBoxType>(box)
                                                                 : GOPage::kMediaBox;
}
}  // namespace

GOVRemoveEmptyPages::GOVRemoveEmptyPages(int32_t ignoreObjectsOutsidePageBox, int32_t box)
    : fIgnoreOutside(ignoreObjectsOutsidePageBox != 0), fPageBox(box) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVRemoveEmptyPagesCertify);
    // Comes after the fields are set, since it publishes their values.
    PublishParameters();
}

void GOVRemoveEmptyPages::Register() { GOVRegistry::RegisterPrototype(new GOVRemoveEmptyPages()); }

void GOVRemoveEmptyPages::GetName(GString& out) const { GStringTable::GetString(kGOVRemoveEmptyPagesName, out); }

void GOVRemoveEmptyPages::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVRemoveEmptyPagesDescription, out);
}

// Kept in this order: the empty pages are found on top of a duplicate selection, the And leaves
// those that were selected before as well, the removal acts on them, and the pop takes the working
// selection away.
void GOVRemoveEmptyPages::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kDuplicate));
    AppendStep(out, new GOVSelectEmptyPageObj(fIgnoreOutside, GOVRemoveEmptyPagesBox(fPageBox)));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kAnd));
    // The method is const and the table needs a step of its own, so a copy goes in, carrying the
    // same settings.
    AppendStep(out, Clone());
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
}

void GOVRemoveEmptyPages::SaveParameters(GOValueDict& stored) {
    GOVDocumentSupport::StoreVersion(stored, 2);
    stored.PutBool(1, fIgnoreOutside);
    // The number is stored as it was given; the fallback to the media box is applied only when the
    // expansion is built.
    stored.PutLong(2, fPageBox);
}

void GOVRemoveEmptyPages::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    if (version == 1) {
        // Version 1 data holds neither setting, so both are set outright; otherwise values already
        // in this object would survive the load.
        fIgnoreOutside = false;
        fPageBox = GOPage::kMediaBox;
    } else if (version == 2) {
        GOVPageBoxSupport::LoadBool(stored, 1, fIgnoreOutside);
        stored.GetLong(2, fPageBox);
    }
    // Runs for an unknown version too, where the fields keep their values, so that parameters and
    // fields agree.
    UpdateParameters();
}

void GOVRemoveEmptyPages::PublishParameters() {
    SetParameter(GBuffer("IgnoreObjectsOutsidePageBox"), GValue(fIgnoreOutside));
    SetParameter(GBuffer("PageBox"), GValue(fPageBox));
}

void GOVRemoveEmptyPages::UpdateParameters() {
    ReplaceParameter(GBuffer("IgnoreObjectsOutsidePageBox"), GValue(fIgnoreOutside));
    ReplaceParameter(GBuffer("PageBox"), GValue(fPageBox));
}

void GOVRemoveEmptyPages::ApplyParameters() {
    // A parameter that is not found leaves its field as it was.
    if (const GValue* v = FindParameter(GBuffer("IgnoreObjectsOutsidePageBox"))) v->GetValue(fIgnoreOutside);
    if (const GValue* v = FindParameter(GBuffer("PageBox"))) v->GetValue(fPageBox);
}

void GOVRemoveEmptyPages::SetUpMessages() { SetMessageID(kGOVRemoveEmptyPagesMessage); }

bool GOVRemoveEmptyPages::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVRemoveEmptyPagesLine);
}

std::string GOVRemoveEmptyPages::DescribeArguments() const {
    return "(" + std::to_string(fIgnoreOutside ? 1 : 0) + ", " + std::to_string(fPageBox) + ")";
}
