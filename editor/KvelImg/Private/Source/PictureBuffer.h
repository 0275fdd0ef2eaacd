#pragma once
// Pixel tiles of pictures and the process-wide cache that keeps their total
// size under a budget set by the machine's memory. The cache frees tiles
// nobody else holds and evicts old tiles held only by their picture, which
// it tells so that the picture forgets them.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace KvelImg {

class PictureBuffer;

// What a tile's picture learns when the cache evicts the tile.
class PictureBufferOwner {
public:
    virtual ~PictureBufferOwner();
    virtual void BufferEvicted(PictureBuffer& buffer) = 0;
};

struct PictureRect {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;

    int32_t Width() const { return x1 - x0; }
    int32_t Height() const { return y1 - y0; }
    bool Contains(const PictureRect& other) const {
        return other.x0 >= x0 && other.y0 >= y0 && other.x1 <= x1 && other.y1 <= y1;
    }
    bool operator==(const PictureRect& other) const {
        return x0 == other.x0 && y0 == other.y0 && x1 == other.x1 && y1 == other.y1;
    }
};

// Milliseconds on the monotonic clock of the process, the clock of tile
// ages. Tests may put another clock in its place (an empty one restores it).
double PictureClock();
void SetPictureClock(std::function<double()> clock);

class PictureBuffer {
public:
    // A std::logic_error for an inverted rectangle or a negative depth.
    PictureBuffer(PictureBufferOwner* owner, const PictureRect& rectangle, int32_t bytesPerPixel);
    PictureBuffer(const PictureBuffer&) = delete;
    PictureBuffer& operator=(const PictureBuffer&) = delete;

    // Row y and pixel (x, y), counted from the buffer's corner.
    uint8_t* GetRow(int32_t y) { return fBytes.data() + static_cast<int64_t>(y) * fStride; }
    const uint8_t* GetRow(int32_t y) const { return fBytes.data() + static_cast<int64_t>(y) * fStride; }
    uint8_t* GetPixel(int32_t x, int32_t y) { return GetRow(y) + static_cast<int64_t>(x) * fBytesPerPixel; }
    const uint8_t* GetPixel(int32_t x, int32_t y) const {
        return GetRow(y) + static_cast<int64_t>(x) * fBytesPerPixel;
    }
    int64_t GetByteSize() const { return static_cast<int64_t>(fBytes.size()); }
    int64_t GetStride() const { return fStride; }
    void Touch();
    double GetLastUse() const { return fLastUse; }
    const PictureRect& GetRectangle() const { return fRectangle; }
    int32_t GetBytesPerPixel() const { return fBytesPerPixel; }
    PictureBufferOwner* GetOwner() const { return fOwner; }
    void SetOwner(PictureBufferOwner* owner) { fOwner = owner; }

    // The pixels of `rectangle` (picture coordinates of the level) from one
    // buffer to the other; a std::logic_error unless both contain it and
    // have the same depth.
    static void CopyRect(PictureBuffer& destination, const PictureBuffer& source, const PictureRect& rectangle);

    // Padded to a multiple of 16 bytes.
    static int64_t StrideOf(int32_t bytesPerPixel, int32_t width);

private:
    std::vector<uint8_t> fBytes;
    PictureBufferOwner* fOwner;
    PictureRect fRectangle;
    int32_t fBytesPerPixel;
    int64_t fStride;
    double fLastUse;
};

class PictureBufferCache {
public:
    static constexpr int64_t kMaximumCounted = 3221225472LL;
    static constexpr int64_t kMinimumBudget = 268435456LL;
    static constexpr double kTrimAge = 60000.0;

    // The process-wide cache, its budget from the total physical memory.
    static PictureBufferCache& Instance();
    // max(min(memory, 3 GiB) / 2, 256 MiB).
    static int64_t BudgetFor(uint64_t physicalMemory);

    explicit PictureBufferCache(int64_t budget);
    ~PictureBufferCache();
    PictureBufferCache(const PictureBufferCache&) = delete;
    PictureBufferCache& operator=(const PictureBufferCache&) = delete;

    std::shared_ptr<PictureBuffer> Allocate(PictureBufferOwner* owner, const PictureRect& rectangle,
                                            int32_t bytesPerPixel);
    // Frees the buffers nobody else holds, then evicts, oldest first, those
    // older than `minimumAge` held only by their picture, until `bytesWanted`
    // are freed. An owner's exception passes on, the cache left consistent.
    void Purge(double minimumAge, int64_t bytesWanted);
    void Clear();
    void Trim();
    // An owner that goes away is told nothing more: its buffers that others
    // still hold are kept without one.
    void ForgetOwner(const PictureBufferOwner* owner);

    int64_t GetBudget() const { return fBudget; }
    // Also moves the trim target; for tests that need a small cache.
    void SetBudget(int64_t budget);
    int64_t GetTrimTarget() const { return fTrimTarget; }
    int64_t GetTotal() const { return fTotal; }
    size_t GetBufferCount() const { return fBuffers.size(); }

private:
    std::shared_ptr<PictureBuffer> Make(PictureBufferOwner* owner, const PictureRect& rectangle,
                                        int32_t bytesPerPixel);

    std::vector<std::shared_ptr<PictureBuffer>> fBuffers;
    int64_t fBudget;
    int64_t fTrimTarget;
    double fTrimAge = kTrimAge;
    int64_t fTotal = 0;
    double fTimeStamp;
};

}  // namespace KvelImg
