/*
 * Presents an image embedded in a PDF as a picture source and delivers its samples line by line.
 * The source's constructor works out the size, colour space, palette, profile, channel names and
 * kind of transparency, and CreateStream opens a stream that relies on these. For each line the
 * stream reads the stored samples, tests the colour key, applies Decode, expands the palette and
 * lastly joins the alpha, and this order matters because the key and Decode work on stored values,
 * not on palette colours. A failure to read the image data is noted in the source that the stream
 * keeps alive.
 */
#include "EmbeddedPictureSource.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ChannelRoutines.h"
#include "ColorTable.h"
#include "GAFilter.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GOColorSpaceResource.h"
#include "GOImage.h"
#include "GOUniformColorSpace.h"
#include "ICCProfile.h"
#include "PdfColorDescription.h"

namespace KvelImg {

// Reads one unsigned sample from a packed line. Depths of whole bytes have the high byte first;
// smaller samples fill a byte from its high end and must not cross into the next byte, which holds
// for 1, 2 and 4 bits.
uint32_t GetPackedSample(const uint8_t* data, size_t index, int32_t bits) {
    if (bits % 8 == 0) {
        const uint8_t* at = data + index * static_cast<size_t>(bits / 8);
        uint32_t value = 0;
        for (int32_t i = 0; i < bits / 8; ++i)
            value = (value << 8) | at[i];
        return value;
    }
    const size_t bit = index * static_cast<size_t>(bits);
    const uint32_t byte = data[bit / 8];
    // With 2 bits and index 1 the sample starts at bit 2, so the shift is 8 - 2 - 2 = 4 and the
    // mask 3 keeps two bits.
    return (byte >> (8 - bits - static_cast<int32_t>(bit % 8))) & ((1u << bits) - 1u);
}

// The counterpart of GetPackedSample with the same layout, so a line can be changed in place
// sample by sample. Bits of the value above the depth are dropped.
void SetPackedSample(uint8_t* data, size_t index, int32_t bits, uint32_t value) {
    if (bits % 8 == 0) {
        uint8_t* at = data + index * static_cast<size_t>(bits / 8);
        // Goes from the last byte to the first, as the low byte of the value is taken off first.
        for (int32_t i = bits / 8 - 1; i >= 0; --i, value >>= 8)
            at[i] = static_cast<uint8_t>(value & 0xFF);
        return;
    }
    const size_t bit = index * static_cast<size_t>(bits);
    const int32_t shift = 8 - bits - static_cast<int32_t>(bit % 8);
    const uint32_t mask = ((1u << bits) - 1u) << shift;
    uint8_t& byte = data[bit / 8];
    // The neighbours in the byte are kept: writing 5 as the first 4-bit sample of 0xAB gives mask
    // 0xF0 and the byte 0x5B.
    byte = static_cast<uint8_t>((byte & ~mask) | ((value << shift) & mask));
}

// Keeps one lowest and highest value per component. Surplus ranges are dropped, while too few are
// refused, since MaskLine reads a pair for each component without a further test.
std::shared_ptr<ColorMask> ColorMask::Create(const std::vector<int32_t>& ranges, int32_t components) {
    if (components < 0 || ranges.size() < 2 * static_cast<size_t>(components))
        throw std::logic_error("colour-key mask with fewer ranges than components");
    auto mask = std::make_shared<ColorMask>();
    mask->fComponents = components;
    mask->fRanges.assign(ranges.begin(), ranges.begin() + 2 * components);
    return mask;
}

// Writes one alpha byte per pixel: 0 when all components lie within their ranges, both ends
// included, otherwise 255. With the range 10 to 20, a sample of 20 is masked and 21 is not. A
// depth outside 1 to 32 leaves the destination untouched.
void ColorMask::MaskLine(const uint8_t* samples, size_t pixels, int32_t bits, uint8_t* destination) const {
    if (bits < 1 || bits > 32)
        return;
    const size_t c = static_cast<size_t>(fComponents);
    for (size_t p = 0; p < pixels; ++p) {
        bool masked = true;
        for (size_t j = 0; j < c && masked; ++j) {
            // Held in 64 bits so that a 32-bit sample compares correctly with the signed ranges.
            const int64_t v = GetPackedSample(samples, p * c + j, bits);
            masked = v >= fRanges[2 * j] && v <= fRanges[2 * j + 1];
        }
        destination[p] = masked ? 0 : 255;
    }
}

// Prepares the mapping of the samples 0 to the maximum onto low to high. At 8 bits, 0 to 255 needs
// no work and 255 to 0 is a plain subtraction; other pairs take the general formula.
Decoder Decoder::Create(int32_t bits, int32_t low, int32_t high) {
    Decoder d;
    d.fBits = bits;
    // Shifting a 32-bit value by 32 is undefined, so that depth gets its maximum directly.
    d.fMaximum = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
    d.fLow = low;
    // Negative when the pair runs downwards, and 64 bits wide so that the difference cannot
    // overflow.
    d.fRange = static_cast<int64_t>(high) - static_cast<int64_t>(low);
    if (low == 0 && static_cast<uint32_t>(high) == d.fMaximum)
        d.fMode = kIdentity;
    else if (static_cast<uint32_t>(low) == d.fMaximum && high == 0)
        d.fMode = kInversion;
    else
        d.fMode = kLinear;
    return d;
}

uint32_t Decoder::Map(uint32_t value) const {
    if (fMode == kIdentity)
        return value;
    if (fMode == kInversion)
        return fMaximum - std::min(value, fMaximum);
    // At 8 bits with low 51 and high 204, the range is 153 and a sample of 100 becomes 51 + 15300
    // / 255 = 111.
    const int64_t mapped = fLow + fRange * static_cast<int64_t>(value) / static_cast<int64_t>(fMaximum);
    // Ranges past the depth (damaged Decode values) stay within it.
    return static_cast<uint32_t>(std::clamp<int64_t>(mapped, 0, fMaximum));
}

// Applies this one mapping to consecutive samples, whatever component they belong to; ReadLine
// goes sample by sample itself when the components differ.
void Decoder::MapLine(uint8_t* buffer, size_t count) const {
    if (fMode == kIdentity || count == 0 || fBits < 1 || fBits > 32)
        return;
    for (size_t i = 0; i < count; ++i)
        SetPackedSample(buffer, i, fBits, Map(GetPackedSample(buffer, i, fBits)));
}

namespace {

bool IsIndexed(GOColorSpaceResource* space) {
    return space != nullptr && space->GetColorSpaceType() == GOColorSpaceResource::kIndexed;
}

// The ranges a component's samples span when the image has no Decode: the
// index range of an Indexed space, a uniform space's own ranges, else 0 to 1.
std::vector<GORange> DefaultRanges(GOColorSpaceResource* space, int32_t components) {
    std::vector<GORange> ranges(static_cast<size_t>(components), GORange{0.0, 1.0});
    // The cast gives null for a missing space as well as for one of another type, and both keep 0
    // to 1.
    if (auto* uniform = dynamic_cast<GOUniformColorSpace*>(space)) {
        GTable<GORange> own;
        // The ranges are taken over only when their number matches, so the loop cannot read past
        // them.
        if (uniform->GetRanges(own) == components)
            for (int32_t i = 0; i < components; ++i)
                ranges[static_cast<size_t>(i)] = own[i];
    }
    return ranges;
}

// One decoder per component of the image data; empty when every component
// keeps its samples. An Indexed image's pair holds index values; every other
// space's pairs are placed within the component's default range, so that a
// sample delivered is the fraction of that range a renderer paints.
std::vector<Decoder> MakeDecoders(GOImage& image, int32_t components, int32_t bits) {
    std::vector<Decoder> decoders;
    GTable<double> decode;
    // An empty result tells ReadLine to leave the samples alone.
    if (image.IsImageMask() || !image.GetDecode(decode) || bits < 1 || bits > 16)
        return decoders;
    const double maximum = std::ldexp(1.0, bits) - 1.0;
    // Converting a double that is not finite or out of range to an integer is undefined, so such
    // values become 0 or the nearest limit first.
    const auto clampInt = [&](double v) {
        if (!std::isfinite(v))
            return 0;
        return static_cast<int32_t>(std::clamp(v, 0.0, maximum));
    };
    GOColorSpaceResource* space = image.GetColorSpace();
    if (IsIndexed(space)) {
        // The pair is already in index units, so it is only cut to whole numbers and not scaled.
        if (decode.Count() >= 2)
            decoders.push_back(Decoder::Create(bits, clampInt(std::trunc(decode[0])), clampInt(std::trunc(decode[1]))));
    } else {
        // An array without a pair for each component is ignored as a whole.
        if (decode.Count() < 2 * components)
            return decoders;
        const std::vector<GORange> ranges = DefaultRanges(space, components);
        for (int32_t j = 0; j < components; ++j) {
            const GORange& r = ranges[static_cast<size_t>(j)];
            const double span = r.max - r.min;
            // A range without extent would divide by zero below. The component gets an identity
            // decoder instead of none, because ReadLine finds decoders by their position.
            if (!(span > 0)) {
                decoders.push_back(Decoder::Create(bits, 0, static_cast<int32_t>(maximum)));
                continue;
            }
            // For a range of -128 to 127 at 8 bits, a Decode of -128 127 gives 0 and 255, which
            // changes nothing; for 0 to 1, a Decode of 1 0 gives 255 and 0, an inversion.
            const double low = std::round(maximum * (decode[2 * j] - r.min) / span);
            const double high = std::round(maximum * (decode[2 * j + 1] - r.min) / span);
            decoders.push_back(Decoder::Create(bits, clampInt(low), clampInt(high)));
        }
    }
    const bool any = std::any_of(decoders.begin(), decoders.end(),
                                 [](const Decoder& d) { return d.GetMode() != Decoder::kIdentity; });
    // If no component changes, the list is emptied to spare ReadLine the pass over each sample.
    if (!any)
        decoders.clear();
    return decoders;
}

// Falls back to one component when the mask's space is missing or does not state a usable count.
int32_t SoftMaskComponents(GOImageResource& mask) {
    GOColorSpaceResource* space = mask.GetColorSpace();
    auto* uniform = dynamic_cast<GOUniformColorSpace*>(space);
    const int32_t n = uniform ? uniform->GetComponentCount() : 0;
    return n > 0 ? n : 1;
}

// Reads `size` bytes into `line`; false when the data ends first.
bool ReadFully(GInStream& in, std::vector<uint8_t>& line, size_t size, GBuffer& chunk) {
    size_t have = 0;
    // A read may return less than asked for, so the pieces are gathered until the line is full.
    // The vector must already hold `size` bytes; it is not grown here.
    while (have < size) {
        // Pieces of at most 1 MiB keep the conversion to int32_t below within range.
        const size_t want = std::min<size_t>(size - have, 1 << 20);
        const int32_t got = in.Read(chunk, static_cast<int32_t>(want));
        if (got <= 0)
            return false;
        // Guards the line's end should the chunk hold more than was asked for.
        const size_t take = std::min<size_t>(static_cast<size_t>(got), size - have);
        std::copy_n(chunk.Data(), take, line.begin() + static_cast<std::ptrdiff_t>(have));
        have += take;
    }
    return true;
}

// Delivers the lines of one image in order, reusing its line buffers from call to call. It shares
// ownership of the source, so the source stays alive for as long as the stream does.
class OriginalStream : public PictureStream {
public:
    explicit OriginalStream(std::shared_ptr<EmbeddedPictureSource> source);

    int32_t GetWidth() const override { return fWidth; }
    int32_t GetHeight() const override { return fHeight; }
    int32_t GetChannelCount() const override { return fColorChannels + fAlphaChannels; }
    // Colour and alpha may differ in depth; the greater of the two is reported for the joined
    // samples.
    int32_t GetBitsPerComponent() const override { return std::max(fColorBits, fAlphaBits); }
    bool ReadLine(uint8_t* first, uint8_t* last) override;

private:
    std::shared_ptr<EmbeddedPictureSource> fSource;
    std::vector<Decoder> fDecoders;
    std::shared_ptr<ColorTable> fColorTable;
    std::shared_ptr<ColorMask> fColorMask;
    std::unique_ptr<GOImage> fImage;
    std::unique_ptr<GInStream> fData;
    std::unique_ptr<GInStream> fSoftMaskData;
    std::vector<uint8_t> fLine;
    std::vector<uint8_t> fSoftMaskLine;
    std::vector<uint8_t> fMaskBytes;
    std::vector<uint8_t> fExpanded;
    GBuffer fChunk;
    int32_t fWidth = 0;
    int32_t fHeight = 0;
    int32_t fBits = 0;
    // Depth of the colours delivered, which differs from fBits, the depth of the stored samples,
    // when a palette is expanded.
    int32_t fColorBits = 0;
    int32_t fAlphaBits = 0;
    int32_t fComponents = 0;
    int32_t fColorChannels = 0;
    int32_t fAlphaChannels = 0;
    size_t fBytesPerLine = 0;
    size_t fBytesPerSoftMaskLine = 0;
    int32_t fLinesRead = 0;
};

OriginalStream::OriginalStream(std::shared_ptr<EmbeddedPictureSource> source)
    : fSource(std::move(source)), fColorTable(fSource->GetColorTable()) {
    fImage.reset(new GOImage(fSource->GetImageResource()));
    fData.reset(fImage->GetSampleStream(false));
    fWidth = fSource->GetWidth();
    fHeight = fSource->GetHeight();
    fBits = fImage->GetBitsPerComponent();
    // Palette entries are expanded to one byte per component, whatever the depth of the indexes.
    fColorBits = fColorTable ? 8 : fBits;
    fComponents = fImage->GetNumberOfComponents();
    fColorChannels = fColorTable ? fColorTable->GetComponents() : fComponents;
    fDecoders = MakeDecoders(*fImage, fComponents, fBits);
    // The source announces no alpha for a soft mask whose size differs from the image's, so a mask
    // used below has lines of fWidth samples.
    if (fSource->IsWithAlpha() && fSource->GetAlphaChannelCount() > 0) {
        GSharedObject<GOImageResource> mask;
        if (fImage->HasSoftMask())
            fImage->GetSoftMask(mask);
        if (mask) {
            fSoftMaskData.reset(mask->GetStream().GetInStream(true));
            fAlphaBits = mask->GetBitsPerComponent();
            fAlphaChannels = SoftMaskComponents(*mask);
            fBytesPerSoftMaskLine =
                static_cast<size_t>(PackedLineSize(fAlphaBits, fAlphaChannels, fWidth));
        } else if (fSource->GetColorMask()) {
            // The key is used only when there is no soft mask, the same preference as in the
            // source's constructor. Its alpha is made here, one byte per pixel.
            fColorMask = fSource->GetColorMask();
            fAlphaBits = 8;
            fAlphaChannels = 1;
            fBytesPerSoftMaskLine = static_cast<size_t>(fWidth);
        }
    }
    // Refuses lines that do not fit in 32 bits before anything is allocated.
    (void)CheckedBytesPerLine(fComponents, fBits, fWidth);
    (void)GetBytesPerLine();
    fBytesPerLine = static_cast<size_t>(PackedLineSize(fBits, fComponents, fWidth));
    fLine.assign(fBytesPerLine + 4, 0);
    fSoftMaskLine.assign(fBytesPerSoftMaskLine + 4, 0);
    if (fColorMask)
        fMaskBytes.assign(static_cast<size_t>(fWidth) + 1, 0);
    if (fColorTable)
        fExpanded.assign(static_cast<size_t>(fWidth) * static_cast<size_t>(fColorChannels) + 1, 0);
}

// Fills one line with colour and, if present, alpha interleaved. False means that no line was
// delivered, either at the end of the picture or because data ran out.
bool OriginalStream::ReadLine(uint8_t* first, uint8_t* last) {
    CheckLineRange(first, last);
    // Asking beyond the last line is a normal end and does not mark the source unreadable.
    if (fLinesRead >= fHeight) {
        ++fLinesRead;
        return false;
    }
    try {
        // Missing data, a short line and an error reported by the stream count alike, as does an
        // exception: the source is marked, so that whoever copies this stream can see it
        // afterwards.
        if (!fData || !ReadFully(*fData, fLine, fBytesPerLine, fChunk) || fData->DataError() != 0) {
            fSource->SetUnreadable(true);
            return false;
        }
    } catch (const GException&) {
        fSource->SetUnreadable(true);
        return false;
    }
    const size_t width = static_cast<size_t>(fWidth);
    // The key is tested on the samples as stored, before Decode, as
    // renderers test it.
    if (fColorMask)
        fColorMask->MaskLine(fLine.data(), width, fBits, fMaskBytes.data());
    // Done before the palette is expanded, because the Decode of an Indexed image yields index
    // values.
    if (!fDecoders.empty()) {
        const size_t count = width * static_cast<size_t>(fComponents);
        // A single decoder serves all samples of the line, which avoids choosing one per sample.
        if (fDecoders.size() == 1) {
            fDecoders.front().MapLine(fLine.data(), count);
        } else {
            const size_t c = fDecoders.size();
            // Samples are interleaved by component, so i % c picks the decoder: with 3 components,
            // sample 4 belongs to the second.
            for (size_t i = 0; i < count; ++i)
                SetPackedSample(fLine.data(), i, fBits, fDecoders[i % c].Map(GetPackedSample(fLine.data(), i, fBits)));
        }
    }
    // Stays null without transparency, in which case the line is copied as it is.
    const uint8_t* alpha = nullptr;
    if (fSoftMaskData) {
        try {
            if (!ReadFully(*fSoftMaskData, fSoftMaskLine, fBytesPerSoftMaskLine, fChunk))
                return false;
        } catch (const GException&) {
            return false;
        }
        alpha = fSoftMaskLine.data();
    } else if (fColorMask) {
        alpha = fMaskBytes.data();
    }
    const uint8_t* color = fLine.data();
    if (fColorTable) {
        // No extra bytes are left between the pixels here, since the alpha is joined from its own
        // line further down.
        fColorTable->Expand(fExpanded.data(), fLine.data(), fBits, width, 0);
        color = fExpanded.data();
    }
    if (alpha == nullptr) {
        // Only the packed length is copied; the line buffers are longer than that.
        const size_t bytes = static_cast<size_t>(PackedLineSize(fColorBits, fColorChannels, fWidth));
        std::copy_n(color, bytes, first);
    } else {
        InterleaveChannels(color, fColorBits, fColorChannels, alpha, fAlphaBits, fAlphaChannels, width, first, false);
    }
    ++fLinesRead;
    return true;
}

int32_t CompressionOf(GOImage& image) {
    GTable<GAFilter> filters;
    image.GetFilters(filters);
    return CompressionOfFilters(filters);
}

}  // namespace

// The first DCTDecode (1) or JPXDecode (2) in the list decides, and filters of other kinds before
// it are passed over. Without either the result is 0.
int32_t CompressionOfFilters(const GTable<GAFilter>& filters) {
    for (int32_t i = 0; i < filters.Count(); ++i) {
        const GBuffer& name = GAFilter::GetNameOfType(filters[i].GetType());
        if (name == GBuffer("DCTDecode"))
            return 1;
        if (name == GBuffer("JPXDecode"))
            return 2;
    }
    return 0;
}

// Settles everything that the streams and comparisons rely on later. Only the image's resource is
// kept, not the GOImage itself, from which each stream makes a new one.
EmbeddedPictureSource::EmbeddedPictureSource(GOImage& image, bool withAlpha)
    : PictureSource(false), fWithAlpha(withAlpha), fImage(image.GetImageResource()) {
    image.GetSize(fWidth, fHeight);
    // Negative sizes become 0, giving an empty picture.
    fWidth = std::max(fWidth, 0);
    fHeight = std::max(fHeight, 0);
    // An image mask carries no colour space to describe, so it counts as a single gray channel
    // without palette or profile.
    if (image.IsImageMask()) {
        fKind = kPictureGray;
        fColorChannels = 1;
        fChannelNames = {u"Black"};
    } else {
        GOColorSpaceResource* space = image.GetColorSpace();
        // The content reader has already put the resources' Default spaces
        // in the place of the device spaces they stand for.
        const PdfColorDescription description(space, nullptr);
        fKind = description.GetColorSpace();
        fColorTable = description.GetColorTable();
        fColorChannels = description.GetColorChannelCount();
        fProfile = description.GetIccProfile();
        fChannelNames = description.GetChannelNames();
        GTable<int32_t> key;
        if (withAlpha && image.HasColorKeyMask() && image.GetColorKeyMask(key)) {
            // For an Indexed image the key tests the stored index, one value per pixel, although
            // fColorChannels counts the palette's components.
            const int32_t tested = IsIndexed(space) ? 1 : fColorChannels;
            // A damaged array without a pair for every tested component
            // masks nothing.
            if (tested > 0 && key.Count() >= 2 * tested)
                fColorMask = ColorMask::Create(std::vector<int32_t>(key.Data(), key.Data() + key.Count()), tested);
        }
    }
    fBits = image.GetBitsPerComponent();
    if (withAlpha) {
        GSharedObject<GOImageResource> mask;
        if (image.HasSoftMask())
            image.GetSoftMask(mask);
        if (mask) {
            int32_t w = 0, h = 0;
            mask->GetSize(w, h);
            // A soft mask of another size gives no alpha channel, and a colour key does not take
            // its place.
            if (w == fWidth && h == fHeight) {
                fAlphaChannels = 1;
                fChannelNames.push_back(u"Alpha");
                // The depth must suit both parts: an 8-bit image with a 16-bit mask is described
                // as 16 bits.
                fBits = std::max(fBits, mask->GetBitsPerComponent());
            }
        } else if (fColorMask) {
            fAlphaChannels = 1;
            fChannelNames.push_back(u"Alpha");
        }
    }
    fCompression = CompressionOf(image);
}

EmbeddedPictureSource::~EmbeddedPictureSource() = default;

// The source must already be owned by a shared_ptr, as shared_from_this requires.
std::shared_ptr<PictureStream> EmbeddedPictureSource::CreateStream() {
    return std::make_shared<OriginalStream>(shared_from_this());
}

// Holds only for two embedded sources over the same PDF object whose derived descriptions agree
// too; one object can be described differently, for example with and without alpha.
bool EmbeddedPictureSource::IsSameAs(const PictureSource& other) const {
    const auto* o = dynamic_cast<const EmbeddedPictureSource*>(&other);
    if (o == nullptr || !fImage || !o->fImage || !fImage->GetObject().IsSameObject(o->fImage->GetObject()))
        return false;
    // Each source may hold its own palette object, so the contents are compared, and two missing
    // palettes are equal. Profiles are treated the same way.
    const bool tables = (!fColorTable && !o->fColorTable) ||
                        (fColorTable && o->fColorTable && *fColorTable == *o->fColorTable);
    const bool profiles = (!fProfile && !o->fProfile) || (fProfile && o->fProfile && *fProfile == *o->fProfile);
    return tables && profiles && fWidth == o->fWidth && fHeight == o->fHeight && fKind == o->fKind &&
           fColorChannels == o->fColorChannels && fAlphaChannels == o->fAlphaChannels && fBits == o->fBits &&
           fCompression == o->fCompression && fChannelNames == o->fChannelNames;
}

uni16string EmbeddedPictureSource::GetChannelName(int32_t index) const {
    // Alpha has a name only if the constructor added one, so its index is refused for a source
    // without alpha.
    if (index < 0 || static_cast<size_t>(index) >= fChannelNames.size())
        throw std::out_of_range("no channel of this index");
    return fChannelNames[static_cast<size_t>(index)];
}

}  // namespace KvelImg
