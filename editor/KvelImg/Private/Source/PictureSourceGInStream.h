#pragma once
// A picture source read by the engine as image data: its pixels as one run
// of bytes, line after line, one byte per sample, nothing between lines.
#include <cstdint>
#include <memory>
#include <vector>

#include "GInStream.h"
#include "PictureSource.h"

namespace KvelImg {

class PictureSourceGInStream : public GInStream {
public:
    // Sources of other depths are read through a conversion to one byte per
    // sample; indexed sources keep their index values.
    explicit PictureSourceGInStream(std::shared_ptr<PictureSource> source);
    ~PictureSourceGInStream() override;

    GInStream* Clone() override;
    // The bytes from the current position, at most `max`; -1 once every
    // byte has been delivered or the source's lines end early.
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;

    // The bytes the picture's dimensions give.
    int64_t GetTotalSize() const { return fTotal; }

private:
    std::shared_ptr<PictureStream> MakeStream() const;
    bool NextLine();

    std::shared_ptr<PictureSource> fSource;
    std::shared_ptr<PictureStream> fStream;
    int32_t fWidth;
    int32_t fHeight;
    int32_t fChannels;
    std::vector<uint8_t> fLine;
    uint64_t fPosition = 0;
    int64_t fLineSize;
    int64_t fTotal;
    bool fEnded = false;
};

}  // namespace KvelImg
