/*
 * Delivers a picture's pixels as a byte stream. The constructor sorts the wanted channels into one
 * of three kinds and builds a matching line getter, which opens the picture through the opener at
 * once, so a bad channel or width already fails there. Read then pulls one line at a time from the
 * getter into fLine and hands it out in pieces, with fPosition and fPending marking what is left.
 * Rewind reopens the picture through the same opener, and Clone builds a second stream from the
 * stored arguments.
 */
#include "PictureDataStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "GBuffer.h"
#include "SampleConverters.h"
#include "StreamConverters.h"

namespace KvelDoc {

namespace {

// (bits × channels × width + 7) / 8, refused past what a line may hold.
size_t PackedBytes(int64_t bits, int64_t channels, int64_t width) {
    if (bits < 0 || channels < 0 || width < 0) throw std::invalid_argument("a picture line of negative size");
    const int64_t packed = KvelImg::PackedLineSize(bits, channels, width);
    // The limit is that of int32_t because Read passes a line's bytes on as int32_t counts. One
    // channel of 10 pixels at 1 bit gives (10 + 7) / 8 = 2 bytes.
    if (packed < 0 || packed > std::numeric_limits<int32_t>::max())
        throw std::length_error("a picture line too long to deliver");
    return static_cast<size_t>(packed);
}

std::shared_ptr<KvelImg::PictureStream> OpenChecked(const PictureStreamOpener& opener, int32_t width) {
    std::shared_ptr<KvelImg::PictureStream> stream = opener();
    if (!stream) throw std::invalid_argument("a picture without a stream");
    // The getters size their buffers and loops from the width given by the caller, so a stream of
    // another width must not get through.
    if (stream->GetWidth() != width) throw std::invalid_argument("a picture stream of another width");
    return stream;
}

// Every channel in its order: the stream's lines as they are.
class FastLineGetter : public LineGetter {
public:
    FastLineGetter(const PictureStreamOpener& opener, int32_t width, bool invert)
        : fOpener(opener), fWidth(width), fInvert(invert) {
        Open();
    }
    void Open() override {
        fStream = OpenChecked(fOpener, fWidth);
        // The wrapper replaces the stream it reads from, so the size below is taken from what
        // ReadLine will really deliver.
        if (fInvert) fStream = std::make_shared<KvelImg::InvertColorChannelsStream>(fStream, fStream->GetChannelCount());
        fBytes = PackedBytes(fStream->GetBitsPerComponent(), fStream->GetChannelCount(), fWidth);
    }
    int64_t GetLine(std::vector<uint8_t>& line) override {
        // The stream may write longer lines than the packed size, so the buffer takes the larger
        // of the two, while only the packed bytes are reported. A negative line length counts as 0
        // before the cast to size_t.
        line.resize(std::max<size_t>(fBytes, static_cast<size_t>(std::max(fStream->GetBytesPerLine(), 0))));
        if (!fStream->ReadLine(line.data(), line.data() + line.size())) return -1;
        return static_cast<int64_t>(fBytes);
    }

private:
    PictureStreamOpener fOpener;
    int32_t fWidth;
    bool fInvert;
    std::shared_ptr<KvelImg::PictureStream> fStream;
    size_t fBytes = 0;
};

// Some channels, leading or picked: samples through 8 bits, then packed.
class ChannelLineGetter : public LineGetter {
public:
    ChannelLineGetter(const PictureStreamOpener& opener, int32_t width, int32_t bits,
                      const std::vector<int32_t>& channels, bool leading, bool invert)
        : fOpener(opener), fWidth(width), fChannels(channels), fLeading(leading), fInvert(invert), fPacker(bits) {
        fBytes = PackedBytes(bits, static_cast<int64_t>(channels.size()), width);
        Open();
    }
    void Open() override {
        fStream = std::make_shared<KvelImg::BitToBitStreamConverter>(OpenChecked(fOpener, fWidth), 8);
        fSamplesPerPixel = fStream->GetChannelCount();
        // This check also keeps the leading copy in bounds: a run 0 to k-1 passes only if k is at
        // most the samples per pixel.
        for (int32_t channel : fChannels)
            if (channel < 0 || channel >= fSamplesPerPixel) throw std::invalid_argument("a channel the picture lacks");
        fInput.resize(std::max<size_t>(PackedBytes(8, fSamplesPerPixel, fWidth),
                                       static_cast<size_t>(std::max(fStream->GetBytesPerLine(), 0))));
        fSamples.resize(fChannels.size() * static_cast<size_t>(fWidth));
    }
    int64_t GetLine(std::vector<uint8_t>& line) override {
        if (!fStream->ReadLine(fInput.data(), fInput.data() + fInput.size())) return -1;
        const size_t k = fChannels.size(), spp = static_cast<size_t>(fSamplesPerPixel);
        if (fLeading) {
            // With 4 samples per pixel and 3 wanted, pixel 2 copies input bytes 8 to 10 to samples
            // 6 to 8.
            for (size_t x = 0; x < static_cast<size_t>(fWidth); ++x)
                std::memmove(fSamples.data() + x * k, fInput.data() + x * spp, k);
        } else {
            for (size_t x = 0; x < static_cast<size_t>(fWidth); ++x)
                for (size_t i = 0; i < k; ++i)
                    fSamples[x * k + i] = fInput[x * spp + static_cast<size_t>(fChannels[i])];
        }
        // Inverting while each sample is still a whole byte works the same for every output depth.
        if (fInvert) KvelImg::InvertBytes(fSamples.data(), fSamples.size());
        line.assign(fBytes, 0);
        fPacker.Convert(line.data(), fSamples.data(), fSamples.size());
        return static_cast<int64_t>(fBytes);
    }

private:
    PictureStreamOpener fOpener;
    int32_t fWidth;
    std::vector<int32_t> fChannels;
    bool fLeading;
    bool fInvert;
    KvelImg::OneByteToBitConverter fPacker;
    std::shared_ptr<KvelImg::PictureStream> fStream;
    int32_t fSamplesPerPixel = 0;
    std::vector<uint8_t> fInput;
    std::vector<uint8_t> fSamples;
    size_t fBytes = 0;
};

}  // namespace

LineGetter::~LineGetter() = default;

DataStream::DataStream(const PictureStreamOpener& opener, int32_t bitsPerComponent, int32_t width,
                       int32_t channelCount, const std::vector<int32_t>& channels, bool invert)
    : fOpener(opener),
      fBits(bitsPerComponent),
      fWidth(width),
      fChannelCount(channelCount),
      fChannels(channels),
      fInvert(invert) {
    if (width < 0) throw std::invalid_argument("a picture of negative width");
    // The output line, checked before anything is allocated.
    PackedBytes(bitsPerComponent, static_cast<int64_t>(channels.size()), width);
    // For a picture of 4 channels, {0,1,2,3} gives kind 0, {0,1,2} kind 1, and {0,2} or {1,0} kind
    // 2.
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i] != static_cast<int32_t>(i)) fKind = 2;
    if (fKind == 0 && static_cast<int32_t>(channels.size()) != channelCount) fKind = 1;
    if (fKind == 0)
        fGetter = std::make_shared<FastLineGetter>(fOpener, width, invert);
    else
        fGetter = std::make_shared<ChannelLineGetter>(fOpener, width, bitsPerComponent, channels, fKind == 1, invert);
}

DataStream::~DataStream() = default;

// The copy opens the picture anew and starts at its first line, wherever this stream stands. The
// caller owns it.
GInStream* DataStream::Clone() { return new DataStream(fOpener, fBits, fWidth, fChannelCount, fChannels, fInvert); }

int32_t DataStream::Read(GBuffer& out, int32_t max) {
    out.SetLength(0);
    if (max <= 0) return -1;
    int32_t copied = 0;
    while (copied < max) {
        // With lines of 4 bytes and a `max` of 10, two whole lines and 2 bytes of the third are
        // copied, and the other 2 stay pending for the next call. A line of 0 bytes ends the loop
        // like the end of the picture.
        if (fPending == 0) {
            const int64_t got = fGetter->GetLine(fLine);
            if (got <= 0) break;
            fPosition = 0;
            fPending = static_cast<size_t>(got);
        }
        const size_t piece = std::min(fPending, static_cast<size_t>(max - copied));
        out.Append(fLine.data() + fPosition, static_cast<int32_t>(piece));
        fPosition += piece;
        fPending -= piece;
        copied += static_cast<int32_t>(piece);
    }
    return copied > 0 ? copied : -1;
}

void DataStream::Rewind() {
    fGetter->Open();
    fPending = 0;
    fPosition = 0;
}

}  // namespace KvelDoc
