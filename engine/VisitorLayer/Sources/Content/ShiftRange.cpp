#include "ShiftRange.h"

void ShiftRange(const GRangeSet& source, int32_t offset, GRangeSet& target) {
    GRangeSet moved;
    for (int32_t i = 0; i < source.RangeCount(); ++i) {
        int32_t start = 0;
        int32_t length = 0;
        if (source.GetRange(i, start, length)) moved.AddCount(start + offset, length);
    }
    // Built apart so that a source that is the target itself shifts too.
    target = moved;
}
