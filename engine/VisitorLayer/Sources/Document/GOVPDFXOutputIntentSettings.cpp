/*
 * Holds the reference values for judging an output intent and moves them between a visitor's
 * parameters, a stored dictionary and the validation routines. The index decides which
 * characterization applies: -1 for none, a registry row, or the row count plus one for a custom
 * one. Texts are therefore resolved through Pick where they are stored or where identifier and
 * registry name are validated. The profile facts are either stored themselves or derived again
 * from the reference colour, depending on the stored version.
 */
#include "GOVPDFXOutputIntentSettings.h"

#include "GAArray.h"
#include "GAObject.h"
#include "GCColorManipulation.h"
#include "GICCProfileReader.h"
#include "GOColorSpaceResource.h"
#include "GODocument.h"
#include "GOPDFXSupport.h"
#include "GOVDocumentSupport.h"
#include "GOValueDict.h"
#include "GOVisitorBase.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVOISIncompatible = 472465;

enum : int32_t {
    kGOVOISKeyIndex = 4,
    kGOVOISKeyCheckRegistration = 5,
    kGOVOISKeyCheckProfile = 6,
    // This key changed its type: up to version 3 it holds a bool, from version 4 on the standard
    // code as a number.
    kGOVOISKeyCode = 7,
    kGOVOISKeyIdentifier = 8,
    kGOVOISKeyShownName = 9,
    kGOVOISKeyInfo = 10,
    kGOVOISKeyRegistryName = 11,
    kGOVOISKeyColorSpace = 12,
    kGOVOISKeyProfile = 13,
};

}  // namespace

GOVPDFXOutputIntentSettings::GOVPDFXOutputIntentSettings(int32_t standard, bool registration, bool iccProfile,
                                                         const GString& referenceIdentifier,
                                                         const GString& referenceRegistry,
                                                         const GString& referenceColorSpace,
                                                         GOColorSpaceResource* reference)
    : code(standard),
      checkRegistration(registration),
      shownName(referenceIdentifier),
      checkProfile(iccProfile),
      color(reference),
      identifier(referenceIdentifier),
      registryName(referenceRegistry),
      colorSpace(referenceColorSpace) {
    // Both calls rely on members set above: the index on identifier and registryName, the profile
    // facts on color. An empty identifier is looked up like any other here, not taken as none.
    ComputeIndex(false);
    ReadProfileFromColor();
}

void GOVPDFXOutputIntentSettings::ComputeIndex(bool emptyIsNone) {
    if (emptyIsNone && identifier.IsEmpty()) {
        index = -1;
        return;
    }
    const GCColorManipulation& cm = GCColorManipulation::Instance();
    index = cm.FindOutputCondition(identifier, registryName);
    // A pair that is not in the registry becomes custom. With 20 conditions the index is 21, which
    // cannot collide with a row.
    if (index < 0) index = cm.GetOutputConditionCount() + 1;
}

void GOVPDFXOutputIntentSettings::ReadProfileFromColor() { profile.FillFromColorSpace(color.GetColorSpace()); }

GString GOVPDFXOutputIntentSettings::Pick(const GString& custom, int32_t columnBase) const {
    return GOPDFXSupport::GetRegistryText(index, custom, columnBase);
}

// The identifier, registry name, info and colour space are not published. An index taken back by
// Apply therefore leaves those fields as they were, and Pick has to resolve the texts from the
// index.
void GOVPDFXOutputIntentSettings::Publish(GOVisitorBase& visitor, bool replace) const {
    auto put = [&](const char* name, const GValue& value) {
        if (replace)
            visitor.ReplaceParameter(GBuffer(name), value);
        else
            visitor.SetParameter(GBuffer(name), value);
    };
    put("PDFXVersion", GValue(code));
    put("CheckICCregistration", GValue(checkRegistration));
    put("ICCRegistration", GValue(index));
    put("RegShowedName", GValue(shownName));
    put("CheckICCProfile", GValue(checkProfile));
    put("StoreICCProfile", GValue(storeProfile));
    put("ICCColor", GValue(color));
    put("ICCProfileInfo", GValue(profile));
}

void GOVPDFXOutputIntentSettings::Apply(GOVisitorBase& visitor) {
    using GOVDocumentSupport::ReadParameter;
    ReadParameter(visitor, "PDFXVersion", code);
    ReadParameter(visitor, "CheckICCregistration", checkRegistration);
    ReadParameter(visitor, "ICCRegistration", index);
    ReadParameter(visitor, "RegShowedName", shownName);
    ReadParameter(visitor, "CheckICCProfile", checkProfile);
    ReadParameter(visitor, "StoreICCProfile", storeProfile);
    ReadParameter(visitor, "ICCColor", color);
    ReadParameter(visitor, "ICCProfileInfo", profile);
}

int32_t GOVPDFXOutputIntentSettings::Save(GOValueDict& stored, GOContainerFile* container, bool selection) const {
    int32_t version = kClassVersion;
    // With storeProfile set, a selection with code 2 is written as version 4 and one with code 4
    // as version 5; Load then derives the profile from the colour. Codes from 6 on are raised to 7
    // at the end, whatever was chosen here.
    if (storeProfile) version = selection && code >= 0 && code <= 3 ? 4 : 5;
    if (container) {
        int32_t key = kKeyColor;
        GOVisitorBase::SaveColor(stored, container, key, GBuffer("3174"), color);
    }
    // A key left from an earlier save would make Load look for a colour that these settings no
    // longer have.
    if (!color.GetColorSpace()) stored.Remove(kKeyColor);
    stored.PutLong(kGOVOISKeyIndex, index);
    stored.PutBool(kGOVOISKeyCheckRegistration, checkRegistration);
    stored.PutBool(kGOVOISKeyCheckProfile, checkProfile);
    stored.PutLong(kGOVOISKeyCode, code);
    // The texts are written as resolved for the index, because Load finds the row again from
    // identifier and registry name. The index under key 4 is read back only for versions 1 and 2.
    stored.PutString(kGOVOISKeyIdentifier, Pick(identifier, 500000));
    stored.PutString(kGOVOISKeyShownName, Pick(shownName, 500200));
    stored.PutString(kGOVOISKeyInfo, Pick(info, 500300));
    stored.PutString(kGOVOISKeyRegistryName, Pick(registryName, 500100));
    stored.PutString(kGOVOISKeyColorSpace, Pick(colorSpace, 500400));
    profile.Save(stored, kGOVOISKeyProfile);
    if (code >= 6) version = 7;
    return version;
}

void GOVPDFXOutputIntentSettings::Load(const GOValueDict& stored, GOContainerFile* container, int32_t version) {
    using GOVDocumentSupport::LoadBool;
    using GOVDocumentSupport::LoadLong;
    using GOVDocumentSupport::LoadString;
    // These defaults hold wherever the stored version has no value of its own. A version outside 1
    // to 7 keeps them and returns, with the colour possibly loaded already but the identifier
    // texts and the index untouched.
    checkRegistration = false;
    checkProfile = false;
    code = 0;
    storeProfile = true;
    profile.Clear();
    if (container && stored.Has(kKeyColor)) {
        int32_t key = kKeyColor;
        bool present = false;
        GOColorSpec loaded;
        GOVisitorBase::LoadColor(stored, container, key, loaded, present);
        if (present) color = loaded;
    }
    if (version < 1 || version > 7) return;
    if (version >= 6) {
        storeProfile = false;
        profile.Load(stored, kGOVOISKeyProfile);
    }
    if (version >= 4) LoadLong(stored, kGOVOISKeyCode, code);
    if (version >= 3) {
        LoadString(stored, kGOVOISKeyIdentifier, identifier);
        LoadString(stored, kGOVOISKeyShownName, shownName);
        LoadString(stored, kGOVOISKeyInfo, info);
        LoadString(stored, kGOVOISKeyRegistryName, registryName);
        LoadString(stored, kGOVOISKeyColorSpace, colorSpace);
        // The texts must be loaded before this call, and an empty identifier now means no
        // characterization, index -1.
        ComputeIndex(true);
    }
    if (version >= 2) {
        LoadBool(stored, kGOVOISKeyCheckRegistration, checkRegistration);
        LoadBool(stored, kGOVOISKeyCheckProfile, checkProfile);
        // Versions 2 and 3 knew two standards only, so true becomes code 0 and false becomes code
        // 1.
        if (version <= 3) {
            bool pdfx1a = false;
            LoadBool(stored, kGOVOISKeyCode, pdfx1a);
            code = pdfx1a ? 0 : 1;
        }
    }
    // Versions up to 5 carry no profile facts, so they come from the colour, which must have been
    // loaded by now.
    if (version <= 5) ReadProfileFromColor();
    if (version <= 2) LoadLong(stored, kGOVOISKeyIndex, index);
}

int32_t GOVPDFXOutputIntentSettings::Evaluate(GODocument& document) const {
    return GOPDFXSupport::ValidateOutputIntent(document, code, checkRegistration, index, identifier, registryName,
                                               checkProfile, profile);
}

bool GOVPDFXOutputIntentSettings::Validate(GString& message) const {
    // Codes 0 and 2 share the stricter rules: their profile must be of kind 4, while the other
    // codes merely exclude kind 1.
    const bool pdfx1a = code == 0 || code == 2;
    const int32_t profileModel = GOPDFXSupport::ProfileColorKind(profile);
    bool valid = true;
    if (checkProfile) {
        if (profile.valid)
            valid = (pdfx1a ? profileModel == 4 : profileModel != 1) &&
                    GOPDFXSupport::CheckProfileForStandard(profile, code) == 0;
        else
            valid = code < 4 || code > 7;
    }
    const int32_t characterization = GOPDFXSupport::CharacterizationColorKind(
        Pick(identifier, 500000), Pick(registryName, 500100), colorSpace);
    if (valid && checkRegistration && pdfx1a) valid = characterization == 4 || characterization == 1;
    // For these codes the characterization must agree with the profile. A profile of kind 3 with a
    // characterization of kind 4 is refused, whereas a characterization of kind 1 is accepted
    // beside any profile.
    if (valid && checkRegistration && checkProfile && profile.valid &&
        (code == 1 || code == 3 || code == 4 || code == 5) && characterization != profileModel)
        valid = characterization == 1;
    if (!valid) {
        GStringTable::GetString(kGOVOISIncompatible, message);
        // The message is written only on failure; a valid result leaves the caller's text as it
        // was.
        message.ReplaceAll(0, GString("%2"), GOPDFXSupport::GetStandardName(code));
    }
    return valid;
}
