#pragma once
// The offset engine's input: a contour engine that stores closed integer
// outlines in a run's context as integer segments, input segments with
// their owner, split flag and direction value, and one contour per
// outline; and the cut of that input down to the working box around the
// owned segments.
#include <cstdint>

#include <unordered_map>

#include "RQVEngineData.h"
#include "TAVLTree.h"
#include "TContourEngine.h"

namespace RQV {

// Coordinates are kept within +-2^30 so that every difference the engine
// takes fits 32 bits.
constexpr int32_t kCoordinateLimit = 1 << 30;

// The geometry that later stages use for an input segment: the chord of
// its run of split segments when it is flagged or followed by a flagged
// segment, else its own.
RQV::TIntSegment RunSegment(const TInputSegment& segment);

class TInputEngine : public ADT::TIntPointVectorContourEngine {
public:
    using ADT::TIntPointVectorContourEngine::LineTo;
    using ADT::TIntPointVectorContourEngine::MoveTo;
    using ADT::TIntPointVectorContourEngine::SetDirection;

    explicit TInputEngine(TEngineData& data, double scale = 1);
    ~TInputEngine() override;

    // Points outside +-2^30 are refused with TAccessException.
    void MoveTo(const ADT::TIntPoint& p) override;
    void LineTo(const ADT::TIntPoint& p) override;
    // A segment ending at the current point with the vector as direction.
    void SetDirection(const ADT::TIntPoint& v) override;
    void Close() override;

    void SetOwner(uint32_t owner) { fOwner = owner; }
    void SetSplitFlag(uint8_t flag) { fSplit = flag; }
    void SetDirectionValue(const ADT::TIntPoint& value);

    // Replaces the context's contours by their cut to the working box: the
    // box of the owned segments enlarged by ceil(tolerance + 2 distance) +
    // 1. A non-finite or negative distance or tolerance, and an enlarged box
    // beyond +-2^30, are refused with TAccessException. Without owned
    // segments there is no working box and every contour is dropped.
    void ClipToWorkingBox(double distance);

    // Merges away the split points of a closed contour that do not lie
    // strictly between the previous kept one and the end of the run's chord.
    void CleanSplitRun(TInputContour& contour);

private:
    void AddSegment(const ADT::TIntPoint& origin, const ADT::TIntPoint& end, bool attached, bool extendOwned);
    void ExtendOwned(const ADT::TIntPoint& p);

    TEngineData& fData;
    TInputContour* fContour = nullptr;
    uint32_t fOwner = 0;
    TInputSegment* fLast = nullptr;
    TInputSegment* fFirst = nullptr;
    ADT::TIntPoint fStart;
    ADT::TIntPoint fCurrent;
    ADT::TIntPoint* fDirectionValue = nullptr;
    uint8_t fSplit = 0;
    uint8_t fOpen = 0;
};

// The input segments that cross one side of the working box, ordered by
// where the line of their run geometry crosses the side's line; at one
// exact point by the turn between them, reversed for one entering and one
// leaving. Segments on one line in one sense at one point keep the order
// of their records' addresses so that none is merged away.
class TSegmentSeq : public ADT::TAVLTree {
public:
    explicit TSegmentSeq(const RQV::TIntSegment& side) : side(side) {}

    // The item with its run geometry (which Compare reads).
    void Offer(const TInputSegment* item, const RQV::TIntSegment& geometry, int32_t entering);
    int32_t Entering(const TInputSegment* item) const;
    const RQV::TIntSegment& Geometry(const TInputSegment* item) const;

    void PrintKey(std::ostream& out, const void* key) const override;
    int32_t Compare(const void* a, const void* b) const override;

    const RQV::TIntSegment& side;
    uint8_t orientation = 1;

private:
    struct TItem {
        RQV::TIntSegment geometry;
        int32_t entering;
    };
    std::unordered_map<const TInputSegment*, TItem> fItems;
};

// Extends a box by a point; the first point sets an empty box.
void ExtendBox(ADT::TIntBox& box, const ADT::TIntPoint& p);

}  // namespace RQV
