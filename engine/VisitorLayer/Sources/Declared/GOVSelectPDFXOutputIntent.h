#pragma once
// Selects the document when its output intent for the standard of the
// version code does not meet the request: a characterization (and, when
// the texts are given, that one), an ICC profile (and, when given, that
// one).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include "GOVPDFXOutputIntentVisitor.h"

class GOVSelectPDFXOutputIntent : public GOVPDFXOutputIntentVisitor {
public:
    static constexpr int32_t kIdentity = 3175;

    GOVSelectPDFXOutputIntent(int32_t versionCode, int32_t needCharacterization, int32_t needProfile,
                              const GString& identifier, const GString& registryName, const GString& condition,
                              const Profile& profile)
        : GOVPDFXOutputIntentVisitor("GOVSelectPDFXOutputIntent", kFamilySelect, kIdentity,
                                     {versionCode, needCharacterization, needProfile, identifier, registryName,
                                      condition},
                                     profile) {}
    GOVisitorBase* Clone() const override { return new GOVSelectPDFXOutputIntent(*this); }
};
