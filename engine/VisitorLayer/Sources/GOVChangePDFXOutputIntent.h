#pragma once
// Writes the document's output intent for the standard of the version
// code: the characterization when change-characterization is set, the ICC
// profile (none removes it) when change-profile is set.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include "GOVPDFXOutputIntentVisitor.h"
#include "GTable.h"

class GOVChangePDFXOutputIntent : public GOVPDFXOutputIntentVisitor {
public:
    static constexpr int32_t kIdentity = 3173;

    GOVChangePDFXOutputIntent(int32_t versionCode, int32_t changeCharacterization, int32_t changeProfile,
                              const GString& identifier, const GString& registryName, const GString& condition,
                              const Profile& profile, const GTable<int32_t>& furtherValues, int32_t extra)
        : GOVPDFXOutputIntentVisitor("GOVChangePDFXOutputIntent", kFamilyChange, kIdentity,
                                     {versionCode, changeCharacterization, changeProfile, identifier, registryName,
                                      condition, furtherValues, extra},
                                     profile) {}
    GOVisitorBase* Clone() const override { return new GOVChangePDFXOutputIntent(*this); }

    int32_t GetChangeCharacterization() const { return GetInteger(1); }
    int32_t GetChangeProfile() const { return GetInteger(2); }
    int32_t GetExtra() const { return GetInteger(7); }
};
