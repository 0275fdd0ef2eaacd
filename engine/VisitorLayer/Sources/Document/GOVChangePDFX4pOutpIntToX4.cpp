/*
 * Replaces the external profile reference of a document's single PDF/X output intent with an
 * embedded ICC stream. The CheckSum bytes of the reference are compared with the digests of the
 * installed profiles, and the matching file is read and adopted into the document. The intent is
 * touched only once a profile stream is in hand, so each early return leaves it as it was.
 * SetUpMessages has to run first, since ChangeDocument logs through the three configurations it
 * creates.
 */
#include "GOVChangePDFX4pOutpIntToX4.h"

#include <cstring>

#include "GAArray.h"
#include "GACloneUtilities.h"
#include "GADict.h"
#include "GAString.h"
#include "GCColorManipulation.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GODocument.h"
#include "GOOutputIntent.h"
#include "GOPDFXSupport.h"
#include "GOTypeSet.h"
#include "GOVOutputIntentCache.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {

constexpr int32_t kGOVX4pConverted = 4310380;
constexpr int32_t kGOVX4pNotFound = 4310381;
constexpr int32_t kGOVX4pNotSet = 4310382;
constexpr int32_t kGOVX4pFailureCategory = 14;

}  // namespace

GOVChangePDFX4pOutpIntToX4::GOVChangePDFX4pOutpIntToX4() {
    // The conversion works on the document: without its kind the hook
    // would never be reached.
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0xe3fe1000u);
}

void GOVChangePDFX4pOutpIntToX4::Register() { GOVRegistry::RegisterPrototype(new GOVChangePDFX4pOutpIntToX4()); }

void GOVChangePDFX4pOutpIntToX4::GetName(GString& out) const { GStringTable::GetString(433315, out); }

void GOVChangePDFX4pOutpIntToX4::SetUpMessages() {
    fConverted = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fConverted, kGOVX4pConverted);
    fNotFound = CreateConfiguration(GetLevel(), kGOVX4pFailureCategory);
    SetConfigurationMessage(fNotFound, kGOVX4pNotFound);
    fNotSet = CreateConfiguration(GetLevel(), kGOVX4pFailureCategory);
    SetConfigurationMessage(fNotSet, kGOVX4pNotSet);
}

int32_t GOVChangePDFX4pOutpIntToX4::ChangeDocument(GODocument* document) {
    if (!document) return 0;
    GTable<GOOutputIntent*> intents;
    document->GetOutputIntents(intents);
    GOOutputIntent* intent = nullptr;
    // intent keeps the last match, so it is meaningful only when count is 1; with two PDF/X
    // intents it would be open which one to convert.
    int32_t count = 0;
    for (int32_t i = 0; i < intents.Count(); ++i) {
        GString subtype;
        if (!intents[i] || !intents[i]->GetSubtype(subtype) || !(subtype == GString("GTS_PDFX"))) continue;
        intent = intents[i];
        ++count;
    }
    if (count != 1) return 0;
    GAObject referenceObject;
    intent->GetDestOutputProfileRef(referenceObject);
    // An intent without the reference dictionary has nothing to convert, so it ends with 0 and no
    // message.
    if (referenceObject.GetType() != kGADict) return 0;
    const GADict reference(referenceObject);
    GAObject checkSumObject;
    reference.Get(checkSumObject, GName("CheckSum"));
    if (checkSumObject.GetType() != kGAString) return 0;
    GBuffer checkSum;
    GAString(checkSumObject).GetBytes(checkSum);

    GTable<GCInstalledProfile> profiles;
    const int32_t space = GOPDFXSupport::ProfileCSColorModel(reference);
    if (space != 0) GCColorManipulation::Instance().GetProfiles(space, profiles);
    // match points into profiles, so the table must stay unchanged until the path has been used. A
    // colour model of 0 leaves the table empty and ends in fNotFound.
    const GCInstalledProfile* match = nullptr;
    for (int32_t i = 0; i < profiles.Count() && !match; ++i) {
        // The length is tested first because memcmp reads 16 bytes; a 15-byte CheckSum matches no
        // profile.
        if (checkSum.Length() == 16 && std::memcmp(checkSum.Data(), profiles[i].digest, 16) == 0) match = &profiles[i];
    }
    if (!match) {
        LogConfiguration(fNotFound);
        return 0;
    }
    GSharedObject<GOColorSpaceResource> icc =
        GOPDFXSupport::ReadICCProfileFile(match->path, GOPDFXSupport::kAnyColorModel);
    GAObject profile;
    if (icc) {
        const GAObject& form = icc->GetObject();
        // An ICCBased colour space is an array of the name and the profile stream, hence index 1.
        // With any other shape profile stays null and the stream test below fails.
        if (form.GetType() == kGAArray && GAArray(form).GetCount() == 2) GAArray(form).Get(profile, 1);
    }
    if (profile.GetType() != kGAStream) {
        LogConfiguration(fNotSet);
        return 0;
    }
    // The stream was read apart from this document, so it is adopted before the intent refers to
    // it. The old reference goes last, when its replacement is in place.
    GAAdoptObject(profile, document->GetGADoc(), false);
    intent->SetDestOutputProfile(profile);
    intent->RemoveDestOutputProfileRef();
    if (GOVOutputIntentCache* cache = GOVOutputIntentCache::GetInstance()) cache->RemoveDocument(document->GetGADoc());
    LogConfiguration(fConverted);
    return 3;
}
