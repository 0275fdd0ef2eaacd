#pragma once
// One row span of a raster, pixel-interleaved, as compositing reads it: the
// process values, the spot values, the shape and the alpha (not the opacity
// ratio) of each pixel, and the colour space and channel set the values are
// expressed in.
#include <cstdint>

#include "GOColorSpaceResource.h"
#include "GSharedObject.h"
#include "GprChannelSet.h"
#include "GprComponentVector.h"
#include "GprPixel.h"

class GprColorConverter;
class GprSourceObjectContext;

struct GprColorSetup {
    GSharedObject<GOColorSpaceResource> colorSpace;
    GSharedObject<GprChannelSet> channels;
};

class GprRowBuffer {
public:
    explicit GprRowBuffer(const GprColorSetup& setup);

    // Sizes the buffer for [x0, x1) in `setup`; the values are then filled
    // by the raster that reads into it. A span of more values than a vector
    // holds is refused with kGprRasterTooLarge.
    void Prepare(int32_t x0, int32_t x1, const GprColorSetup& setup);
    // The pixel's vectors get this buffer's counts.
    void SizePixel(GprPixel& pixel) const;
    // The pixel at x (x0 <= x < x1).
    void ReadPixel(int32_t x, GprPixel& pixel) const;

    // Takes a non-isolated group's initial backdrop `backdrop` (the same
    // span) out of this buffer's colours: where the group's alpha αg is
    // neither 0 nor 1 and the backdrop's α0 is not 0, each value c becomes
    // c + (α0 / αg − α0) × (c − c0). Alphas and shapes stay.
    void RemoveBackdrop(const GprRowBuffer& backdrop);
    // Brings the values into `destination`: a Separation or DeviceN span
    // first into the channel set's channels, then, with a converter, the
    // process values through it. Shape and alpha stay. A converter whose
    // counts do not fit, or that fails, raises GOSimpleException 1112023.
    void ConvertTo(const GprSourceObjectContext& context, const GprColorConverter* converter,
                   const GprColorSetup& destination);

    int32_t X0() const { return fX0; }
    int32_t X1() const { return fX1; }
    int32_t ProcessCount() const { return fProcessCount; }
    int32_t SpotCount() const { return fSpotCount; }
    const GprColorSetup& Setup() const { return fSetup; }
    GprComponentVector& Process() { return fProcess; }
    GprComponentVector& Spots() { return fSpots; }
    GprComponentVector& Shape() { return fShape; }
    GprComponentVector& Alpha() { return fAlpha; }
    const GprComponentVector& Process() const { return fProcess; }
    const GprComponentVector& Spots() const { return fSpots; }
    const GprComponentVector& Shape() const { return fShape; }
    const GprComponentVector& Alpha() const { return fAlpha; }

private:
    void TakeSetup(const GprColorSetup& setup);

    int32_t fX0 = -1;
    int32_t fX1 = -1;
    GprColorSetup fSetup;
    int32_t fProcessCount = 0;
    int32_t fSpotCount = 0;
    GprComponentVector fProcess;
    GprComponentVector fSpots;
    GprComponentVector fShape;
    GprComponentVector fAlpha;
};
