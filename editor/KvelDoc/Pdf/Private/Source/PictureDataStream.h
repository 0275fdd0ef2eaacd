#pragma once
// A picture's pixels as engine image data: line by line, only the channels
// the image carries, in the order it wants them, packed at its bits per
// component and optionally inverted. The engine's filters read it like any
// other input stream. One input and one output line are held at a time.
#include <boost/function.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "GInStream.h"
#include "PictureSource.h"

namespace KvelDoc {

// Opens a fresh stream of the picture each time it is called.
using PictureStreamOpener = boost::function<std::shared_ptr<KvelImg::PictureStream>()>;

// Fills one output line: the bytes written, or -1 at the end of the
// picture.
class LineGetter {
public:
    virtual ~LineGetter();
    virtual int64_t GetLine(std::vector<uint8_t>& line) = 0;
    // Opens (or reopens) the picture through the opener.
    virtual void Open() = 0;
};

class DataStream : public GInStream {
public:
    // The channels are picture channel indices in output order. All the
    // picture's channels in their order pass its lines straight through; a
    // leading run of them drops the rest of each pixel; any other list
    // picks samples one by one. A channel the picture lacks, a width other
    // than the picture's, or an output line past the address space is
    // refused with std::invalid_argument or std::length_error; depths other
    // than 1, 2, 4, 8, 16 and 32 with the packer's std::logic_error.
    DataStream(const PictureStreamOpener& opener, int32_t bitsPerComponent, int32_t width, int32_t channelCount,
               const std::vector<int32_t>& channels, bool invert);
    ~DataStream() override;

    GInStream* Clone() override;
    // Up to `max` bytes; -1 when nothing comes (the end, or `max` below 1).
    int32_t Read(GBuffer& out, int32_t max) override;
    // The next bytes are the picture's first line's; what was pending of a
    // line is dropped.
    void Rewind() override;

    // 0 all channels in order, 1 a leading run, 2 picked one by one.
    int32_t GetGetterKind() const { return fKind; }

private:
    PictureStreamOpener fOpener;
    int32_t fBits;
    int32_t fWidth;
    int32_t fChannelCount;
    std::vector<int32_t> fChannels;
    bool fInvert;
    int32_t fKind = 0;
    std::vector<uint8_t> fLine;
    size_t fPosition = 0;
    size_t fPending = 0;
    std::shared_ptr<LineGetter> fGetter;
};

}  // namespace KvelDoc
