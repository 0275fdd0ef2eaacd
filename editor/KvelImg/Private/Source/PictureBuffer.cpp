/*
 * Holds pixel tiles and bounds the memory they take. An allocation that would pass the budget
 * first purges the cache: tiles nobody else holds go at once, then the least recently used ones
 * that have at most one other holder, whose owner is told of it. Use counts of the shared pointers
 * decide what may go, so an extra reference held anywhere protects a tile. Ages are measured
 * against the time stamp of the last allocation or trim and not against the present moment.
 */
#include "PictureBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "Clock.h"
#include "GProcessInfo.h"

namespace KvelImg {

namespace {

std::function<double()>& ClockOverride() {
    // A local static exists from its first use on, whatever the order in which other statics are
    // set up. An empty function means the process clock.
    static std::function<double()> clock;
    return clock;
}

// The base clock wraps after about 49 days; ages must keep growing.
double MonotonicMilliseconds() {
    static uint32_t last = 0;
    static uint64_t wraps = 0;
    const uint32_t now = KvelSys::GetMilliseconds();
    // A reading below the last one means the 32-bit counter has started over. After 4294967290 a
    // reading of 5 gives 4294967301, which is 11 ms later.
    if (now < last)
        ++wraps;
    last = now;
    return static_cast<double>((wraps << 32) + now);
}

}  // namespace

double PictureClock() {
    const std::function<double()>& clock = ClockOverride();
    return clock ? clock() : MonotonicMilliseconds();
}

void SetPictureClock(std::function<double()> clock) { ClockOverride() = std::move(clock); }

PictureBufferOwner::~PictureBufferOwner() = default;

int64_t PictureBuffer::StrideOf(int32_t bytesPerPixel, int32_t width) {
    // Rounds up to 16 after multiplying in 64 bits: 10 pixels of 3 bytes need 30 and get 32.
    return (static_cast<int64_t>(bytesPerPixel) * width + 15) / 16 * 16;
}

PictureBuffer::PictureBuffer(PictureBufferOwner* owner, const PictureRect& rectangle, int32_t bytesPerPixel)
    : fOwner(owner), fRectangle(rectangle), fBytesPerPixel(bytesPerPixel) {
    if (rectangle.x1 < rectangle.x0 || rectangle.y1 < rectangle.y0 || bytesPerPixel < 0)
        throw std::logic_error("<KvelImg::PictureBuffer> invalid rectangle or depth");
    fStride = StrideOf(bytesPerPixel, static_cast<int32_t>(static_cast<int64_t>(rectangle.x1) - rectangle.x0));
    // The bytes start as zero. Allocate computes the same product beforehand to make room, so the
    // two must stay in step.
    fBytes.resize(static_cast<size_t>(static_cast<int64_t>(rectangle.Height()) * fStride));
    fLastUse = PictureClock();
}

void PictureBuffer::Touch() { fLastUse = PictureClock(); }

void PictureBuffer::CopyRect(PictureBuffer& destination, const PictureBuffer& source, const PictureRect& rectangle) {
    if (rectangle.x1 < rectangle.x0 || rectangle.y1 < rectangle.y0 || !destination.fRectangle.Contains(rectangle) ||
        !source.fRectangle.Contains(rectangle) || destination.fBytesPerPixel != source.fBytesPerPixel)
        throw std::logic_error("<KvelImg::PictureBuffer> CopyRect outside the buffers");
    const size_t bytes = static_cast<size_t>(rectangle.Width()) * static_cast<size_t>(source.fBytesPerPixel);
    // An empty buffer may have a null data pointer, which memcpy must not get even for zero bytes.
    if (bytes == 0)
        return;
    // The rectangle is in level coordinates while GetPixel counts from a buffer's own corner, so
    // each side subtracts its own origin. Going row by row also allows different strides.
    for (int32_t y = rectangle.y0; y < rectangle.y1; ++y)
        std::memcpy(destination.GetPixel(rectangle.x0 - destination.fRectangle.x0, y - destination.fRectangle.y0),
                    source.GetPixel(rectangle.x0 - source.fRectangle.x0, y - source.fRectangle.y0), bytes);
}

int64_t PictureBufferCache::BudgetFor(uint64_t physicalMemory) {
    // The limit is applied before the cast, so a huge size cannot turn negative. With 8 GiB, 3 GiB
    // count and the budget is 1.5 GiB; with 0, when no process information exists, it is 256 MiB.
    const int64_t counted = static_cast<int64_t>(std::min<uint64_t>(physicalMemory, kMaximumCounted));
    return std::max<int64_t>(counted / 2, kMinimumBudget);
}

PictureBufferCache& PictureBufferCache::Instance() {
    static PictureBufferCache cache(
        BudgetFor(GProcessInfo::Instance() ? GProcessInfo::Instance()->GetTotalPhysicalMemory() : 0));
    return cache;
}

PictureBufferCache::PictureBufferCache(int64_t budget)
    : fBudget(0), fTrimTarget(0), fTimeStamp(PictureClock()) {
    SetBudget(budget);
}

PictureBufferCache::~PictureBufferCache() = default;

void PictureBufferCache::SetBudget(int64_t budget) {
    fBudget = budget;
    // Trimming aims at three quarters of the budget, which leaves room for new tiles before the
    // next purge: 1 GiB gives 768 MiB.
    fTrimTarget = static_cast<int64_t>(0.75 * static_cast<double>(budget));
}

std::shared_ptr<PictureBuffer> PictureBufferCache::Make(PictureBufferOwner* owner, const PictureRect& rectangle,
                                                        int32_t bytesPerPixel) {
    return std::make_shared<PictureBuffer>(owner, rectangle, bytesPerPixel);
}

std::shared_ptr<PictureBuffer> PictureBufferCache::Allocate(PictureBufferOwner* owner, const PictureRect& rectangle,
                                                            int32_t bytesPerPixel) {
    // Checked before the size is computed, so that a negative size never enters the sums below.
    if (rectangle.x1 < rectangle.x0 || rectangle.y1 < rectangle.y0 || bytesPerPixel < 0)
        throw std::logic_error("<KvelImg::PictureBuffer> invalid rectangle or depth");
    const int64_t size =
        static_cast<int64_t>(rectangle.Height()) *
        PictureBuffer::StrideOf(bytesPerPixel, static_cast<int32_t>(static_cast<int64_t>(rectangle.x1) - rectangle.x0));
    // Asks only for the excess. Age 0 spares tiles used at or after the time stamp, and the
    // allocation goes ahead even when too little was freed, so the total can exceed the budget.
    if (fTotal + size > fBudget)
        Purge(0.0, fTotal + size - fBudget);
    std::shared_ptr<PictureBuffer> buffer;
    try {
        buffer = Make(owner, rectangle, bytesPerPixel);
    } catch (const std::bad_alloc&) {
        // The lowest double lets any age pass, so whatever can be evicted goes before the one
        // retry. If that fails too, its exception reaches the caller.
        Purge(std::numeric_limits<double>::lowest(), fTotal);
        buffer = Make(owner, rectangle, bytesPerPixel);
    } catch (const std::length_error&) {
        Purge(std::numeric_limits<double>::lowest(), fTotal);
        buffer = Make(owner, rectangle, bytesPerPixel);
    }
    fBuffers.push_back(buffer);
    fTotal += buffer->GetByteSize();
    fTimeStamp = buffer->GetLastUse();
    return buffer;
}

void PictureBufferCache::Purge(double minimumAge, int64_t bytesWanted) {
    // Buffers nobody else holds go first, without sorting.
    auto unused = std::remove_if(fBuffers.begin(), fBuffers.end(), [&](const std::shared_ptr<PictureBuffer>& b) {
        // A count of 1 is the cache's own reference. These tiles go whatever their age and even
        // when no bytes are wanted, and no owner is told.
        if (b.use_count() != 1)
            return false;
        fTotal -= b->GetByteSize();
        bytesWanted -= b->GetByteSize();
        return true;
    });
    fBuffers.erase(unused, fBuffers.end());
    if (bytesWanted <= 0)
        return;
    // Oldest first, so the loop below can stop at the first tile that is too young.
    std::stable_sort(fBuffers.begin(), fBuffers.end(),
                     [](const std::shared_ptr<PictureBuffer>& a, const std::shared_ptr<PictureBuffer>& b) {
                         return a->GetLastUse() < b->GetLastUse();
                     });
    // Evicted entries are left empty and swept out at the end, also when an
    // owner throws.
    struct Sweep {
        std::vector<std::shared_ptr<PictureBuffer>>& buffers;
        ~Sweep() { buffers.erase(std::remove(buffers.begin(), buffers.end(), nullptr), buffers.end()); }
    } sweep{fBuffers};
    for (std::shared_ptr<PictureBuffer>& slot : fBuffers) {
        // With a time stamp of 100000 and a minimum age of 60000, a tile last used at 30000 goes
        // and one last used at 50000 ends the loop.
        if (bytesWanted <= 0 || fTimeStamp - slot->GetLastUse() <= minimumAge)
            break;
        // The cache and the picture's tile list; any further holder keeps it.
        if (slot.use_count() > 2)
            continue;
        // The local reference keeps the tile alive while its owner is told. Slot and total are
        // settled before that call, so an exception leaves them right. The owner must not add to
        // or purge the cache from within the call, as this loop is still walking fBuffers.
        std::shared_ptr<PictureBuffer> victim = std::move(slot);
        slot.reset();
        fTotal -= victim->GetByteSize();
        bytesWanted -= victim->GetByteSize();
        if (PictureBufferOwner* owner = victim->GetOwner())
            owner->BufferEvicted(*victim);
    }
}

void PictureBufferCache::Clear() {
    Purge(std::numeric_limits<double>::lowest(), fTotal);
    // Tiles with further holders survive the purge; the cache lets go of them here without telling
    // their owner, and they live on until those holders release them.
    fBuffers.clear();
    fTotal = 0;
}

// Tiles keep a plain pointer to their owner, so an owner must call this before it is destroyed.
void PictureBufferCache::ForgetOwner(const PictureBufferOwner* owner) {
    for (const std::shared_ptr<PictureBuffer>& buffer : fBuffers)
        if (buffer->GetOwner() == owner)
            buffer->SetOwner(nullptr);
}

void PictureBufferCache::Trim() {
    // Below the target the amount is negative, and only tiles without another holder go. The stamp
    // is renewed afterwards, so this purge still measures ages from the previous one.
    Purge(fTrimAge, fTotal - fTrimTarget);
    fTimeStamp = PictureClock();
}

}  // namespace KvelImg
