#pragma once
// Page geometry helpers: the page box kinds, rotated views of sizes, points
// and rectangles, the page's rotation and user unit as read from a file, and
// sorted page ranges.
#include <cstdint>
#include <utility>
#include <vector>

#include "Geometry.h"

namespace KvelDoc {

enum PageBoxKind : int32_t { kMediaBox = 0, kCropBox = 1, kBleedBox = 2, kTrimBox = 3, kArtBox = 4 };
constexpr int32_t kPageBoxKindCount = 5;

// {0, 1, 2, 3, 4}.
std::vector<int32_t> AllBoxKinds();
// The kind a missing box of this kind falls back to; the media box to
// itself, so every walk ends there.
int32_t FallbackBoxKind(int32_t kind);

// Angles other than 0, 90, 180 and 270 act as 0.
std::pair<int32_t, int32_t> RotateSize(int32_t angle, std::pair<int32_t, int32_t> size);
KvelObj::Point RotatePoint(int32_t angle, const KvelObj::Point& point);
KvelObj::Rectangle RotateRectangle(int32_t angle, const KvelObj::Rectangle& rectangle);

// The editor's rotation of a page whose "Rotate" is `rotate`: the angle
// turned the other way, in [0, 360) for every 32-bit input (450 gives 270).
int32_t PageRotationOfRotate(int64_t rotate);
// A "UserUnit" that is not finite or not above 0 counts as 1.
double SaneUserUnit(double unit);

using PageRange = std::pair<int32_t, int32_t>;  // [begin, end)
using PageRanges = std::vector<PageRange>;
// Inserts into the sorted ranges, merging what overlaps or touches.
void InsertRange(PageRanges& ranges, PageRange range);
// The gaps of the sorted ranges within [0, limit).
PageRanges ComplementRanges(const PageRanges& ranges, int32_t limit);

}  // namespace KvelDoc
