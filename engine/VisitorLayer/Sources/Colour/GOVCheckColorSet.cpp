/*
 * Finds objects with colours outside an allowed set by leaving both the judgement and the settings
 * to its selection. The setters change the selection first and then copy its values into the
 * check's own parameters, while ApplyParameters carries them the other way. Objects that reach the
 * Log methods become plain hits under one message. On reporting, the first record writes the line
 * and later records only repeat its result.
 */
#include "GOVCheckColorSet.h"

#include <vector>

#include "GOColorSet.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectColorSet.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVColorSetCheckName = 492801;
constexpr int32_t kGOVColorSetMessage = 4308504;
constexpr int32_t kGOVColorSetLine = 308504;
constexpr int32_t kGOVColorSetSoftMaskContent = 10;

}  // namespace

GOVCheckColorSet::GOVCheckColorSet() {
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().RemoveTypes(GOTypeSet(kGOVColorSetSoftMaskContent));
    // The selection must be in place before PublishParameters, which dereferences it without a
    // test.
    SetSelection(new GOVSelectColorSet());
    PublishParameters();
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
}

// The report flags are not copied, so a clone starts with no line written even if its source has
// already reported.
GOVCheckColorSet::GOVCheckColorSet(const GOVCheckColorSet& other) : GOVDefaultCheck(other) { PublishParameters(); }

void GOVCheckColorSet::Register() { GOVRegistry::RegisterPrototype(new GOVCheckColorSet()); }

GOVisitorBase* GOVCheckColorSet::Clone() const { return new GOVCheckColorSet(*this); }

void GOVCheckColorSet::GetName(GString& out) const { GStringTable::GetString(kGOVColorSetCheckName, out); }

// The cast is unchecked: the check must hold a GOVSelectColorSet for its whole life, as the
// constructor arranges.
GOVSelectColorSet& GOVCheckColorSet::GetColorSetSelection() const {
    return *static_cast<GOVSelectColorSet*>(GetSelection());
}

void GOVCheckColorSet::SaveParameters(GOValueDict& stored) { GetColorSetSelection().SaveParameters(stored); }

// After the selection has read the stored values, the check's parameters still show the old ones
// until UpdateParameters replaces them.
void GOVCheckColorSet::LoadParameters(const GOValueDict& stored) {
    GetColorSetSelection().LoadParameters(stored);
    UpdateParameters();
}

void GOVCheckColorSet::PublishParameters() { GetColorSetSelection().PublishInto(*this, false); }

void GOVCheckColorSet::UpdateParameters() { GetColorSetSelection().PublishInto(*this, true); }

// Here the check's parameters are the source. The selection takes them over first and then
// refreshes its own parameters to match.
void GOVCheckColorSet::ApplyParameters() {
    GOVSelectColorSet& selection = GetColorSetSelection();
    selection.ApplyFrom(*this, true);
    selection.UpdateParameters();
}

// The setting lives in the selection alone; the update keeps the published parameter in step with
// it. AddEntry and SetTarget follow the same pattern.
void GOVCheckColorSet::SetBlackAndGray(bool on) {
    GetColorSetSelection().SetAllowBlack(on);
    UpdateParameters();
}

bool GOVCheckColorSet::GetBlackAndGray() const { return GetColorSetSelection().GetAllowBlack(); }

void GOVCheckColorSet::AddEntry(const GOColorSetEntry& entry) {
    GetColorSetSelection().AddColor(entry);
    UpdateParameters();
}

const GOColorSetEntries& GOVCheckColorSet::GetEntries() const { return GetColorSetSelection().GetColors(); }

void GOVCheckColorSet::SetTarget(int32_t target) {
    GetColorSetSelection().SetImages(target);
    UpdateParameters();
}

int32_t GOVCheckColorSet::GetTarget() const { return GetColorSetSelection().GetImages(); }

std::string GOVCheckColorSet::DescribeArguments() const {
    const GOColorSetEntries& entries = GetEntries();
    // Copies the entries into a vector because Describe takes one; an empty set gives an empty
    // list.
    const std::vector<GOColorSetEntry> listed(entries.Data(), entries.Data() + entries.Count());
    return "()" + GOColorSet::Describe(GetBlackAndGray(), GetTarget(), listed);
}

void GOVCheckColorSet::SetUpMessages() { SetMessage(kGOVColorSetMessage); }

void GOVCheckColorSet::LogPath(GOPath* object) {
    if (object) LogHit();
}

void GOVCheckColorSet::LogText(GOText* object) {
    if (object) LogHit();
}

void GOVCheckColorSet::LogImageInterface(GOImageInterface* object) {
    if (object) LogHit();
}

void GOVCheckColorSet::LogShading(GOShading* object) {
    if (object) LogHit();
}

bool GOVCheckColorSet::WriteRecordReport(XAReportRecordCursor& record) {
    // With three records, the first call writes the line and the other two return the remembered
    // result without writing. The flag lasts as long as the object, since nothing here resets it.
    if (fLineWritten) return fLineWasWarning;
    fLineWritten = true;
    fLineWasWarning = GOVDocumentSupport::WriteCheckObjectLine(record, kGOVColorSetLine);
    return fLineWasWarning;
}
