/*
 * Counts references to regions, forwards the combining operations of both shapes to the band
 * sweep, and makes the two concrete shapes. A region starts with a count of 1, which the factories
 * hand to a handle without adding to it; handle copies then add a reference and handle destructors
 * drop one. The functions on handles at the end settle empty operands first, since the members
 * need a real object on both sides.
 */
#include "RessImpl.h"

#include <atomic>

#include "RessBandSweep.h"
#include "RessImpl_MRess.h"
#include "RessImpl_Rect.h"

namespace VOZOrivu {
namespace Private {

namespace {
// Regions of several renderings may be made on different threads.
std::atomic<long> gLiveRegions{0};
}  // namespace

// The cast only lets the handle store the pointer; counting works on a const region because the
// count is mutable.
RessHandle RessHandle::Share(const RessImpl* region) {
    if (region) region->AddReference();
    return RessHandle(const_cast<RessImpl*>(region));
}

RessHandle::RessHandle(const RessHandle& other) : fRegion(other.fRegion) {
    if (fRegion) fRegion->AddReference();
}

RessHandle::~RessHandle() {
    if (fRegion) fRegion->DropReference();
}

// Relaxed order is enough: the counter guards no other data.
RessImpl::RessImpl(const RessRect& box) : fBox(box) { gLiveRegions.fetch_add(1, std::memory_order_relaxed); }

RessImpl::~RessImpl() { gLiveRegions.fetch_sub(1, std::memory_order_relaxed); }

void RessImpl::Simplify() {}

void RessImpl::DropReference() const {
    if (--fCount <= 0) delete this;
}

bool RessImpl::Intersects(const RessImpl& other) const { return RegionsIntersect(*this, other); }

RessHandle RessImpl::Intersect(const RessImpl& other) const { return IntersectRegion(*this, other); }

RessHandle RessImpl::Unite(const RessImpl& other) const { return UniteRegion(*this, other); }

RessHandle RessImpl::Subtract(const RessImpl& other, bool keepOnlyCommonRows) const {
    return SubtractRegion(*this, other, keepOnlyCommonRows);
}

RessHandle RessImpl::SymmetricDifference(const RessImpl& other) const {
    return SymmetricDifferenceRegion(*this, other);
}

long RessImpl::LiveCount() { return gLiveRegions.load(std::memory_order_relaxed); }

RessHandle MakeRectRegion(const RessRect& rect) { return RessHandle::Adopt(new RessImpl_Rect(rect)); }

RessHandle MakeRectRegionFromRun(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    return MakeRectRegion({x0, y0, x1, y1});
}

// The arrays are copied into the constructor's by-value parameters, so the caller may reuse its
// own.
RessHandle MakeBandedRegion(const std::vector<RessBandEdge>& edges, const std::vector<RessSpan>& spans) {
    return RessHandle::Adopt(new RessImpl_MRess(edges, spans));
}

void SwapRegions(RessHandle& a, RessHandle& b) { a.swap(b); }

}  // namespace Private

Private::RessHandle IntersectRegions(const Private::RessHandle& a, const Private::RessHandle& b) {
    if (!a || !b) return Private::RessHandle();
    return a->Intersect(*b);
}

// With both operands empty this returns b, itself a null handle.
Private::RessHandle UniteRegions(const Private::RessHandle& a, const Private::RessHandle& b) {
    if (a && b) return a->Unite(*b);
    return a ? a : b;
}

}  // namespace VOZOrivu
