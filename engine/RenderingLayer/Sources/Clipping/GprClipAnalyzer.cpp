/*
 * Walks a clipping object as a visitor and builds its region bottom-up. Single paths and texts are
 * turned into device outlines and scan-converted, unless the manager's cache already holds their
 * region. A group's begin pushes an entry on fGroups, its members combine into that entry, and its
 * end pops the result and passes it on like a single clip's. Begins and ends must therefore nest,
 * and the outermost object's region reaches the caller only through the manager's cache.
 */
#include "GprClipAnalyzer.h"

#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOClippingObject.h"
#include "GOContext.h"
#include "GOTextClippingGroup.h"
#include "GOTypeSet.h"
#include "GprClipManager.h"
#include "GprDeviceOutlines.h"
#include "Outline.h"
#include "ScanConverter.h"
#include "ScanParams.h"

using VOZOrivu::ScanParams;
using VOZOrivu::Private::OutlineBuilder;
using VOZOrivu::Private::RessRect;

namespace {

// The tolerance of the lines that replace a clip's curves, in device pixels.
constexpr float kGprClipFlatness = 0.2f;

// The current content's space to device pixels: the content matrix of the
// walk (without the page's own matrix), then the manager's device matrix.
GMatrixBase<double> GprClipDeviceMatrix(const GprClipManager& manager) {
    GMatrixBase<double> m;
    GOContext::GetCurrentMatrix(m, 0, false);
    m.Concat(manager.GetDeviceMatrix());
    return m;
}

GprClipAnalyzer::RessHandle GprClipBoundsRegion(const RessRect& bounds) {
    // An empty rectangle gives a null handle, which stands for a region without pixels.
    if (bounds.x0 >= bounds.x1 || bounds.y0 >= bounds.y1) return GprClipAnalyzer::RessHandle();
    return VOZOrivu::Private::MakeRectRegion(bounds);
}

// The pixels of the outline, within the manager's bounds on every side (a
// converter may answer a whole rectangle beyond them).
GprClipAnalyzer::RessHandle GprClipScan(const OutlineBuilder& outline, const GprClipManager& manager,
                                        int32_t kind) {
    const ScanParams params(kind, kGprClipFlatness);
    return VOZOrivu::IntersectRegions(
        VOZOrivu::Private::ScanConvertOutline(outline.GetOutline(), manager.GetBounds(), params),
        GprClipBoundsRegion(manager.GetBounds()));
}

}  // namespace

GprClipAnalyzer::GprClipAnalyzer(GprClipManager* manager) : fManager(manager) {
    fStrategy.AddTypes(GOTypeSet(GOClippingObject::kKind));
}

GprClipAnalyzer::~GprClipAnalyzer() {
    while (fGroups.Count() > 0) fGroups.RemoveAt(fGroups.Count() - 1);
}

// The cache holds one entry, so the last call wins: a group finishes after its members and
// replaces them there, which is what lets GprClipManager::GetClipRegion find the object it started
// on.
void GprClipAnalyzer::Finish(GOClippingObject* clip, const RessHandle& region) {
    fManager->SetCachedRegion(clip, region);
    CombineIntoTop(clip, region);
}

void GprClipAnalyzer::VisitClipPath(GOClipPath* clip) {
    if (!clip) return;
    RessHandle region;
    if (!fManager->FindCachedRegion(clip, region)) {
        GMatrixBase<double> m;
        clip->GetMatrix(m);
        m.Concat(GprClipDeviceMatrix(*fManager));
        OutlineBuilder outline;
        GTable<const GBuffer*> paths;
        clip->GetPathData(paths);
        // All paths go into one outline, so the fill rule acts across them: under even-odd, the
        // overlap of two simple shapes is left out.
        for (int32_t i = 0; i < paths.Count(); ++i)
            if (paths[i]) GprAppendDevicePath(*paths[i], m, outline);
        region = GprClipScan(outline, *fManager,
                             clip->GetFillRule() == 1 ? ScanParams::kEvenOdd : ScanParams::kNonZero);
    }
    // Needed after a cache hit too, since an enclosing group still has to take in the region.
    Finish(clip, region);
}

void GprClipAnalyzer::VisitClipText(GOClipText* clip) {
    if (!clip) return;
    RessHandle region;
    if (!fManager->FindCachedRegion(clip, region)) {
        OutlineBuilder outline;
        GprAppendTextPath(*clip, GprClipDeviceMatrix(*fManager), outline);
        region = GprClipScan(outline, *fManager, ScanParams::kEvenOdd);
    }
    Finish(clip, region);
}

void GprClipAnalyzer::Push(const RessHandle& region, uint8_t mode) {
    ClipGroupEntry entry;
    entry.region = region;
    entry.mode = mode;
    fGroups.Append(entry);
}

// Uniting starts from the empty region, so a group to which no glyph clip contributes clips
// everything away.
void GprClipAnalyzer::BeginTextClippingGroup(GOTextClippingGroup*) { Push(RessHandle(), ClipGroupEntry::kUnite); }

void GprClipAnalyzer::BeginClippingGroup(GOClippingGroup*) {
    // Intersecting starts from the full bounds, so a group without members restricts nothing. With
    // bounds 0 to 100 in x, members covering 10 to 50 and 30 to 80 leave 30 to 50.
    Push(GprClipBoundsRegion(fManager->GetBounds()), ClipGroupEntry::kIntersect);
}

void GprClipAnalyzer::EndClippingGroup(GOClippingGroup* group) {
    // An end without its begin (the begin's visit failed) has no entry.
    if (fGroups.Count() == 0) return;
    const RessHandle region = fGroups[fGroups.Count() - 1].region;
    // The entry goes before Finish runs, so that the result combines into the enclosing group and
    // not into the group's own entry.
    fGroups.RemoveAt(fGroups.Count() - 1);
    Finish(group, region);
}

void GprClipAnalyzer::CombineIntoTop(GOClippingObject*, const RessHandle& region) {
    // Outside a group there is nothing to combine with; the region stays in the cache alone.
    if (fGroups.Count() == 0) return;
    ClipGroupEntry& top = fGroups[fGroups.Count() - 1];
    top.region = top.mode == ClipGroupEntry::kUnite ? VOZOrivu::UniteRegions(top.region, region)
                                                    : VOZOrivu::IntersectRegions(top.region, region);
}
