/*
 * Sizes, reads and reworks the pixel values of one row span in place. Prepare fixes the span and
 * sizes the vectors, outside code fills them through the accessors, and RemoveBackdrop and
 * ConvertTo then change the values. The process and spot counts serve as strides into the
 * interleaved vectors and are derived from the setup, so each change of setup goes through
 * TakeSetup and the vectors must be brought to the same counts.
 */
#include "GprRowBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "GOColorSpaceResource.h"
#include "GOSimpleException.h"
#include "GprColorConversion.h"
#include "GprSimpleException.h"

namespace {

// A conversion that cannot be made.
constexpr int32_t kRowConversionFailed = 1112023;

// The product is formed in 64 bits so that an oversized raster is refused before narrowing:
// 1,000,000,000 pixels of 4 values make 4,000,000,000, above the limit of 2,147,483,647.
int32_t RowValueCount(int32_t pixels, int32_t perPixel) {
    const int64_t n = static_cast<int64_t>(pixels) * perPixel;
    if (n > std::numeric_limits<int32_t>::max()) throw GprSimpleException(kGprRasterTooLarge);
    return static_cast<int32_t>(n);
}

// The `pixels` pixels of `n` values at `in` through `converter`. A converter
// takes each pixel alone, so a run of equal pixels (equal in every bit) is
// converted once and its values repeated.
GprComponentVector ConvertRuns(const GprColorConverter& converter, const double* in, int32_t pixels, int32_t n) {
    const size_t bytes = static_cast<size_t>(n) * sizeof(double);
    GTable<int32_t> runs;
    for (int32_t p = 0; p < pixels; ++p) {
        // Only the pixel just before is compared, so `runs` holds the start of each run: pixels A
        // A B A give 0, 2, 3, and the second A run is converted again. The test on p keeps the
        // first pixel from reading before `in`.
        if (p == 0 || std::memcmp(in + static_cast<size_t>(n) * p, in + static_cast<size_t>(n) * (p - 1), bytes) != 0)
            runs.Append(p);
    }
    GprComponentVector heads;
    heads.Resize(RowValueCount(runs.Count(), n));
    for (int32_t r = 0; r < runs.Count(); ++r) {
        if (n > 0) std::memcpy(heads.Data() + static_cast<size_t>(n) * r, in + static_cast<size_t>(n) * runs[r], bytes);
    }
    GTable<double> converted;
    if (!converter.ConvertPixels(heads.Data(), runs.Count(), converted)) throw GOSimpleException(kRowConversionFailed);
    const int32_t m = converter.GetOutputCount();
    // The loop below reads m values for each run, so a converter that answers with another number
    // of values must be stopped here.
    if (converted.Count() != RowValueCount(runs.Count(), m)) throw GOSimpleException(kRowConversionFailed);
    GprComponentVector out;
    out.Resize(RowValueCount(pixels, m));
    for (int32_t r = 0; r < runs.Count(); ++r) {
        // A run ends where the next starts and the last one ends at `pixels`: starts 0, 2, 3 in 4
        // pixels give [0, 2), [2, 3) and [3, 4).
        const int32_t end = r + 1 < runs.Count() ? runs[r + 1] : pixels;
        const double* values = converted.Data() + static_cast<size_t>(m) * r;
        for (int32_t p = runs[r]; p < end; ++p) {
            if (m > 0) std::memcpy(out.Data() + static_cast<size_t>(m) * p, values, static_cast<size_t>(m) * sizeof(double));
        }
    }
    return out;
}

}  // namespace

// A new buffer knows its setup but holds no pixels: both ends of the span are -1. Prepare has to
// run before a pixel can be read.
GprRowBuffer::GprRowBuffer(const GprColorSetup& setup) {
    TakeSetup(setup);
    fProcess.Resize(0);
    fSpots.Resize(0);
    fShape.Resize(0);
    fAlpha.Resize(0);
}

// Changes the strides but not the vectors, so the caller must resize or replace the values to
// match. Without a channel set there are no spot values.
void GprRowBuffer::TakeSetup(const GprColorSetup& setup) {
    fSetup = setup;
    fProcessCount = GprComponentCount(fSetup.colorSpace.Get());
    fSpotCount = fSetup.channels ? fSetup.channels->GetSpotCount() : 0;
}

void GprRowBuffer::Prepare(int32_t x0, int32_t x1, const GprColorSetup& setup) {
    // A reversed span becomes an empty one at x0.
    if (x1 < x0) x1 = x0;
    // The ends may lie far apart on both sides of zero: -2,000,000,000 to 2,000,000,000 is a width
    // that 32 bits cannot hold.
    const int64_t width = static_cast<int64_t>(x1) - x0;
    if (width > std::numeric_limits<int32_t>::max()) throw GprSimpleException(kGprRasterTooLarge);
    TakeSetup(setup);
    const int32_t pixels = static_cast<int32_t>(width);
    const int32_t processValues = RowValueCount(pixels, fProcessCount);
    const int32_t spotValues = RowValueCount(pixels, fSpotCount);
    fX0 = x0;
    fX1 = x1;
    fProcess.Resize(processValues);
    fSpots.Resize(spotValues);
    fShape.Resize(pixels);
    fAlpha.Resize(pixels);
}

void GprRowBuffer::SizePixel(GprPixel& pixel) const {
    pixel.process.Resize(fProcessCount);
    pixel.spots.Resize(fSpotCount);
}

void GprRowBuffer::ReadPixel(int32_t x, GprPixel& pixel) const {
    // There is no range check: x must lie in the prepared span. With 4 process values, the pixel
    // at fX0 + 2 has index 2 and starts at value 8.
    const int32_t i = x - fX0;
    SizePixel(pixel);
    std::memcpy(pixel.process.Data(), fProcess.Data() + static_cast<size_t>(fProcessCount) * i,
                static_cast<size_t>(fProcessCount) * sizeof(double));
    std::memcpy(pixel.spots.Data(), fSpots.Data() + static_cast<size_t>(fSpotCount) * i,
                static_cast<size_t>(fSpotCount) * sizeof(double));
    pixel.shape = fShape[i];
    pixel.alpha = fAlpha[i];
}

void GprRowBuffer::RemoveBackdrop(const GprRowBuffer& g) {
    // Only the span and channels both buffers hold take part.
    const int32_t from = std::max(fX0, g.fX0), to = std::min(fX1, g.fX1);
    // The smaller counts limit only how many values are changed; each buffer is still stepped
    // through with its own count.
    const int32_t n = std::min(fProcessCount, g.fProcessCount), m = std::min(fSpotCount, g.fSpotCount);
    for (int32_t x = from; x < to; ++x) {
        const int32_t i = x - fX0, j = x - g.fX0;
        const double ag = fAlpha[i], a0 = g.fAlpha[j];
        // Zero group alpha would divide by zero below. In the other two cases the factor would be
        // 0, so skipping them changes nothing.
        if (ag == 0 || ag == 1 || a0 == 0) continue;
        // With ag = 0.5 and a0 = 0.5 the factor is 0.5, and a value 0.6 over a backdrop value 0.2
        // becomes 0.6 + 0.5 × 0.4 = 0.8.
        const double f = a0 / ag - a0;
        double* c = fProcess.Data() + static_cast<size_t>(fProcessCount) * i;
        const double* c0 = g.fProcess.Data() + static_cast<size_t>(g.fProcessCount) * j;
        for (int32_t k = 0; k < n; ++k) c[k] += f * (c[k] - c0[k]);
        double* s = fSpots.Data() + static_cast<size_t>(fSpotCount) * i;
        const double* s0 = g.fSpots.Data() + static_cast<size_t>(g.fSpotCount) * j;
        for (int32_t k = 0; k < m; ++k) s[k] += f * (s[k] - s0[k]);
    }
}

void GprRowBuffer::ConvertTo(const GprSourceObjectContext& context, const GprColorConverter* converter,
                             const GprColorSetup& destination) {
    // The context's settings are part of the converter, made for it.
    (void)context;
    const int32_t pixels = fX1 - fX0;
    GOColorSpaceResource* space = fSetup.colorSpace.Get();
    const int32_t type = space ? space->GetColorSpaceType() : 0;
    if (pixels > 0 && fSetup.channels &&
        (type == GOColorSpaceResource::kSeparation || type == GOColorSpaceResource::kDeviceN)) {
        GprComponentVector samples(fProcess);
        GprImageChannelValues values =
            fSetup.channels->ImageChannelValues(samples, space, destination.colorSpace.Get());
        GprColorSetup setup;
        setup.colorSpace = values.processSpace;
        setup.channels = fSetup.channels;
        // The new counts must be in place before the two resizes below, which compute their
        // lengths from them.
        TakeSetup(setup);
        fProcess.Assign(values.process);
        // Every pixel keeps a full set of spot values, whatever the channel
        // set answered.
        fSpots.Assign(values.spots);
        fSpots.Resize(RowValueCount(pixels, fSpotCount));
        fProcess.Resize(RowValueCount(pixels, fProcessCount));
    }
    // Without a converter the setup stays that of the values as they now are, not the
    // destination's.
    if (!converter) return;
    if (pixels > 0) {
        // Checked only now because the channel step above may have changed fProcessCount.
        if (converter->GetInputCount() != fProcessCount ||
            converter->GetOutputCount() != GprComponentCount(destination.colorSpace.Get())) {
            throw GOSimpleException(kRowConversionFailed);
        }
        // The old values are the input and their count the stride, so the destination's setup is
        // taken only afterwards. If the conversion throws, fProcess is still as it was.
        fProcess = ConvertRuns(*converter, fProcess.Data(), pixels, fProcessCount);
    }
    // The spot values stay those of this buffer's channel set.
    GprColorSetup setup;
    // An empty span gets here without converting but takes on the destination's colour space all
    // the same.
    setup.colorSpace = destination.colorSpace;
    setup.channels = fSetup.channels;
    TakeSetup(setup);
}
