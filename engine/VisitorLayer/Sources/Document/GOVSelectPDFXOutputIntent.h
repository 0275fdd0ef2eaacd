#pragma once
// Selection of the document whose output intent breaks a rule of the
// standard or does not use the reference characterization or ICC profile
// (identity 3175); the same values and rules as GOVCheckPDFXOutputIntent.
#include <cstdint>

#include "GOVPDFXOutputIntentSettings.h"
#include "GOColorSpaceResource.h"
#include "GSharedObject.h"
#include "GOVDefaultSelect.h"

class GOVSelectPDFXOutputIntent : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 3175;

    GOVSelectPDFXOutputIntent(int32_t code, bool checkRegistration, bool checkProfile, const GString& identifier,
                              const GString& registryName, const GString& colorSpace,
                              const GSharedObject<GOColorSpaceResource>& reference);
    GOVSelectPDFXOutputIntent(const GOVSelectPDFXOutputIntent& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return GOVPDFXOutputIntentSettings::kClassVersion; }
    void GetName(GString& out) const override;
    bool IsReady(GString& message) override { return fSettings.Validate(message); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override { fSettings.Publish(*this, false); }
    void UpdateParameters() override { fSettings.Publish(*this, true); }
    void ApplyParameters() override { fSettings.Apply(*this); }
    bool SelectDocument(GODocument* document) override;

    const GOVPDFXOutputIntentSettings& GetSettings() const { return fSettings; }

private:
    GOVPDFXOutputIntentSettings fSettings;
};
