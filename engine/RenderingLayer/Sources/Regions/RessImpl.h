#pragma once
// Regions: sets of device pixels on the integer raster of a rendered page,
// immutable once made and shared by intrusive counts. An empty region is a
// null handle; every combining operation answers with a new reference (to
// a new region, or to an operand when the answer is that operand).
//
// Coordinates are half-open: a rectangle (x0, y0, x1, y1) holds the pixels
// x0 <= x < x1, y0 <= y < y1. Counts are not atomic: a region and all its
// handles belong to the thread that renders the page.
#include <cstdint>
#include <utility>
#include <vector>

namespace VOZOrivu {
namespace Private {

// A half-open run of pixels of one row.
struct RessSpan {
    int32_t x0;
    int32_t x1;
};

// The top of a band: its first row and the index of its first span.
struct RessBandEdge {
    int32_t y;
    int32_t firstSpan;
};

struct RessRect {
    int32_t x0;
    int32_t y0;
    int32_t x1;
    int32_t y1;
};

inline bool operator==(const RessSpan& a, const RessSpan& b) { return a.x0 == b.x0 && a.x1 == b.x1; }
inline bool operator!=(const RessSpan& a, const RessSpan& b) { return !(a == b); }
inline bool operator==(const RessBandEdge& a, const RessBandEdge& b) {
    return a.y == b.y && a.firstSpan == b.firstSpan;
}
inline bool operator==(const RessRect& a, const RessRect& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

class RessImpl;

// Owns one reference to a region, or none (the empty region).
class RessHandle {
public:
    RessHandle() = default;
    // Takes over the reference the caller holds (a region just made has 1).
    static RessHandle Adopt(RessImpl* region) { return RessHandle(region); }
    // Takes a reference of its own.
    static RessHandle Share(const RessImpl* region);

    RessHandle(const RessHandle& other);
    RessHandle(RessHandle&& other) noexcept : fRegion(other.fRegion) { other.fRegion = nullptr; }
    RessHandle& operator=(RessHandle other) noexcept {
        std::swap(fRegion, other.fRegion);
        return *this;
    }
    ~RessHandle();

    RessImpl* get() const { return fRegion; }
    RessImpl* operator->() const { return fRegion; }
    RessImpl& operator*() const { return *fRegion; }
    explicit operator bool() const { return fRegion != nullptr; }
    void reset() { RessHandle().swap(*this); }
    void swap(RessHandle& other) noexcept { std::swap(fRegion, other.fRegion); }

private:
    explicit RessHandle(RessImpl* region) : fRegion(region) {}
    RessImpl* fRegion = nullptr;
};

class RessImpl {
public:
    RessImpl(const RessImpl&) = delete;
    RessImpl& operator=(const RessImpl&) = delete;

    virtual ~RessImpl();
    // In place: it changes the region for every holder, so only the holder
    // of the sole reference may translate.
    virtual void Translate(int32_t dx, int32_t dy) = 0;
    // Same class, same box and the same pixels in the same arrangement.
    virtual bool Equals(const RessImpl& other) const = 0;
    virtual int32_t ComplexityHint() const = 0;
    // Appends the runs of row y (nothing for a row outside the region).
    virtual void AppendRowSpans(int32_t y, std::vector<RessSpan>& spans) const = 0;
    virtual bool Contains(int32_t x, int32_t y) const = 0;
    // In 64 bits: a clip of 65536 x 65536 pixels already holds 2^32.
    virtual int64_t Area() const = 0;
    // May add pixels to smooth a region built from an outline, never
    // removes any.
    virtual void Simplify();
    // The combining operations take either shape as the other operand; one
    // algebra serves both shapes, so no shape overrides them.
    virtual bool Intersects(const RessImpl& other) const;
    virtual RessHandle Intersect(const RessImpl& other) const;
    virtual RessHandle Unite(const RessImpl& other) const;
    // With keepOnlyCommonRows, the rows of this region above the other's
    // top are not part of the answer.
    virtual RessHandle Subtract(const RessImpl& other, bool keepOnlyCommonRows = false) const;
    virtual RessHandle SymmetricDifference(const RessImpl& other) const;

    const RessRect& Box() const { return fBox; }
    int32_t ReferenceCount() const { return fCount; }
    void AddReference() const { ++fCount; }
    // Destroys the region when the count falls to 0 or below.
    void DropReference() const;

    // Regions alive in the process: made and not yet destroyed.
    static long LiveCount();

protected:
    explicit RessImpl(const RessRect& box);

    mutable int32_t fCount = 1;
    RessRect fBox;
};

// A new rectangle region; the caller passes a non-empty rectangle.
RessHandle MakeRectRegion(const RessRect& rect);
// The same, from a run [x0, x1) and the rows [y0, y1) it covers: the order
// in which a span builder holds them.
RessHandle MakeRectRegionFromRun(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
// A new banded region holding copies of the arrays, as a scan builds them
// (in canonical order, but not converted to a rectangle); the caller checks
// it with checkShape.
RessHandle MakeBandedRegion(const std::vector<RessBandEdge>& edges, const std::vector<RessSpan>& spans);

// Exchanges the regions of two handles; every count stays as it was.
void SwapRegions(RessHandle& a, RessHandle& b);

}  // namespace Private

// Either handle may be empty (null): the intersection is empty then.
Private::RessHandle IntersectRegions(const Private::RessHandle& a, const Private::RessHandle& b);
// An empty operand adds nothing: the answer is the other one, shared.
Private::RessHandle UniteRegions(const Private::RessHandle& a, const Private::RessHandle& b);

}  // namespace VOZOrivu
