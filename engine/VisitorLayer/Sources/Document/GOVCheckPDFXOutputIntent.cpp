/*
 * Judges a document's output intent and logs at most one hit for it. fSettings holds the standard
 * code with the wanted characterization and profile and does the evaluation; LogDocument turns the
 * resulting outcome into a slot, and the slot picks both message and configuration. SetUpMessages
 * fills the slots, which start out null, so it must run before a document is logged.
 * WriteRecordReport is separate from this path and words stored records with messages of their
 * own.
 */
#include "GOVCheckPDFXOutputIntent.h"

#include "GCColorManipulation.h"
#include "GICCProfileReader.h"
#include "GODocument.h"
#include "GOOutputIntent.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCheckOIName = 4310813;
// Outcome n (1 to 18) has message 4310790 + n; the second forms follow.
constexpr int32_t kGOVCheckOIMessages = 4310790;
constexpr int32_t kGOVCheckOIMissingPDFA = 4310809;
constexpr int32_t kGOVCheckOINamedCharacterization = 4310810;
constexpr int32_t kGOVCheckOIUsesCharacterization = 4310811;
constexpr int32_t kGOVCheckOIUsesProfile = 4310812;
constexpr int32_t kGOVCheckOIOldPDFX3 = 4310815;
constexpr int32_t kGOVCheckOIOldProfile = 4310816;
constexpr int32_t kGOVCheckOIOldCharacterization = 4310817;
constexpr int32_t kGOVCheckOIOldPDFX1a = 4310818;
constexpr int32_t kGOVCheckOIOldUsesProfile = 4310819;
constexpr int32_t kGOVCheckOIOldUsesCharacterization = 4310820;
constexpr uint32_t kGOVCheckOICategory = 0xe3fe0000u;
// Slots 0 to 17 belong to the 18 outcomes and 18 to 21 to the second forms. Another form needs a
// higher count here and a case in GOVCheckOIMessageOfSlot.
constexpr int32_t kGOVCheckOISlots = 22;
// Slots of the second forms.
constexpr int32_t kGOVCheckOISlotMissingPDFA = 18;
constexpr int32_t kGOVCheckOISlotNamed = 19;
constexpr int32_t kGOVCheckOISlotUsesCharacterization = 20;
constexpr int32_t kGOVCheckOISlotUsesProfile = 21;

int32_t GOVCheckOIMessageOfSlot(int32_t slot) {
    switch (slot) {
        case kGOVCheckOISlotMissingPDFA: return kGOVCheckOIMissingPDFA;
        case kGOVCheckOISlotNamed: return kGOVCheckOINamedCharacterization;
        case kGOVCheckOISlotUsesCharacterization: return kGOVCheckOIUsesCharacterization;
        case kGOVCheckOISlotUsesProfile: return kGOVCheckOIUsesProfile;
        // A slot lies one below its outcome, hence the + 1: outcome 7 has slot 6 and message
        // 4310790 + 6 + 1 = 4310797.
        default: return kGOVCheckOIMessages + slot + 1;
    }
}

}  // namespace

GOVCheckPDFXOutputIntent::GOVCheckPDFXOutputIntent(int32_t code, bool checkRegistration, bool checkProfile,
                                                   const GString& identifier, const GString& registryName,
                                                   const GString& colorSpace, const GSharedObject<GOColorSpaceResource>& reference)
    : fSettings(code, checkRegistration, checkProfile, identifier, registryName, colorSpace, reference.Get()),
      fConfigurations(kGOVCheckOISlots, nullptr) {
    GetStrategy().AddTypes(GOTypeSet(3));
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    // fSettings is complete by now, and a virtual call in a constructor runs this class's own
    // version, so the given values are what gets published.
    PublishParameters();
    SetCertifyCategory(kGOVCheckOICategory);
    SetSelection(nullptr);
}

// The outcome and the last hit are not copied and start at 0 and null. The configuration pointers
// are copied, so a copy shares them until its own SetUpMessages replaces them.
GOVCheckPDFXOutputIntent::GOVCheckPDFXOutputIntent(const GOVCheckPDFXOutputIntent& other)
    : GOVDefaultCheck(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fSettings(other.fSettings),
      fConfigurations(other.fConfigurations) {}

void GOVCheckPDFXOutputIntent::Register() {
    GOVRegistry::RegisterPrototype(
        new GOVCheckPDFXOutputIntent(1, false, false, GString(), GString(), GString(), GSharedObject<GOColorSpaceResource>()));
}

GOVisitorBase* GOVCheckPDFXOutputIntent::Clone() const {
    GOVCheckPDFXOutputIntent* clone = new GOVCheckPDFXOutputIntent(*this);
    // The copy constructor does not publish, so the clone does it here from its own copy of the
    // settings.
    clone->PublishParameters();
    return clone;
}

void GOVCheckPDFXOutputIntent::GetName(GString& out) const { GStringTable::GetString(kGOVCheckOIName, out); }

void GOVCheckPDFXOutputIntent::SaveParameters(GOValueDict& stored) {
    // Save runs first, being an argument, so the settings are written before StoreVersion is
    // entered with the version it returns.
    GOVDocumentSupport::StoreVersion(stored, fSettings.Save(stored, GetValueContainer(), false));
}

void GOVCheckPDFXOutputIntent::LoadParameters(const GOValueDict& stored) {
    fSettings.Load(stored, GetValueContainer(), GetStoredVersion(stored));
    // The constructor has already published the parameters, so the loaded values go out as an
    // update.
    UpdateParameters();
}

// The characterization the intent is judged against: a registry row's
// identifier even when the stored settings carried no text of their own
// (those of the first versions keep only the row).
GString GOVCheckPDFXOutputIntent::ReferenceCharacterization() const {
    return GICCProfileReader::ReferenceIdentifier(fSettings.index, fSettings.identifier);
}

void GOVCheckPDFXOutputIntent::SetUpMessages() {
    const GString standard = GOPDFXSupport::GetStandardName(fSettings.code);
    const GString registry(GCColorManipulation::GetICCRegistryName());
    for (int32_t slot = 0; slot < kGOVCheckOISlots; ++slot) {
        GrRecordConfiguration* configuration = CreateConfiguration(GetLevel());
        fConfigurations[slot] = configuration;
        SetConfigurationMessage(configuration, GOVCheckOIMessageOfSlot(slot));
        // The message is set in any case; without a configuration, or at level 1, the record texts
        // are left out.
        if (!configuration || GetLevel() == 1) continue;
        // SetRecordText takes no configuration, so the scope selects this one for the four calls
        // and ends with the loop pass.
        ConfigurationScope scope(*this, configuration);
        SetRecordText(GBuffer("PDFXVersion"), standard);
        SetRecordText(GBuffer("ICCRegistryName"), registry);
        SetRecordText(GBuffer("ReferenceStandard"), ReferenceCharacterization());
        SetRecordText(GBuffer("ReferenceICCProfile"), fSettings.profile.description);
    }
}

void GOVCheckPDFXOutputIntent::LogDocument(GODocument* document) {
    if (!document) return;
    fOutcome = fSettings.Evaluate(*document);
    // Cleared before the outcome is tested, so a document that passes does not show the hit of the
    // one before.
    fLastMessage = 0;
    fLastConfiguration = nullptr;
    // Keeps the slot index in range: an outcome outside 1 to 18, such as 0 for a pass, has no slot
    // and logs nothing.
    if (fOutcome < 1 || fOutcome > 18) return;
    int32_t slot = fOutcome - 1;
    GString name;
    if (fOutcome == 1 && GOPDFXSupport::IsPDFAKind(fSettings.code)) slot = kGOVCheckOISlotMissingPDFA;
    // Outcome 7 has a form that quotes the intent's condition identifier. Without an intent or
    // with an empty identifier the plain form, slot 6, stays.
    if (fOutcome == 7) {
        int32_t status = 0;
        if (GOOutputIntent* intent = GOPDFXSupport::FindOutputIntent(*document, fSettings.code, status))
            intent->GetOutputConditionIdentifier(name);
        if (!name.IsEmpty()) slot = kGOVCheckOISlotNamed;
    }
    // With no reference text to name, outcome 16 moves from slot 15 to slot 20, message 4310811.
    if (fOutcome == 16 && ReferenceCharacterization().IsEmpty()) slot = kGOVCheckOISlotUsesCharacterization;
    // An invalid profile counts like one without a description: outcome 17 then moves from slot 16
    // to slot 21, message 4310812.
    if (fOutcome == 17 && (!fSettings.profile.valid || fSettings.profile.description.IsEmpty()))
        slot = kGOVCheckOISlotUsesProfile;
    fLastMessage = GOVCheckOIMessageOfSlot(slot);
    fLastConfiguration = fConfigurations[slot];
    // The identifier differs from document to document, so it goes along with the hit; the texts
    // set in SetUpMessages depend on the settings alone.
    if (slot == kGOVCheckOISlotNamed)
        LogConfigurationWithText(fConfigurations[slot], GBuffer("CharacterizationName"), name);
    else
        LogConfiguration(fConfigurations[slot]);
    SetFailed();
}

bool GOVCheckPDFXOutputIntent::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t kind = 0;
    record.GetLong(GOVDocumentSupport::kFieldOldValue2, kind);
    GString value;
    record.GetText(GOVDocumentSupport::kFieldOldValue1, value);
    GString text;
    // Kinds 3 and 4 have two lines each, one quoting the stored value and one for an empty value:
    // kind 3 gives 4310816 or 4310819. A kind other than 2, 3 or 4 gets the PDF/X-1a line.
    switch (kind) {
        case 2: text = GStringTable::GetString(kGOVCheckOIOldPDFX3); break;
        case 3:
            text = value.IsEmpty() ? GStringTable::GetString(kGOVCheckOIOldUsesProfile)
                                   : GOVDocumentSupport::FormatText(kGOVCheckOIOldProfile, value);
            break;
        case 4:
            text = value.IsEmpty() ? GStringTable::GetString(kGOVCheckOIOldUsesCharacterization)
                                   : GOVDocumentSupport::FormatText(kGOVCheckOIOldCharacterization, value);
            break;
        default: text = GStringTable::GetString(kGOVCheckOIOldPDFX1a); break;
    }
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, text);
    return word == GOVDocumentSupport::kWordWarning;
}
