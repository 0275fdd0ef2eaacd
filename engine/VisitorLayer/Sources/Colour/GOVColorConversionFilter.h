#pragma once
// The image filter that converts every pixel of an image from its colour
// space into a target space through the colour engine, under the images
// stack of the colour-management context and with the rendering intent,
// transfer, black-generation and undercolour-removal functions of the
// image's graphics state.
//
// Separation and DeviceN samples are first taken to their alternate space
// by a stage the filter puts in front of itself; Indexed samples arrive as
// base-space colours (or the image runs its palette through the filter). A
// Separation target gets one tint per pixel: by lightness against the
// spot's solid when a Lab space is given, else as inverted gray.
//
// Pixels are converted in batches of at most kBatchPixels, so memory does
// not grow with the image.
#include <cstdint>
#include <memory>
#include <vector>

#include "GCColorManipulation.h"
#include "GOImageFilter.h"
#include "GSharedObject.h"
#include "GTable.h"

class GCColorSpace;
class GCConverter;
class GFunction;
class GOColorSpaceResource;
class GOFunction;
class GOImageInterface;
struct GCConversionDescription;

class GOVColorConversionFilter : public GOImageChainingFilter {
public:
    static constexpr int32_t kBatchPixels = 4096;
    // The colour-management category of image samples.
    static constexpr int32_t kCategory = 3;

    // `image` gives the graphics state (null: the defaults of images);
    // `target` is borrowed. With a source the converter is built at once,
    // and missing profiles raise their errors here.
    GOVColorConversionFilter(GOImageFilter* source, GOImageInterface* image, GOColorSpaceResource* target);
    // For a Separation target: `lab` (may be null; a reference is taken)
    // measures tints by lightness against the solid of the target.
    GOVColorConversionFilter(GOImageFilter* source, GOImageInterface* image, GOColorSpaceResource* target,
                             GOColorSpaceResource* lab);
    ~GOVColorConversionFilter() override;

    // Rebuilds the converter for a new stage.
    void SetSource(GOImageFilter* source) override;
    int32_t GetNumberOfComponents() override;
    // Samples below 8 bits come out as 8 bits when the values change, so
    // that converted colours are not posterised.
    int32_t GetBitsPerComponent() override;
    GOColorSpaceResource* GetColorSpace() override;
    // Up to `pixels` pixels (at most kBatchPixels) in the target space.
    // Without a converter it raises 1112023: such a filter must not rewrite
    // an image.
    bool ReadPixels(GTable<double>& values, int32_t pixels) override;
    bool PassesValuesUnchanged() override;
    void Reset() override;

    // Whether a converter could be built for the stage before.
    bool HasConverter() const { return fConverter != nullptr; }
    bool PullsOwnInput() const { return fPullsOwnInput; }
    int32_t GetRenderingIntent() const { return fRenderingIntent; }
    // L* of the target Separation's solid; 100 until measured.
    double GetSolidLightness() const { return fSolidLightness; }

    // The missing-profile error of the engine model: 2 gray, 3 RGB, 4 CMYK,
    // 8 Lab; other models raise nothing.
    static void ThrowMissingProfile(int32_t model);
    // The intent code of image samples: the images stack's intent when set
    // and not 0, else the code of the image's intent name.
    static int32_t ImageRenderingIntent(GOImageInterface* image);

private:
    class Input;

    void BuildConverter();
    // False when the stage before or the target has no engine space.
    bool DescribeConversion(GCConversionDescription& out);
    bool DescribeSource(GCConversionDescription& out);
    void MeasureSolid();

    std::shared_ptr<GCConverter> fConverter;
    bool fPullsOwnInput = false;
    std::vector<GSharedObject<GOFunction>> fTransferHeld;
    GTable<const GFunction*> fTransferFunctions;
    GSharedObject<GOFunction> fUndercolourRemoval;
    GSharedObject<GOFunction> fBlackGeneration;
    const GFunction* fUsedUndercolourRemoval = nullptr;
    const GFunction* fUsedBlackGeneration = nullptr;
    GOColorSpaceResource* fTargetSpace;
    int32_t fRenderingIntent = 3;
    bool fSourceFlag = true;
    int32_t fCategory = kCategory;
    ColorTypePair fColourTypePair;
    GSharedObject<GOColorSpaceResource> fLabSpace;
    double fSolidLightness = 100.0;
    bool fSeparationTarget = false;
    // What the converter's description points to: they live as long as it.
    std::unique_ptr<GCColorSpace> fSourceEngineSpace;
    std::unique_ptr<GCColorSpace> fTargetEngineSpace;
    std::unique_ptr<Input> fInput;
    int32_t fUpstreamComponents = 0;
    // Pixels handed to a converter that reads them itself, which stops at
    // the image's last pixel.
    int64_t fPulled = 0;
    GTable<double> fScratch;
    GTable<double> fLab;
};
