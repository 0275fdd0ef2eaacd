#pragma once
// Recognition of printers' colour bars: rows or columns of small, equally
// sized, filled square patches drawn under one matrix. From the paths of a
// page it keeps the filled, unstroked squares of a size range, joins the
// patches that touch and share an edge line into bars and keeps the bars
// with a plausible number of patches.
#include <cstdint>
#include <vector>

#include "GMatrixBase.h"
#include "GRectBase.h"
#include "GOVCollectVisitors.h"

class GOPath;

struct GOColorBar {
    // The matrix from the patches' content into page space.
    GMatrixBase<double> matrix;
    // Each patch once; the order carries no meaning.
    std::vector<const GOPath*> patches;
    // The union of the patches' own boxes (before the matrix).
    GRectBase<double> box;
};

namespace GOColorBars {

// How far apart two patches of a bar may lie.
constexpr double kTouchDistance = 2.0;
// Beyond this many patch candidates on one page the rest are not looked at,
// so that a page of thousands of squares costs a bounded amount of work.
constexpr int32_t kMaxCandidates = 10000;

// Fills `bars` (emptied first) with the bars among `paths` whose patches
// are from `minSize` to `maxSize` wide and whose patch count lies from
// `minCount` to `maxCount`.
void FindColorBars(const GTable<GOVPathRecord>& paths, double minSize, double maxSize, int32_t minCount,
                   int32_t maxCount, std::vector<GOColorBar>& bars);

// The steps, each on its own for the tests.
void CollectColorPatches(const GTable<GOVPathRecord>& paths, double minSize, double maxSize,
                         std::vector<GOVPathRecord>& out);
// The box of the path mapped through `matrix` is a finite square (within
// the engine tolerance) of a side from `minSize` to `maxSize`.
bool IsSquarePatchOfSize(const GOPath& path, const GMatrixBase<double>& matrix, double minSize, double maxSize);
// One sub-path of either one rectangle or a move, three lines and a close.
bool IsRectanglePath(const GOPath& path);
void GroupPatchesIntoBars(const std::vector<GOVPathRecord>& patches, std::vector<GOColorBar>& bars);
// Unites `bar` with every bar of `bars` it touches, and the united bars
// again with the bars they touch, until nothing touches; a bar that
// touches none is appended.
void MergeIntoBars(std::vector<GOColorBar>& bars, const GOColorBar& bar);
// Same matrix; same left and right or same bottom and top (exactly); and
// the boxes no more than the touch distance apart.
bool ArePatchesAdjacent(const GOColorBar& a, const GOColorBar& b);
void RemoveBarsByPatchCount(std::vector<GOColorBar>& bars, int32_t minCount, int32_t maxCount);

}  // namespace GOColorBars
