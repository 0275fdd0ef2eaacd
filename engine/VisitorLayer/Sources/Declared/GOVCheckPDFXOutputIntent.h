#pragma once
// Reports an output intent that does not meet the request of its values
// (see GOVSelectPDFXOutputIntent).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include "GOVPDFXOutputIntentVisitor.h"

class GOVCheckPDFXOutputIntent : public GOVPDFXOutputIntentVisitor {
public:
    static constexpr int32_t kIdentity = 3174;

    GOVCheckPDFXOutputIntent(int32_t versionCode, int32_t needCharacterization, int32_t needProfile,
                             const GString& identifier, const GString& registryName, const GString& condition,
                             const Profile& profile)
        : GOVPDFXOutputIntentVisitor("GOVCheckPDFXOutputIntent", kFamilyCheck, kIdentity,
                                     {versionCode, needCharacterization, needProfile, identifier, registryName,
                                      condition},
                                     profile) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPDFXOutputIntent(*this); }
};
