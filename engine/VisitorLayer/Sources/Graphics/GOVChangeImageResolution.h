#pragma once
// Downsamples the selected image XObjects. Along each edge whose effective
// resolution is above the threshold (mode 1) or the target (mode 0), the
// image gets the target resolution; a target of 0 changes nothing, and no
// edge ever gains samples. Methods as GImageResampler numbers them: 0
// average, 1 subsampling, 2 bicubic, 3 bilinear, 4 B-spline, 5 block
// average. Indexed and colour-key-masked images are subsampled whatever
// the method, as averaging palette indices or key colours would make new
// colours. The samples are streamed through the resampler and encoded
// again with the image's filters where an encoder exists (Flate instead of
// LZW, JBIG2 and JPEG 2000). An image XObject placed several times is
// resampled once, to the size its placement of lowest resolution asks for
// (a pass over every page of the document finds it before the walk), so
// that no placement falls below the target; every placement shares the
// result. Inline images are resampled where they are placed. A soft mask
// with Matte, which must keep its image's size, is resampled with it. An
// image that cannot be decoded is left as it is.
#include <cstdint>
#include <map>

#include "GOVChange.h"
#include "GOVImageFacts.h"

class GOImageInterface;

class GOVChangeImageResolution : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2052;

    GOVChangeImageResolution(int32_t method = 0, int32_t targetResolution = 150, int32_t mode = 1,
                             int32_t thresholdResolution = 225);
    GOVChangeImageResolution(const GOVChangeImageResolution& other);
    // One prototype, under its identity.
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The arguments under stored keys 0 to 3.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    // Each changed placement is one hit: the change family reports an image
    // through this operation, which by default records nothing.
    void LogImageInterface(GOImageInterface*) override { LogHit(); }
    // Finds, per image stream, the lowest resolution of each edge over all
    // its placements, before the walk.
    void VisitDocument(GODocument* object) override;
    int32_t ChangeImage(GOImage* object) override;
    int32_t ChangeInlineImage(GOInlineImage* object) override;

    int32_t GetMethod() const { return fMethod; }
    int32_t GetTargetResolution() const { return fTargetResolution; }
    int32_t GetMode() const { return fMode; }
    int32_t GetThresholdResolution() const { return fThresholdResolution; }
    // The new length of an edge of `samples` at `resolution` dpi, or
    // `samples` when the edge is not above `bound` or would not shrink.
    static int32_t TargetSamples(int32_t samples, double resolution, double bound, double target);

    // The lowest resolutions of each edge of an image stream.
    struct Lowest {
        double horizontal;
        double vertical;
    };

private:
    // The new size of the image placed at these resolutions; false when
    // neither edge changes.
    bool NewSize(GOImageInterface& image, double horizontal, double vertical, int32_t& width, int32_t& height) const;
    // Resamples the samples to the new size and encodes them again; the
    // engine's exception when they cannot be decoded.
    void Resample(GOImageInterface& image, int32_t newWidth, int32_t newHeight) const;

    int32_t fMethod;
    int32_t fTargetResolution;
    int32_t fMode;
    int32_t fThresholdResolution;
    GOVSharedImageResults fResults;
    std::map<uint32_t, Lowest> fLowest;
};
