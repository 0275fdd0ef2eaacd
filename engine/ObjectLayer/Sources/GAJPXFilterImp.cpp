/*
 * Passes the image description kept in the fields to the JPX encoder, and refreshes it from each
 * image that is decoded. Making a decode stream therefore changes the filter: Describe overwrites
 * the geometry, colour and quality fields before the stream is returned. An encode stream made
 * later, or a call to WriteEncodeParms, works with those values.
 */
#include "GAJPXFilterImp.h"

#include <memory>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocFactory.h"
#include "GAJPXDecodeStream.h"
#include "GName.h"

namespace {

const GName kJPXColorTransform("ColorTransform");
const GName kEncodeLosslessly("EncodeLosslessly");
const GName kQuality("Quality");
const GName kResProgressionSize("ResProgressionSize");
const GName kJPXWidth("Width");
const GName kJPXHeight("Height");
const GName kJPXColors("Colors");
const GName kJPXBitsPerComponent("BitsPerComponent");
const GName kTileHeight("TileHeight");
const GName kTileWidth("TileWidth");
const GName kJPXColorSpace("ColorSpace");
const GName kMethod("Method");

}  // namespace

GAJPXFilterImp::GAJPXFilterImp(const GSizeBase<int32_t>& size, int32_t colors, int32_t bitsPerComponent,
                               double quality, bool lossless)
    : fWidth(size.width),
      fHeight(size.height),
      fColors(colors),
      fBitsPerComponent(bitsPerComponent),
      fColorSpaceMethod(-1),
      fQuality(quality),
      fLossless(lossless) {}

// The method is stored unchecked; WriteEncodeParms later replaces values it cannot write.
void GAJPXFilterImp::SetColorSpace(int32_t method, const GBuffer& profile) {
    fColorSpaceMethod = method;
    fICCProfile.Assign(profile.Data(), profile.Length());
}

GInStream* GAJPXFilterImp::MakeEncodeStream(GInStream& source) {
    return Factory().MakeJPXEncodeStream(source, GSizeBase<int32_t>(fWidth, fHeight), fColors, fBitsPerComponent,
                                         fColorSpaceMethod, fICCProfile, fQuality, fLossless);
}

GInStream* GAJPXFilterImp::MakeOwningEncodeStream(GInStream* source) {
    return Factory().MakeOwningJPXEncodeStream(source, GSizeBase<int32_t>(fWidth, fHeight), fColors,
                                               fBitsPerComponent, fColorSpaceMethod, fICCProfile, fQuality,
                                               fLossless);
}

// The header is parsed here, before any sample is read, so bad data can already throw at this
// point.
GInStream* GAJPXFilterImp::MakeDecodeStream(GInStream& source) {
    return Describe(Factory().MakeJPXDecodeStream(source));
}

GInStream* GAJPXFilterImp::MakeOwningDecodeStream(GInStream* source) {
    return Describe(Factory().MakeOwningJPXDecodeStream(source));
}

// Takes ownership of the stream at once: it is deleted if reading the description throws, and
// released to the caller only at the end.
GInStream* GAJPXFilterImp::Describe(GAJPXDecodeStream* made) {
    std::unique_ptr<GAJPXDecodeStream> stream(made);
    // With no stream there is nothing to describe, and the fields keep their values.
    if (!stream) return nullptr;
    const GJPXImageInfoRef info = stream->GetImageInfo();
    // What the decoder delivers: opacity channels are not among them.
    fColors = info->ColorComponents().Count();
    fHeight = static_cast<int32_t>(info->GetHeight());
    fWidth = static_cast<int32_t>(info->GetWidth());
    fBitsPerComponent = info->DeliveredBitDepth();
    fColorSpaceMethod = info->EnumeratedColorSpace();
    // Method 0 means the colour space is an ICC profile. For other methods the profile is emptied,
    // so that one from an earlier image cannot reach the encoder.
    if (fColorSpaceMethod == 0)
        fICCProfile = info->ICCProfile();
    else
        fICCProfile.Clear();
    // The quality of the original coding is not taken from the image; encoding again defaults to
    // lossless.
    fQuality = 1.0;
    fLossless = true;
    return stream.release();
}

void GAJPXFilterImp::WriteDecodeParms(const GADict& dict) const { dict.Clear(); }

// Describes the encoder settings in a dictionary, which is emptied first. The dictionary's mode is
// used for the nested objects too.
void GAJPXFilterImp::WriteEncodeParms(const GADict& dict) const {
    dict.Clear();
    const int32_t mode = ModeFor(dict);
    PutBool(dict, kJPXColorTransform, false, mode);
    PutBool(dict, kEncodeLosslessly, fLossless, mode);
    // Lossless encoding writes 100 whatever fQuality holds. Otherwise the value is fQuality times
    // 30, so 0.5 gives 15 and 1.0 gives 30.
    int32_t quality = 100;
    if (!fLossless) {
        // Truncated; a quality beyond any integer (or not a number) keeps
        // the conversion defined.
        const double scaled = fQuality * 30;
        // The range is tested before the cast, since converting an out-of-range double to an
        // integer is undefined in C++. Not a number fails all three comparisons and becomes 0.
        quality = scaled >= 2147483647.0 ? 2147483647
                  : scaled > -2147483648.0 ? static_cast<int32_t>(scaled)
                                           : (scaled <= -2147483648.0 ? INT32_MIN : 0);
        // A small quality must not end as 0: 0.02 scales to 0.6, truncates to 0 and is written as
        // 1.
        if (quality == 0) quality = 1;
    }
    PutNumber(dict, kQuality, quality, mode);
    PutNumber(dict, kResProgressionSize, 5, mode);
    PutNumber(dict, kJPXWidth, fWidth, mode);
    PutNumber(dict, kJPXHeight, fHeight, mode);
    PutNumber(dict, kJPXColors, fColors, mode);
    PutNumber(dict, kJPXBitsPerComponent, fBitsPerComponent, mode);
    PutNumber(dict, kTileHeight, 256, mode);
    PutNumber(dict, kTileWidth, 256, mode);
    int32_t method = fColorSpaceMethod;
    // Only these four enumerated methods are written as they are. Unset (-1), the ICC profile (0)
    // and others are chosen by component count: 3 gives 16 (sRGB), 4 gives 12 (CMYK), and any
    // other count, including the unknown -1, gives 17 (greyscale).
    if (method != 12 && method != 14 && method != 16 && method != 17)
        method = fColors == 3 ? 16 : fColors == 4 ? 12 : 17;
    const GADict space(dict.GetDoc(), mode);
    PutNumber(space, kMethod, method, mode);
    const GAArray spaces(dict.GetDoc(), mode);
    spaces.Append(space);
    dict.Put(kJPXColorSpace, spaces);
}
