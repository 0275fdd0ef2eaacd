/*
 * Brings a document's output intents in line with a configured printing condition, ICC profile and
 * standard. ChangeDocument first asks IsReady whether the settings fit together, then reduces the
 * intents of the wanted subtype to one, works out the texts and the profile it should hold, and
 * writes the entries that differ. A shared flag collects whether anything changed and decides on
 * logging and the result. The registration texts are resolved through fIndex, which points into
 * the colour registry or stands for custom texts, so the index has to be right before they are
 * asked for. SetUpMessages creates the configurations that the logging uses.
 */
#include "GOVChangePDFXOutputIntent.h"

#include <memory>

#include "GAArray.h"
#include "GACloneUtilities.h"
#include "GADeepEquivalenceStrategy.h"
#include "GADict.h"
#include "GAObjectImp.h"
#include "GAName.h"
#include "GAStream.h"
#include "GAString.h"
#include "GASCIIEncoding.h"
#include "GCColorManipulation.h"
#include "GICCProfileReader.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GODocument.h"
#include "GOOutputIntent.h"
#include "GOPDFXSupport.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVOutputIntentCache.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GOVisitorBase.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVOIName = 492637;
constexpr int32_t kGOVOIMustFixProfile = 472466;
constexpr int32_t kGOVOIIncompatible = 472465;
constexpr int32_t kGOVOINoCheckBox = 492635;
constexpr int32_t kGOVOINoURL = 492636;
constexpr int32_t kGOVOIFailed = 4309850;
constexpr int32_t kGOVOIChangedTo = 4309851;
constexpr int32_t kGOVOIChangedToBoth = 4309852;
constexpr int32_t kGOVOIRemovedProfile = 4309853;
constexpr int32_t kGOVOIRemoved = 4309854;
constexpr int32_t kGOVOIFailureCategory = 14;
// These five values serve as selectors for RegistryText; no text is looked up under them here.
constexpr int32_t kGOVOIIdentifiers = 500000;
constexpr int32_t kGOVOIRegistryNames = 500100;
constexpr int32_t kGOVOIShownNames = 500200;
constexpr int32_t kGOVOIConditions = 500300;
constexpr int32_t kGOVOIColorSpaces = 500400;

// The keys of the stored settings.
enum : int32_t {
    // Keys 3 and 4 are read from the oldest versions and no longer written.
    kGOVOIKeyOldFixRegistration = 3,
    kGOVOIKeyIndex = 4,
    kGOVOIKeyFixRegistration = 5,
    kGOVOIKeyFixProfile = 6,
    // A boolean in versions 2 and 3, a number from version 4 on.
    kGOVOIKeyCode = 7,
    kGOVOIKeyIdentifier = 8,
    kGOVOIKeyShownName = 9,
    kGOVOIKeyCondition = 10,
    kGOVOIKeyRegistryName = 11,
    kGOVOIKeyColorSpace = 12,
    kGOVOIKeyURLs = 13,
    kGOVOIKeyIgnoreVersion = 14,
    kGOVOIKeyOutputCondition = 15,
    kGOVOIKeyInfo = 16,
    kGOVOIKeyOnlyIfMissing = 17,
};

// The text of `id` with the name of the standard `code` in place of %2.
GString GOVOIWithWord(int32_t id, int32_t code) {
    GString text;
    GStringTable::GetString(id, text);
    text.ReplaceAll(0, GString("%2"), GOPDFXSupport::GetStandardName(code));
    return text;
}

// The whole decoded data of a stream.
GBuffer GOVOIStreamBytes(const GAObject& stream) {
    GBuffer out;
    std::unique_ptr<GInStream> in(GAStream(stream).GetInStream(true));
    if (!in) return out;
    GBuffer chunk;
    while (in->Read(chunk, 65536) > 0) out.Append(chunk);
    return out;
}

// Line feeds and carriage returns taken out.
GString GOVOIOneLine(const GString& text) {
    // The breaks are dropped without a space in their place, so "A", a line feed and "B" give
    // "AB".
    GString out(text);
    out.ReplaceAll(0, GString("\r"), GString(""));
    out.ReplaceAll(0, GString("\n"), GString(""));
    return out;
}

// A missing entry counts as different even when the wanted text is empty, so it still gets
// written.
bool GOVOISameText(bool present, const GString& current, const GString& wanted) {
    return present && current == wanted;
}

}  // namespace

GOVChangePDFXOutputIntent::GOVChangePDFXOutputIntent() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0xe3fe1000u);
}

// The shown name starts out as the identifier. The index is computed before publishing, since it
// is one of the published parameters.
GOVChangePDFXOutputIntent::GOVChangePDFXOutputIntent(int32_t code, bool fixRegistration, bool fixProfile,
                                                     const GString& identifier, const GString& registryName,
                                                     const GString& colorSpaceText, GOColorSpaceResource* profile,
                                                     const GTable<GString>& urls, bool profileOnlyIfMissing)
    : fCode(code),
      fProfileColor(profile),
      fFixRegistration(fixRegistration),
      fFixProfile(fixProfile),
      fOnlyIfMissing(profileOnlyIfMissing),
      fIdentifier(identifier),
      fShownName(identifier),
      fRegistryName(registryName),
      fColorSpaceText(colorSpaceText),
      fURLs(urls) {
    ComputeIndex(false);
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0xe3fe1000u);
}

void GOVChangePDFXOutputIntent::Register() { GOVRegistry::RegisterPrototype(new GOVChangePDFXOutputIntent()); }

GOVisitorBase* GOVChangePDFXOutputIntent::Clone() const {
    GOVChangePDFXOutputIntent* clone = new GOVChangePDFXOutputIntent(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangePDFXOutputIntent::GetName(GString& out) const { GStringTable::GetString(kGOVOIName, out); }

// Sets fIndex to one of three outcomes: -1 for no registration, the position of a known condition,
// or the number of conditions plus one for a custom one. Example: with 20 known conditions, an
// identifier that is not found gives 21. With `emptyIsNone` false an empty identifier is looked up
// like any other.
void GOVChangePDFXOutputIntent::ComputeIndex(bool emptyIsNone) {
    if (emptyIsNone && fIdentifier.IsEmpty()) {
        fIndex = -1;
        return;
    }
    const GCColorManipulation& cm = GCColorManipulation::Instance();
    fIndex = cm.FindOutputCondition(fIdentifier, fRegistryName);
    if (fIndex < 0) fIndex = cm.GetOutputConditionCount() + 1;
}

// The index decides, not the stored text: -1 gives an empty text even when `custom` is filled, a
// position in the registry gives the registry's text, and an index from the count upwards gives
// `custom`.
GString GOVChangePDFXOutputIntent::RegistryText(int32_t base, const GString& custom) const {
    if (fIndex < 0) return GString();
    const GCColorManipulation& cm = GCColorManipulation::Instance();
    if (fIndex >= cm.GetOutputConditionCount()) return custom;
    switch (base) {
        case kGOVOIIdentifiers: return cm.GetOutputConditionIdentifier(fIndex);
        case kGOVOIRegistryNames: return cm.GetOutputConditionRegistryName(fIndex);
        case kGOVOIShownNames: return cm.GetOutputConditionShownName(fIndex);
        case kGOVOIConditions: return cm.GetOutputConditionDescription(fIndex);
        default: return cm.GetOutputConditionText(fIndex);
    }
}

GString GOVChangePDFXOutputIntent::GetIdentifier() const { return RegistryText(kGOVOIIdentifiers, fIdentifier); }
GString GOVChangePDFXOutputIntent::GetRegistryName() const {
    return RegistryText(kGOVOIRegistryNames, fRegistryName);
}
GString GOVChangePDFXOutputIntent::GetShownName() const { return RegistryText(kGOVOIShownNames, fShownName); }
GString GOVChangePDFXOutputIntent::GetCondition() const { return RegistryText(kGOVOIConditions, fCondition); }
GString GOVChangePDFXOutputIntent::GetColorSpaceText() const {
    return RegistryText(kGOVOIColorSpaces, fColorSpaceText);
}

// A non-empty info text replaces whatever ChangeDocument works out for Info. The output condition
// text is used just where that method writes a condition at all.
void GOVChangePDFXOutputIntent::SetStoredTexts(const GString& outputCondition, const GString& info) {
    fOutputConditionText = outputCondition;
    fInfoText = info;
}

// Gives the profile stream of the configured colour, the second element of an ICCBased array. In
// other cases `out` stays an empty object, so callers test for the stream type.
void GOVChangePDFXOutputIntent::ProfileStream(GAObject& out) const {
    out = GAObject();
    GOColorSpaceResource* space = fProfileColor.GetColorSpace();
    if (!space || space->GetColorSpaceType() != GOColorSpaceResource::kICCBased) return;
    const GAObject& form = space->GetObject();
    if (form.GetType() != kGAArray || GAArray(form).GetCount() != 2) return;
    GAObject stream;
    GAArray(form).Get(stream, 1);
    if (stream.GetType() == kGAStream) out = stream;
}

// Returns a new reader that the caller has to delete, or null when no profile stream is
// configured.
GICCProfileReader* GOVChangePDFXOutputIntent::GetProfile() const {
    GAObject stream;
    ProfileStream(stream);
    if (stream.GetType() != kGAStream) return nullptr;
    return new GICCProfileReader(GAStream(stream).GetInStream(true), true);
}

// The target document is not known yet, so the space is made in the scratch document;
// ChangeDocument later adopts the stream into the document it changes. A null profile clears the
// colour.
void GOVChangePDFXOutputIntent::SetProfile(GICCProfileReader* profile) {
    GSharedObject<GOColorSpaceResource> space;
    if (profile)
        space = GOPDFXSupport::CreateICCColorSpace(GADoc::GetScratchDoc(), *profile, GOPDFXSupport::kAnyColorModel);
    fProfileColor = GOColorSpec(space.Get());
}

// Tells whether the settings can be applied, with the reason in `message` if not. Ignoring the
// version skips the checks altogether, even the one for two switched-off requests, which
// ChangeDocument therefore tests itself.
bool GOVChangePDFXOutputIntent::IsReady(GString& message) {
    if (fIgnoreVersion) return true;
    bool valid = true;
    // The finding is remembered, not returned at once, so the next two checks can still put their
    // own message in its place. The answer is false either way.
    if (GOPDFXSupport::IsPDFAKind(fCode) && !fFixProfile) {
        message = GOVOIWithWord(kGOVOIMustFixProfile, fCode);
        valid = false;
    }
    if (!fFixRegistration && !fFixProfile) {
        GStringTable::GetString(kGOVOINoCheckBox, message);
        return false;
    }
    std::unique_ptr<GICCProfileReader> profile(GetProfile());
    // The texts come from the getters, so the check sees what ChangeDocument would write and not
    // the raw fields.
    if (!GOPDFXSupport::IsOutputIntentCompatible(fCode, fFixRegistration, GetIdentifier(), GetRegistryName(),
                                                 GetColorSpaceText(), fFixProfile, profile.get())) {
        message = GOVOIWithWord(kGOVOIIncompatible, fCode);
        return false;
    }
    // Code 5 refers to its profile by address and does not embed it, so at least one address is
    // needed.
    if (valid && fFixProfile && fCode == 5 && fURLs.Count() == 0) {
        GStringTable::GetString(kGOVOINoURL, message);
        return false;
    }
    return valid;
}

void GOVChangePDFXOutputIntent::SaveProfileColor(GOValueDict& stored, GOContainerFile* container) const {
    int32_t key = kKeyProfileColor;
    GOVisitorBase::SaveColorSpace(stored, container, key, GBuffer("3173"), fProfileColor.GetColorSpace());
}

void GOVChangePDFXOutputIntent::LoadProfileColor(const GOValueDict& stored, GOContainerFile* container) {
    int32_t key = kKeyProfileColor;
    GSharedObject<GOColorSpaceResource> space;
    GOVisitorBase::LoadColorSpace(stored, container, key, space);
    fProfileColor = GOColorSpec(space.Get());
}

void GOVChangePDFXOutputIntent::SaveParameters(GOValueDict& stored) {
    // The version is raised step by step to what the settings need, so the tests must stay in
    // rising order. Example: code 4 with an info text goes from 5 to 6 and then to 7, which writes
    // keys 13 to 16 but not 17. Code 6 alone ends at 8.
    int32_t version = 5;
    if (fURLs.Count() > 0 || fCode > 3) version = 6;
    if (fIgnoreVersion || !fOutputConditionText.IsEmpty() || !fInfoText.IsEmpty()) version = 7;
    if (fCode >= 6) version = 8;
    if (fOnlyIfMissing) version = 9;
    stored.PutBool(kGOVOIKeyFixRegistration, fFixRegistration);
    stored.PutBool(kGOVOIKeyFixProfile, fFixProfile);
    stored.PutLong(kGOVOIKeyCode, fCode);
    // The resolved texts are stored and the index is not. LoadParameters finds the index again
    // from the identifier and the registry name, and an empty identifier comes back as -1.
    stored.PutString(kGOVOIKeyIdentifier, GetIdentifier());
    stored.PutString(kGOVOIKeyShownName, GetShownName());
    stored.PutString(kGOVOIKeyCondition, GetCondition());
    stored.PutString(kGOVOIKeyRegistryName, GetRegistryName());
    stored.PutString(kGOVOIKeyColorSpace, GetColorSpaceText());
    if (version >= 6) {
        const GADoc& doc = stored.GetDoc();
        GAArray urls(doc, kGAIndirect);
        for (int32_t i = 0; i < fURLs.Count(); ++i) urls.Append(GAString(doc, fURLs[i], kGADirect));
        stored.PutObject(kGOVOIKeyURLs, urls);
    }
    if (version >= 7) {
        stored.PutBool(kGOVOIKeyIgnoreVersion, fIgnoreVersion);
        stored.PutString(kGOVOIKeyOutputCondition, fOutputConditionText);
        stored.PutString(kGOVOIKeyInfo, fInfoText);
    }
    if (version >= 9) stored.PutBool(kGOVOIKeyOnlyIfMissing, fOnlyIfMissing);
    GOVDocumentSupport::StoreVersion(stored, version);
    // Stored in an action list, the fix keeps its profile in the list's
    // container: without it the list would load a fix with nothing to embed.
    if (GOContainerFile* container = GetValueContainer()) SaveProfileColor(stored, container);
}

// Reads settings of versions 1 to 9. The cases fall through from newer to older, so a version
// reads its own additions and then those of the versions it builds on.
void GOVChangePDFXOutputIntent::LoadParameters(const GOValueDict& stored) {
    using GOVDocumentSupport::LoadBool;
    using GOVDocumentSupport::LoadLong;
    using GOVDocumentSupport::LoadString;
    // Settings below version 7 have no entries for these three, so values from before the load
    // must not remain.
    fIgnoreVersion = false;
    fOutputConditionText = GString();
    fInfoText = GString();
    if (GOContainerFile* container = GetValueContainer()) LoadProfileColor(stored, container);
    const int32_t version = GetStoredVersion(stored);
    bool flag = false;
    switch (version) {
        // Version 1 knew a single choice: a stored true fixes the registration and not the
        // profile, a stored false the reverse. The code is then 0.
        case 1:
            LoadBool(stored, kGOVOIKeyOldFixRegistration, fFixRegistration);
            fFixProfile = !fFixRegistration;
            fCode = 0;
            LoadLong(stored, kGOVOIKeyIndex, fIndex);
            UpdateParameters();
            return;
        case 2:
        case 3:
            // Version 2 stores the index itself and returns before the texts are read; version 3
            // stores the texts and goes on to them.
            if (version == 2) LoadLong(stored, kGOVOIKeyIndex, fIndex);
            LoadBool(stored, kGOVOIKeyFixRegistration, fFixRegistration);
            LoadBool(stored, kGOVOIKeyFixProfile, fFixProfile);
            LoadBool(stored, kGOVOIKeyCode, flag);
            // The stored flag stands for two codes: true gives 0, false gives 1.
            fCode = flag ? 0 : 1;
            if (version == 2) {
                UpdateParameters();
                return;
            }
            break;
        // Example: version 9 reads key 17, then 14 to 16, then the addresses under 13, and at last
        // the two switches and the code.
        case 9:
            LoadBool(stored, kGOVOIKeyOnlyIfMissing, fOnlyIfMissing);
            [[fallthrough]];
        case 7:
        case 8:
            LoadBool(stored, kGOVOIKeyIgnoreVersion, fIgnoreVersion);
            LoadString(stored, kGOVOIKeyOutputCondition, fOutputConditionText);
            LoadString(stored, kGOVOIKeyInfo, fInfoText);
            [[fallthrough]];
        case 6: {
            GAObject urls;
            if (stored.GetObject(kGOVOIKeyURLs, urls) && urls.GetType() == kGAArray) {
                fURLs.RemoveAll();
                const GAArray array(urls);
                for (int32_t i = 0; i < array.GetCount(); ++i) {
                    GAObject element;
                    array.Get(element, i);
                    GString text;
                    // Addresses may be strings or names. An element of another type ends the list,
                    // and the addresses read before it are kept.
                    if (element.GetType() == kGAString) {
                        GAString(element).GetText(text);
                    } else if (element.GetType() == kGAName) {
                        GBuffer bytes;
                        GAName(element).GetString(bytes);
                        text = GString(bytes, GASCIIEncoding::Instance());
                    } else {
                        break;
                    }
                    fURLs.Append(text);
                }
            }
        }
            [[fallthrough]];
        case 4:
        case 5:
            LoadBool(stored, kGOVOIKeyFixRegistration, fFixRegistration);
            LoadBool(stored, kGOVOIKeyFixProfile, fFixProfile);
            LoadLong(stored, kGOVOIKeyCode, fCode);
            break;
        // An unknown version changes nothing beyond the resets and the profile loaded above.
        default:
            UpdateParameters();
            return;
    }
    // Versions 3 to 9: the registration texts, and the index they name.
    LoadString(stored, kGOVOIKeyIdentifier, fIdentifier);
    LoadString(stored, kGOVOIKeyShownName, fShownName);
    LoadString(stored, kGOVOIKeyCondition, fCondition);
    LoadString(stored, kGOVOIKeyRegistryName, fRegistryName);
    LoadString(stored, kGOVOIKeyColorSpace, fColorSpaceText);
    // The stored texts carry no index, so it is looked up here, before the parameters are
    // replaced. An empty identifier means no registration.
    ComputeIndex(true);
    UpdateParameters();
}

// Writes the settings as parameters, either for the first time or over existing ones. The
// identifier, registry name, condition and colour space text are not among them; through the
// parameters the registration is changed by its index and shown name.
void GOVChangePDFXOutputIntent::PutParameters(bool replace) {
    auto put = [&](const char* name, const GValue& value) {
        if (replace)
            ReplaceParameter(GBuffer(name), value);
        else
            SetParameter(GBuffer(name), value);
    };
    put("CheckICCregistration", GValue(fFixRegistration));
    put("ICCRegistration", GValue(fIndex));
    put("PDFXVersion", GValue(fCode));
    put("RegShowedName", GValue(fShownName));
    put("CheckICCProfile", GValue(fFixProfile));
    put("ProfileRefURLs", GValue(fURLs));
    put("IgnorePDFXVersion", GValue(fIgnoreVersion));
    put("SetICCProfileOnlyIfMissing", GValue(fOnlyIfMissing));
}

void GOVChangePDFXOutputIntent::PublishParameters() { PutParameters(false); }
void GOVChangePDFXOutputIntent::UpdateParameters() { PutParameters(true); }

void GOVChangePDFXOutputIntent::ApplyParameters() {
    using GOVDocumentSupport::ReadParameter;
    ReadParameter(*this, "CheckICCregistration", fFixRegistration);
    // The index is taken as read and not computed again, so it directly decides which texts
    // RegistryText returns.
    ReadParameter(*this, "ICCRegistration", fIndex);
    ReadParameter(*this, "PDFXVersion", fCode);
    ReadParameter(*this, "RegShowedName", fShownName);
    ReadParameter(*this, "CheckICCProfile", fFixProfile);
    ReadParameter(*this, "ProfileRefURLs", fURLs);
    ReadParameter(*this, "IgnorePDFXVersion", fIgnoreVersion);
    ReadParameter(*this, "SetICCProfileOnlyIfMissing", fOnlyIfMissing);
}

// Codes 0 to 7 have consecutive text ids; code 5, for example, gives 4309561. Another code is
// recorded by the name of its standard, provided there is a configuration and the level is not 1.
void GOVChangePDFXOutputIntent::SetVersionValue(GrRecordConfiguration* configuration) {
    if (fCode >= 0 && fCode <= 7) {
        SetConfigurationValue(configuration, GBuffer("PDFXVersion"), 4309556 + fCode);
        return;
    }
    if (!configuration || GetLevel() == 1) return;
    ConfigurationScope scope(*this, configuration);
    SetRecordText(GBuffer("PDFXVersion"), GOPDFXSupport::GetStandardName(fCode));
}

void GOVChangePDFXOutputIntent::SetUpMessages() {
    fFailed = CreateConfiguration(GetLevel(), kGOVOIFailureCategory);
    SetConfigurationMessage(fFailed, kGOVOIFailed);
    // No message is set for this one yet, because LogChanged chooses it when the outcome is known.
    fChanged = CreateConfiguration(GetLevel());
    fRemoved = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fRemoved, kGOVOIRemoved);
    for (GrRecordConfiguration* configuration : {fFailed, fChanged, fRemoved}) SetVersionValue(configuration);
}

// Picks the message from the two switches and the texts. With both switches on and both texts
// filled, both are named. With the registration alone, or without a profile description, the
// identifier is named, or "Custom" when it is empty. With the profile alone, an empty description
// selects the message for a removed profile.
void GOVChangePDFXOutputIntent::LogChanged(const GString& identifier, const GString& configuredDescription) {
    if (!fChanged) return;
    // The message names what was asked for: the registration, the profile
    // of the configured colour, or both.
    int32_t message = kGOVOIChangedTo;
    const char* name = nullptr;
    GString value;
    if (fFixRegistration) {
        if (!identifier.IsEmpty() && fFixProfile && !configuredDescription.IsEmpty()) {
            message = kGOVOIChangedToBoth;
        } else {
            name = "RequiredICCInformation";
            value = identifier.IsEmpty() ? GString("Custom") : identifier;
        }
    } else if (fFixProfile) {
        if (configuredDescription.IsEmpty()) {
            message = kGOVOIRemovedProfile;
        } else {
            name = "RequiredICCInformation";
            value = configuredDescription;
        }
    }
    SetConfigurationMessage(fChanged, message);
    if (GetLevel() != 1) {
        ConfigurationScope scope(*this, fChanged);
        if (message == kGOVOIChangedToBoth) {
            SetRecordText(GBuffer("RequiredICCRegistration"), identifier);
            SetRecordText(GBuffer("RequiredICCProfile"), configuredDescription);
        } else if (name) {
            SetRecordText(GBuffer(name), value);
        }
    }
    LogConfiguration(fChanged);
}

// Returns 3 when the output intents were changed and 0 otherwise. Settings that IsReady refuses
// are logged as a failure and leave the document as it is.
int32_t GOVChangePDFXOutputIntent::ChangeDocument(GODocument* document) {
    if (!document || (!fFixRegistration && !fFixProfile)) return 0;
    GString refusal;
    if (!IsReady(refusal)) {
        LogConfiguration(fFailed);
        return 0;
    }
    const GADoc doc = document->GetGADoc();
    GAObject configuredStream;
    ProfileStream(configuredStream);
    // Read up front because both step 6 and LogChanged need it.
    GString configuredDescription;
    if (configuredStream.GetType() == kGAStream) {
        GICCProfileReader reader(GAStream(configuredStream).GetInStream(true), true);
        reader.GetDescription(configuredDescription);
    }

    // 3. Nothing to write into a document without output intents.
    if (document->GetOutputIntentCount() == 0 && fFixRegistration && fFixProfile && fIndex == -1 &&
        configuredStream.GetType() != kGAStream) {
        document->RemoveAllOutputIntents();
        return 0;
    }

    bool changed = false;
    // Ignoring the version also turns off the PDF/A treatment: the subtype is then the PDF/X one
    // and step 12 is skipped.
    const bool pdfa = !fIgnoreVersion && GOPDFXSupport::IsPDFAKind(fCode);
    const GString subtype(pdfa ? "GTS_PDFA1" : "GTS_PDFX");

    // 4. The first intent of the subtype stays; the others of it go.
    GTable<GOOutputIntent*> intents;
    document->GetOutputIntents(intents);
    int32_t kept = -1;
    // Going backwards, each further match removes the one found before it, which has a higher
    // position, so the positions still to come do not shift. Example: with matches at 0, 2 and 3,
    // intent 3 goes when 2 is found and 2 goes when 0 is found, leaving 0.
    for (int32_t i = intents.Count() - 1; i >= 0; --i) {
        GString s;
        if (!intents[i] || !intents[i]->GetSubtype(s) || !(s == subtype)) continue;
        if (kept >= 0) {
            document->RemoveOutputIntent(kept);
            changed = true;
        }
        kept = i;
    }
    GOOutputIntent* intent = nullptr;
    if (kept >= 0) {
        // The list is fetched again so that no pointer from before the removals is used. The
        // removals happened behind `kept`, so the position still holds.
        intents.RemoveAll();
        document->GetOutputIntents(intents);
        intent = intents[kept];
    } else {
        intent = document->AddOutputIntent();
        intent->SetSubtype(subtype);
        changed = true;
    }

    // 5. Identifier and registry name.
    GString identifier, registry;
    if (fFixRegistration) {
        identifier = GetIdentifier();
        registry = GetRegistryName();
    } else {
        intent->GetOutputConditionIdentifier(identifier);
        intent->GetRegistryName(registry);
        // "Custom" marks an intent without a registered condition. It is treated as empty from
        // here on, and step 8 puts the word back if the intent stays.
        if (identifier == GString("Custom")) {
            identifier = GString();
            registry = GString();
        }
    }
    const bool registered = !identifier.IsEmpty() && registry == GString(GCColorManipulation::GetICCRegistryName());

    // 6. The profile wanted and its description.
    GAObject wanted;
    GString description;
    // With the profile switched on but none configured, `wanted` stays empty, and step 11 then
    // removes a profile the intent has.
    if (fFixProfile) {
        if (configuredStream.GetType() == kGAStream) {
            wanted = configuredStream;
            // The configured stream comes from the fix's own colour space, so it is adopted into
            // this document before the intent refers to it.
            GAAdoptObject(wanted, doc, false);
            description = configuredDescription;
        }
    } else {
        // The intent's own profile is wanted here, so step 11 finds the same object and leaves it.
        // The description comes from the present output condition and not from the profile.
        intent->GetDestOutputProfile(wanted);
        if (!wanted.IsValid() || wanted.GetType() == kGANull) wanted = GAObject();
        intent->GetOutputCondition(description);
    }
    const bool haveProfile = wanted.IsValid() && wanted.GetType() != kGANull;

    // 7. Neither a profile nor a condition: the intent goes.
    if (!haveProfile && identifier.IsEmpty()) {
        // The intent is searched for by pointer, since RemoveOutputIntent takes a position and a
        // newly added intent has none recorded.
        GTable<GOOutputIntent*> now;
        document->GetOutputIntents(now);
        for (int32_t i = 0; i < now.Count(); ++i)
            if (now[i] == intent) document->RemoveOutputIntent(i);
        // Other intents may remain, such as those of another subtype. The removal message is used
        // only when none is left and RemoveAllOutputIntents reports success.
        if (document->GetOutputIntentCount() > 0) {
            LogChanged(identifier, configuredDescription);
        } else if (document->RemoveAllOutputIntents()) {
            LogConfiguration(fRemoved);
        } else {
            LogChanged(identifier, configuredDescription);
        }
        if (GOVOutputIntentCache* cache = GOVOutputIntentCache::GetInstance()) cache->RemoveDocument(doc);
        return 3;
    }

    GString current;
    bool present = false;
    // 8. and 9.
    const GString wantedIdentifier = identifier.IsEmpty() ? GString("Custom") : identifier;
    present = intent->GetOutputConditionIdentifier(current);
    // An empty identifier gets this far only together with a profile, because step 7 has dealt
    // with the rest. It is written as "Custom".
    if (!GOVOISameText(present, current, wantedIdentifier)) {
        intent->SetOutputConditionIdentifier(wantedIdentifier);
        changed = true;
    }
    present = intent->GetRegistryName(current);
    // The registry name goes with an identifier; without one, an existing entry is removed.
    if (!identifier.IsEmpty()) {
        if (!GOVOISameText(present, current, registry)) {
            intent->SetRegistryName(registry);
            changed = true;
        }
    } else if (intent->GetDict().Has(GName("RegistryName"))) {
        intent->RemoveRegistryName();
        changed = true;
    }

    // 10. The output condition.
    GString condition;
    // A registered condition speaks for itself, so the text stays empty and an existing entry is
    // removed, except for codes 4 and 5. Example: registered with code 0 gives no condition;
    // registered with code 5 gives the stored text or, if that is empty, the description.
    if (!(registered && fCode != 4 && fCode != 5))
        condition = !fOutputConditionText.IsEmpty() ? fOutputConditionText : description;
    present = intent->GetOutputCondition(current);
    if (condition.IsEmpty()) {
        if (intent->GetDict().Has(GName("OutputCondition"))) {
            intent->RemoveOutputCondition();
            changed = true;
        }
    } else if (!GOVOISameText(present, current, condition)) {
        intent->SetOutputCondition(condition);
        changed = true;
    }

    // 11. The destination profile, or for PDF/X-4p the reference to it.
    GAObject existing;
    intent->GetDestOutputProfile(existing);
    const bool hasExisting = existing.IsValid() && existing.GetType() != kGANull;
    // An embedded profile goes when none is wanted or when code 5 replaces it by a reference.
    // Otherwise the wanted one is written, unless the intent already holds the same object or has
    // a profile and the fix is set to fill in missing ones only.
    if (!haveProfile || fCode == 5) {
        if (hasExisting) {
            intent->RemoveDestOutputProfile();
            changed = true;
        }
    } else if (!(fOnlyIfMissing && hasExisting) && !(hasExisting && existing.IsSameObject(wanted))) {
        intent->SetDestOutputProfile(wanted);
        changed = true;
    }
    if (haveProfile && fCode == 5) {
        const GBuffer bytes = GOVOIStreamBytes(wanted);
        GICCProfileReader reader(new GMemoryInStream(bytes), true);
        GADict reference(doc, kGADirect);
        reference.Put(GName("ProfileName"), GAString(doc, description, kGADirect));
        GAArray urls(doc, kGADirect);
        for (int32_t i = 0; i < fURLs.Count(); ++i) {
            // One file specification per address, marked as a URL, with the address in ASCII.
            GADict file(doc, kGADirect);
            file.Put(GName("F"), GAString(doc, fURLs[i].Converted(GASCIIEncoding::Instance()), kGADirect));
            file.Put(GName("FS"), GAName(doc, GBuffer("URL"), kGADirect));
            urls.Append(file);
        }
        reference.Put(GName("URLs"), urls);
        uint8_t digest[16];
        reader.GetDigest(digest);
        reference.Put(GName("CheckSum"), GAString(doc, GBuffer(digest, 16), kGADirect));
        const char* cs = "";
        // ICC colour space signatures have four characters, hence the trailing space in "RGB ". A
        // kind other than these three is written as an empty string.
        switch (reader.GetColorSpaceKind()) {
            case 2: cs = "GRAY"; break;
            case 3: cs = "RGB "; break;
            case 4: cs = "CMYK"; break;
            default: break;
        }
        reference.Put(GName("ProfileCS"), GAString(doc, GBuffer(cs), kGADirect));
        const uint32_t version = reader.GetVersion();
        // The four bytes are stored from the highest down: 0x04200000 becomes 04 20 00 00.
        const uint8_t versionBytes[4] = {static_cast<uint8_t>(version >> 24), static_cast<uint8_t>(version >> 16),
                                         static_cast<uint8_t>(version >> 8), static_cast<uint8_t>(version)};
        reference.Put(GName("ICCVersion"), GAString(doc, GBuffer(versionBytes, 4), kGADirect));
        // The same reference written again changes nothing.
        GAObject current;
        intent->GetDestOutputProfileRef(current);
        GADeepEquivalenceStrategy deep;
        if (current.GetType() != kGADict || !reference.GetObjectImp()->IsEquivalent(current, deep)) {
            intent->SetDestOutputProfileRef(reference);
            changed = true;
        }
    }

    // 12. PDF/A: one profile in the document. The intent kept here stays,
    // whatever profile it holds; the others go unless they share it.
    if (pdfa) {
        GAObject keptProfile;
        intent->GetDestOutputProfile(keptProfile);
        GTable<GOOutputIntent*> now;
        document->GetOutputIntents(now);
        // Backwards, so that a removal does not shift the positions still to visit. Two intents
        // without a profile count as sharing one; if just one of the two has a profile, the other
        // intent is removed.
        for (int32_t i = now.Count() - 1; i >= 0; --i) {
            if (now[i] == intent) continue;
            GAObject other;
            if (now[i]) now[i]->GetDestOutputProfile(other);
            const bool otherNull = !other.IsValid() || other.GetType() == kGANull;
            const bool keptNull = !keptProfile.IsValid() || keptProfile.GetType() == kGANull;
            if (otherNull && keptNull) continue;
            if (!otherNull && !keptNull && other.IsSameObject(keptProfile)) continue;
            document->RemoveOutputIntent(i);
            changed = true;
        }
    }

    // 13. Info.
    GString info;
    // Info is chosen in steps: the registration's condition or, with that switch off, the present
    // Info; then the description; and over both the configured info text. An empty identifier goes
    // straight to the description.
    if (!identifier.IsEmpty()) {
        if (fFixRegistration)
            info = GetCondition();
        else
            intent->GetInfo(info);
    }
    if (info.IsEmpty()) info = description;
    // Line breaks are taken out before the configured text is applied, so that text is written
    // exactly as given.
    info = GOVOIOneLine(info);
    if (!fInfoText.IsEmpty()) info = fInfoText;
    // A registered intent with no text gets a dash, so its Info is not left without a value. An
    // unregistered one with no text keeps the Info it has.
    if (info.IsEmpty() && registered) info = GString("-");
    if (!info.IsEmpty()) {
        present = intent->GetInfo(current);
        if (!GOVOISameText(present, current, info)) {
            intent->SetInfo(info);
            changed = true;
        }
    }

    // 14. and 15.
    if (!changed) return 0;
    LogChanged(identifier, configuredDescription);
    // The cache is told to drop this document, because what it holds may describe the intents from
    // before the change.
    if (GOVOutputIntentCache* cache = GOVOutputIntentCache::GetInstance()) cache->RemoveDocument(doc);
    return 3;
}
