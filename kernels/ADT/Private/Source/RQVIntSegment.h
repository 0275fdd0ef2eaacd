#pragma once
// The offset engine's input segment: an integer segment with its length.
#include "TIntSegment.h"

namespace RQV {

struct TIntSegment : ADT::TIntSegment {
    // sqrt(dx^2 + dy^2); the squares are exact in extended precision.
    double length = 0;

    // Origin (0, 0), direction (1, 1), length 0: the record a new block is
    // filled with.
    TIntSegment() { dx = dy = 1; }
    // The segment with its length computed.
    explicit TIntSegment(const ADT::TIntSegment& s) : ADT::TIntSegment(s) { length = Length(s); }
    // From a to b; TAccessException when b - a does not fit 32 bits.
    static TIntSegment FromPoints(const ADT::TIntPoint& a, const ADT::TIntPoint& b) {
        return TIntSegment(ADT::TIntSegment::FromPoints(a, b));
    }
    static double Length(const ADT::TIntSegment& s);
};

}  // namespace RQV
