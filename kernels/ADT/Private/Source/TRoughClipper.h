#pragma once
// Cuts integer contours down to what matters inside a closed box before
// they reach an expensive engine, without computing a crossing: segments
// that may touch the box pass unchanged, runs that stay beyond one side are
// dropped and replaced by the corner points of the outside regions they
// pass through. A contour that goes around the box becomes the box's
// outline in the same turning direction; one that does not, vanishes.
#include <cstdint>

#include "TArray.h"
#include "TContourEngine.h"

namespace ADT {

class TRoughClipper : public TIntPointContourEngine {
public:
    using TIntPointContourEngine::CurveTo;
    using TIntPointContourEngine::LineTo;
    using TIntPointContourEngine::MoveTo;
    using TIntPointContourEngine::SetDirection;

    // Without a box (null) every call passes through. The caller's box must
    // outlive the clipper. TAccessException for a null next engine or a
    // capacity below 1.
    TRoughClipper(TContourEngine* next, const TIntBox* box, int32_t capacity = 4);
    TRoughClipper(TContourEngine* next, const TIntBox& box, int32_t capacity = 4);

    void SetOpen(bool flag) override;
    void EndOpen() override;
    void Close() override;
    void SetSegmentTag(int32_t tag, bool flag) override;
    void MoveTo(const TIntPoint& p) override;
    void LineTo(const TIntPoint& p) override;
    void SetDirection(const TIntPoint& v) override;
    void CurveTo(const TIntPoint& c1, const TIntPoint& c2, const TIntPoint& p) override;

    // Bits: 1 below y minimum, 2 above y maximum, 4 left of x minimum, 8
    // right of x maximum; 0 inside, edges included.
    int32_t Region(const TIntPoint& p) const;

    TContourEngine* next;
    TIntBox ownBox;
    const TIntBox* box;
    TIntPoint startPoint;
    TIntPoint lastPoint;
    int32_t startRegion = 0;
    int32_t outputStartRegion = 0;
    int32_t lastRegion = 0;
    int32_t lastEmittedRegion = 0;
    int32_t lastNotedRegion = 0;
    uint8_t started = 0;
    uint8_t lastSent = 0;
    TArray<int32_t> pendingRegions;
    TArray<int32_t> savedRegions;
    int32_t pendingCount = 0;
    int32_t savedCount = 0;
    int32_t capacity;
    int32_t pendingTag = 0;
    uint8_t pendingFlag = 1;
    uint8_t pending = 0;

private:
    void Send(const TIntPoint& p, int32_t region);
    void SendCorner(int32_t region);
    void SendTag();
    // The region before the last pending one.
    int32_t BeforeLastPending(int32_t whenOne) const;
    void Record(int32_t region);
    void Flush(int32_t region);
    TIntPoint Clamp(const TIntPoint& p) const;
    void Drop(int32_t endRegion);
};

}  // namespace ADT
