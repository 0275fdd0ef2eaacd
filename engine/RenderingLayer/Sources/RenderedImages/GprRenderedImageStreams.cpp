/*
 * Turns the pixel values of a rendered image into bytes that callers read in pieces of any size.
 * Read works out which pixels a request needs, has the subclass fetch and convert them, and
 * carries bytes beyond the request over to the next call. The alpha stream makes one byte from
 * each shape and opacity pair. The preview stream writes process components and folds spot inks
 * into them by way of DeviceRGB; a colour that cannot be converted throws kNoConversion.
 */
#include "GprRenderedImageStreams.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOFunction.h"
#include "GOConversionSettings.h"
#include "GOObjectFactory.h"
#include "GOSimpleException.h"
#include "GprColorConversion.h"
#include "GprRenderedImage.h"

namespace {

// The engine's text for a colour that cannot reach the target space.
constexpr int32_t kNoConversion = 1112023;

// Bytes gathered and appended to a buffer in runs; Flush appends the rest.
class StreamByteRun {
public:
    // No destructor flushes: up to 4095 bytes wait in fRun, so each user must end with Flush or
    // lose its last bytes.
    explicit StreamByteRun(GBuffer& out) : fOut(out) {}
    StreamByteRun(const StreamByteRun&) = delete;
    StreamByteRun& operator=(const StreamByteRun&) = delete;
    void Put(uint8_t b) {
        fRun[fUsed++] = b;
        if (fUsed == kRun) Flush();
    }
    void Flush() {
        if (fUsed > 0) fOut.Append(fRun, fUsed);
        fUsed = 0;
    }

private:
    static constexpr int32_t kRun = 4096;
    GBuffer& fOut;
    int32_t fUsed = 0;
    uint8_t fRun[kRun];
};

// Clamping first keeps out-of-range values from wrapping; the cast then truncates, so 0.5 gives
// 127 (from 127.5) and 0.999 gives 254.
uint8_t ToByte(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255); }

// The colour in `target` under the engine's default conversion settings.
GTable<double> ConvertWithDefaults(const GOColorSpec& color, GOColorSpaceResource* target) {
    GprColorServices* services = GprInstalledColorServices();
    GTable<double> out;
    if (!services || !target || !services->ConvertColor(color, target, GOConversionSettings(), out))
        throw GOSimpleException(kNoConversion);
    return out;
}

GOColorSpaceResource* DeviceRGB() {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) throw GOSimpleException(kNoConversion);
    return factory->GetDeviceRGBSpace();
}

}  // namespace

GprRenderedImageByteStream::GprRenderedImageByteStream(GprRenderedImage& image)
    : fImage(image),
      fProcessCount(GprComponentCount(image.GetColorSpace())),
      fSpotCount(image.GetChannelSet().GetSpotCount()) {}

// The copy takes over position and leftover bytes, so a clone goes on at exactly the byte where
// its source stands; fValues starts empty because Read refills it.
GprRenderedImageByteStream::GprRenderedImageByteStream(const GprRenderedImageByteStream& other)
    : GInStream(),
      fImage(other.fImage),
      fProcessCount(other.fProcessCount),
      fSpotCount(other.fSpotCount),
      fNextPixel(other.fNextPixel),
      fLeftover(other.fLeftover) {}

GprRenderedImageByteStream::~GprRenderedImageByteStream() = default;

int32_t GprRenderedImageByteStream::Read(GBuffer& out, int32_t max) {
    out.Clear();
    // No request: nothing delivered, nothing consumed (-1 would end the data).
    if (max <= 0) return 0;
    if (!fLeftover.IsEmpty()) {
        out.Append(fLeftover);
        fLeftover.Clear();
    }
    const int32_t bytes = std::max(1, BytesPerPixel());
    // The bytes still missing, rounded up to whole pixels: with 4 bytes per pixel and max 10, (10
    // + 3) / 4 = 3 pixels give 12 bytes and 2 are carried over; the next read of 10 then needs (8
    // + 3) / 4 = 2 pixels. Leftovers that already fill the request make this 0.
    const int64_t wanted = max > out.Length() ? (static_cast<int64_t>(max) - out.Length() + bytes - 1) / bytes : 0;
    const int64_t end = std::min(fNextPixel + wanted, fImage.PixelCount());
    if (end > fNextPixel) {
        fValues.RemoveAll();
        FetchValues(fNextPixel, end, fValues);
        ConvertValues(fValues, out);
    }
    fNextPixel = std::max(fNextPixel, end);
    // Leftovers longer than max end up here too, and their tail goes back into fLeftover. It has
    // to be copied before SetLength cuts it off.
    if (out.Length() > max) {
        fLeftover.Assign(out.Data() + max, out.Length() - max);
        out.SetLength(max);
    }
    return out.Length() > 0 ? out.Length() : -1;
}

void GprRenderedImageByteStream::Rewind() {
    fNextPixel = 0;
    fLeftover.Clear();
}

GprRenderedImageAlphaStream::GprRenderedImageAlphaStream(GprRenderedImage& image, int32_t kind)
    : GprRenderedImageByteStream(image), fKind(kind) {}

GInStream* GprRenderedImageAlphaStream::Clone() { return new GprRenderedImageAlphaStream(*this); }

void GprRenderedImageAlphaStream::FetchValues(int64_t first, int64_t end, GTable<double>& out) {
    GetImage().ReadShapeAndOpacity(first, end, out);
}

void GprRenderedImageAlphaStream::ConvertValues(const GTable<double>& values, GBuffer& out) {
    StreamByteRun bytes(out);
    for (int32_t i = 0; i + 1 < values.Count(); i += 2) {
        const double shape = values[i];
        const double ratio = values[i + 1];
        // Shape 0.5 with ratio 0.5 gives byte 127 for either alone and 63 for their product (0.25
        // × 255 = 63.75).
        const double v = fKind == kShape ? shape : fKind == kOpacity ? ratio : shape * ratio;
        bytes.Put(ToByte(v));
    }
    bytes.Flush();
}

GprRenderedImageOutputPreviewStream::GprRenderedImageOutputPreviewStream(GprRenderedImage& image)
    : GprRenderedImageByteStream(image) {}

GInStream* GprRenderedImageOutputPreviewStream::Clone() { return new GprRenderedImageOutputPreviewStream(*this); }

void GprRenderedImageOutputPreviewStream::FetchValues(int64_t first, int64_t end, GTable<double>& out) {
    GetImage().ReadComponents(first, end, out);
}

void GprRenderedImageOutputPreviewStream::ConvertValues(const GTable<double>& values, GBuffer& out) {
    const int32_t process = GetProcessCount();
    const int32_t spots = GetSpotCount();
    const int32_t stride = process + spots;
    if (stride <= 0) return;
    GprRenderedImage& image = GetImage();
    GOColorSpaceResource* space = image.GetColorSpace();
    if (spots == 0) {
        // Nothing to simulate: each value as its byte.
        const int32_t count = values.Count() / stride * stride;
        // The buffer may already begin with bytes carried over by Read, so the new ones go after
        // them.
        const int32_t start = out.Length();
        out.SetLength(start + count);
        uint8_t* bytes = out.Data() + start;
        for (int32_t i = 0; i < count; ++i) bytes[i] = ToByte(values[i]);
        return;
    }
    // The last inked pixel converted by this call and its preview.
    GTable<double> last;
    GTable<double> lastPreview;
    StreamByteRun bytes(out);
    for (int32_t i = 0; i + stride <= values.Count(); i += stride) {
        const double* pixel = values.Data() + i;
        // Pixels without ink skip the trip through DeviceRGB, so their process values reach ToByte
        // unchanged.
        const bool inked = std::any_of(pixel + process, pixel + stride, [](double v) { return v != 0; });
        if (!inked) {
            for (int32_t k = 0; k < process; ++k) bytes.Put(ToByte(pixel[k]));
            continue;
        }
        // Process and spot values are both compared, so a run of equal inked pixels is converted
        // once, even with uninked pixels in between. The table starts empty and stride is
        // positive, so the first inked pixel is always converted.
        if (last.Count() != stride || !std::equal(pixel, pixel + stride, last.Data())) {
            GTable<double> p;
            p.AppendRange(pixel, process);
            GTable<double> rgb = ConvertWithDefaults(GOColorSpec(space, new GOColorNValue(p)), DeviceRGB());
            rgb.SetCount(3);
            // The spots of one DeviceN space look as its tint transform makes
            // of them together, which need not be the product of each one's
            // look: each space's alternate is evaluated once on the whole
            // tuple of its channels.
            const GprChannelSet& channels = image.GetChannelSet();
            std::vector<bool> done(static_cast<size_t>(spots), false);
            for (int32_t s = 0; s < spots; ++s) {
                if (done[s] || pixel[process + s] == 0) continue;
                GOColorSpaceResource* spotSpace = channels.GetSpot(s).space.Get();
                if (!spotSpace) throw GOSimpleException(kNoConversion);
                GOColorNValue ink(GprComponentCount(spotSpace));
                GTable<double> components = ink.GetComponents();
                // Gathers the channels from s on that share this space, those of value 0 included.
                // A zero channel before s was passed over, and its component keeps the value ink
                // started with: for 0 and 0.6 in one space, only the second is written.
                for (int32_t t = s; t < spots; ++t) {
                    const GprSpotChannel& spot = channels.GetSpot(t);
                    if (done[t] || spot.space.Get() != spotSpace) continue;
                    done[t] = true;
                    if (spot.component >= 0 && spot.component < components.Count())
                        components[spot.component] = pixel[process + t];
                }
                ink.SetComponents(components);
                std::unique_ptr<GOColorSpec> alternate(spotSpace->GetAlternateColor(ink));
                if (!alternate) throw GOSimpleException(kNoConversion);
                GTable<double> look = ConvertWithDefaults(*alternate, DeviceRGB());
                look.SetCount(3);
                // Each space's look darkens the result in turn: a red of 0.8 under a look of 0.5
                // becomes 0.4, and a second space with 0.5 brings it to 0.2.
                for (int32_t k = 0; k < 3; ++k) rgb[k] *= look[k];
            }
            lastPreview = ConvertWithDefaults(GOColorSpec(DeviceRGB(), new GORGBValue(rgb[0], rgb[1], rgb[2])), space);
            lastPreview.SetCount(process);
            last.RemoveAll();
            last.AppendRange(pixel, stride);
        }
        for (int32_t k = 0; k < process; ++k) bytes.Put(ToByte(lastPreview[k]));
    }
    bytes.Flush();
}
