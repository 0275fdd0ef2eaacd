/*
 * Filters the paths of a page down to square patches, turns each into a bar of one patch and
 * merges it into the bars found so far; bars with too few or too many patches are dropped at the
 * end. Size is judged after the matrix, but adjacency on the untransformed boxes, which is why two
 * bars must share a matrix to be joined. Bars hold borrowed path pointers, so the paths must
 * outlive them.
 */
#include "GOFindColorBars.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "GNumerics.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOVChangeMatrix.h"
#include "GPathBuffer.h"
#include "GTable.h"

namespace {

bool GOColorBarFinite(const GRectBase<double>& r) {
    return std::isfinite(r.left) && std::isfinite(r.bottom) && std::isfinite(r.right) && std::isfinite(r.top);
}

// The patches of `from` added to `into`, each once.
// Both lists are sorted and hold each patch once, and so is their union.
// A bar grows a patch or a few at a time: those are put in their places,
// so that a row of thousands of touching patches costs no sort per patch.
void GOColorBarUnite(std::vector<const GOPath*>& into, const std::vector<const GOPath*>& from) {
    // A short list is inserted in place by address: adding {3, 5} to {1, 3} skips 3 and appends 5.
    // A longer one takes a single linear merge.
    if (from.size() <= 8) {
        for (const GOPath* patch : from) {
            const auto at = std::lower_bound(into.begin(), into.end(), patch);
            if (at == into.end() || *at != patch) into.insert(at, patch);
        }
        return;
    }
    std::vector<const GOPath*> all;
    all.reserve(into.size() + from.size());
    std::set_union(into.begin(), into.end(), from.begin(), from.end(), std::back_inserter(all));
    into.swap(all);
}

}  // namespace

namespace GOColorBars {

bool IsSquarePatchOfSize(const GOPath& path, const GMatrixBase<double>& matrix, double minSize, double maxSize) {
    GRectBase<double> box;
    path.GetBoundingBox(box);
    if (!GOColorBarFinite(box) || box.IsInfinite()) return false;
    box.Transform(matrix);
    // Tested again because a large scale can overflow coordinates that were finite before the
    // mapping.
    if (!GOColorBarFinite(box)) return false;
    const double width = box.right - box.left;
    const double height = box.top - box.bottom;
    const GEngineTolerance tolerance = GGetEngineTolerance();
    if (!GIsEqualDouble(width, height, tolerance.tolerance, tolerance.relative)) return false;
    // Width stands for both sides here, as they were just found equal. A 5 by 5 box under a scale
    // of 3 has side 15 and passes a range of 10 to 20.
    return width <= maxSize && width >= minSize;
}

bool IsRectanglePath(const GOPath& path) {
    if (path.GetSubPathCount() != 1) return false;
    const GOSubPath* sub = path.GetSubPath(0);
    if (!sub) return false;
    int32_t kinds[6];
    int32_t count = 0;
    GPathBuffer::Iterator it(sub->GetPathData());
    while (it.Next()) {
        // A seventh element ends the scan before it could be written past the array; exactly six
        // elements fail the count tests below.
        if (count == 6) return false;
        kinds[count++] = it.Kind();
    }
    if (count == 1) return kinds[0] == GPathBuffer::kRect;
    return count == 5 && kinds[0] == GPathBuffer::kMoveTo && kinds[1] == GPathBuffer::kLineTo &&
           kinds[2] == GPathBuffer::kLineTo && kinds[3] == GPathBuffer::kLineTo && kinds[4] == GPathBuffer::kClose;
}

void CollectColorPatches(const GTable<GOVPathRecord>& paths, double minSize, double maxSize,
                         std::vector<GOVPathRecord>& out) {
    out.clear();
    for (int32_t i = 0; i < paths.Count(); ++i) {
        const GOVPathRecord& record = paths[i];
        const GOPath* path = record.path;
        if (!path || !path->IsFilled() || path->IsStroked()) continue;
        if (!IsSquarePatchOfSize(*path, record.matrix, minSize, maxSize) || !IsRectanglePath(*path)) continue;
        out.push_back(record);
        // Counts accepted patches, not paths looked at, so rejected paths do not use up the limit.
        if (static_cast<int32_t>(out.size()) >= kMaxCandidates) break;
    }
}

bool ArePatchesAdjacent(const GOColorBar& a, const GOColorBar& b) {
    // Edges are compared exactly, the gap with tolerance: boxes spanning 0 to 10 and 11 to 21 with
    // equal bottom and top form a row, since the first grows to 12.
    const bool column = a.box.left == b.box.left && a.box.right == b.box.right;
    const bool row = a.box.bottom == b.box.bottom && a.box.top == b.box.top;
    if (!column && !row) return false;
    const GRectBase<double> grown(a.box.left - kTouchDistance, a.box.bottom - kTouchDistance,
                                  a.box.right + kTouchDistance, a.box.top + kTouchDistance);
    return grown.Intersects(b.box) && GOVChangeMatrix::IsEqualMatrix(a.matrix, b.matrix);
}

void MergeIntoBars(std::vector<GOColorBar>& bars, const GOColorBar& bar) {
    // Depth first with a work list: the bars united with the new one are
    // merged in turn, each before the next, as a recursion would, without
    // a call depth that grows with the number of patches.
    std::vector<GOColorBar> work;
    work.push_back(bar);
    while (!work.empty()) {
        GOColorBar current = std::move(work.back());
        work.pop_back();
        std::vector<GOColorBar> united;
        // Backwards, so that erasing a bar leaves the indices still to come unchanged. A patch
        // between two bars gives two united bars that both contain it; when they lie in one row
        // they meet in a later round and become one, with the patch held once. At a corner, the
        // row and the column share no edge pair and stay two bars.
        for (size_t i = bars.size(); i-- > 0;) {
            if (!ArePatchesAdjacent(bars[i], current)) continue;
            GOColorBar merged;
            merged.matrix = current.matrix;
            merged.patches = std::move(bars[i].patches);
            GOColorBarUnite(merged.patches, current.patches);
            merged.box = bars[i].box;
            merged.box.Unite(current.box);
            united.push_back(std::move(merged));
            bars.erase(bars.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (united.empty()) {
            bars.push_back(std::move(current));
            continue;
        }
        // Pushed in reverse so that the first united bar is popped first. Each such round leaves
        // one bar fewer in `bars` and `work` together, so the loop ends.
        for (size_t i = united.size(); i-- > 0;) work.push_back(std::move(united[i]));
    }
}

void GroupPatchesIntoBars(const std::vector<GOVPathRecord>& patches, std::vector<GOColorBar>& bars) {
    for (const GOVPathRecord& record : patches) {
        GOColorBar bar;
        bar.matrix = record.matrix;
        bar.patches.push_back(record.path);
        // The path's own box, without the matrix, as ArePatchesAdjacent expects.
        record.path->GetBoundingBox(bar.box);
        MergeIntoBars(bars, bar);
    }
}

void RemoveBarsByPatchCount(std::vector<GOColorBar>& bars, int32_t minCount, int32_t maxCount) {
    for (size_t i = bars.size(); i-- > 0;) {
        const auto count = static_cast<int64_t>(bars[i].patches.size());
        // Both limits are inclusive: with 4 and 20, bars of 4 and of 20 patches stay and one of 3
        // goes.
        if (count < minCount || count > maxCount) bars.erase(bars.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void FindColorBars(const GTable<GOVPathRecord>& paths, double minSize, double maxSize, int32_t minCount,
                   int32_t maxCount, std::vector<GOColorBar>& bars) {
    bars.clear();
    std::vector<GOVPathRecord> patches;
    CollectColorPatches(paths, minSize, maxSize, patches);
    GroupPatchesIntoBars(patches, bars);
    RemoveBarsByPatchCount(bars, minCount, maxCount);
}

}  // namespace GOColorBars
