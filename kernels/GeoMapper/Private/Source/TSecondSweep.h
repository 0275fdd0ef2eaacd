#pragma once
// The queue and the active list of the sweep that rounds an exact map onto
// the integer grid. Its events are the vertices of the exact map's chains,
// the hot points (the unit squares centred on the integer points the
// vertices round to, opened on the half line below their row and closed
// after their row) and the crossings of chains with the sides of open hot
// points, each crossing a point with an infinitesimal perturbation. Events
// come from a main heap (the chains' starts, queued before the sweep), a
// second heap (what the sweep queues as it goes) and one held-back
// crossing that is smaller than everything queued.
//
// Events and entries come from the sweep's own records, never from a
// process-wide pool, so that two builds on two threads stay apart.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "TALTHeap.h"
#include "TAVLTree.h"
#include "TArray.h"
#include "TCutChain.h"
#include "TGraphOptions.h"
#include "TIntMap.h"
#include "TRatPoint.h"
#include "TSweep2Order.h"
#include "TSweepLists.h"

namespace GeoMapper {

struct TActive2Entry;
class THotPoints;

// A crossing's exact point and perturbation (a hot point of no vertex
// keeps its point there too): apart from the event, so that the many
// vertex events stay small.
struct TEvent2Exact {
    ADT::TRatPoint point;
    ADT::TRatPoint perturbation;
};

struct TEvent2Point {
    enum : int32_t { kHotPoint = 1, kCrossingLeft = 2, kVertex = 3, kCrossingRight = 4, kHotPointCloses = 5 };

    TEvent2Point() = default;
    TEvent2Point(const TEvent2Point& other);
    TEvent2Point& operator=(const TEvent2Point& other);
    // Made on first use; kept when the event is reused.
    TEvent2Exact& Exact();

    int32_t type = 0;
    // The vertex of the chain (0 its explicit start, n + 1 its explicit
    // end), or -1 for a crossing.
    int32_t index = -1;
    TRatCutChain* chain = nullptr;
    // A crossing stands for point + eps * perturbation.
    std::unique_ptr<TEvent2Exact> exact;
    // 4y - 2 for a hot point, 4y + 1 for its closing (y rounded, halves
    // upward); else the half-row code of the point (4y at an integer y).
    int32_t key = 0;
    TActive2Entry* info = nullptr;
    // Its place in a heap; null while it is held back or taken.
    ADT::TALTHeapItem* item = nullptr;

    bool IsCrossing() const { return type == kCrossingLeft || type == kCrossingRight; }
    // The vertex, or the crossing point.
    TPointRef Point() const;
};

// The order of the second sweep's events: by key, then, among vertices and
// crossings, exactly by y, by the perturbations' y, by x, by the
// perturbations' x and by type; otherwise by type and the rounded x.
int32_t CompareEvent2Points(const TEvent2Point& a, const TEvent2Point& b);

// Its type, a blank and its point: "(x,y)", or "(X,Y,W) + EPS*(X,Y,W)" for
// a crossing.
std::ostream& operator<<(std::ostream& out, const TEvent2Point& e);
// The same and a line end.
void PrintEvent2Point(std::ostream& out, const TEvent2Point& e);

struct TActive2Entry {
    TSegment2 key;
    // The crossing predicted with the right neighbour.
    TEvent2Point* pending = nullptr;
    ADT::TAVLNode* node = nullptr;
    // The vertex at which the entry's segment starts.
    int32_t vertex = 0;
    // The queue's step that last reported the entry: each step reports an
    // entry once without searching what it reported so far.
    uint64_t reported = 0;
};

// The items the sweep line crosses, left to right at the comparator's
// position.
class TActive2List : public TSweepEntryList<TActive2Entry> {
public:
    explicit TActive2List(TSweep2Position& position) : fPosition(position) {}
    int32_t Compare(const void* a, const void* b) const override;
    // Its x at the sweep line, " : " and the item.
    void PrintKey(std::ostream& out, const void* key) const override;
    // Inserts the entry: an entry already there under an equal key is
    // returned instead, the new one left out.
    TActive2Entry* Add(TActive2Entry* e);
    // Takes the entries strictly between first and end out (null: the
    // list's ends), detaching their nodes; they stay the caller's.
    void RemoveEntries(TActive2Entry* first, TActive2Entry* end, ADT::TDynArray<TActive2Entry*>& removed);
    TSweep2Position& Position() const { return fPosition; }

private:
    TSweep2Position& fPosition;
};

class TEvent2Queue {
public:
    // Sized for `chains` chains.
    TEvent2Queue(TActive2List& list, int32_t chains);
    TEvent2Queue(const TEvent2Queue&) = delete;
    TEvent2Queue& operator=(const TEvent2Queue&) = delete;
    // Frees every event, queued, held or current.
    ~TEvent2Queue();

    // A vertex or hot-point event into the main heap.
    void PushVertex(int32_t type, TRatCutChain* chain, int32_t index);
    // One with an entry into the second heap.
    void PushVertex(int32_t type, TRatCutChain* chain, int32_t index, TActive2Entry* info);
    // A crossing (type 2 or 4) of the entry with its right neighbour; the
    // handle, also stored in the entry.
    TEvent2Point* PushCrossing(int32_t type, const ADT::TRatPoint& point, const ADT::TRatPoint& perturbation,
                               TActive2Entry* info);
    // The closing of the current hot point.
    void PushResume(const TEvent2Point& hot, TActive2Entry* info);
    // A hot point of no chain's vertex, into the main heap.
    void PushHotPoint(const ADT::TIntPoint& p);
    // Takes a queued or held event out and frees it; the entry's handle is
    // cleared.
    void Withdraw(TEvent2Point* e);

    // The chain's first vertex, and the hot points of its first row: the
    // first vertex and each following one up to the first whose rounded y
    // is greater.
    void QueueChainStart(TRatCutChain* chain);
    // The entry's next vertex with the entry, and when it opens a new row
    // the hot points of that row up to the chain's last vertex.
    void QueueNextVertex(TActive2Entry* entry);

    // The next step: the events equal to the smallest one (a held crossing
    // alone), the first of them current. The entries they concern
    // (crossings: the entry and its right neighbour, closings: the entry,
    // vertices: the entry that reaches them) go to `entries`, each once;
    // the chains that start at a vertex without an entry to `chains`.
    // False when nothing is left.
    bool NextEvent(ADT::TDynArray<TActive2Entry*>& entries, ADT::TDynArray<TRatCutChain*>& chains);
    const TEvent2Point* Current() const { return fCurrent; }
    int32_t Queued() const { return fMain.Count() + fSecond.Count() + (fHeld ? 1 : 0); }
    int64_t LiveEvents() const { return fLive; }

private:
    using THeap = TSweepEventHeap<TEvent2Point, CompareEvent2Points, PrintEvent2Point>;
    static TEvent2Point* TopOf(const THeap& h) { return h.TopEvent(); }
    TEvent2Point* NewEvent();
    void FreeEvent(TEvent2Point* e);
    TEvent2Point* MakeVertex(int32_t type, TRatCutChain* chain, int32_t index, TActive2Entry* info);
    void Insert(THeap& heap, TEvent2Point* e);
    void FlushHeld();
    void FlushHeldNotSmallerThan(const TEvent2Point& e);
    void Collect(TEvent2Point* e, ADT::TDynArray<TActive2Entry*>& entries, ADT::TDynArray<TRatCutChain*>& chains);
    // Hot points from vertex k on while the rounded y stays `row`.
    void QueueRow(TRatCutChain* chain, int32_t k, int32_t row, bool second);

    TActive2List& fList;
    THeap fMain;
    THeap fSecond;
    TEvent2Point* fHeld = nullptr;
    TEvent2Point* fCurrent = nullptr;
    ADT::TDynArray<TEvent2Point*> fIdle{64};
    int64_t fLive = 0;
    uint64_t fStep = 0;
};

// The sweep itself, over the chains of an exact map: every hot point is
// open from the half line below its row to the one above it, its sides two
// probe items in the active list (a probe between two hot points of a row
// is the side of both); a chain is routed through every hot point whose
// square it meets: one it passes when the square opens, one whose side it
// crosses, one at which it has a vertex. The route of each chain is the
// hot points in the order the chain meets them, consecutive repeats
// dropped.
class TSecondSweep {
public:
    // The chains, with every point of each chain rounding to one integer
    // point left out (they meet one square), and further hot points (of
    // vertices the map no longer has).
    // A chain's end is one item of the build's second stage, reported to
    // the options' progress sink when one is given.
    explicit TSecondSweep(const std::vector<TRatCutChain*>& chains,
                          const std::vector<ADT::TIntPoint>& hotPoints = std::vector<ADT::TIntPoint>(),
                          const TGraphOptions* options = nullptr);
    TSecondSweep(const TSecondSweep&) = delete;
    TSecondSweep& operator=(const TSecondSweep&) = delete;
    ~TSecondSweep();

    // The integer map to build while routing (not owned; set before Run):
    // each stretch of a chain between two hot points becomes a chain of
    // the map, and the chains at a hot point are linked round it when it
    // closes, in the order the exact chains cross its square's sides.
    // With further hot points given, the building stops (the map left
    // unfinished) at the first rounded piece that meets the square of one
    // of them other than its two ends.
    void BuildInto(TIntMap* map, const THotPoints* further = nullptr) {
        fMap = map;
        fFurther = further;
    }
    bool Abandoned() const { return fAbandoned; }
    void Run();
    // Empty for a chain left out.
    const std::vector<ADT::TIntPoint>& Route(const TRatCutChain* chain) const;
    int32_t HotPointCount() const { return fHotPoints; }

private:
    void OpenHotPoint(const TEvent2Point& e);
    void CloseHotPoint(const TEvent2Point& e);
    void Cross(const TEvent2Point& e, const ADT::TDynArray<TActive2Entry*>& entries);
    void Vertex(const TEvent2Point& e, const ADT::TDynArray<TActive2Entry*>& entries,
                const ADT::TDynArray<TRatCutChain*>& chains);
    TActive2Entry* NewEntry(const TSegment2& key);
    // The probe at d of the current row, inserted when it is not there.
    TActive2Entry* AddProbe(int32_t d, int32_t e);
    void RemoveEntry(TActive2Entry* entry, std::vector<TActive2Entry*>& dirty);
    // The crossing of the entry with its right neighbour predicted anew.
    void Retest(TActive2Entry* left);
    void RouteThrough(TRatCutChain* chain, const ADT::TIntPoint& p);
    bool IsOpen(int32_t x, int32_t y) const;

    // A stretch of a chain from the hot point where it leaves a square to
    // the one where it enters the next. Its map chain runs up (y, then x):
    // against the stretch when the rounding moved its end back.
    struct TPiece {
        TRatCutChain* source = nullptr;
        ADT::TIntPoint from;
        ADT::TIntPoint to;
        bool ended = false;
        // The input points it follows ([first, last], none when first >
        // last) and whether its ends lie on them.
        int32_t first = 1;
        int32_t last = 0;
        bool startOnInput = false;
        bool endOnInput = false;
        TIntCutChain* chain = nullptr;
        bool Reversed() const;
        bool Empty() const { return ended && from.x == to.x && from.y == to.y; }
    };
    // The piece ends met on a square's sides: the lower side left to right
    // as the square opens, the right and the left side upward as chains
    // cross them, the upper side left to right as it closes.
    struct THot {
        ADT::TIntPoint p;
        std::vector<int32_t> bottom, right, top, left;
    };
    enum TSide { kBottomSide, kRightSide, kTopSide, kLeftSide };
    int32_t& OpenPiece(const TRatCutChain* chain);
    void Leave(TActive2Entry* entry, int32_t hot, TSide side);
    void Enter(TActive2Entry* entry, int32_t hot, TSide side);
    TIntCutChain* ChainOf(TPiece& piece);
    void FinishChain(TPiece& piece);
    TFill* FillOf(const TPiece& piece, int32_t side) const;
    TContourNode* Around(const TActive2Entry* left, const ADT::TIntPoint& p);
    void LinkHot(THot& hot, const TActive2Entry* left);

    TIntMap* fMap = nullptr;
    const THotPoints* fFurther = nullptr;
    bool fAbandoned = false;
    std::vector<ADT::TIntPoint> fCrossed;
    std::vector<TPiece> fPieces;
    std::unordered_map<const TRatCutChain*, int32_t> fOpenPiece;
    std::vector<THot> fHot;
    std::vector<int32_t> fIdleHot;

    std::vector<TRatCutChain*> fChains;
    std::vector<ADT::TIntPoint> fExtra;
    const TGraphOptions* fOptions = nullptr;
    TSweep2Position fPosition;
    TActive2List fList;
    TEvent2Queue fQueue;
    std::vector<std::unique_ptr<TActive2Entry>> fEntries;
    std::vector<TActive2Entry*> fIdleEntries;
    std::unordered_map<const TRatCutChain*, std::vector<ADT::TIntPoint>> fRoutes;
    // Open hot points by (y, x), and the probes of their row by d.
    std::map<std::pair<int32_t, int32_t>, int32_t> fOpen;
    std::map<int32_t, TActive2Entry*> fProbes;
    int32_t fHotPoints = 0;
};

}  // namespace GeoMapper
