/*
 * Supplies the head of a filter chain with values, either from an image's samples or from an
 * indexed space's palette. GOImageFilterSource reads whole pixels of bytes, through a bit expander
 * when samples are narrower than a byte, and turns them into doubles with the sample decoder or,
 * for an indexed image, by looking up palette colours. A colour key adds an opacity value to each
 * pixel. GOIndexedSpcFilterSource delivers the palette itself as an image one row high.
 */
#include "GOImageFilterSource.h"

#include <algorithm>
#include <cmath>

#include "GException.h"
#include "GImageBitExpander.h"
#include "GOImageInterface.h"
#include "GOImageMessageIDs.h"
#include "GOIndexedSpace.h"
#include "GOObjectFactory.h"
#include "GOSimpleException.h"
#include "GOUniformColorSpace.h"
#include "GSizeBase.h"

namespace {

// The raw sample of component `i` of a pixel: one byte up to 8 bits (narrow
// samples are unpacked already), big-endian unsigned 16 bits, big-endian
// signed 32 bits.
int64_t ImgSrcRawSample(const uint8_t* bytes, int32_t i, int32_t bits) {
    if (bits <= 8) return bytes[i];
    if (bits == 16) return (static_cast<int64_t>(bytes[2 * i]) << 8) | bytes[2 * i + 1];
    const uint8_t* p = bytes + 4 * i;
    const uint32_t word = (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                          (static_cast<uint32_t>(p[2]) << 8) | p[3];
    return static_cast<int32_t>(word);
}

int32_t ImgSrcBytesPerComponent(int32_t bits) { return (bits - 1) / 8 + 1; }

// Reads until `want` bytes are in `out` or the stream ends: a short read is
// no end of the data.
void ImgSrcReadFully(GInStream& stream, GBuffer& out, int32_t want, GBuffer& chunk) {
    // The result may be shorter than `want` when the stream ends or fails, so the caller has to
    // check its length.
    out.Clear();
    while (out.Length() < want) {
        const int32_t got = stream.Read(chunk, want - out.Length());
        if (got <= 0) break;
        // Cut to what is still missing, so that `out` never grows past `want`, whatever the stream
        // put into the chunk.
        out.Append(chunk.Data(), std::min(got, want - out.Length()));
    }
}

}  // namespace

// 0 stands for a space without a component count of its own. The source's constructor refuses such
// a space unless it is indexed, and GetNumberOfComponents then falls back on the decoder if there
// is one.
int32_t GOImageSpaceComponentCount(GOColorSpaceResource* space) {
    if (!space || !space->IsUniform()) return 0;
    return static_cast<GOUniformColorSpace*>(space)->GetComponentCount();
}

bool GOImageIsSupportedBitWidth(int32_t bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 32;
}

// --- GOImageBitExpander ---

GOImageBitExpander::GOImageBitExpander(GOImageInterface& image, bool convert) {
    int32_t width = 0, height = 0;
    image.GetSize(width, height);
    const int32_t components = image.IsImageMask() ? 1 : GOImageSpaceComponentCount(image.GetColorSpace());
    const int32_t bits = image.GetBitsPerComponent();
    // Fetched last: if one of the questions above throws, there is no stream yet that nobody owns.
    GInStream* samples = image.GetSampleStream(convert);
    // The expander adopts the sample stream, and deletes it when it refuses.
    fExpander.reset(new GImageBitExpander(samples, GSizeBase<int32_t>(width, height), components, bits));
}

GOImageBitExpander::GOImageBitExpander(GInStream* expander) : fExpander(expander) {}

GOImageBitExpander::~GOImageBitExpander() = default;

GInStream* GOImageBitExpander::Clone() {
    // The copy is already an expander, so it goes to the constructor that just adopts it. A stream
    // that cannot be cloned makes the whole clone null.
    GInStream* copy = fExpander->Clone();
    return copy ? new GOImageBitExpander(copy) : nullptr;
}

int32_t GOImageBitExpander::Read(GBuffer& out, int32_t max) { return fExpander->Read(out, max); }

void GOImageBitExpander::Rewind() { fExpander->Rewind(); }

// --- GOImageSampleDecoder ---

GOImageSampleDecoder::GOImageSampleDecoder(GOImageInterface& image) : fBits(image.GetBitsPerComponent()) {
    if (!GOImageIsSupportedBitWidth(fBits)) throw GOSimpleException(kGOCouldNotGetBitsPerComponent);
    GTable<double> decode;
    image.GetDecode(decode);
    int32_t n = 1;
    if (!image.IsImageMask()) {
        // A space with component values gives both the count and the ranges to which Decode
        // clamps. For any other space the pairs of the Decode array give the count, and nothing is
        // clamped.
        GOColorSpaceResource* space = image.GetColorSpace();
        if (space && space->IsUniform())
            n = static_cast<GOUniformColorSpace*>(space)->GetRanges(fRanges);
        else
            n = decode.Count() / 2;
    }
    const double maxSample = std::ldexp(1.0, fBits) - 1.0;
    for (int32_t i = 0; i < n; ++i) {
        double low = 0.0, high = 1.0;
        if (2 * i + 1 < decode.Count()) {
            low = decode[2 * i];
            high = decode[2 * i + 1];
        } else if (i < fRanges.Count()) {
            // A Decode array short of pairs: the rest decode to the space's
            // own range instead of reading past the array.
            low = fRanges[i].min;
            high = fRanges[i].max;
        }
        fOffsets.Append(low);
        // Maps sample 0 to `low` and the largest sample to `high`. A reversed pair works too: with
        // [1 0] at 8 bits the scale is -1 / 255, so sample 51 decodes to 1 - 0.2 = 0.8.
        fScales.Append((high - low) / maxSample);
        fValues.Append(0.0);
    }
}

// The result is the decoder's own table, overwritten by the next call. It has an entry for each
// component even when `count` covers fewer; those beyond keep their earlier values, so callers
// should pass whole pixels.
const GTable<double>& GOImageSampleDecoder::Decode(const uint8_t* bytes, int32_t count) {
    const int32_t width = ImgSrcBytesPerComponent(fBits);
    const int32_t n = std::min(fValues.Count(), count / width);
    for (int32_t i = 0; i < n; ++i) {
        double value = static_cast<double>(ImgSrcRawSample(bytes, i, fBits)) * fScales[i] + fOffsets[i];
        // A Decode pair may reach beyond the space: with [0 2] and a range of [0, 1], the largest
        // sample decodes to 2 and is brought back to 1.
        if (i < fRanges.Count()) {
            if (value > fRanges[i].max) value = fRanges[i].max;
            if (value < fRanges[i].min) value = fRanges[i].min;
        }
        fValues[i] = value;
    }
    return fValues;
}

// Compares raw samples, before any Decode mapping, and both ends of a pair belong to it. With the
// ranges 10 20 0 5 the samples 15, 5 match and 15, 6 do not. Components without a pair are not
// tested.
bool GOImageSampleInKeyRanges(const uint8_t* bytes, int32_t components, int32_t bits,
                              const GTable<int32_t>& ranges) {
    const int32_t pairs = ranges.Count() / 2;
    for (int32_t i = 0; i < components && i < pairs; ++i) {
        const int64_t sample = ImgSrcRawSample(bytes, i, bits);
        if (sample < ranges[2 * i] || sample > ranges[2 * i + 1]) return false;
    }
    return true;
}

// --- GOImageFilterSource ---

GOImageFilterSource::GOImageFilterSource(GOImageInterface& image, bool convert)
    : fImage(image), fIndexed(nullptr), fBits(image.GetBitsPerComponent()), fBytesPerPixel(0),
      fComponentsPerPixel(1) {
    if (!GOImageIsSupportedBitWidth(fBits)) throw GOSimpleException(kGOCouldNotGetBitsPerComponent);
    const bool mask = image.IsImageMask();
    if (!mask) {
        GOColorSpaceResource* space = image.GetColorSpace();
        if (space && space->GetColorSpaceType() == GOColorSpaceResource::kIndexed) {
            fIndexed = static_cast<GOIndexedSpace*>(space);
            // An indexed pixel is a single sample, however many components the base space has.
            fComponentsPerPixel = 1;
        } else {
            fComponentsPerPixel = GOImageSpaceComponentCount(space);
        }
        // No components, no pixels: refused rather than divided by.
        if (fComponentsPerPixel < 1) throw GOSimpleException(kGOCouldNotGetImageColorSpace);
    }
    // Counts bytes after unpacking: three components take 3 bytes at 4 bits, since the expander
    // gives each sample a byte of its own, and 6 bytes at 16 bits.
    fBytesPerPixel = ImgSrcBytesPerComponent(fBits) * fComponentsPerPixel;
    if (!fIndexed) fDecoder.reset(new GOImageSampleDecoder(image));
    if (fBits % 8 != 0)
        fBytes.reset(new GOImageBitExpander(image, convert));
    else
        fBytes.reset(image.GetSampleStream(convert));
}

GOImageFilterSource::~GOImageFilterSource() = default;

// Fewer than two numbers remove the key. Setting or removing one changes the number of values per
// pixel, so it has to happen before a later stage asks for that number and keeps it, as the sink
// does in its constructor.
void GOImageFilterSource::SetColorKeyMask(const GTable<int32_t>& ranges) {
    if (ranges.Count() < 2)
        fKeyRanges.reset();
    else
        fKeyRanges.reset(new GTable<int32_t>(ranges));
}

void GOImageFilterSource::GetSize(int32_t& width, int32_t& height) { fImage.GetSize(width, height); }

int32_t GOImageFilterSource::GetNumberOfComponents() {
    if (fImage.IsImageMask()) return 1;
    // Counts the components of the base space, because an indexed image delivers palette colours
    // and not indices. A colour key adds one more for the opacity.
    int32_t n = GOImageSpaceComponentCount(GetColorSpace());
    if (n < 1 && fDecoder) n = fDecoder->GetComponentCount();
    return n + (fKeyRanges ? 1 : 0);
}

// Indexed images report 8 whatever the width of their indices, as that width says nothing about
// the colours delivered.
int32_t GOImageFilterSource::GetBitsPerComponent() { return fIndexed ? 8 : fBits; }

GOColorSpaceResource* GOImageFilterSource::GetColorSpace() {
    if (fImage.IsImageMask()) return GOObjectFactory::GetInstance()->GetDeviceGraySpace();
    GOColorSpaceResource* space = fImage.GetColorSpace();
    return space ? space->GetBaseSpace() : nullptr;
}

bool GOImageFilterSource::IsImageMask() { return fImage.IsImageMask(); }

bool GOImageFilterSource::ReadPixels(GTable<double>& values, int32_t pixels) {
    values.RemoveAll();
    if (pixels <= 0) return false;
    // Caps the bytes taken in one call, so a caller may get fewer pixels than it asked for and has
    // to ask again. At least one pixel is always tried, even if it is larger than the cap.
    const int64_t limit = std::max<int64_t>(kMaxReadBytes / fBytesPerPixel, 1);
    const int32_t asked = static_cast<int32_t>(std::min<int64_t>(pixels, limit));
    ImgSrcReadFully(*fBytes, fRaw, asked * fBytesPerPixel, fChunk);
    // Samples that a decoder cut short on damage are no end of the image.
    if (fRaw.Length() < asked * fBytesPerPixel) {
        if (const int32_t damage = fBytes->DataError()) throw GSimpleException(damage);
    }
    // Bytes that do not fill a pixel are dropped: 8 bytes at 3 per pixel give 2 pixels.
    const int32_t whole = fRaw.Length() / fBytesPerPixel;
    if (whole < 1) return false;
    const int32_t perPixel = GetNumberOfComponents();
    values.Reserve(whole * perPixel);
    const uint8_t* bytes = fRaw.Data();
    if (fIndexed) {
        const int32_t baseCount = perPixel - (fKeyRanges ? 1 : 0);
        for (int32_t p = 0; p < whole; ++p, bytes += fBytesPerPixel) {
            const int32_t index = bytes[0];
            const GOColorNValue* entry = fIndexed->GetColorForIndex(index);
            // A missing or short palette entry is filled up with 0. Each pixel must yield the same
            // number of values, or all the following ones would shift.
            for (int32_t i = 0; i < baseCount; ++i)
                values.Append(entry && i < entry->GetComponents().Count() ? entry->GetComponents()[i] : 0.0);
            if (fKeyRanges) {
                const GTable<int32_t>& key = *fKeyRanges;
                // Here the key is a single pair tested against the index: with 3 5, index 4
                // becomes transparent (0) and index 6 stays opaque (1).
                values.Append(index < key[0] || index > key[1] ? 1.0 : 0.0);
            }
        }
        return true;
    }
    for (int32_t p = 0; p < whole; ++p, bytes += fBytesPerPixel) {
        const GTable<double>& decoded = fDecoder->Decode(bytes, fBytesPerPixel);
        values.AppendRange(decoded.Data(), decoded.Count());
        // The key is tested on the raw bytes and not on the decoded values, since its ranges are
        // given in sample units.
        if (fKeyRanges)
            values.Append(GOImageSampleInKeyRanges(bytes, fComponentsPerPixel, fBits, *fKeyRanges) ? 0.0 : 1.0);
    }
    return true;
}

void GOImageFilterSource::Reset() { fBytes->Rewind(); }

// --- GOIndexedSpcFilterSource ---

GOIndexedSpcFilterSource::GOIndexedSpcFilterSource(GOColorSpaceResource* space)
    : fSpace(static_cast<GOIndexedSpace*>(space)), fNext(0), fEntries(0) {
    const int32_t hival = fSpace->GetHival();
    // The highest index plus one, held between 0 and kMaxEntries: 3 gives 4 entries and -1 gives
    // none. Taking the minimum before adding 1 keeps a huge value from overflowing.
    fEntries = std::max(0, std::min(hival, GOIndexedSpace::kMaxEntries - 1) + 1);
}

void GOIndexedSpcFilterSource::GetSize(int32_t& width, int32_t& height) {
    width = fEntries;
    height = 1;
}

int32_t GOIndexedSpcFilterSource::GetNumberOfComponents() { return GOImageSpaceComponentCount(GetColorSpace()); }

GOColorSpaceResource* GOIndexedSpcFilterSource::GetColorSpace() { return fSpace->GetBaseSpace(); }

bool GOIndexedSpcFilterSource::ReadPixels(GTable<double>& values, int32_t pixels) {
    values.RemoveAll();
    if (fNext >= fEntries || pixels <= 0) return false;
    const int32_t count = GetNumberOfComponents();
    // Added in 64 bits because a caller may ask for as many as INT32_MAX pixels, which would
    // overflow once fNext is above 0.
    const int32_t end = static_cast<int32_t>(std::min<int64_t>(fEntries, static_cast<int64_t>(fNext) + pixels));
    // fNext is a member, so the next call goes on after the last entry delivered.
    for (; fNext < end; ++fNext) {
        const GOColorNValue* entry = fSpace->GetColorForIndex(fNext);
        for (int32_t i = 0; i < count; ++i)
            values.Append(entry && i < entry->GetComponents().Count() ? entry->GetComponents()[i] : 0.0);
    }
    return true;
}
