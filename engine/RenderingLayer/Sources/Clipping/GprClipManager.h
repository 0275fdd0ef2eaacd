#pragma once
// The clip in force while one content (a page, a transparency group's form,
// a tiling-pattern cell) is rendered into its raster: on which device pixels
// may an element put colour? Its own clip, turned into a region by the clip
// analyser, intersected with the top of a stack of regions that the blender
// pushes for the forms it enters. The region of the clipping object
// analysed last is kept, as consecutive elements usually share their clip.
//
// A null region handle is the empty region: nothing may be painted there.
#include <cstdint>

#include "GMatrixBase.h"
#include "GSharedObject.h"
#include "GTable.h"
#include "RessImpl.h"

class GOClippingObject;

class GprClipManager {
public:
    using RessHandle = VOZOrivu::Private::RessHandle;
    using RessRect = VOZOrivu::Private::RessRect;

    // The stack starts with the rectangle of the bounds (empty bounds: the
    // empty region).
    GprClipManager(const GMatrixBase<double>& deviceMatrix, const RessRect& bounds);
    virtual ~GprClipManager();
    GprClipManager(const GprClipManager&) = delete;
    GprClipManager& operator=(const GprClipManager&) = delete;

    const GMatrixBase<double>& GetDeviceMatrix() const { return fDeviceMatrix; }
    const RessRect& GetBounds() const { return fBounds; }

    // Where an element with this clip may paint (null: nowhere); without a
    // clip, the clip in force. A clipping object whose analysis failed counts
    // as analysed, with the empty region.
    RessHandle GetClipRegion(GOClippingObject* clip);
    // The blender pushes regions already intersected with the clip in force.
    void PushClip(const RessHandle& region);
    // Nothing when only the bottom entry is left.
    void PopClip();
    const RessHandle& GetClipInForce() const { return fStack[fStack.Count() - 1]; }
    int32_t GetStackDepth() const { return fStack.Count(); }

    // True, with its region (possibly null), when the object is the cached one.
    bool FindCachedRegion(const GOClippingObject* clip, RessHandle& out) const;
    void SetCachedRegion(GOClippingObject* clip, const RessHandle& region);
    // How many clipping objects this manager has analysed.
    int64_t GetAnalysisCount() const { return fAnalyses; }

private:
    GSharedObject<GOClippingObject> fCachedClip;
    RessHandle fCachedRegion;
    GTable<RessHandle> fStack;
    GMatrixBase<double> fDeviceMatrix;
    RessRect fBounds;
    int64_t fAnalyses = 0;
};
