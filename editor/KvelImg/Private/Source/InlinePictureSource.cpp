/*
 * Loads the samples of an inline image into memory once, then serves streams and comparisons from
 * that buffer. The constructor settles the colour description and size, checks the packed and
 * expanded sizes against the picture cache's budget, reads the samples and expands palette indices
 * to colours. Streams share ownership of the buffer, so it can outlive the source. The
 * PictureSource comparisons at the end build a temporary source from the image object and compare
 * with that.
 */
#include "InlinePictureSource.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "ColorTable.h"
#include "EmbeddedPictureSource.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "ICCProfile.h"
#include "InlinePictureStream.h"
#include "PdfColorDescription.h"
#include "PictureBuffer.h"

namespace KvelImg {

namespace {

// Up to `size` bytes of the stream; true when all came.
bool ReadInlineSamples(GInStream& in, std::vector<uint8_t>& out, size_t size) {
    // Reads at most 64 KiB at a time, so memory grows with the data that really arrives and not
    // with the size the image claims. On an early end, the bytes already read stay in the output
    // for the caller to pad.
    GBuffer chunk;
    while (out.size() < size) {
        const size_t want = std::min<size_t>(size - out.size(), 1 << 16);
        const int32_t got = in.Read(chunk, static_cast<int32_t>(want));
        if (got <= 0)
            return false;
        const size_t take = std::min<size_t>(static_cast<size_t>(got), size - out.size());
        out.insert(out.end(), chunk.Data(), chunk.Data() + take);
    }
    // Even a full count is a failure when the stream reports a data error.
    return in.DataError() == 0;
}

}  // namespace

InlinePictureSource::InlinePictureSource(GOInlineImage& image) : PictureSource(false) {
    if (image.IsImageMask()) {
        fKind = kPictureGray;
        fColorChannels = 1;
        fChannelNames = {u"Black"};
    } else {
        // The content reader has already put the resources' Default spaces
        // in the place of the device spaces they stand for.
        const PdfColorDescription description(image.GetColorSpace(), nullptr);
        fKind = description.GetColorSpace();
        fColorChannels = description.GetColorChannelCount();
        fColorTable = description.GetColorTable();
        fProfile = description.GetIccProfile();
        fChannelNames = description.GetChannelNames();
    }
    fBits = image.GetBitsPerComponent();
    image.GetSize(fWidth, fHeight);
    fWidth = std::max(fWidth, 0);
    fHeight = std::max(fHeight, 0);
    GTable<GAFilter> filters;
    image.GetFilters(filters);
    fCompression = CompressionOfFilters(filters);

    // Set before the early returns below, so that fPixels is never null and an unreadable source
    // still has an empty buffer to give its streams. The local pointer is the writable way into
    // the buffer that the member sees as const.
    auto pixels = std::make_shared<std::vector<uint8_t>>();
    fPixels = pixels;
    // An Indexed image holds one index per pixel, whatever its base has.
    const int32_t components = fColorTable ? 1 : fColorChannels;
    if (fBits <= 0 || components <= 0) {
        SetUnreadable(true);
        return;
    }
    // For example, 10 pixels of 4-bit indices take 5 bytes a packed line, and 30 bytes once
    // expanded through a table of 3 components.
    const int64_t decodedLine = PackedLineSize(fBits, components, fWidth);
    const int64_t decoded = decodedLine * fHeight;
    const int64_t expandedLine =
        fColorTable ? static_cast<int64_t>(fWidth) * fColorTable->GetComponents() : decodedLine;
    const int64_t budget = PictureBufferCache::Instance().GetBudget();
    // Both sizes count, because small indices grow on expansion: a 1-bit index becomes 24 bits
    // with 3 components.
    if (decoded > budget || expandedLine * fHeight > budget) {
        SetUnreadable(true);
        return;
    }
    // Declared outside the try block so that the bytes read before an engine exception survive it.
    std::vector<uint8_t> samples;
    bool complete = false;
    try {
        std::unique_ptr<GInStream> in(image.GetSampleStream(false));
        complete = in && ReadInlineSamples(*in, samples, static_cast<size_t>(decoded));
    } catch (const GException&) {
        complete = false;
    }
    if (!complete) {
        SetUnreadable(true);
        // Padding to the full size also lets the palette loop below read every line without
        // passing the end.
        samples.resize(static_cast<size_t>(decoded), 0);
    }
    if (!fColorTable) {
        *pixels = std::move(samples);
        return;
    }
    pixels->assign(static_cast<size_t>(expandedLine * fHeight), 0);
    // Lines start on a whole byte in both buffers, so each is expanded by itself from its own
    // offset.
    for (int32_t y = 0; y < fHeight; ++y)
        fColorTable->Expand(pixels->data() + static_cast<size_t>(expandedLine) * y,
                            samples.data() + static_cast<size_t>(decodedLine) * y, fBits,
                            static_cast<size_t>(fWidth), 0);
}

InlinePictureSource::~InlinePictureSource() = default;

std::shared_ptr<PictureStream> InlinePictureSource::CreateStream() {
    // The depth comes from GetBitsPerComponent because fBits keeps the depth of the indices, while
    // an expanded buffer holds 8-bit samples.
    return std::make_shared<InlinePictureStream>(fPixels, fWidth, fHeight, fColorChannels, GetBitsPerComponent());
}

bool InlinePictureSource::IsSameAs(const PictureSource& other) const {
    const auto* o = dynamic_cast<const InlinePictureSource*>(&other);
    if (o == nullptr)
        return false;
    const bool tables =
        (!fColorTable && !o->fColorTable) || (fColorTable && o->fColorTable && *fColorTable == *o->fColorTable);
    const bool profiles = (!fProfile && !o->fProfile) || (fProfile && o->fProfile && *fProfile == *o->fProfile);
    // The same buffer is equal at once; otherwise the contents are compared byte by byte.
    const bool pixels = fPixels == o->fPixels || (fPixels && o->fPixels && *fPixels == *o->fPixels);
    return tables && profiles && pixels && fWidth == o->fWidth && fHeight == o->fHeight && fKind == o->fKind &&
           fColorChannels == o->fColorChannels && fBits == o->fBits && fCompression == o->fCompression &&
           fChannelNames == o->fChannelNames;
}

uni16string InlinePictureSource::GetChannelName(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= fChannelNames.size())
        throw std::out_of_range("no channel of this index");
    return fChannelNames[static_cast<size_t>(index)];
}

bool PictureSource::IsSameImage(GOImage& image) const {
    const EmbeddedPictureSource other(image, true);
    return IsSameAs(other);
}

bool PictureSource::IsSameInlineImage(GOInlineImage& image) const {
    // Building this source reads and expands the samples again, so a comparison can cost a whole
    // decode.
    const InlinePictureSource other(image);
    return IsSameAs(other);
}

}  // namespace KvelImg
