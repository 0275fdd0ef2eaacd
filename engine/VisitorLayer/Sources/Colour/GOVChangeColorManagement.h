#pragma once
// Fix that converts nothing itself: at every page start it writes its
// colour-management settings into the top level of both stacks of the
// colour-management context, which the colour conversions of the rest of
// the page read. It has settings for images and for every other object, or
// one set for both. A setting left at keep writes keep, and the lookups then
// fall through to the level below.
//
// Parts: 0 objects, 1 images. CMM modes and override values: 0 keep, 1 on,
// 2 off. Rendering intents: -2 keep, 0 each object's own, 1 to 4 the
// intents. Engines: -1 keep, else the colour engine's number.
//
// Stored profiles are kept as carrier paths in the container of the action
// list's file, one ICCBased fill space per profile.
#include <cstdint>
#include <string>

#include "GCConverter.h"
#include "GOVChange.h"
#include "NamedColorSpace.h"

class GOPage;
class GPathName;

// The colour-space kind mask of the colour-space resources of a colour type
// of the remapping rules (1 DeviceGray ... 11 shading or pattern); 0 for any
// other.
int32_t ColorTypeToSpaceKinds(int32_t colorType);
// The inverse: the colour type of a colour-space kind, with both tiling
// pattern kinds giving 11 as well; 0 for any other kind.
int32_t ColorTypeOfSpaceKind(int32_t kind);

class GOVChangeColorManagement : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2095;
    static constexpr int32_t kObjects = 0;
    static constexpr int32_t kImages = 1;
    // The profile choices of a part: gray source, gray target, RGB source,
    // RGB target, CMYK source, CMYK target, Lab source, Lab target.
    static constexpr int32_t kChoiceCount = 8;
    // Slots of the interpreter's profile setters.
    enum Space : int32_t { kGraySlot = 0, kRGBSlot = 1, kCMYKSlot = 2, kLabSlot = 3 };
    enum Side : int32_t { kSource = 0, kTarget = 1 };

    GOVChangeColorManagement();
    GOVChangeColorManagement(const GOVChangeColorManagement& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 8; }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    // Writes the settings into the top levels; no change hook runs.
    void BeginPage(GOPage* page) override;

    // Setters for builders. `part` is kObjects or kImages.
    void SetCMMMode(int32_t mode, int32_t part) { fCMMMode[Index(part)] = mode; }
    void SetColorManagementState(int32_t mode, int32_t part) { SetCMMMode(mode, part); }
    void SetRenderingIntent(int32_t intent, int32_t part) { fRenderingIntent[Index(part)] = intent; }
    void SetOverrideSourceProfiles(int32_t value, int32_t part) { fOverrideSource[Index(part)] = value; }
    void SetSourceOverride(int32_t value, int32_t part) { SetOverrideSourceProfiles(value, part); }
    void SetOverrideTargetProfiles(int32_t value, int32_t part) { fOverrideTarget[Index(part)] = value; }
    void SetTargetOverride(int32_t value, int32_t part) { SetOverrideTargetProfiles(value, part); }
    void SetEngineType(int32_t engine) { fEngineType = engine; }
    void SetCMMEngine(int32_t engine) { SetEngineType(engine); }
    void SetUseBlackPointCompensation(bool on) { fBlackPointCompensation = on; }
    void SetBlackPointCompensation(bool on) { SetUseBlackPointCompensation(on); }
    void SetAllObjectsSame(bool on) { fAllObjectsSame = on; }
    void SetSameAsSource(bool on, int32_t part) { fSameAsSource[Index(part)] = on; }
    // A copy of the mapping replaces the part's.
    void SetDeviceLinkMapping(const GCDeviceLinkMapping& mapping, int32_t part) { fDeviceLinks[Index(part)] = mapping; }
    // Families 2 gray, 3 RGB, 4 CMYK, 8 Lab; the profile is read from the
    // file at once. Another family changes nothing.
    void SetSourceProfileFile(int32_t family, const GPathName& path, int32_t part);
    void SetTargetProfileFile(int32_t family, const GPathName& path, int32_t part);
    void SetGraySourceProfile(const GPathName& file, int32_t part) { SetSourceProfileFile(2, file, part); }
    void SetGrayTargetProfile(const GPathName& file, int32_t part) { SetTargetProfileFile(2, file, part); }
    void SetRGBSourceProfile(const GPathName& file, int32_t part) { SetSourceProfileFile(3, file, part); }
    void SetRGBTargetProfile(const GPathName& file, int32_t part) { SetTargetProfileFile(3, file, part); }
    void SetCMYKSourceProfile(const GPathName& file, int32_t part) { SetSourceProfileFile(4, file, part); }
    void SetCMYKTargetProfile(const GPathName& file, int32_t part) { SetTargetProfileFile(4, file, part); }
    void SetLabSourceProfile(const GPathName& file, int32_t part) { SetSourceProfileFile(8, file, part); }
    void SetLabTargetProfile(const GPathName& file, int32_t part) { SetTargetProfileFile(8, file, part); }
    // Replaces a choice (`index` in the order above).
    void SetProfileChoice(int32_t part, int32_t index, const NamedColorSpace& choice);

    int32_t GetCMMMode(int32_t part) const { return fCMMMode[Index(part)]; }
    int32_t GetRenderingIntent(int32_t part) const { return fRenderingIntent[Index(part)]; }
    int32_t GetOverrideSourceProfiles(int32_t part) const { return fOverrideSource[Index(part)]; }
    int32_t GetOverrideTargetProfiles(int32_t part) const { return fOverrideTarget[Index(part)]; }
    int32_t GetEngineType() const { return fEngineType; }
    bool GetUseBlackPointCompensation() const { return fBlackPointCompensation; }
    bool GetAllObjectsSame() const { return fAllObjectsSame; }
    bool GetSameAsSource(int32_t part) const { return fSameAsSource[Index(part)]; }
    const GCDeviceLinkMapping& GetDeviceLinkMapping(int32_t part) const { return fDeviceLinks[Index(part)]; }
    const NamedColorSpace& GetProfileChoice(int32_t part, int32_t index) const;
    // The name of the choice of a slot and side.
    GString GetProfileName(int32_t part, int32_t space, int32_t side) const;

    // Both parts with their profiles by description, for run-table dumps.
    std::string DescribeArguments() const;

private:
    static int32_t Index(int32_t part) { return part == kImages ? 1 : 0; }
    // The part's settings into the stack.
    void WritePart(int32_t settingsPart, int32_t stack) const;

    bool fAllObjectsSame = true;
    NamedColorSpace fChoices[2][kChoiceCount];
    int32_t fCMMMode[2] = {0, 0};
    bool fSameAsSource[2] = {false, false};
    int32_t fRenderingIntent[2] = {-2, -2};
    int32_t fEngineType = -1;
    int32_t fOverrideSource[2] = {0, 0};
    int32_t fOverrideTarget[2] = {0, 0};
    bool fBlackPointCompensation = false;
    GCDeviceLinkMapping fDeviceLinks[2];
};
