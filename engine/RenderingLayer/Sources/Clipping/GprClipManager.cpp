#include "GprClipManager.h"

#include "GOClippingObject.h"
#include "GprClipAnalyzer.h"

using VOZOrivu::Private::MakeRectRegion;

GprClipManager::GprClipManager(const GMatrixBase<double>& deviceMatrix, const RessRect& bounds)
    : fDeviceMatrix(deviceMatrix), fBounds(bounds) {
    fStack.Append(bounds.x0 < bounds.x1 && bounds.y0 < bounds.y1 ? MakeRectRegion(bounds) : RessHandle());
}

GprClipManager::~GprClipManager() {
    while (fStack.Count() > 0) fStack.RemoveAt(fStack.Count() - 1);
    fCachedRegion.reset();
    fCachedClip = nullptr;
}

GprClipManager::RessHandle GprClipManager::GetClipRegion(GOClippingObject* clip) {
    if (!clip) return GetClipInForce();
    RessHandle region;
    if (!FindCachedRegion(clip, region)) {
        ++fAnalyses;
        {
            GprClipAnalyzer analyzer(this);
            clip->Accept(analyzer);
        }
        // An analysis that failed before it reached the object's own end
        // leaves another object (or the one of an earlier element) in the
        // cache: the object then clips everything away.
        if (!FindCachedRegion(clip, region)) SetCachedRegion(clip, RessHandle());
    }
    return VOZOrivu::IntersectRegions(GetClipInForce(), region);
}

void GprClipManager::PushClip(const RessHandle& region) { fStack.Append(region); }

void GprClipManager::PopClip() {
    // The bottom entry, the raster's rectangle, stays while the manager
    // lives: every question reads the top.
    if (fStack.Count() > 1) fStack.RemoveAt(fStack.Count() - 1);
}

bool GprClipManager::FindCachedRegion(const GOClippingObject* clip, RessHandle& out) const {
    if (!clip || fCachedClip.Get() != clip) return false;
    out = fCachedRegion;
    return true;
}

void GprClipManager::SetCachedRegion(GOClippingObject* clip, const RessHandle& region) {
    fCachedClip = clip;
    fCachedRegion = region;
}
