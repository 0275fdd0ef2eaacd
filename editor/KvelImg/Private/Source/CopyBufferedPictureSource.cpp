/*
 * Reads a picture stream once, from the top line down, and writes each line at the copy's own
 * depth to the base class's data provider. When a picture buffer is given, the same pass fills it,
 * either directly or through a box reducer that takes a band of lines at a time. The public
 * constructors all lead to one private constructor, which sizes the storage, takes over the
 * model's descriptions and then runs Copy. Names and channel infos are gathered after the last
 * line, and so is the model's unreadable state, which reading may have changed.
 */
#include "CopyBufferedPictureSource.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "BoxReducer.h"
#include "ColorTable.h"
#include "ICCProfile.h"
#include "PictureBuffer.h"
#include "SampleConverters.h"
#include "StreamConverters.h"

namespace KvelImg {

namespace {

// Returns the stream it checks, so that the test can stand inside an initialiser expression, where
// a null stream would otherwise be dereferenced.
std::shared_ptr<PictureStream> RequireCopyStream(const std::shared_ptr<PictureStream>& stream) {
    if (!stream)
        throw std::logic_error("<KvelImg::CopyBufferedPictureSource> no stream to copy");
    return stream;
}

// Evaluated as an argument of the base class's constructor, so a missing stream or a negative
// measure is refused before storage of that size is asked for. The product is taken in 64 bits,
// since height times line size can pass the 32-bit range.
int64_t CopyStorageSize(const std::shared_ptr<PictureStream>& stream, int32_t bits, int32_t colorChannels,
                        int32_t alphaChannels) {
    const int64_t channels = static_cast<int64_t>(colorChannels) + alphaChannels;
    const int32_t width = RequireCopyStream(stream)->GetWidth();
    const int32_t height = stream->GetHeight();
    if (colorChannels < 0 || alphaChannels < 0 || width < 0 || height < 0)
        throw std::logic_error("<KvelImg::CopyBufferedPictureSource> negative measures");
    // The result is dropped: the call is there to refuse a line that is too long before the total
    // is worked out.
    CheckedBytesPerLine(bits, channels, width);
    return static_cast<int64_t>(height) * PackedLineSize(bits, channels, width);
}

}  // namespace

CopyBufferedPictureSource::CopyBufferedPictureSource(PictureSource& model, int32_t bits, PictureColorSpace kind,
                                                     int32_t colorChannels, int32_t alphaChannels,
                                                     std::shared_ptr<PictureStream> stream,
                                                     std::shared_ptr<ColorTable> colorTable,
                                                     std::shared_ptr<KvelColor::ICCProfile> profile)
    : CopyBufferedPictureSource(model, bits, kind, colorChannels, alphaChannels, std::move(stream),
                                std::move(colorTable), std::move(profile), nullptr, nullptr, 1) {}

CopyBufferedPictureSource::CopyBufferedPictureSource(PictureSource& model, int32_t bits, PictureColorSpace kind,
                                                     int32_t colorChannels, int32_t alphaChannels,
                                                     std::shared_ptr<PictureStream> stream,
                                                     std::shared_ptr<ColorTable> colorTable,
                                                     std::shared_ptr<KvelColor::ICCProfile> profile,
                                                     PictureBuffer& buffer)
    : CopyBufferedPictureSource(model, bits, kind, colorChannels, alphaChannels, std::move(stream),
                                std::move(colorTable), std::move(profile), &buffer, nullptr, 1) {}

CopyBufferedPictureSource::CopyBufferedPictureSource(PictureSource& model, int32_t bits, PictureColorSpace kind,
                                                     int32_t colorChannels, int32_t alphaChannels,
                                                     std::shared_ptr<PictureStream> stream,
                                                     std::shared_ptr<ColorTable> colorTable,
                                                     std::shared_ptr<KvelColor::ICCProfile> profile,
                                                     PictureBuffer& buffer, BoxReducer& reducer, int32_t factor)
    : CopyBufferedPictureSource(model, bits, kind, colorChannels, alphaChannels, std::move(stream),
                                std::move(colorTable), std::move(profile), &buffer, &reducer, factor) {}

// The base class is initialised first, and its size argument has already refused a null stream by
// the time the members read the width and height from it.
CopyBufferedPictureSource::CopyBufferedPictureSource(PictureSource& model, int32_t bits, PictureColorSpace kind,
                                                     int32_t colorChannels, int32_t alphaChannels,
                                                     std::shared_ptr<PictureStream> stream,
                                                     std::shared_ptr<ColorTable> colorTable,
                                                     std::shared_ptr<KvelColor::ICCProfile> profile,
                                                     PictureBuffer* buffer, BoxReducer* reducer, int32_t factor)
    : BufferedPictureSource(bits, CopyStorageSize(stream, bits, colorChannels, alphaChannels)),
      fCompression(model.GetCompression()),
      fHorizontalResolution(model.GetHorizontalResolution()),
      fVerticalResolution(model.GetVerticalResolution()),
      fKind(kind),
      fColorChannels(colorChannels),
      fAlphaChannels(alphaChannels),
      fWidth(stream->GetWidth()),
      fHeight(stream->GetHeight()),
      fColorTable(std::move(colorTable)),
      fProfile(std::move(profile)) {
    // The stream may be moved only here, after the initialisers above have used it.
    Copy(model, std::move(stream), buffer, reducer, factor);
}

CopyBufferedPictureSource::~CopyBufferedPictureSource() = default;

// Checks that stream, buffer and reducer agree before the first line is read, then handles the
// picture in bands of f lines. Every line is stored, including those outside the buffer's
// rectangle; the rectangle limits only what goes to the buffer.
void CopyBufferedPictureSource::Copy(PictureSource& model, std::shared_ptr<PictureStream> stream,
                                     PictureBuffer* buffer, BoxReducer* reducer, int32_t factor) {
    const int32_t d = GetStoredBitsPerComponent();
    const int32_t n = fColorChannels + fAlphaChannels;
    const size_t w = static_cast<size_t>(fWidth);
    const size_t samples = w * static_cast<size_t>(n);
    const size_t packedSize = static_cast<size_t>(PackedLineSize(d, n, fWidth));
    // The line sizes and the offsets into a line below are worked out from n, so a stream with
    // another channel count would be read at the wrong places.
    if (stream->GetChannelCount() != n)
        throw std::logic_error("<KvelImg::CopyBufferedPictureSource> the stream's channels differ from the copy's");
    const PictureRect rect = buffer ? buffer->GetRectangle() : PictureRect{};
    // Without a reducer the factor is ignored, and a band is a single line.
    const int32_t f = reducer ? factor : 1;
    // The rectangle is half open and counts pixels of the reduced picture when there is a reducer,
    // so its limits are tested against the reduced size.
    if (buffer) {
        const int64_t levelWidth = reducer ? ReducedSize(fWidth, f) : fWidth;
        const int64_t levelHeight = reducer ? ReducedSize(fHeight, f) : fHeight;
        if (rect.x0 < 0 || rect.y0 < 0 || rect.x1 > levelWidth || rect.y1 > levelHeight || rect.x1 < rect.x0 ||
            rect.y1 < rect.y0 || buffer->GetBytesPerPixel() != n)
            throw std::logic_error("<KvelImg::CopyBufferedPictureSource> picture buffer outside the picture");
        if (reducer) {
            // The last reduced column may cover fewer than f picture pixels, hence the limit at
            // the picture's width. With f 4, width 10 and columns 1 to 3, the region is min(12,
            // 10) - 4 = 6 pixels wide.
            const int64_t regionWidth = std::min<int64_t>(static_cast<int64_t>(f) * rect.x1, fWidth) -
                                        static_cast<int64_t>(f) * rect.x0;
            if (reducer->GetFactor() != f || reducer->GetChannels() != n || reducer->GetWidth() != regionWidth ||
                reducer->GetOutputWidth() != rect.Width())
                throw std::logic_error("<KvelImg::CopyBufferedPictureSource> reducer does not fit the buffer");
        }
    }
    // The buffer takes one byte per sample, so with a buffer the lines arrive at 8 bits and are
    // packed again for storage; without one they arrive at the stored depth at once.
    stream = std::make_shared<BitToBitStreamConverter>(stream, buffer ? 8 : d);
    std::shared_ptr<DataProvider> provider = GetDataProvider();
    const size_t lineSize = static_cast<size_t>(stream->GetBytesPerLine());
    // Room for a whole band, because the reducer needs its lines together.
    std::vector<uint8_t> lines(lineSize * static_cast<size_t>(f), 0);
    std::vector<uint8_t> packed(buffer && d != 8 ? packedSize : 0);
    // Once a line fails this stays false: the stream is not asked again, and the failed line,
    // which may be partly written, and the lines after it become zeros.
    bool delivered = true;
    const auto readLine = [&](uint8_t* line) {
        if (delivered && !stream->ReadLine(line, line + lineSize))
            delivered = false;
        if (!delivered)
            std::fill(line, line + lineSize, uint8_t(0));
    };
    // Writes one line at depth d. Only the packed length goes out, not lineSize, so the storage
    // matches the size reserved by the constructor.
    const auto store = [&](const uint8_t* line) {
        if (!buffer) {
            provider->Write(line, static_cast<int64_t>(packedSize));
        } else if (d == 8) {
            provider->Write(line, static_cast<int64_t>(samples));
        } else {
            OneByteToBitConverter(d).Convert(packed.data(), line, samples);
            provider->Write(packed.data(), static_cast<int64_t>(packedSize));
        }
    };
    // Row 0 of the buffer is row y0 of the reduced picture, so this counts only the bands that
    // reach the buffer.
    int32_t reducedRow = 0;
    for (int32_t m = 0; m < fHeight; m += f) {
        // The last band may be short: a height of 10 with f 4 gives bands of 4, 4 and 2 lines.
        const int32_t k = std::min(f, fHeight - m);
        for (int32_t j = 0; j < k; ++j) {
            uint8_t* line = lines.data() + static_cast<size_t>(j) * lineSize;
            readLine(line);
            store(line);
        }
        if (!buffer)
            continue;
        if (!reducer) {
            // Here f is 1, so m is the picture's own row number. An empty rectangle copies
            // nothing.
            if (m >= rect.y0 && m < rect.y1 && rect.Width() > 0)
                std::memcpy(buffer->GetRow(m - rect.y0), lines.data() + static_cast<size_t>(rect.x0) * n,
                            static_cast<size_t>(rect.Width()) * n);
        } else if (static_cast<int64_t>(f) * rect.y0 <= m &&
                   m < std::min<int64_t>(static_cast<int64_t>(f) * rect.y1, fHeight) && rect.Width() > 0) {
            reducer->Reduce(lines.data() + static_cast<size_t>(f) * rect.x0 * n, static_cast<int64_t>(lineSize), k,
                            buffer->GetRow(reducedRow));
            ++reducedRow;
        }
    }
    TakeNames(model);
    // Asked after the pass because a model can turn unreadable while its stream is read.
    if (!delivered || model.IsUnreadable())
        SetUnreadable(true);
}

// Takes the model's own channel names when the colour space is unchanged or the change is only
// between inks and gray, which count as the same here. Otherwise the model's colour names would
// not fit, so default names of the new space are used, and only the alpha names are kept.
void CopyBufferedPictureSource::TakeNames(PictureSource& model) {
    const PictureColorSpace modelKind = model.GetColorSpace();
    const bool inkAndGray = (fKind == kPictureInks && modelKind == kPictureGray) ||
                            (fKind == kPictureGray && modelKind == kPictureInks);
    if (fKind == modelKind || inkAndGray) {
        for (int32_t i = 0; i < GetChannelCount(); ++i)
            fNames.push_back(model.GetChannelName(i));
        // Stops at the colour channels; GetChannelInfo leaves the alpha channels of such a copy to
        // the base class.
        for (int32_t i = 0; i < fColorChannels; ++i)
            fInfos.push_back(model.GetChannelInfo(i));
        return;
    }
    for (int32_t i = 0; i < fColorChannels; ++i) {
        fNames.push_back(DefaultChannelName(fKind, i));
        fInfos.emplace_back(fNames.back(), ChannelInfo::kColor);
    }
    for (int32_t j = 0; j < fAlphaChannels; ++j) {
        // The offset is the model's colour count, not the copy's: going from 3 colour channels to
        // 4, the first alpha is channel 3 of the model but channel 4 of the copy.
        fNames.push_back(model.GetChannelName(j + model.GetColorChannelCount()));
        fInfos.emplace_back(fNames.back(), ChannelInfo::kAlpha);
    }
}

uni16string CopyBufferedPictureSource::GetChannelName(int32_t index) const {
    if (index >= 0 && static_cast<size_t>(index) < fNames.size())
        return fNames[static_cast<size_t>(index)];
    // An index without a stored name goes to the base class instead of reading past the vector.
    return BufferedPictureSource::GetChannelName(index);
}

ChannelInfo CopyBufferedPictureSource::GetChannelInfo(int32_t index) const {
    if (index >= 0 && static_cast<size_t>(index) < fInfos.size())
        return fInfos[static_cast<size_t>(index)];
    return BufferedPictureSource::GetChannelInfo(index);
}

}  // namespace KvelImg
