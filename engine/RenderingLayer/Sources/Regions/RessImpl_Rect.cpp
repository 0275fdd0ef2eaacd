/*
 * Answers membership, area and row queries from the box alone, with the right and bottom edges
 * themselves outside.
 */
#include "RessImpl_Rect.h"

namespace VOZOrivu {
namespace Private {

void RessImpl_Rect::Translate(int32_t dx, int32_t dy) {
    fBox.x0 += dx;
    fBox.x1 += dx;
    fBox.y0 += dy;
    fBox.y1 += dy;
}

// A banded region of the same pixels compares unequal.
bool RessImpl_Rect::Equals(const RessImpl& other) const {
    return dynamic_cast<const RessImpl_Rect*>(&other) != nullptr && other.Box() == fBox;
}

void RessImpl_Rect::AppendRowSpans(int32_t y, std::vector<RessSpan>& spans) const {
    if (y >= fBox.y0 && y < fBox.y1) spans.push_back({fBox.x0, fBox.x1});
}

bool RessImpl_Rect::Contains(int32_t x, int32_t y) const {
    return x >= fBox.x0 && x < fBox.x1 && y >= fBox.y0 && y < fBox.y1;
}

int64_t RessImpl_Rect::Area() const {
    // Widened before subtracting, since a side may itself exceed 32 bits.
    return (int64_t{fBox.y1} - fBox.y0) * (int64_t{fBox.x1} - fBox.x0);
}

}  // namespace Private
}  // namespace VOZOrivu
