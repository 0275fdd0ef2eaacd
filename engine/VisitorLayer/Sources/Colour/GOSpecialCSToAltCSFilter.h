#pragma once
// An image filter that turns the samples of a Separation or DeviceN image
// into samples of the space's alternate space through its tint transform,
// so that a conversion after it sees process or CIE values.
#include <cstdint>

#include "GOImageFilter.h"
#include "GSharedObject.h"
#include "GTable.h"

class GOColorSpaceResource;
class GOFunction;

class GOSpecialCSToAltCSFilter : public GOImageChainingFilter {
public:
    // Takes `source` (null allowed) and reads its space's alternate space and
    // tint transform.
    explicit GOSpecialCSToAltCSFilter(GOImageFilter* source = nullptr);
    ~GOSpecialCSToAltCSFilter() override;

    // Reads the new stage's space again when it differs from the old one.
    void SetSource(GOImageFilter* source) override;

    // The alternate space and its component count (0 without one).
    int32_t GetNumberOfComponents() override;
    GOColorSpaceResource* GetColorSpace() override;
    // Up to `pixels` pixels of the stage before, each through the tint
    // transform; false when that stage delivers none or there is no
    // transform.
    bool ReadPixels(GTable<double>& values, int32_t pixels) override;
    bool PassesValuesUnchanged() override { return false; }
    bool CanFilterPalette() override { return true; }

private:
    void Configure();

    GSharedObject<GOColorSpaceResource> fAlternateSpace;
    GSharedObject<GOFunction> fTintTransform;
    GTable<double> fRead;
    GTable<double> fIn;
    GTable<double> fOut;
};
