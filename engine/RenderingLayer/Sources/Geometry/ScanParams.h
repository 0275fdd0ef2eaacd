#pragma once
// How an outline becomes pixels: filled under the non-zero or even-odd rule,
// or stroked with a pen, and how close lines must follow its curves.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "GTable.h"

namespace VOZOrivu {

// A stroke's graphics-state values, normalised once and then shared,
// unchanged, by every copy of the scan parameters that carry them.
struct StrokeParams {
    // User space to device space: x' = a x + c y + e, y' = b x + d y + f.
    std::array<double, 6> matrix{{1, 0, 0, 1, 0, 0}};
    float halfWidth = 0;   // half the line width, in user space
    int16_t lineCap = 0;   // 0 butt, 1 round, 2 projecting square
    int16_t lineJoin = 0;  // 0 miter, 1 round, 2 bevel
    float miterLimit = 10;
    float dashPhase = 0;
    std::vector<double> dashArray;  // empty for a solid line
    // A stroke that is thin in device space may become a one-pixel hairline.
    uint8_t strokeAdjust = 0;
};

struct ScanParams {
    enum Kind : int32_t { kNonZero = 0, kEvenOdd = 1, kStroke = 4 };

    int32_t kind = kNonZero;
    // The largest distance, in device pixels, between a curve and the lines
    // that replace it.
    float flatness = 0;
    // Null for fills.
    std::shared_ptr<const StrokeParams> strokeParams;

    ScanParams() = default;
    // A fill (or another kind without stroke parameters).
    ScanParams(int32_t kind_, float flatness_) : kind(kind_), flatness(flatness_) {}

    // Makes this a stroke with new parameters: half the line width, a
    // negative cap, join or dash phase as 0, a miter limit below 1 as 10.
    void SetStroke(float flatness_, double lineWidth, int32_t lineCap, int32_t lineJoin, double miterLimit,
                   bool hairlineAllowed, double dashPhase, const GTable<double>& dashArray,
                   const std::array<double, 6>& matrix);

    bool IsStroke() const { return strokeParams != nullptr; }
};

}  // namespace VOZOrivu
