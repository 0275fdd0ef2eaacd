/*
 * Turns loose stroke settings into one normalised StrokeParams record and makes the scan
 * parameters a stroke that refers to it.
 */
#include "ScanParams.h"

#include <algorithm>
#include <limits>

namespace VOZOrivu {

namespace {
// The record's style fields are 16-bit; a negative style is 0.
int16_t StyleCode(int32_t v) {
    // Clamped before the cast, so that 70000 becomes 32767 instead of wrapping around.
    return static_cast<int16_t>(std::min<int32_t>(std::max<int32_t>(v, 0), std::numeric_limits<int16_t>::max()));
}
}  // namespace

void ScanParams::SetStroke(float flatness_, double lineWidth, int32_t lineCap, int32_t lineJoin, double miterLimit,
                           bool hairlineAllowed, double dashPhase, const GTable<double>& dashArray,
                           const std::array<double, 6>& matrix) {
    // A fresh record is filled and then shared as const; copies of these parameters that hold the
    // previous record keep it unchanged.
    auto params = std::make_shared<StrokeParams>();
    params->matrix = matrix;
    params->halfWidth = static_cast<float>(lineWidth * 0.5);
    params->lineCap = StyleCode(lineCap);
    params->lineJoin = StyleCode(lineJoin);
    // Limits below 1 are replaced by 10, not raised to 1: 0.5 gives 10.
    params->miterLimit = static_cast<float>(miterLimit < 1 ? 10.0 : miterLimit);
    params->dashPhase = static_cast<float>(dashPhase < 0 ? 0.0 : dashPhase);
    params->strokeAdjust = hairlineAllowed ? 1 : 0;
    params->dashArray.reserve(static_cast<size_t>(dashArray.Count()));
    for (int32_t i = 0; i < dashArray.Count(); ++i) params->dashArray.push_back(dashArray[i]);
    kind = kStroke;
    flatness = flatness_;
    strokeParams = std::move(params);
}

}  // namespace VOZOrivu
