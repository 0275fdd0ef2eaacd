#pragma once
// The records that the wavefront's events, the meeting sweep's events and
// its active boundaries are made of, their orders with tie-breaks that
// stay the same from run to run, the two queues and the texts the records
// print themselves with.
#include <cstdint>
#include <iosfwd>

#include "RQVFront.h"
#include "TALTHeap.h"
#include "TAVLTree.h"
#include "TRatPoint.h"

namespace RQV {

struct TCircle {
    // 1: two elements meet; 2: an element collapses.
    int32_t kind = 0;
    TFrontElement* first = nullptr;
    TFrontElement* second = nullptr;
    double radius = 0;
    ADT::TDoublePoint centre;
    // The record's index in its pool: the handle its elements hold.
    uint32_t index = 0;
};

struct TActive2Boundary;

struct TEvent2Info {
    // 1 circle, 2 end, 3 vertex, 4 start.
    int32_t type = 0;
    TFrontElement* first = nullptr;
    TFrontElement* second = nullptr;
    TActive2Boundary* boundary = nullptr;
    // 1 the double position, 2 the grid one, 3 the exact one; the double
    // position is always kept beside the other two.
    int32_t form = 1;
    ADT::TRatPoint exact;
    ADT::TIntPoint grid{0, 0};
    ADT::TDoublePoint position;
    ADT::TDoublePoint centre;
};

// One front piece entered by the sweep: from its LeftOfFront to its
// RightOfFront.
struct TActive2Group {
    TActive2Boundary* first = nullptr;
    TActive2Boundary* last = nullptr;
};

struct TActive2Boundary {
    // 1 Bisector, 2 LeftOfFront, 3 RightOfFront, 4 PlaceHolderConvex,
    // 5 PlaceHolderReflex.
    int32_t kind = 0;
    TActive2Group* group = nullptr;
    TActive2Boundary* previous = nullptr;
    TActive2Boundary* next = nullptr;
    void* node = nullptr;
    ADT::TALTHeapItem* pending = nullptr;
    TFrontCorner* corner = nullptr;
    TFrontElement* first = nullptr;
    TFrontElement* second = nullptr;
    // The record's index in its pool, the tie-break of the event order.
    uint32_t index = 0;
};

// Negative when a comes first. Ties end on the records' pool indices (the
// order they were handed out in), never on storage addresses, so the same
// input gives the same order in every run.
int32_t CircleOrder(const TCircle& a, const TCircle& b);
int32_t EventOrder(const TEvent2Info& a, const TEvent2Info& b);

// The sweep position the segment order looks at.
struct TSweepPosition {
    int32_t form = 1;
    ADT::TDoublePoint position;
    ADT::TIntPoint grid{0, 0};
    ADT::TRatPoint exact;
    // +1 or -1: which side of the position segments are compared on.
    int32_t side = 1;
};

int32_t SegmentOrder(const ADT::TIntSegment& s, const ADT::TIntSegment& t, const TSweepPosition& at);
// Where the line of s crosses the sweep line.
double SegmentX(const ADT::TIntSegment& s, const TSweepPosition& at);
// Where the boundary crosses the sweep line. Where two consecutive segment
// fronts' segments do not meet, the joint is their shared end point, else
// the joint projected onto the other segment's line.
double BoundaryX(const TActive2Boundary& b, const TEngineData& data, const TSweepPosition& at);
// For a Bisector: whether the sweep line has passed both its sites.
bool PastSites(const TActive2Boundary& b, const TSweepPosition& at);
// Left to right along the sweep line.
int32_t BoundaryOrder(const TActive2Boundary& a, const TActive2Boundary& b, const TEngineData& data,
                      const TSweepPosition& at);

void FillCollapse(TCircle& circle, TFrontElement* element, double radius, const ADT::TDoublePoint& centre);
void FillMeeting(TCircle& circle, TFrontElement* first, TFrontElement* second, double radius,
                 const ADT::TDoublePoint& centre);
// A queued meeting naming old names replacement instead; its place in the
// queue stays.
void RetargetMeeting(TCircle& meeting, const TFrontElement* old, TFrontElement* replacement);

class TCircleQueue : public ADT::TALTHeap {
public:
    explicit TCircleQueue(int32_t capacity) : ADT::TALTHeap(capacity) {}
    int32_t Compare(const void* a, const void* b) const override;
    void PrintKey(std::ostream& out, const void* key) const override;
};

// The event queue takes its records from the run's event allocator: the
// first queue of the run makes it, the last one destroyed frees it.
class TEventQueue : public ADT::TALTHeap {
public:
    TEventQueue(TEngineData& data, int32_t capacity);
    ~TEventQueue() override;
    int32_t Compare(const void* a, const void* b) const override;
    void PrintKey(std::ostream& out, const void* key) const override;
    TEvent2Info* NewEvent();
    void FreeEvent(TEvent2Info* event);

private:
    TEngineData& fData;
};

// The boundaries the sweep line crosses, left to right. Boundary and
// group records come from the run's allocators: the first list of the run
// makes them, the last one destroyed frees them.
class TActive2List : public ADT::TAVLTree {
public:
    explicit TActive2List(TEngineData& data);
    ~TActive2List() override;
    void PrintKey(std::ostream& out, const void* key) const override;
    int32_t Compare(const void* a, const void* b) const override;

    // A cleared record with the next pool index; TMemoryException when
    // none can be had.
    TActive2Boundary* NewBoundary(int32_t kind);
    void FreeBoundary(TActive2Boundary* boundary);
    TActive2Group* NewGroup();
    void FreeGroup(TActive2Group* group);

    TEngineData& data;
    TSweepPosition position;
};

// The first key, removed, and the references to it cleared (the corners'
// meeting handles or the element's queued collapse; the boundary's pending
// circle); null on an empty queue.
TCircle* PopCircle(TCircleQueue& queue);
TEvent2Info* PopEvent(TEventQueue& queue);

std::ostream& operator<<(std::ostream& out, const TCircle& circle);
std::ostream& operator<<(std::ostream& out, const TActive2Boundary& boundary);
std::ostream& operator<<(std::ostream& out, const TEvent2Info& event);

}  // namespace RQV
