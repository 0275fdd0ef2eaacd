#pragma once
// Fix that gives Separation and DeviceN spaces a DeviceCMYK alternate whose
// tint transform paints the CMYK values that colour libraries hold for
// their colorants (identity 4338). The user's libraries are searched in
// their order, then a built-in library of the process and special
// colorants; a space with a colorant that no library holds stays as it is.
// Separations get a linear ramp to their values; DeviceN spaces a
// calculator function that sums the colorants' contributions to each
// process colour, clamped at 1, and lose their NChannel attributes. The
// copy replaces the space wherever it is used, and the objects painted with
// it are reported.
#include <cstdint>

#include "GOVCMYKColorLibrary.h"
#include "GOVChange.h"
#include "GSharedObject.h"

class GOColorSpaceResource;
class GOFunction;
class GOSeparationSpace;

class GOVChangeRemapAltCS : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4338;

    // One empty library.
    GOVChangeRemapAltCS();
    explicit GOVChangeRemapAltCS(const GTable<GOVCMYKColorLibrary>& mapping);
    // The libraries; nothing of a run.
    GOVChangeRemapAltCS(const GOVChangeRemapAltCS& other);
    ~GOVChangeRemapAltCS() override;

    // Files the prototype and makes the built-in library.
    static void Register();
    // None, Cyan, Magenta, Yellow, Black and All.
    static const GOVCMYKColorLibrary& BuiltInLibrary();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void FinishRun() override;

    int32_t ChangeColorSpaceResource(GOColorSpaceResource* space) override;
    int32_t ChangeShading(GOShading* object) override;
    int32_t ChangeImageInterface(GOImageInterface* object) override;
    int32_t ChangeText(GOText* object) override;
    int32_t ChangePath(GOPath* object) override;

    const GTable<GOVCMYKColorLibrary>& GetUserMapping() const { return fMapping; }
    void SetUserMapping(const GTable<GOVCMYKColorLibrary>& mapping);

    // The CMYK values of a colorant name (its bytes read as UTF-8): the first
    // user library that holds it, else the built-in library; false when
    // none does.
    bool FindValues(const GBuffer& colorant, GOVCMYKColorEntry& out) const;
    // The calculator program of a DeviceN space whose colorants have the
    // given values, in colorant order.
    static GString CalculatorProgram(const GTable<GOVCMYKColorEntry>& values);

private:
    int32_t RemapSeparation(GOColorSpaceResource* space, const GOVCMYKColorEntry& values);
    int32_t RemapDeviceN(GOColorSpaceResource* space);
    // A copy of the space in the document of the run, kept for the run.
    GOColorSpaceResource* CopyForRun(GOColorSpaceResource* space);
    // Gives a Separation the DeviceCMYK alternate and a ramp to the values.
    static void SetLinearAlternate(GOSeparationSpace& separation, const GOVCMYKColorEntry& values);

    GTable<GOVCMYKColorLibrary> fMapping;
    GTable<GSharedObject<GOColorSpaceResource>> fCopies;
};
