#pragma once
// Readers of cut chains: segment cursors that name one segment of one
// chain and answer exact questions about it, vertex iterators (whole or cut
// to a horizontal band), segment walkers over a chain, a contour or a
// region (optionally within a window), and the contour perimeter. They own
// nothing. Every walk around a contour is bounded by its chain list's
// chain count: a ring that never returns to its head (a broken link) ends
// in TAccessException instead of looping.
#include <cstdint>

#include "TCutChain.h"
#include "TIntSegment.h"

namespace GeoMapper {

// Chain is TIntCutChain or TRatCutChain. Valid when the chain is set and
// k lies from the first valid vertex to the last vertex index - 1; the
// first point is vertex k when d is set, vertex k + 1 when clear.
template <class Chain>
class TBasicSegmentCursor {
public:
    TBasicSegmentCursor() = default;
    TBasicSegmentCursor(Chain* c, int32_t index, bool direction) : chain(c), k(index), d(direction ? 1 : 0) {}

    bool IsValid() const {
        return chain && k >= chain->FirstValidIndex() && k <= chain->LastVertexIndex() - 1;
    }
    bool FirstPoint(TPointRef& out) const;
    bool SecondPoint(TPointRef& out) const;
    bool BothPoints(TPointRef& first, TPointRef& second) const;
    // +1 right of the segment as walked, -1 left, 0 on its line or for an
    // invalid cursor.
    int32_t SideOfPoint(const TPointRef& p) const;
    bool Contains(const ADT::TRatPoint& q) const;
    bool AsExactSegment(ADT::TRatSegment& out) const;
    // Whether both ends are array vertices or explicit ends lie on the
    // input segment behind them.
    bool HasIntegerSupport() const;
    // The supporting input segment's difference (second - first) with
    // integer support, else that of the ends reduced by their divisor.
    bool Direction(ADT::TBigInt& dx, ADT::TBigInt& dy) const;
    // Both ends integral: the integer segment first to second and no exact
    // points. Otherwise the supporting input segment, oriented the same
    // way, and the exact ends (null for integral ones).
    bool AsIntSegmentWithSupport(ADT::TIntSegment& segment, const ADT::TRatPoint*& firstExact,
                                 const ADT::TRatPoint*& secondExact) const;
    // The projection of p as a parameter, 0 at the first point and 1 at
    // the second (0 for an invalid cursor), and its inverse ((0, 0, 1) for
    // an invalid cursor).
    ADT::TRational ProjectionParameter(const ADT::TRatPoint& p) const;
    ADT::TRatPoint PointAt(const ADT::TRational& t) const;
    // The intersection classification against an exact segment (0 for an
    // invalid cursor) with the parameter of a single meeting point.
    int32_t Intersect(const ADT::TRatSegment& other, ADT::TRational& t) const;
    // The segment before this one in the walk, across to the previous chain
    // around the contour past the chain's end; fails without one or when
    // it comes back to this segment.
    bool PreviousSegment(TBasicSegmentCursor& out, TPointRef& first, TPointRef& second) const;

    Chain* chain = nullptr;
    int32_t k = 0;
    uint8_t d = 1;
};

using TSegmentCursor = TBasicSegmentCursor<TRatCutChain>;
using TIntSegmentCursor = TBasicSegmentCursor<TIntCutChain>;

template <class Chain>
class TBasicChainVertexIterator {
public:
    // The whole chain: from the explicit start (or vertex 1) to the
    // explicit end of a finished chain (or vertex n), downward when d is
    // clear; the first or last vertex of the walk dropped on request.
    void SetUp(const Chain* c, bool d, bool includeFirst = true, bool includeLast = true);
    // Cut to the band [ymin, ymax] so that every segment meeting it is
    // walked: from the vertex before the first with y >= ymin to the vertex
    // after the last with y <= ymax. The fast form widens both ends; the
    // other widens only the upper end, when includeEnds is set.
    void SetUpWindow(const Chain* c, bool d, int32_t ymin, int32_t ymax, bool fast = true, bool includeEnds = true);
    bool Next(TPointRef& point, int32_t& index);

    const Chain* chain = nullptr;
    int32_t current = 0;
    int32_t final = -1;
    int32_t lo = 1;
    int32_t hi = 0;
    uint8_t d = 1;
    bool empty = true;

private:
    void Range(int32_t& start, int32_t& end) const;
};

using TChainVertexIterator = TBasicChainVertexIterator<TRatCutChain>;
using TIntChainVertexIterator = TBasicChainVertexIterator<TIntCutChain>;

// The chains around a contour: the head first, then along each side's
// next link, until there is none or (closed contours) the walk is back at
// the head on the head side.
class TContourChainIterator {
public:
    explicit TContourChainIterator(const TContourNode* node);
    bool Next(TCutChain*& chain, int32_t& side);

    const TContourNode* node;
    bool started = false;
    TCutChain* stopChain = nullptr;
    int32_t stopSide = 0;
    TCutChain* currentChain = nullptr;
    int32_t currentSide = 0;

private:
    int64_t fSteps = 0;
    int64_t fBound = 0;
};

// The segments of an exact chain, optionally within a window: segments
// whose ends both lie left of xmin or both right of xmax are skipped.
class TChainSegmentWalker {
public:
    TChainSegmentWalker() = default;
    TChainSegmentWalker(const TRatCutChain* c, bool direction) { Make(c, direction); }
    void Make(const TRatCutChain* c, bool direction);
    void SetWindow(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
    void Restart();
    bool Next(TPointRef& first, TPointRef& second, TSegmentCursor& cursor);

    const TRatCutChain* chain = nullptr;
    TChainVertexIterator vertices;
    TPointRef previousVertex;
    int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    uint8_t d = 1;
    bool windowed = false;
};

// The segments around a contour of the exact map.
class TContourSegmentWalker {
public:
    explicit TContourSegmentWalker(const TContourNode* node);
    bool Next(TPointRef& first, TPointRef& second, TSegmentCursor& cursor);

private:
    TContourChainIterator fChains;
    TChainSegmentWalker fWalker;
    bool fHasChain = false;
};

// A region's outer contour and then its holes; a hole gives nothing. With
// keepRoot false the map's root starts with its first hole.
class TRegionSegmentWalker {
public:
    TRegionSegmentWalker(const TContourNode* node, bool keepRoot);
    ~TRegionSegmentWalker();
    bool Next(TPointRef& first, TPointRef& second, TSegmentCursor& cursor);

private:
    static TContourSegmentWalker* NewWalker(const TContourNode* node);
    const TContourNode* fNext;
    TContourSegmentWalker* fWalker = nullptr;
    int64_t fSteps = 0;
};

// The sum of the Euclidean lengths of a contour's segments.
long double Perimeter(const TContourNode* node);

}  // namespace GeoMapper

namespace GeoMapper {

// Whether the explicit start of a chain is its first array vertex.
bool StartEqualsFirstVertex(const TCutChain& c);
// Each side keeps the larger of the two levels.
void JoinLevels(TCutChain& into, const TCutChain& from);
// Whether chain d on side t continues chain c on side s along one input
// outline, either way: consecutive vertex ranges of one input chain, or
// the ends of consecutive input chains of one contour.
bool Continues(const TCutChain& c, int32_t s, const TCutChain& d, int32_t t);
// Whether the chain before c's start (along side 1) continues into c, and
// c into the chain after its end.
bool StartContinues(const TCutChain& c);
bool EndContinues(const TCutChain& c);

// The segments of a finished integer chain with their input tags.
class TIntChainSegmentIterator {
public:
    void SetUp(const TIntCutChain* c, bool direction);
    // The segment's points in walking order, its tag and whether it runs
    // against its input tag's edge.
    bool Next(TPointRef& first, TPointRef& second, int32_t* tag = nullptr, bool* reversed = nullptr);
    // The tag rules for segment a walked with direction d.
    static void TagOf(const TIntCutChain& c, int32_t a, bool d, int32_t& tag, bool& reversed);

    const TIntCutChain* chain = nullptr;
    int32_t current = 0;
    int32_t final = -1;
    int32_t lo = 1;
    int32_t hi = 0;
    uint8_t d = 1;
};

// The segments around a contour of the integer map.
class TIntContourSegmentWalker {
public:
    explicit TIntContourSegmentWalker(const TContourNode* node);
    bool Next(TPointRef& first, TPointRef& second, int32_t* tag = nullptr, bool* reversed = nullptr);

private:
    TContourChainIterator fChains;
    TIntChainSegmentIterator fSegments;
    bool fExhausted = true;
};

}  // namespace GeoMapper
