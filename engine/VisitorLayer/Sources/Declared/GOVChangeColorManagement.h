#pragma once
// Sets, for the rest of a run, the colour-management settings that the
// colour conversions after it use, for two categories: 0 other (or all)
// objects, 1 images. States and overrides: 0 use the preference, 1 yes, 2
// no. Rendering intents: 0 object defined, 1 perceptual, 2 saturation, 3
// relative and 4 absolute colorimetric. Engines: 1 the system's, 2 "Adobe
// CMM", 3 Little CMS. Each category has a source and a target profile for
// Gray, RGB, CMYK and Lab; the profiles are shared with the clones.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>
#include <string>

#include "GOVDeclaredVisitor.h"
#include "GOVICCProfile.h"

class GPathName;

class GOVChangeColorManagement : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 2095;
    // The profile slots of a category.
    enum Space : int32_t { kGraySlot = 0, kRGBSlot = 1, kCMYKSlot = 2, kLabSlot = 3 };
    enum Side : int32_t { kSource = 0, kTarget = 1 };

    struct Category {
        int32_t state = 0;
        int32_t renderingIntent = -2;
        int32_t sourceOverride = 0;
        int32_t targetOverride = 0;
        bool sameAsSource = false;
        GOVICCProfileRef profiles[4][2];
    };

    GOVChangeColorManagement() : GOVDeclaredVisitor("GOVChangeColorManagement", kFamilyChange, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeColorManagement(*this); }

    void SetCMMEngine(int32_t engine) { fEngine = engine; }
    void SetBlackPointCompensation(bool on) { fBlackPointCompensation = on; }
    void SetColorManagementState(int32_t state, int32_t category) { At(category).state = state; }
    void SetRenderingIntent(int32_t intent, int32_t category) { At(category).renderingIntent = intent; }
    void SetSourceOverride(int32_t value, int32_t category) { At(category).sourceOverride = value; }
    void SetTargetOverride(int32_t value, int32_t category) { At(category).targetOverride = value; }
    // Each reads the ICC profile in the file; a file without a usable
    // profile leaves the slot as it was.
    void SetGraySourceProfile(const GPathName& file, int32_t category) { SetProfile(file, category, kGraySlot, kSource); }
    void SetGrayTargetProfile(const GPathName& file, int32_t category) { SetProfile(file, category, kGraySlot, kTarget); }
    void SetRGBSourceProfile(const GPathName& file, int32_t category) { SetProfile(file, category, kRGBSlot, kSource); }
    void SetRGBTargetProfile(const GPathName& file, int32_t category) { SetProfile(file, category, kRGBSlot, kTarget); }
    void SetCMYKSourceProfile(const GPathName& file, int32_t category) { SetProfile(file, category, kCMYKSlot, kSource); }
    void SetCMYKTargetProfile(const GPathName& file, int32_t category) { SetProfile(file, category, kCMYKSlot, kTarget); }
    void SetLabSourceProfile(const GPathName& file, int32_t category) { SetProfile(file, category, kLabSlot, kSource); }
    void SetLabTargetProfile(const GPathName& file, int32_t category) { SetProfile(file, category, kLabSlot, kTarget); }

    // The image category takes the settings of the other objects.
    void SetAllObjectsSame(bool on) { fAllObjectsSame = on; }
    // The category's target profiles are its source profiles.
    void SetSameAsSource(bool on, int32_t category) { At(category).sameAsSource = on; }

    int32_t GetCMMEngine() const { return fEngine; }
    bool GetBlackPointCompensation() const { return fBlackPointCompensation; }
    bool GetAllObjectsSame() const { return fAllObjectsSame; }
    const Category& GetCategory(int32_t category) const { return fCategories[category == 1 ? 1 : 0]; }
    // The description of a slot's profile, "(Default)" when it holds none.
    GString GetProfileName(int32_t category, int32_t space, int32_t side) const;

    // Both categories with their profiles by description.
    std::string DescribeArguments() const override;

private:
    Category& At(int32_t category) { return fCategories[category == 1 ? 1 : 0]; }
    void SetProfile(const GPathName& file, int32_t category, int32_t space, int32_t side);

    int32_t fEngine = -1;
    bool fBlackPointCompensation = false;
    bool fAllObjectsSame = true;
    Category fCategories[2];
};
