#pragma once
// Averages square blocks of 8-bit samples: the reduction of the picture
// pyramid (levels 1 to 4 reduce by 2, 4, 8 and 16).
#include <cstdint>
#include <memory>
#include <vector>

namespace KvelImg {

class BoxReducer {
public:
    // A factor other than 2, 4, 8 or 16, a width below 1 or a channel count
    // below 1 is refused with a std::logic_error.
    BoxReducer(int32_t factor, int32_t width, int32_t channels);
    static std::unique_ptr<BoxReducer> Create(int32_t factor, int32_t width, int32_t channels);

    // One reduced line of output width × channels bytes from `count` lines
    // (1 to the factor) of `stride` bytes from `data`; a short block repeats
    // its last line, a short last column its last pixel. Other counts are
    // refused with a std::logic_error.
    void Reduce(const uint8_t* data, int64_t stride, int32_t count, uint8_t* destination);

    int32_t GetFactor() const { return fFactor; }
    int32_t GetWidth() const { return fWidth; }
    int32_t GetChannels() const { return fChannels; }
    int32_t GetOutputWidth() const { return fOutputWidth; }

private:
    std::vector<uint16_t> fSums;
    int32_t fFactor;
    int32_t fWidth;
    int32_t fChannels;
    int32_t fOutputWidth;
};

// 1, 2, 4, 8, 16 for the levels 0 to 4; a std::logic_error otherwise.
int32_t LevelFactor(int32_t level);
// ceil(size / factor), never below 1.
int32_t ReducedSize(int32_t size, int32_t factor);

}  // namespace KvelImg
