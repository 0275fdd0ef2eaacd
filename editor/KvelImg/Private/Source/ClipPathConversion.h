#pragma once
// The clipping path of an image file, as its reader collects it, and its
// conversion into the editor's compound path.
#include <cstdint>
#include <vector>

namespace KvelObj {
class Compound;
}

namespace KvelImg {

struct ClipPathPoint {
    double x = 0;
    double y = 0;
};

// One element of a clipping path; points a kind does not use are zero.
struct ClipPathSegment {
    enum Kind : int32_t { kLine = 0, kCurve = 1, kClose = 2 };
    int32_t kind = kLine;
    ClipPathPoint start;
    ClipPathPoint end;
    ClipPathPoint control1;
    ClipPathPoint control2;
};

// A new compound owned by the caller, null for an empty list. Coordinates
// (fractions of the picture's width and height) are scaled by 100000 and
// truncated toward zero; a subpath that no close element ends is dropped.
KvelObj::Compound* ClipPathToCompound(const std::vector<ClipPathSegment>& segments);

}  // namespace KvelImg
