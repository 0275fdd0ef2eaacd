/*
 * Judges the blending colour space of pages and of transparency group forms against a list of
 * accepted kinds and a flag that accepts a missing space. Neither setting has a member here: the
 * selection holds the opposite, the kinds and the missing state to look for, and GetAccepted and
 * GetAcceptsNotDefined invert it on each call. In a run, PrepareRun clears the four
 * configurations, SetUpMessages creates and words them, and Judge picks the one under which
 * LogPage or LogForm logs. SetUpMessages, Judge and HitText split the settings into the same three
 * cases, so a change to one has to be made in all.
 */
#include "GOVCheckPageHasBlendCS.h"

#include "GOColorSpaceChoices.h"
#include "GOColorSpaceResource.h"
#include "GOForm.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectPageWithoutBlendCS.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVBlendCheckName = 492390;
constexpr int32_t kGOVBlendNothingChosen = 492962;
constexpr int32_t kGOVBlendPageHas = 4310880;
constexpr int32_t kGOVBlendFormHas = 4310885;
constexpr int32_t kGOVBlendPageHasNone = 4308439;
constexpr int32_t kGOVBlendFormHasNone = 4310884;
constexpr int32_t kGOVBlendPageNotEqualOr = 4310881;
constexpr int32_t kGOVBlendPageNotEqual = 4310882;
constexpr int32_t kGOVBlendFormNotEqualOr = 4310886;
constexpr int32_t kGOVBlendFormNotEqual = 4310887;
constexpr int32_t kGOVBlendNotDefined = 4310888;
constexpr int32_t kGOVBlendPageLine = 308439;

// Judge relies on this order: it takes the first entry of a page or form and adds 1 to reach the
// second.
enum { kPageFirst = 0, kPageSecond = 1, kFormFirst = 2, kFormSecond = 3 };

// Serves in both directions, from the selection's kinds to the accepted ones and back. An empty
// table turns into the full list of accepted kinds.
GTable<int32_t> GOVBlendComplement(const GTable<int32_t>& table) {
    GTable<int32_t> out;
    GOColorSpaceChoices::Complement(table, out, false);
    return out;
}

// The accepted kinds are every kind but Lab.
bool GOVBlendAcceptsAll(const GTable<int32_t>& accepted) { return GOVBlendComplement(accepted).IsEmpty(); }

// The texts of the accepted kinds, "not defined" last when a missing space
// is accepted.
GTable<int32_t> GOVBlendTexts(const GTable<int32_t>& accepted, bool notDefined) {
    GTable<int32_t> texts;
    GOColorSpaceChoices::MessageIds(accepted, texts);
    if (notDefined) texts.Append(kGOVBlendNotDefined);
    return texts;
}

}  // namespace

GOVCheckPageHasBlendCS::GOVCheckPageHasBlendCS() {
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetCertifyCategory(0x1f000u);
    // The selection has to be installed before publishing, because the published values are read
    // back out of it.
    SetSelection(new GOVSelectPageWithoutBlendCS());
    PublishParameters();
}

// Only the base part is copied, so a clone does not take over the configurations of the check it
// came from.
GOVCheckPageHasBlendCS::GOVCheckPageHasBlendCS(const GOVCheckPageHasBlendCS& other) : GOVDefaultCheck(other) {
    PublishParameters();
}

void GOVCheckPageHasBlendCS::Register() { GOVRegistry::RegisterPrototype(new GOVCheckPageHasBlendCS()); }

GOVisitorBase* GOVCheckPageHasBlendCS::Clone() const { return new GOVCheckPageHasBlendCS(*this); }

void GOVCheckPageHasBlendCS::GetName(GString& out) const { GStringTable::GetString(kGOVBlendCheckName, out); }

const GOVSelectPageWithoutBlendCS* GOVCheckPageHasBlendCS::GetBlendSelection() const {
    return dynamic_cast<const GOVSelectPageWithoutBlendCS*>(GetSelection());
}

// Without a selection of the expected type nothing counts as unwanted and the full list is
// returned. Together with the false from GetAcceptsNotDefined this means that any defined space
// passes and a missing one does not.
GTable<int32_t> GOVCheckPageHasBlendCS::GetAccepted() const {
    const GOVSelectPageWithoutBlendCS* selection = GetBlendSelection();
    return GOVBlendComplement(selection ? selection->GetChosen() : GTable<int32_t>());
}

bool GOVCheckPageHasBlendCS::GetAcceptsNotDefined() const {
    const GOVSelectPageWithoutBlendCS* selection = GetBlendSelection();
    return selection ? !selection->GetNotDefined() : false;
}

// Both settings are inverted on the way in, matching the inversion in the getters. Accepting a
// missing space thus becomes a selection that does not look for one.
void GOVCheckPageHasBlendCS::SetAccepted(const GTable<int32_t>& accepted, bool notDefined) {
    SetSelection(new GOVSelectPageWithoutBlendCS(GOVBlendComplement(accepted), !notDefined));
}

// At least one outcome must be acceptable. An empty list with a missing space refused as well
// would make every page a hit.
bool GOVCheckPageHasBlendCS::IsReady(GString& message) {
    if (!GOVDefaultCheck::IsReady(message)) return false;
    if (!GetAccepted().IsEmpty() || GetAcceptsNotDefined()) return true;
    GStringTable::GetString(kGOVBlendNothingChosen, message);
    return false;
}

void GOVCheckPageHasBlendCS::SaveParameters(GOValueDict& stored) {
    const GTable<int32_t> accepted = GetAccepted();
    const bool notDefined = GetAcceptsNotDefined();
    // The plain setting, every kind accepted but a space required, is stored as version 1 without
    // keys, since LoadParameters starts from exactly these values.
    const bool plain = !notDefined && GOVBlendAcceptsAll(accepted);
    if (!plain) {
        stored.PutBool(1, notDefined);
        GOColorSpaceChoices::Write(stored, 2, accepted);
    }
    GOVDocumentSupport::StoreVersion(stored, plain ? 1 : 2);
}

void GOVCheckPageHasBlendCS::LoadParameters(const GOValueDict& stored) {
    // These defaults are the whole meaning of versions 0 and 1. For later versions they remain in
    // force where a key is absent, so a missing key 2 leaves the full list.
    GTable<int32_t> accepted = GOVBlendComplement(GTable<int32_t>());
    bool notDefined = false;
    const int32_t version = GetStoredVersion(stored);
    if (version != 0 && version != 1) {
        GOVDocumentSupport::TakeBool(stored, 1, notDefined);
        if (stored.Has(2)) GOColorSpaceChoices::Read(stored, 2, accepted);
    }
    SetAccepted(accepted, notDefined);
    UpdateParameters();
}

void GOVCheckPageHasBlendCS::PublishParameters() {
    SetParameter(GBuffer("NotDefined"), GValue(GetAcceptsNotDefined()));
    GOColorSpaceChoices::Publish(*this, GetAccepted());
}

void GOVCheckPageHasBlendCS::UpdateParameters() {
    ReplaceParameter(GBuffer("NotDefined"), GValue(GetAcceptsNotDefined()));
    GOColorSpaceChoices::Republish(*this, GetAccepted());
}

// The values pass through locals and SetAccepted because the settings live only in the selection,
// which is replaced as a whole.
void GOVCheckPageHasBlendCS::ApplyParameters() {
    bool notDefined = true;
    GOVDocumentSupport::ReadParameter(*this, "NotDefined", notDefined);
    GTable<int32_t> accepted;
    GOColorSpaceChoices::Fetch(*this, accepted);
    SetAccepted(accepted, notDefined);
}

GrRecordConfiguration* GOVCheckPageHasBlendCS::GetConfiguration(bool form, bool second) const {
    // The slot follows the enum's order: a form's second configuration is 2 + 1 = 3, kFormSecond.
    return fConfigurations[(form ? 2 : 0) + (second ? 1 : 0)];
}

void GOVCheckPageHasBlendCS::PrepareRun() {
    GOVDefaultCheck::PrepareRun();
    // Configurations belong to the database of the run that made them.
    for (GrRecordConfiguration*& configuration : fConfigurations) configuration = nullptr;
}

// All four configurations are created, but only one pair gets a message: the first pair when just
// a missing space or any defined space is accepted, the second pair for a mixed choice. Judge has
// to make the same distinction, or a hit would be logged under a configuration without wording.
void GOVCheckPageHasBlendCS::SetUpMessages() {
    for (GrRecordConfiguration*& configuration : fConfigurations) configuration = CreateConfiguration(GetLevel());
    const GTable<int32_t> accepted = GetAccepted();
    const bool notDefined = GetAcceptsNotDefined();
    if (notDefined && accepted.IsEmpty()) {
        SetConfigurationMessage(fConfigurations[kPageFirst], kGOVBlendPageHas);
        SetConfigurationMessage(fConfigurations[kFormFirst], kGOVBlendFormHas);
        return;
    }
    if (!notDefined && GOVBlendAcceptsAll(accepted)) {
        SetConfigurationMessage(fConfigurations[kPageFirst], kGOVBlendPageHasNone);
        SetConfigurationMessage(fConfigurations[kFormFirst], kGOVBlendFormHasNone);
        return;
    }
    GTable<int32_t> texts = GOVBlendTexts(accepted, notDefined);
    const bool several = texts.Count() >= 2;
    SetConfigurationMessage(fConfigurations[kPageSecond], several ? kGOVBlendPageNotEqualOr : kGOVBlendPageNotEqual);
    SetConfigurationMessage(fConfigurations[kFormSecond], several ? kGOVBlendFormNotEqualOr : kGOVBlendFormNotEqual);
    int32_t last = 0;
    // The last text is split off because the wording for several names it separately. Of texts A,
    // B and C, C goes into LastBlendCS and A and B remain for BlendCS; a single text stays in the
    // list and LastBlendCS is not set.
    if (several) {
        last = texts[texts.Count() - 1];
        texts.RemoveAt(texts.Count() - 1);
    }
    for (GrRecordConfiguration* configuration : {fConfigurations[kPageSecond], fConfigurations[kFormSecond]}) {
        if (!ShouldLog(configuration)) continue;
        ConfigurationScope scope(*this, configuration);
        if (several) SetRecordValue(GBuffer("LastBlendCS"), last);
        SetRecordTextIdList(GBuffer("BlendCS"), texts);
    }
}

// Returns the configuration to log under, or null when the object passes. If only a missing space
// is accepted, any space is a hit; if every kind is accepted, any space passes without its kind
// being looked at, and only a missing one is a hit. Otherwise the kind decides.
GrRecordConfiguration* GOVCheckPageHasBlendCS::Judge(GOColorSpaceResource* space, bool form) const {
    const GTable<int32_t> accepted = GetAccepted();
    const bool notDefined = GetAcceptsNotDefined();
    const int32_t base = form ? kFormFirst : kPageFirst;
    if (notDefined && accepted.IsEmpty()) return space ? fConfigurations[base] : nullptr;
    if (!notDefined && GOVBlendAcceptsAll(accepted)) return space ? nullptr : fConfigurations[base];
    if (space) {
        // The kind is matched on the base space, not on the group's space itself, and a space that
        // yields no base counts as not accepted.
        GOColorSpaceResource* under = space->GetBaseSpace();
        return under && GOColorSpaceChoices::Matches(accepted, under) ? nullptr : fConfigurations[base + 1];
    }
    // No space is defined here, so only the flag decides; the list of kinds has no bearing.
    return notDefined ? nullptr : fConfigurations[base + 1];
}

void GOVCheckPageHasBlendCS::LogPage(GOPage* object) {
    if (!object) return;
    // A page without a group colour space is not skipped: the null goes to Judge, where it stands
    // for the missing space.
    if (GrRecordConfiguration* configuration = Judge(object->GetGroupColorSpace(), false))
        LogConfiguration(configuration);
}

void GOVCheckPageHasBlendCS::LogForm(GOForm* object) {
    // Only a transparency group has a blending space to judge.
    if (!object || !object->IsTransparencyGroup()) return;
    if (GrRecordConfiguration* configuration = Judge(object->GetGroupColorSpace(), true))
        LogConfiguration(configuration);
}

// Builds the report text afresh from the present settings, with the same cases as SetUpMessages
// but with the placeholders filled in here. The page number appears only in the line for a page
// that lacks a required space; the other texts leave it out.
GString GOVCheckPageHasBlendCS::HitText(bool form, int32_t page) const {
    const GTable<int32_t> accepted = GetAccepted();
    const bool notDefined = GetAcceptsNotDefined();
    if (notDefined && accepted.IsEmpty()) return GStringTable::GetString(form ? kGOVBlendFormHas : kGOVBlendPageHas);
    if (!notDefined && GOVBlendAcceptsAll(accepted)) {
        if (form) return GStringTable::GetString(kGOVBlendFormHasNone);
        return GOVDocumentSupport::FormatText(kGOVBlendPageLine, GString(std::to_string(page).c_str()));
    }
    GTable<int32_t> texts = GOVBlendTexts(accepted, notDefined);
    const bool several = texts.Count() >= 2;
    GString text = GStringTable::GetString(form ? (several ? kGOVBlendFormNotEqualOr : kGOVBlendFormNotEqual)
                                                : (several ? kGOVBlendPageNotEqualOr : kGOVBlendPageNotEqual));
    if (several) {
        text.ReplaceAll(0, GString("%LastBlendCS%"), GStringTable::GetString(texts[texts.Count() - 1]));
        texts.RemoveAt(texts.Count() - 1);
    }
    // The remaining texts are joined with commas: from A, B and C, the last one has already been
    // placed, so the list reads "A, B".
    GString list;
    for (int32_t i = 0; i < texts.Count(); ++i) {
        if (i) list += GString(", ");
        list += GStringTable::GetString(texts[i]);
    }
    text.ReplaceAll(0, GString("%BlendCS%"), list);
    return text;
}

// A record of a form carries the form's text in field 17; a page's record
// only its page index in field 16.
bool GOVCheckPageHasBlendCS::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t index = 0;
    record.GetLong(GOVDocumentSupport::kFieldOldValue1, index);
    GString formText;
    // An empty text counts like an absent one, so such a record is reported with the page wording.
    const bool form = record.GetText(GOVDocumentSupport::kFieldOldValue2, formText) && formText.ByteLength() > 0;
    // The record's index counts from zero while the report counts pages from one: index 0 is
    // printed as page 1.
    return GOVDocumentSupport::WriteCheckObjectLine(record, HitText(form, index + 1));
}
