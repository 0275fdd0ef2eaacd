#pragma once
// Writes the document's output intent for the standard of the version
// code: the characterization when change-characterization is set, the ICC
// profile (none removes it) when change-profile is set; further values are
// the profile's URLs, and the last flag writes the profile only where the
// intent has none.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include "GOVPDFXOutputIntentVisitor.h"
#include "GTable.h"

class GOVChangePDFXOutputIntent : public GOVPDFXOutputIntentVisitor {
public:
    static constexpr int32_t kIdentity = 3173;

    GOVChangePDFXOutputIntent(int32_t versionCode, bool changeCharacterization, bool changeProfile,
                              const GString& identifier, const GString& registryName, const GString& condition,
                              GOColorSpaceResource* profile, const GTable<GString>& urls, bool profileOnlyIfMissing)
        : GOVPDFXOutputIntentVisitor("GOVChangePDFXOutputIntent", kFamilyChange, kIdentity,
                                     {versionCode, changeCharacterization ? 1 : 0, changeProfile ? 1 : 0, identifier,
                                      registryName, condition, profileOnlyIfMissing ? 1 : 0},
                                     profile),
          fURLs(urls) {}
    GOVisitorBase* Clone() const override { return new GOVChangePDFXOutputIntent(*this); }

    int32_t GetChangeCharacterization() const { return GetInteger(1); }
    int32_t GetChangeProfile() const { return GetInteger(2); }
    bool GetProfileOnlyIfMissing() const { return GetInteger(6) != 0; }
    const GTable<GString>& GetURLs() const { return fURLs; }

private:
    GTable<GString> fURLs;
};
