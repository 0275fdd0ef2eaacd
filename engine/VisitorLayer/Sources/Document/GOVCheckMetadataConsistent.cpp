/*
 * Leaves the comparing to fRules and turns each problem that it passes to a callback into a hit.
 * The problem number picks one of five configurations, which SetUpMessages makes, so that has to
 * run before LogDocument. Each problem also takes a new serial number in fHitNumber, from which
 * MakeObjectID builds the ID, so the number has to be set before the hit is logged.
 */
#include "GOVCheckMetadataConsistent.h"

#include "GAutoPtr.h"
#include "GInstanceNumber.h"
#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GrUniqueObjectID.h"
#include "GrValueString.h"

namespace {

constexpr int32_t kGOVCheckMetadataName = 494440;
// By GOVMetadataConsistency::Problem.
constexpr int32_t kGOVCheckMetadataMessages[5] = {4310155, 4310161, 4310162, 4310163, 4310156};

}  // namespace

GOVCheckMetadataConsistent::GOVCheckMetadataConsistent(bool checkStandardList, int32_t location,
                                                       bool allowMultipleAuthors)
    : fRules(checkStandardList, location, allowMultipleAuthors) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0xe3fe0000u);
    SetSelection(nullptr);
}

// The hit number is not copied and starts at 0, as LogDocument sets it anew for each problem. The
// configuration pointers are shared with the other check until SetUpMessages replaces them.
GOVCheckMetadataConsistent::GOVCheckMetadataConsistent(const GOVCheckMetadataConsistent& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other), fRules(other.fRules) {
    for (int32_t i = 0; i < 5; ++i) fConfigurations[i] = other.fConfigurations[i];
}

void GOVCheckMetadataConsistent::Register() {
    GOVRegistry::RegisterPrototype(new GOVCheckMetadataConsistent(true, 0, true));
}

GOVisitorBase* GOVCheckMetadataConsistent::Clone() const {
    GOVCheckMetadataConsistent* clone = new GOVCheckMetadataConsistent(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckMetadataConsistent::GetName(GString& out) const { GStringTable::GetString(kGOVCheckMetadataName, out); }

void GOVCheckMetadataConsistent::SaveParameters(GOValueDict& stored) { fRules.Save(stored, true); }

void GOVCheckMetadataConsistent::LoadParameters(const GOValueDict& stored) {
    // The rules are read by the version the parameters were stored with, which may differ from the
    // current one; the loaded values are then published.
    fRules.Load(stored, GetStoredVersion(stored));
    UpdateParameters();
}

void GOVCheckMetadataConsistent::SetUpMessages() {
    for (int32_t i = 0; i < 5; ++i) {
        // The index is the problem number by which LogDocument looks the configuration up, and the
        // level is the one in force at this moment.
        fConfigurations[i] = CreateConfiguration(GetLevel());
        SetConfigurationMessage(fConfigurations[i], kGOVCheckMetadataMessages[i]);
    }
}

// Every problem is an object of its own, so equal findings stay apart.
void GOVCheckMetadataConsistent::MakeObjectID(GAutoPtr<GrObjectID>& out) {
    GAutoPtr<GrObjectID> inner;
    GOVDefaultCheck::MakeObjectID(inner);
    // Wraps the default ID, handed over by Release, together with the number of the current hit.
    out = GAutoPtr<GrObjectID>(new GrUniqueObjectID(true, inner.Release(), fHitNumber));
}

void GOVCheckMetadataConsistent::LogDocument(GODocument* document) {
    if (!document) return;
    fRules.Evaluate(*document, false,
                    [&](GOVMetadataConsistency::Problem problem, int32_t displayName, const GString& creators,
                        const GString& author) {
                        fHitNumber = GNextSerialNumber();
                        GrRecordConfiguration* configuration = fConfigurations[problem];
                        // Multiple creators need two texts, the creators and the author, so this
                        // hit is put together by hand within a configuration scope. The other
                        // problems carry just the name of the entry, given as a text ID.
                        if (problem == GOVMetadataConsistency::kMultipleCreators) {
                            // At level 1, or without a configuration, nothing is logged for this
                            // problem, yet SetFailed below is still reached.
                            if (configuration && GetLevel() != 1) {
                                ConfigurationScope scope(*this, configuration);
                                // The author is added only when the call reports that the hit was
                                // taken.
                                if (LogHitWithText(GBuffer("Creators"), creators))
                                    LogValue(GName("Author"), GAutoPtr<GrValue>(new GrValueString(author)));
                            }
                        } else {
                            LogConfigurationWithTextId(configuration, GBuffer("InfoType"), displayName);
                        }
                        SetFailed();
                        return true;
                    });
}
