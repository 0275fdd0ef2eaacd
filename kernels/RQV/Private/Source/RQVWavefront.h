#pragma once
// The state that carries the moving front through a run: pools of front
// elements, corners, components and circle events, the list of
// components, and the build of the front at radius 0 from the clipped
// input contours.
#include <cstdint>
#include <memory>
#include <vector>

#include "RQVSweepOrders.h"

namespace RQV {

// The four rays at slope 1/f to a direction d: backward and forward from
// a point, left and right of a direction ray from its origin.
RQV::TIntSegment BackwardFactorRay(const ADT::TIntSegment& d, const ADT::TIntPoint& at, double f);
RQV::TIntSegment ForwardFactorRay(const ADT::TIntSegment& d, const ADT::TIntPoint& at, double f);
RQV::TIntSegment LeftFactorRay(const ADT::TIntSegment& direction, double f);
RQV::TIntSegment RightFactorRay(const ADT::TIntSegment& direction, double f);
// The left normal (-dy, dx) of s, from a point.
RQV::TIntSegment NormalRay(const ADT::TIntSegment& s, const ADT::TIntPoint& at);
// Whether b lies in the counter-clockwise sweep from a to c.
bool InSweep(const ADT::TIntSegment& a, const ADT::TIntSegment& b, const ADT::TIntSegment& c);

class TWavefrontEngine {
public:
    explicit TWavefrontEngine(TEngineData& data);
    TWavefrontEngine(const TWavefrontEngine&) = delete;
    TWavefrontEngine& operator=(const TWavefrontEngine&) = delete;
    ~TWavefrontEngine();

    void BuildInitialWavefront();

    // New records; a full pool raises TMemoryException.
    TFrontElement* NewElement();
    TFrontCorner* NewCorner();
    TFrontComponent* NewComponent();
    // A copy of the ray in the context's segment pool.
    RQV::TIntSegment* StoreRay(const RQV::TIntSegment& ray);

    // The corner of two consecutive elements at a point: a fixed point,
    // or, where the two stand for one site point, a ray from the point
    // rounded to the grid (the segment's left normal, or from the end
    // point through the rounded point).
    TFrontCorner* CornerAt(const TFrontElement& first, const TFrontElement& second, const ADT::TDoublePoint& p);
    // A ray from second's origin halfway between the two directions, used
    // only where it lies strictly between them; null otherwise.
    RQV::TIntSegment* NormalBisector(const RQV::TIntSegment& first, const RQV::TIntSegment& second);
    // A kind 2 corner along the direction, bounded by the backward factor
    // ray of the segment before and the forward one of the segment after;
    // false (the corner unchanged) when the direction is outside them.
    bool WedgeCorner(TFrontCorner& corner, const ADT::TIntPoint& vertex, const ADT::TIntPoint& direction,
                     const ADT::TIntSegment& before, const ADT::TIntSegment& after);

    TEngineData& data;
    TBlockPool<TFrontCorner, 256> corners;
    TBlockPool<TFrontElement, 2048> elements;
    TBlockPool<TFrontComponent, 256> components;
    TBlockPool<TCircle, 2048> circles;
    TCircle* spare = nullptr;
    TFrontComponent* componentList = nullptr;
    std::unique_ptr<TCircleQueue> circleQueue;
    // The queue item of each queued circle, by the circle's index.
    std::vector<ADT::TALTHeapItem*> circleItems;
    std::unique_ptr<TEventQueue> eventQueue;
    std::unique_ptr<TActive2List> activeList;

private:
    struct TStretch {
        size_t first = 0;  // index of its first segment in the walk
        size_t last = 0;
        const RQV::TIntSegment* geometry = nullptr;
        bool attached = false;
    };
    void BuildContour(TInputContour& contour);
    void BuildRunFronts(const std::vector<TInputSegment*>& walk, const std::vector<TStretch>& stretches, size_t which,
                        std::vector<TFrontElement*>& out);
    TFrontElement* Front(std::vector<TFrontElement*>& out, const RQV::TIntSegment* site, int32_t side,
                         uint32_t owner);
    TFrontCorner* RayCorner(const RQV::TIntSegment& ray);
};

}  // namespace RQV
