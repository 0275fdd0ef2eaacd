#pragma once
// Turning a finished figure of the recombine sweep into database paths: its
// chains are walked into contours through their links, and the curve
// pieces the sweep had flattened are re-cut from their source curves.
#include <cstdint>

#include "KvelDB.h"
#include "Recombine.h"
#include "RecombineRecords.h"

namespace KvelSetop {

struct ContourGroup {
    // A new list of one path per kept contour, or null when none was kept.
    KvelDB::List* group = nullptr;
    // The contours' class when all share one (uniform), else 0.
    int32_t fill = 0;
    bool uniform = false;
};

// Every chain of the figure is marked visited; degenerate contours (one
// point, or a box without extent) are deleted but still take part in the
// class test. A contour that cannot be freed of crossings throws
// Private::RecombineAbort(1), the paths built so far deleted.
ContourGroup BuildContourGroup(CFigure& figure);

// Builds the group, gives the figure's chains, their edges and the figure
// back to the stores, and hands the group to TakeOutput when it is not
// empty. False, and no TakeOutput, when a contour could not be freed of
// crossings: the engine ends the run with error code 1 then, counted.
[[nodiscard]] bool EmitFigure(CFigure* figure, CRecombine::ICallBack& callBack, FigureStore& figures, ChainStore& chains,
                              EdgeStore& edges);

}  // namespace KvelSetop
