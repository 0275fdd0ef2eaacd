/*
 * Presents a picture as one run of bytes, a byte per sample, with no padding between lines.
 * MakeStream brings the source's lines to 8 bits, NextLine loads one of them into the line buffer,
 * and Read copies pieces from it into the caller's buffer. The position decides when a new line is
 * due, so position, stream and line buffer must advance together; Rewind restarts them from the
 * first line.
 */
#include "PictureSourceGInStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "ChannelRoutines.h"
#include "GBuffer.h"
#include "StreamConverters.h"

namespace KvelImg {

namespace {

// Index values of an indexed picture widened to a byte without scaling, so
// that they still name the same palette entries.
class IndexToByteStream : public PictureStream {
public:
    // The sizes are read through fStream, since the parameter has been moved from. fStream must
    // therefore stay declared before fSamples and fPacked.
    explicit IndexToByteStream(std::shared_ptr<PictureStream> stream)
        : fStream(std::move(stream)),
          fSamples(static_cast<size_t>(std::max(fStream->GetWidth(), 0)) *
                   static_cast<size_t>(std::max(fStream->GetChannelCount(), 0))),
          fPacked(static_cast<size_t>(fStream->GetBytesPerLine())) {}

    int32_t GetWidth() const override { return fStream->GetWidth(); }
    int32_t GetHeight() const override { return fStream->GetHeight(); }
    int32_t GetChannelCount() const override { return fStream->GetChannelCount(); }
    // Reporting 8 bits also makes the inherited GetBytesPerLine describe the widened line, while
    // fPacked keeps the size of the narrower one.
    int32_t GetBitsPerComponent() const override { return 8; }
    bool ReadLine(uint8_t* first, uint8_t* last) override {
        CheckLineRange(first, last);
        if (!fStream->ReadLine(fPacked.data(), fPacked.data() + fPacked.size()))
            return false;
        RaiseBitDepth(fPacked.data(), fStream->GetBitsPerComponent(), first, 8, fSamples, true);
        return true;
    }

private:
    std::shared_ptr<PictureStream> fStream;
    size_t fSamples;
    std::vector<uint8_t> fPacked;
};

}  // namespace

PictureSourceGInStream::PictureSourceGInStream(std::shared_ptr<PictureSource> source) : fSource(std::move(source)) {
    if (!fSource)
        throw std::logic_error("<KvelImg::PictureSourceGInStream> no source");
    fStream = MakeStream();
    fWidth = fSource->GetWidth();
    fHeight = fSource->GetHeight();
    fChannels = fSource->GetChannelCount();
    if (fWidth < 0 || fHeight < 0 || fChannels < 0)
        throw std::logic_error("<KvelImg::PictureSourceGInStream> negative measures");
    // Counts sample bytes only. A line of 5 pixels and 3 channels is 15 bytes here, though a
    // stream with the default line size asks for 16; the buffer takes the larger of the two.
    fLineSize = int64_t(fWidth) * fChannels;
    fTotal = fLineSize * fHeight;
    fLine.resize(static_cast<size_t>(std::max<int64_t>(fStream->GetBytesPerLine(), fLineSize)));
}

PictureSourceGInStream::~PictureSourceGInStream() = default;

std::shared_ptr<PictureStream> PictureSourceGInStream::MakeStream() const {
    auto stream = fSource->CreateStream();
    if (!stream)
        throw std::logic_error("<KvelImg::PictureSourceGInStream> no stream");
    const int32_t bits = stream->GetBitsPerComponent();
    if (bits == 8)
        return stream;
    // Palette indices must keep their value: a 4-bit index 5 scaled to the full byte range would
    // become 85 and name another entry.
    if (fSource->GetColorTable() && bits < 8)
        return std::make_shared<IndexToByteStream>(std::move(stream));
    return std::make_shared<BitToOneByteStreamConverter>(std::move(stream));
}

// The copy shares the source but has its own stream, and starts at the first byte whatever this
// one's position is.
GInStream* PictureSourceGInStream::Clone() { return new PictureSourceGInStream(fSource); }

// The end is remembered, so later reads stop at once until Rewind clears it.
bool PictureSourceGInStream::NextLine() {
    if (!fStream->ReadLine(fLine.data(), fLine.data() + fLine.size()))
        fEnded = true;
    return !fEnded;
}

// Returns the number of bytes delivered, or -1 when there are none. With 15-byte lines and a `max`
// of 20, it copies 15 bytes, then 5 of the next line; the following call resumes at offset 5 from
// the line still buffered.
int32_t PictureSourceGInStream::Read(GBuffer& out, int32_t max) {
    out.SetLength(0);
    const uint64_t total = static_cast<uint64_t>(fTotal);
    if (max <= 0 || fEnded || fPosition >= total)
        return -1;
    const int32_t wanted = static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(max), total - fPosition));
    out.SetLength(wanted);
    // Cannot be zero here: an empty picture has a total of 0 and has already returned.
    const uint64_t lineSize = static_cast<uint64_t>(fLineSize);
    int32_t copied = 0;
    while (copied < wanted) {
        const uint64_t offset = fPosition % lineSize;
        // A stream that ends before its height ends the data here: its line
        // buffer holds the last line, not this one.
        if (offset == 0 && !NextLine())
            break;
        const int32_t piece = static_cast<int32_t>(std::min<uint64_t>(lineSize - offset, uint64_t(wanted - copied)));
        std::memcpy(out.Data() + copied, fLine.data() + offset, static_cast<size_t>(piece));
        copied += piece;
        fPosition += static_cast<uint64_t>(piece);
    }
    // Cuts the length back to what was copied when the stream ended early.
    out.SetLength(copied);
    return copied > 0 ? copied : -1;
}

void PictureSourceGInStream::Rewind() {
    // Streams only run forward, so going back takes a new one. The line buffer can stay as it is,
    // because position 0 loads a line before anything is copied.
    fStream = MakeStream();
    fPosition = 0;
    fEnded = false;
}

}  // namespace KvelImg
