/*
 * Turns the objects taken by a GOVSelectICCTag selection into hits. The selection does the judging
 * with its own copy of the rule, so the Log methods test nothing but null and only say which kind
 * of object was hit. The settings live in fRule, and saving, loading and publishing them is left
 * to static helpers of the selection class. Whatever changes fRule has to be followed by
 * InstallSelection, as the constructor, LoadParameters and ApplyParameters do.
 */
#include "GOVCheckICCTag.h"

#include "GOImage.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GPathName.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVICCTagName = 410620;
constexpr int32_t kGOVICCTagNoneText = 472450;
constexpr int32_t kGOVICCTagText = 4309402;
constexpr int32_t kGOVICCTagLineArt = 4309403;
constexpr int32_t kGOVICCTagImage = 4309581;

// Name texts, hit messages and report lines by rule.
int32_t GOVICCTagDescriptionText(int32_t rule) { return rule == 0 ? 410622 : rule == 1 ? 410623 : rule == 2 ? 410621 : 0; }
// A rule outside 0 to 2 gives 0 in all three functions, which their callers take as nothing to
// show.
int32_t GOVICCTagMessage(int32_t rule) { return rule == 0 ? 4308470 : rule == 1 ? 4308473 : rule == 2 ? 4308476 : 0; }
// Each value is the first of three lines, one for each object kind; WriteRecordReport adds the
// kind to it.
int32_t GOVICCTagLine(int32_t rule) { return rule == 0 ? 308470 : rule == 1 ? 308473 : rule == 2 ? 308476 : 0; }

}  // namespace

GOVCheckICCTag::GOVCheckICCTag(int32_t rule, const GPathName& profilePath) : GOVCheckICCTag(rule, 2, profilePath) {}

GOVCheckICCTag::GOVCheckICCTag(int32_t rule, int32_t fillStrokeType, const GPathName& profilePath) {
    SetIdentityNumber(kIdentity);
    // The rule must be complete before InstallSelection hands its fields to the selection, and
    // before PublishParameters shows them.
    fRule.SetRuleFromFile(rule, profilePath);
    fRule.fFillStrokeType = fillStrokeType;
    InstallSelection();
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

GOVCheckICCTag::GOVCheckICCTag(const GOVCheckICCTag& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other), fRule(other.fRule) {
    PublishParameters();
}

void GOVCheckICCTag::Register() { GOVRegistry::RegisterPrototype(new GOVCheckICCTag(0, 2, GPathName())); }

GOVisitorBase* GOVCheckICCTag::Clone() const { return new GOVCheckICCTag(*this); }

void GOVCheckICCTag::InstallSelection() {
    SetSelection(new GOVSelectICCTag(fRule.fCheckType, fRule.fFillStrokeType, fRule.fColorSpaceType, fRule.fICCSpace,
                                     fRule.fICCProfileDescription, true));
}

const GOVSelectICCTag& GOVCheckICCTag::GetTagSelection() const {
    // The unchecked cast holds only while InstallSelection is what sets this check's selection.
    return *static_cast<const GOVSelectICCTag*>(GetSelection());
}

void GOVCheckICCTag::GetName(GString& out) const { GStringTable::GetString(kGOVICCTagName, out); }

void GOVCheckICCTag::GetDescription(GString& out) const {
    const int32_t text = GOVICCTagDescriptionText(fRule.fCheckType);
    // For an unknown rule the caller's string is left untouched.
    if (!text) return;
    GString description = fRule.fICCProfileDescription;
    // Without a profile description, a stock text fills the gap in the sentence.
    if (description.IsEmpty()) GStringTable::GetString(kGOVICCTagNoneText, description);
    out = GOVDocumentSupport::FormatText(text, description);
}

bool GOVCheckICCTag::IsReady(GString& message) { return fRule.IsReady(message); }

void GOVCheckICCTag::PrepareRun() {
    GOVDefaultCheck::PrepareRun();
    fRule.ForgetAnswers();
}

void GOVCheckICCTag::SaveParameters(GOValueDict& stored) {
    GOVSelectICCTag::SaveRule(*this, fRule, stored, GetValueContainer(), true);
}

void GOVCheckICCTag::LoadParameters(const GOValueDict& stored) {
    GOVSelectICCTag::LoadRule(*this, fRule, stored, GetValueContainer(), true);
    // Loading has changed fRule, so the selection is rebuilt from it and the parameters are
    // brought into line.
    InstallSelection();
    UpdateParameters();
}

void GOVCheckICCTag::PublishParameters() { GOVSelectICCTag::PublishRule(*this, fRule, false); }

void GOVCheckICCTag::UpdateParameters() { GOVSelectICCTag::PublishRule(*this, fRule, true); }

void GOVCheckICCTag::ApplyParameters() {
    GOVSelectICCTag::ApplyRule(*this, fRule);
    // The selection holds its own copy of the settings: without a new one
    // an edited check would go on testing the old rule.
    InstallSelection();
}

void GOVCheckICCTag::SetUpMessages() {
    const int32_t message = GOVICCTagMessage(fRule.fCheckType);
    if (!message) return;
    SetMessage(message);
    // Only rule 1 compares with a given profile, so only its message is handed a description.
    if (fRule.fCheckType == 1) SetRecordText(GBuffer("ICCProfileDescription"), fRule.fICCProfileDescription);
}

void GOVCheckICCTag::Hit(int32_t objectText) {
    // The compliance flag is marked only when the call reports true, not for every object that
    // arrives here.
    if (LogHitWithTextId(GBuffer("ObjectType"), objectText)) SetFailed();
}

void GOVCheckICCTag::LogPath(GOPath* object) {
    if (object) Hit(kGOVICCTagLineArt);
}

void GOVCheckICCTag::LogText(GOText* object) {
    if (object) Hit(kGOVICCTagText);
}

void GOVCheckICCTag::LogImage(GOImage* object) {
    if (object) Hit(kGOVICCTagImage);
}

bool GOVCheckICCTag::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    // The kind starts at -1, which the range test below rejects, so a record without key 19 writes
    // no line. The rule starts as the check's own and serves when key 16 is absent.
    int32_t kind = -1, rule = fRule.fCheckType;
    record.GetLong(19, kind);
    record.GetLong(16, rule);
    const int32_t line = GOVICCTagLine(rule);
    if (line && kind >= 0 && kind <= 2) {
        GString description;
        if (rule == 1) record.GetText(17, description);
        // Line and kind add up to the text: rule 1 with kind 2 gives 308473 + 2 = 308475.
        GOVDocumentSupport::WriteLine(word, GOVDocumentSupport::FormatText(line + kind, description));
    }
    return word == GOVDocumentSupport::kWordWarning;
}

std::string GOVCheckICCTag::DescribeArguments() const {
    // Whether there is a profile is judged by the reference space, not by its description, which
    // may be empty.
    const std::string profile =
        fRule.fICCSpace.Get() ? "\"" + fRule.fICCProfileDescription.ToStdString(GUTF8Encoding::Instance()) + "\""
                              : std::string("none");
    return "(" + std::to_string(fRule.fCheckType) + ", " + profile + ")";
}
