#pragma once
// The highlight overlay of an ink-coverage hit: a form that greys out the
// page and lays over the checked page box an image in which every pixel of
// the 72-dpi render whose own total ink meets the check's condition is
// coloured by its distance from the reference (yellow at the reference,
// red 50 points away, towards magenta at the reference's distance and
// beyond); every other pixel is black, which the image's colour-key mask
// makes transparent.
#include <cstdint>

#include "GRectBase.h"
#include "GSharedObject.h"
#include "GTable.h"
#include "GprRenderedImageStreams.h"

class GODocument;
class GOXObjectResource;

class GOVCheckInkCoverageHighlighting : public GprRenderedImageByteStream {
public:
    // Over `image` (which must outlive the stream), with the check's
    // compare operator (1 "<" to 6 ">"; any other highlights nothing) and
    // reference percentage.
    GOVCheckInkCoverageHighlighting(GprRenderedImage& image, int32_t compareOperator, int32_t reference);
    GOVCheckInkCoverageHighlighting(const GOVCheckInkCoverageHighlighting& other) = default;

    GInStream* Clone() override { return new GOVCheckInkCoverageHighlighting(*this); }
    int32_t BytesPerPixel() const override { return 3; }
    void FetchValues(int64_t first, int64_t end, GTable<double>& out) override;
    // Three bytes (red, green, blue) per pixel of `values`.
    void ConvertValues(const GTable<double>& values, GBuffer& out) override;

    // The colour of a distance `d` in percent points from `reference` (-1:
    // not highlighted), components 0..255.
    static void DistanceColor(int32_t d, int32_t reference, uint8_t rgb[3]);
    // The distance of a pixel whose channels add up to `sum`, or -1 when it
    // is not highlighted.
    static int32_t Distance(double sum, int32_t compareOperator, int32_t reference);
    // The colour-key mask that makes the pixels without highlight (black)
    // transparent: six zeros.
    static GTable<int32_t> ColorKeyTable();

    // The overlay form in `document`: two grey rectangles over the MediaBox
    // (blended "Multiply" and "Saturation") and the highlight image of the
    // render laid over `pageBox`; the form's box is the MediaBox. The
    // image's samples are read from the render before this returns.
    static GSharedObject<GOXObjectResource> MakeForm(GprRenderedImage& image, int32_t compareOperator,
                                                     int32_t reference, const GRectBase<double>& pageBox,
                                                     const GRectBase<double>& mediaBox, GODocument& document);

private:
    int32_t fCompareOperator;
    int32_t fReference;
};
