/*
 * Does the arithmetic of page boxes, quarter turns and page ranges. Rotations are about the
 * origin, counter-clockwise with the vertical axis up, and PageRotationOfRotate turns a file's
 * clockwise angle into that form. Ranges are half-open, sorted and disjoint, which InsertRange
 * keeps up and ComplementRanges relies on.
 */
#include "PageGeometry.h"

#include <algorithm>
#include <cmath>

namespace KvelDoc {

namespace {

// Goes through 64 bits because negating the smallest int32 would overflow.
int32_t Negate(int32_t v) { return static_cast<int32_t>(-static_cast<int64_t>(v)); }
int32_t Sum(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<int64_t>(a) + b); }

}  // namespace

std::vector<int32_t> AllBoxKinds() { return {kMediaBox, kCropBox, kBleedBox, kTrimBox, kArtBox}; }

int32_t FallbackBoxKind(int32_t kind) {
    // The chains end at the media box, which falls back to itself, so a caller's loop must stop
    // there.
    static const int32_t kFallback[kPageBoxKindCount] = {kMediaBox, kMediaBox, kCropBox, kCropBox, kCropBox};
    return kind >= 0 && kind < kPageBoxKindCount ? kFallback[kind] : kMediaBox;
}

std::pair<int32_t, int32_t> RotateSize(int32_t angle, std::pair<int32_t, int32_t> size) {
    if (angle == 90 || angle == 270) return {size.second, size.first};
    return size;
}

KvelObj::Point RotatePoint(int32_t angle, const KvelObj::Point& p) {
    switch (angle) {
        case 90: return KvelObj::Point(Negate(p.y), p.x);
        case 180: return KvelObj::Point(Negate(p.x), Negate(p.y));
        case 270: return KvelObj::Point(p.y, Negate(p.x));
        default: return p;
    }
}

KvelObj::Rectangle RotateRectangle(int32_t angle, const KvelObj::Rectangle& r) {
    switch (angle) {
        // Another corner becomes the lower left after the turn: x 10, y 20, 30 by 40 becomes x
        // -60, y 10, 40 by 30.
        case 90: return KvelObj::Rectangle(Negate(Sum(r.y, r.height)), r.x, r.height, r.width);
        case 180: return KvelObj::Rectangle(Negate(Sum(r.x, r.width)), Negate(Sum(r.y, r.height)), r.width, r.height);
        case 270: return KvelObj::Rectangle(r.y, Negate(Sum(r.x, r.width)), r.height, r.width);
        default: return r;
    }
}

int32_t PageRotationOfRotate(int64_t rotate) {
    // Reduced first, so that no input overflows and none comes out negative
    // (a negative angle would act as 0 in the rotation functions).
    const int64_t reduced = ((rotate % 360) + 360) % 360;
    // 90 gives 270 and -90 gives 90; the last remainder turns 360 back into 0.
    return static_cast<int32_t>((360 - reduced) % 360);
}

double SaneUserUnit(double unit) { return std::isfinite(unit) && unit > 0 ? unit : 1.0; }

void InsertRange(PageRanges& ranges, PageRange range) {
    // Touching ranges are merged too: adding 2-5 to 0-2 and 5-8 leaves the single range 0-8.
    auto at = std::find_if(ranges.begin(), ranges.end(), [&](const PageRange& r) { return r.second >= range.first; });
    if (at == ranges.end()) {
        ranges.push_back(range);
        return;
    }
    if (range.second < at->first) {
        ranges.insert(at, range);
        return;
    }
    at->first = std::min(at->first, range.first);
    at->second = std::max(at->second, range.second);
    auto next = at + 1;
    while (next != ranges.end() && next->first <= at->second) {
        at->second = std::max(at->second, next->second);
        ++next;
    }
    ranges.erase(at + 1, next);
}

PageRanges ComplementRanges(const PageRanges& ranges, int32_t limit) {
    // A range past the limit still ends the gap before it at the limit.
    PageRanges out;
    int32_t cursor = 0;
    // With 2-4 and 6-12 and a limit of 10, the gaps are 0-2 and 4-6.
    for (const PageRange& range : ranges) {
        if (range.first >= limit) break;
        if (range.first > cursor) out.push_back({cursor, range.first});
        cursor = std::max(cursor, range.second);
    }
    if (cursor < limit) out.push_back({cursor, limit});
    return out;
}

}  // namespace KvelDoc
