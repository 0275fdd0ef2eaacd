/*
 * Reports each path, text, image, shading, form or page that reaches it through its selection, and
 * marks the PDF/X result failed for it. The check does no colour comparison of its own:
 * GOVSelectICCDiffOutputIntent is constructed with the fill and stroke flags and does the
 * deciding. The flags therefore live in three places, the members, the published parameters and
 * the selection, and whatever changes the members has to bring the other two into line.
 */
#include "GOVCheckICCDiffOutputIntent.h"

#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectICCDiffOutputIntent.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVICCDiffName = 473260;
constexpr int32_t kGOVICCDiffMessage = 4310631;
constexpr int32_t kGOVICCDiffLine = 4310631;
}  // namespace

GOVCheckICCDiffOutputIntent::GOVCheckICCDiffOutputIntent(int32_t checkFill, int32_t checkStroke)
    : fCheckFill(checkFill != 0), fCheckStroke(checkStroke != 0) {
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    // Needs the two flags, which the initializer list has set by now.
    InstallSelection();
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

void GOVCheckICCDiffOutputIntent::Register() { GOVRegistry::RegisterPrototype(new GOVCheckICCDiffOutputIntent(1, 1)); }

GOVisitorBase* GOVCheckICCDiffOutputIntent::Clone() const {
    // The copy constructor does not publish, so the clone publishes its own flags before it is
    // handed out.
    auto* clone = new GOVCheckICCDiffOutputIntent(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckICCDiffOutputIntent::InstallSelection() {
    SetSelection(new GOVSelectICCDiffOutputIntent(fCheckFill, fCheckStroke));
}

void GOVCheckICCDiffOutputIntent::GetName(GString& out) const { GStringTable::GetString(kGOVICCDiffName, out); }

void GOVCheckICCDiffOutputIntent::GetDescription(GString& out) const { GetName(out); }

void GOVCheckICCDiffOutputIntent::SaveParameters(GOValueDict& stored) {
    stored.PutBool(1, fCheckFill);
    stored.PutBool(2, fCheckStroke);
}

// Stored version 1 starts with both flags on before the stored values are read; version 2 starts
// from the current flags. With any other version the flags stay as they are. The selection and the
// published parameters are renewed in every case.
void GOVCheckICCDiffOutputIntent::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    if (version == 1) fCheckFill = fCheckStroke = true;
    if (version == 1 || version == 2) {
        GOVDocumentSupport::TakeBool(stored, 1, fCheckFill);
        GOVDocumentSupport::TakeBool(stored, 2, fCheckStroke);
    }
    InstallSelection();
    UpdateParameters();
}

void GOVCheckICCDiffOutputIntent::PublishParameters() {
    SetParameter(GBuffer("CheckFill"), GValue(fCheckFill));
    SetParameter(GBuffer("CheckStroke"), GValue(fCheckStroke));
}

void GOVCheckICCDiffOutputIntent::UpdateParameters() {
    ReplaceParameter(GBuffer("CheckFill"), GValue(fCheckFill));
    ReplaceParameter(GBuffer("CheckStroke"), GValue(fCheckStroke));
}

void GOVCheckICCDiffOutputIntent::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "CheckFill", fCheckFill);
    GOVDocumentSupport::ReadParameter(*this, "CheckStroke", fCheckStroke);
    // The selection was constructed with the old flags, so without a new one an edited setting
    // would change the members but not what is found.
    InstallSelection();
}

void GOVCheckICCDiffOutputIntent::SetUpMessages() { SetMessage(kGOVICCDiffMessage); }

void GOVCheckICCDiffOutputIntent::Hit() {
    // The result is marked failed only when LogHit returns true, so a hit it turns down leaves the
    // result alone.
    if (LogHit()) SetFailed();
}

void GOVCheckICCDiffOutputIntent::LogPath(GOPath* object) {
    if (object) Hit();
}
void GOVCheckICCDiffOutputIntent::LogText(GOText* object) {
    if (object) Hit();
}
void GOVCheckICCDiffOutputIntent::LogImageInterface(GOImageInterface* object) {
    if (object) Hit();
}
void GOVCheckICCDiffOutputIntent::LogShading(GOShading* object) {
    if (object) Hit();
}
void GOVCheckICCDiffOutputIntent::LogForm(GOForm* object) {
    if (object) Hit();
}
void GOVCheckICCDiffOutputIntent::LogPage(GOPage* object) {
    if (object) Hit();
}

bool GOVCheckICCDiffOutputIntent::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, GStringTable::GetString(kGOVICCDiffLine));
    // True only for a record whose word is a warning; the line is written either way.
    return word == GOVDocumentSupport::kWordWarning;
}

std::string GOVCheckICCDiffOutputIntent::DescribeArguments() const {
    return "(" + std::to_string(fCheckFill ? 1 : 0) + ", " + std::to_string(fCheckStroke ? 1 : 0) + ")";
}
