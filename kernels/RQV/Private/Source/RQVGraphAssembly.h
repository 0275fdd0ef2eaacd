#pragma once
// How the result graph is assembled while the front moves: graph segments
// linked around areas, ended at event points (along a parabola where a
// point and a line meet), the initial graph along the input, the final
// front at the distance, and the largest distance reached per owner.
#include <cstdint>

#include "RQVResultGraph.h"
#include "RQVWavefront.h"

namespace RQV {

// Y (on side y) follows X (on side x) around one area of the owner; the
// record, when given, is recorded for the owner.
void JoinAreas(TOffsetResult& result, TGraphSegment& x, int32_t xSide, TGraphSegment& y, int32_t ySide,
               uint32_t owner, const TAreaOwnerMaxDistance* record);
// Owner 0 is ignored; an entry keeps the larger distance and a set flag.
void RecordOwnerDistance(TOffsetResult& result, uint32_t owner, const TAreaOwnerMaxDistance& record);
// Whether the owner has an entry; {0.0, clear} without one. Owner 0 with
// an existing table raises TAccessException.
bool OwnerDistance(const TOffsetResult& result, uint32_t owner, TAreaOwnerMaxDistance* out);

// Ends the graph segment that the joint e|next has been drawing at the
// point; between a point and a line the joint ran along a parabola, which
// is laid in pieces first.
void EndGraphSegment(TOffsetResult& result, TGraphSegment*& g, uint8_t& side, const TFrontElement& e,
                     const TFrontElement& next, const ADT::TDoublePoint& point, ADT::TIntPoint*& cache);
// The parabola of focus and line from start to end as graph segments, each
// piece within the tolerance; g and side become the last piece's.
void ParabolicArc(TOffsetResult& result, TGraphSegment*& g, uint8_t& side, uint32_t ownerBefore, uint32_t ownerAfter,
                  const RQV::TIntSegment& line, const ADT::TIntPoint& focus, const ADT::TDoublePoint& start,
                  const ADT::TDoublePoint& end);

// Chords per full turn of a round join at distance d with tolerance tol:
// 4 when d <= tol / 2, else ceil(pi / acos(1 - tol / (2 d))), at most
// kMaxJoinSteps.
constexpr int32_t kMaxJoinSteps = 4096;
int32_t JoinSteps(double distance, double tolerance);

// Mode 0: graph segments along the owned input and spokes where the owner
// changes. Mode 1: spokes where the split test separates.
void LayInitialGraph(TOffsetResult& result, TWavefrontEngine& engine);
void LayInitialGraphMode1(TOffsetResult& result, TWavefrontEngine& engine);
// Mode 0: the final front at the distance, with round joins around end
// points. Mode 1: optional pruning of dangling graph segments, then the
// joints' graph segments ended at the distance.
void AddFinalFront(TOffsetResult& result, TWavefrontEngine& engine);
void FinishGraph(TOffsetResult& result, TWavefrontEngine& engine);

}  // namespace RQV
