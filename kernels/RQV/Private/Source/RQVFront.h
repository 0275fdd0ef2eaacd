#pragma once
// The records of the moving front: its elements (a segment front of a
// segment's line, or an end-point front of its end point), the corners at
// their joints and the components (one closed cycle of elements each), and
// the two tests on neighbouring elements that the result graph needs.
#include <cstdint>

#include "RQVEngineData.h"

namespace RQV {

struct TFrontElement;

struct TFrontCorner {
    // 1: along the ray, or from the fixed position without one; 2: a wedge
    // between two factor rays; 3: along the ray toward a pending meeting.
    int32_t kind = 1;
    RQV::TIntSegment* ray = nullptr;
    // The meeting handle of kind 3, or the second ray of kind 2.
    uint32_t meeting = 0xFFFFFFFFu;
    RQV::TIntSegment* secondRay = nullptr;
    RQV::TIntSegment* thirdRay = nullptr;
    ADT::TDoublePoint position;
};

struct TFrontComponent {
    TFrontElement* first = nullptr;
    TFrontComponent* previous = nullptr;
    TFrontComponent* next = nullptr;
    ADT::TIntBox box{0, 0, 0, 0};
};

struct TFrontElement {
    // 0: segment front; 1: end-point front.
    int32_t side = 0;
    uint32_t owner = 0;
    RQV::TIntSegment* segment = nullptr;
    TFrontCorner* corner = nullptr;
    TGraphSegment* graphSegment = nullptr;
    uint8_t graphSide = 1;
    uint32_t queued = 0xFFFFFFFFu;
    TFrontElement* previous = nullptr;
    TFrontElement* next = nullptr;
    TFrontComponent* component = nullptr;
    // The record's index in its pool: the events' tie-break.
    uint32_t index = 0;
};

// The last element reached along the previous (RunStart) or next (RunEnd)
// links while the neighbour has the same segment record and side. The walk
// stops on returning to e, so a cycle of one site ends.
TFrontElement* RunStart(TFrontElement* e);
TFrontElement* RunEnd(TFrontElement* e);
void SetSite(TFrontElement& e, RQV::TIntSegment* segment, int32_t side);
void CopySite(TFrontElement& e, const TFrontElement& other);
// Whether e's corner exists and has a ray.
bool HasRay(const TFrontElement& e);

// Whether the joint of a and b runs along a fixed line: b has a's segment
// record when a is a segment front; b's point (its end point, or its
// segment's origin for a segment front) is a's end point when a is an
// end-point front. False for a missing element or segment.
bool SameSitePoint(const TFrontElement* a, const TFrontElement* b);

// Whether a graph segment separates the joint of a and b: always for two
// owners, never for owner 0; by the mode otherwise, mode 1 by the angle
// between a's direction reversed and b's against the cosine threshold.
bool SplitTest(const TEngineData& data, const TFrontElement& a, const TFrontElement& b, bool fresh);

}  // namespace RQV
