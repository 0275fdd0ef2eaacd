/*
 * Builds the segment by value and tests its direction before the push, so a refused one never
 * takes a pool record.
 */
#include "RQVEngineData.h"

#include <limits>

#include "TException.h"

namespace RQV {

RQV::TIntSegment* TEngineData::NewSegment(const ADT::TIntPoint& a, const ADT::TIntPoint& b) {
    RQV::TIntSegment s = RQV::TIntSegment::FromPoints(a, b);
    if (s.dx == std::numeric_limits<int32_t>::min() || s.dy == std::numeric_limits<int32_t>::min())
        ADT_THROW_ACCESS();
    return segments.PushRecord(s);
}

}  // namespace RQV
