/*
 * Turns the filter entries of a stream dictionary into filter objects and stacks byte streams from
 * them. MakeFilter picks the kind from the first letter of the name, takes parameters from the
 * DecodeParms dictionary or falls back to fixed defaults, and appends the result to the caller's
 * list. DecodeChain and EncodeChain then walk such a list, each filter reading from the stream
 * made before it, and return the last stream as the one to read from. Ownership passes up the
 * chain, so deleting that stream disposes of the ones it took over.
 */
#include "GAFilterChain.h"

#include "GAASCII85Filter.h"
#include "GAASCIIHexFilter.h"
#include "GAArray.h"
#include "GACCITTFilter.h"
#include "GADCTFilter.h"
#include "GADict.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAFlateFilter.h"
#include "GAJBIG2Filter.h"
#include "GAJPXFilter.h"
#include "GALZWFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayerConstants.h"
#include "GARunLengthFilter.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GName.h"

namespace {

const GName kWidth("Width");
const GName kW("W");
const GName kHeight("Height");
const GName kH("H");
const GName kColorSpace("ColorSpace");
const GName kBitsPerComponent("BitsPerComponent");
const GName kN("N");

constexpr int32_t kInvalidDataToDecode = 2452;
constexpr int32_t kInvalidDataToEncode = 2462;

// An image's dimension under its full key, else its inline-image
// abbreviation; GAExWrongObjectType when neither holds a number.
int32_t ImageDimension(const GADict& image, const GName& key, const GName& abbreviation) {
    GAObject value;
    image.Get(value, key);
    // The abbreviation is consulted only for a null value; a full key holding some other wrong
    // type goes straight to the GANumber conversion.
    if (value.GetType() == kGANull) image.Get(value, abbreviation);
    return GANumber(value).GetLong();
}

}  // namespace

void MakeFilter(GTable<GAFilter>& list, const GBuffer& name, const GADict& parms, const GADict& streamDict) {
    if (name.IsEmpty()) return;
    const bool hasParms = parms.IsValid();
    switch (name[0]) {
        case 'A':
            // Every name with this initial other than the two spellings of ASCIIHex becomes
            // ASCII85, including "A85".
            if (name == GBuffer("ASCIIHexDecode") || name == GBuffer("AHx"))
                list.Append(GAASCIIHexFilter());
            else
                list.Append(GAASCII85Filter());
            return;
        case 'C':
            // Must precede the CCITT case, which accepts any other name starting with "C".
            if (name == kGACryptFilterName) {
                // Without parameters it is the identity; a named crypt
                // filter is one that no security handler here knows.
                if (hasParms) throw GAExLowLevel(1000119);
                return;
            }
            if (hasParms)
                list.Append(GACCITTFilter(parms));
            else
                list.Append(GACCITTFilter(0, false, false, 1728, 0, true, false, 0));
            return;
        case 'D': {
            // Both dimensions are read before the filter exists, so a missing size throws with the
            // list unchanged.
            const int32_t width = ImageDimension(streamDict, kWidth, kW);
            const int32_t height = ImageDimension(streamDict, kHeight, kH);
            GAObject colorSpace;
            streamDict.Get(colorSpace, kColorSpace);
            const GADCTFilter filter(-1, width, height, ColorComponentCount(colorSpace), 95);
            // The const handle does not protect the implementation behind it, so the parameters
            // still take effect. They are read after construction and therefore override the
            // values taken from the image.
            if (hasParms) filter.ReadDecodeParms(parms);
            list.Append(filter);
            return;
        }
        case 'F':
            if (hasParms)
                list.Append(GAFlateFilter(parms));
            else
                list.Append(GAFlateFilter(1, 1, 1, 8));
            return;
        case 'J':
            // Unlike most cases here, "J" needs the full name; any other spelling appends nothing.
            if (name == GBuffer("JBIG2Decode")) {
                const GAJBIG2Filter filter;
                if (hasParms) filter.ReadDecodeParms(parms);
                list.Append(filter);
            } else if (name == GBuffer("JPXDecode")) {
                const int32_t width = ImageDimension(streamDict, kWidth, kW);
                const int32_t height = ImageDimension(streamDict, kHeight, kH);
                GAObject bits;
                streamDict.Get(bits, kBitsPerComponent);
                // A missing or non-numeric BitsPerComponent counts as 8, whereas a missing size
                // throws.
                const int32_t bitsPerComponent = bits.GetType() == kGANumber ? GANumber(bits).GetLong() : 8;
                list.Append(GAJPXFilter(GSizeBase<int32_t>(width, height), -1, bitsPerComponent, 1.0, true));
            }
            return;
        case 'L':
            if (hasParms)
                list.Append(GALZWFilter(parms));
            else
                list.Append(GALZWFilter(1, 1, 8, 1, 1));
            return;
        case 'R':
            list.Append(GARunLengthFilter());
            return;
        default:
            return;
    }
}

// Device spaces are recognised as plain names, the others as two-element arrays headed by a family
// name. For example, "DeviceCMYK" gives 4, and an ICCBased array gives the N entry of its
// profile's dictionary, 3 if N is 3. An array of any other length gives -1.
int32_t ColorComponentCount(const GAObject& colorSpace) {
    try {
        if (colorSpace.GetType() == kGAName) {
            const GAName name(colorSpace);
            if (name.Equals("DeviceRGB")) return 3;
            if (name.Equals("DeviceCMYK")) return 4;
            if (name.Equals("DeviceGray")) return 1;
            return -1;
        }
        if (colorSpace.GetType() != kGAArray) return -1;
        const GAArray array(colorSpace);
        if (array.GetCount() != 2) return -1;
        GAObject first;
        array.Get(first, 0);
        if (first.GetType() != kGAName) return -1;
        const GAName family(first);
        if (family.Equals("CalRGB") || family.Equals("Lab")) return 3;
        if (family.Equals("CalGray")) return 1;
        if (family.Equals("ICCBased")) {
            GAStream profile;
            array.GetStream(profile, 1);
            GADict dict;
            profile.GetDict(dict);
            GANumber n;
            dict.GetNumber(n, kN);
            return n.GetLong();
        }
        // Reached by two-element arrays of a family not listed above.
        return -1;
    } catch (const GAException&) {
        // Object-layer failures, such as an ICCBased profile without a usable N, become "cannot be
        // told"; other exceptions pass through.
        return -1;
    }
}

// With the list ASCII85, Flate, the ASCII85 decoder reads the source, the Flate decoder reads the
// ASCII85 output, and the Flate decoder is returned.
GInStream* DecodeChain(GInStream* source, const GTable<GAFilter>& filters) {
    GInStream* current = source;
    for (int32_t i = 0; i < filters.Count(); ++i) {
        // The decoder takes over the stream below it, also when it throws or
        // makes nothing, so the chain built so far never leaks.
        GInStream* next = filters[i].MakeOwningDecodeStream(current);
        // The failed call has already deleted `current`, so deleting it here would free it twice.
        if (!next) throw GSimpleException(kInvalidDataToDecode);
        current = next;
    }
    return current;
}

GInStream* EncodeChain(GInStream& source, const GTable<GAFilter>& filters) {
    if (filters.IsEmpty()) return source.Clone();
    // The first encoder borrows the caller's source; the later ones own the encoder below them.
    // Deleting the result thus leaves the source alone.
    GInStream* current = filters[0].MakeEncodeStream(source);
    if (!current) throw GSimpleException(kInvalidDataToEncode);
    // With the list Flate, ASCII85, the data is compressed first and then written as text.
    // Decoding that result needs the reverse list, ASCII85 before Flate.
    for (int32_t i = 1; i < filters.Count(); ++i) {
        GInStream* next = filters[i].MakeOwningEncodeStream(current);
        if (!next) throw GSimpleException(kInvalidDataToEncode);
        current = next;
    }
    return current;
}
