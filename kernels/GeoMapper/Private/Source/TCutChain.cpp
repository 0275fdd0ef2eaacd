/*
 * Implements chains that are runs of a shared input vertex array with optional start and end
 * points of their own, integer or exact, and the list that owns them. Vertices are numbered across
 * both sources: 0 is the own start, 1 to n the array run, n + 1 the own end. The list also keeps
 * the boxes of finished chains in a tree that is built at the first query. The setters that change
 * a chain's extent therefore unregister it, alter it and register it again, or the tree would hold
 * a stale box. Split and CutAt divide an exact chain and rewire the ring links on both of its
 * sides.
 */
#include "TCutChain.h"

#include <algorithm>
#include <new>

#include "TException.h"
#include "TPointMeasure.h"

namespace GeoMapper {

namespace {

// Both chain types come from one fixed-size allocator, so every block has the size of the larger
// type, and freeing needs no knowledge of which type it held.
constexpr size_t kCCRecordBytes = sizeof(TIntCutChain) > sizeof(TRatCutChain) ? sizeof(TIntCutChain) : sizeof(TRatCutChain);

ADT::TRatPoint* CCNewPoint(const ADT::TRatPoint* from) {
    if (!from) return nullptr;
    void* memory = ADT::AllocateItems(1, sizeof(ADT::TRatPoint));
    try {
        return new (memory) ADT::TRatPoint(*from);
    } catch (...) {
        // Copying an exact point can throw, and no chain owns the raw block yet, so it has to be
        // released here.
        ADT::FreeItems(memory, 1, sizeof(ADT::TRatPoint));
        throw;
    }
}

void CCFreePoint(ADT::TRatPoint*& p) {
    if (!p) return;
    p->~TRatPoint();
    ADT::FreeItems(p, 1, sizeof(ADT::TRatPoint));
    // Clearing the caller's pointer makes a second call do nothing.
    p = nullptr;
}

bool CCEqual(const ADT::TRatPoint& q, const TPointRef& v) { return q == AsRatPoint(v); }

void CCWiden(ADT::TIntBox& box, bool& any, int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax) {
    // The box holds nothing usable until the first extent arrives; any records that, and later
    // calls only enlarge it.
    if (!any) {
        box.xMin = xMin;
        box.xMax = xMax;
        box.yMin = yMin;
        box.yMax = yMax;
        any = true;
        return;
    }
    box.xMin = std::min(box.xMin, xMin);
    box.xMax = std::max(box.xMax, xMax);
    box.yMin = std::min(box.yMin, yMin);
    box.yMax = std::max(box.yMax, yMax);
}

void CCRunBox(const ADT::TIntPoint* points, int32_t from, int32_t to, ADT::TIntBox& box, bool& any) {
    // A run with from greater than to adds nothing; WidenByArray relies on this when an end has
    // not moved.
    for (int32_t i = from; i <= to; ++i) CCWiden(box, any, points[i].x, points[i].x, points[i].y, points[i].y);
}

}  // namespace

// Common part.

TCutChain::~TCutChain() = default;

// Indexes are stored in 16 bits and count from the start of the whole array, not of the run. The
// array must already be attached for its count to be checked, and the field is written only after
// both checks pass.
void TCutChain::SetIndex(int16_t& field, int32_t index) const {
    if (index < 0 || index > 32767) ADT_THROW_ACCESS();
    if (vertices && index >= vertices->count) ADT_THROW_ACCESS();
    field = int16_t(index);
}

void TCutChain::WidenByArray(ADT::TIntBox& box, bool& any) const {
    const int32_t n = ArrayCount();
    if (n <= 0) return;
    const ADT::TIntPoint* points = vertices->points;
    const int32_t from = first, to = first + n - 1;
    // The cached box belongs to one array and one run in it. With 3 to 7 measured, a run of 2 to 9
    // measures only 2, 8 and 9, but 4 to 9 is measured afresh, since the dropped vertex 3 may have
    // set an edge of the box.
    const bool measured = boxPoints == points && boxFirst <= boxLast;
    if (!measured || from > boxFirst || to < boxLast) {
        bool some = false;
        CCRunBox(points, from, to, arrayBox, some);
    } else {
        // The run only grew: the box of the old run widened by the new
        // vertices at either end is the box of the whole run.
        bool some = true;
        CCRunBox(points, from, boxFirst - 1, arrayBox, some);
        CCRunBox(points, boxLast + 1, to, arrayBox, some);
    }
    boxPoints = points;
    boxFirst = from;
    boxLast = to;
    CCWiden(box, any, arrayBox.xMin, arrayBox.xMax, arrayBox.yMin, arrayBox.yMax);
}

const ADT::TIntPoint* TCutChain::Support(int32_t k) const {
    if (!vertices) return nullptr;
    // The bound is the whole array, not the run: with first = 3, k = 0 gives array vertex 2, just
    // before the run. Split uses this to see the array vertices on both sides of a cut.
    const int32_t at = first + k - 1;
    return at >= 0 && at < vertices->count ? &vertices->points[at] : nullptr;
}

// Integer chains.

TPointRef TIntCutChain::Vertex(int32_t k) const {
    const int32_t n = ArrayCount();
    if (k == 0 && hasStart) return TPointRef{&start, nullptr};
    if (k >= 1 && k <= n) return TPointRef{&vertices->points[first + k - 1], nullptr};
    if (k == n + 1 && hasEnd) return TPointRef{&end, nullptr};
    ADT_THROW_ACCESS();
}

bool TIntCutChain::GetBox(ADT::TIntBox& box) const {
    bool any = false;
    if (hasStart) CCWiden(box, any, start.x, start.x, start.y, start.y);
    if (hasEnd) CCWiden(box, any, end.x, end.x, end.y, end.y);
    WidenByArray(box, any);
    return any;
}

void TIntCutChain::SetStart(const ADT::TIntPoint* point, int32_t vertex) {
    // Must come before the change, as the entry in the box tree was made from the old geometry.
    // For a chain that is not finished, both this and the Register below do nothing.
    if (list) list->Unregister(this);
    hasStart = point ? 1 : 0;
    start = point ? *point : ADT::TIntPoint();
    if (!(flags & kNoArray)) {
        if (vertices) {
            SetIndex(first, vertex);
        } else {
            // No array is attached, so first is put past last to describe an empty run.
            first = 1;
            last = 0;
        }
    }
    current = -1;
    sweepValue1 = 0;
    // Only an empty chain becomes open; a finished chain keeps its state, so the Register call
    // enters its new box.
    if (State() == kEmpty) flags = (flags & ~kStateMask) | kOpen;
    if (list) list->Register(this);
}

// Exact chains.

TRatCutChain::~TRatCutChain() {
    CCFreePoint(start);
    CCFreePoint(end);
}

// The result points at the chain's own point or into the array, so a reference to vertex 0 or n +
// 1 must not be used after SetStart, SetStartFrom or SetEnd has replaced that point.
TPointRef TRatCutChain::Vertex(int32_t k) const {
    const int32_t n = ArrayCount();
    if (k == 0 && start) return TPointRef{nullptr, start};
    if (k >= 1 && k <= n) return TPointRef{&vertices->points[first + k - 1], nullptr};
    if (k == n + 1 && end) return TPointRef{nullptr, end};
    ADT_THROW_ACCESS();
}

bool TRatCutChain::GetBox(ADT::TIntBox& box) const {
    // Unlike an integer chain, an exact chain reports no box until it is finished.
    if (!IsFinished()) return false;
    bool any = false;
    for (const ADT::TRatPoint* p : {start, end}) {
        if (!p) continue;
        const TPointRef r{nullptr, p};
        // Exact points are widened outward to integers: x = 2.5 gives the span 2 to 3.
        CCWiden(box, any, FloorX(r), CeilingX(r), FloorY(r), CeilingY(r));
    }
    WidenByArray(box, any);
    return any;
}

void TRatCutChain::SetStart(const ADT::TRatPoint* point, int32_t vertex) {
    // The copy is made before anything changes, so a failed allocation leaves the chain as it was,
    // and the argument may be the chain's own current start.
    ADT::TRatPoint* made = CCNewPoint(point);
    if (list) list->Unregister(this);
    CCFreePoint(start);
    start = made;
    if (!(flags & kNoArray)) {
        if (vertices) {
            SetIndex(first, vertex);
        } else {
            first = 1;
            last = 0;
        }
    }
    current = -1;
    sweepValue1 = 0;
    if (State() == kEmpty) flags = (flags & ~kStateMask) | kOpen;
    if (list) list->Register(this);
}

void TRatCutChain::SetStartFrom(const TRatCutChain& other) {
    ADT::TRatPoint* made = CCNewPoint(other.start);
    if (list) list->Unregister(this);
    CCFreePoint(start);
    start = made;
    // The index is taken over without SetIndex's checks, so both chains must run over the same
    // array.
    first = other.first;
    current = other.current;
    sweepValue1 = other.sweepValue1;
    if (State() == kEmpty) flags = (flags & ~kStateMask) | kOpen;
    if (list) list->Register(this);
}

void TRatCutChain::SetEnd(const ADT::TRatPoint* point, int32_t vertex) {
    ADT::TRatPoint* made = CCNewPoint(point);
    if (list) list->Unregister(this);
    CCFreePoint(end);
    end = made;
    if (vertices && !(flags & kNoArray)) SetIndex(last, vertex);
    // Setting an end always finishes the chain, even with a null point, and the Register call
    // below then enters it in the box tree.
    flags = (flags & ~kStateMask) | kFinished;
    limit = 32767;
    sweepValue2 = 0;
    if (list) list->Register(this);
}

// With one array vertex, the chain is degenerate if each own point that exists equals it. With
// none, a missing end is enough, and otherwise both ends are compared after rounding: (0.9,2) and
// (1.1,2) both become (1,2), so that chain counts as degenerate though its ends differ.
bool TRatCutChain::IsDegenerate() const {
    const int32_t n = ArrayCount();
    if (n > 1) return false;
    if (n == 1) {
        const TPointRef v = Vertex(1);
        return (!start || CCEqual(*start, v)) && (!end || CCEqual(*end, v));
    }
    if (!start || !end) return true;
    const ADT::TIntPoint a = start->RoundToIntPoint(), b = end->RoundToIntPoint();
    return a.x == b.x && a.y == b.y;
}

// Cuts between vertices k and k + 1. The returned chain takes the beginning and this chain keeps
// the rest, so pointers held to this chain now mean the later part.
TRatCutChain* TRatCutChain::Split(int32_t k, const ADT::TRatPoint* q) {
    if (!list || k < FirstValidIndex() || k >= LastVertexIndex()) ADT_THROW_ACCESS();
    TRatCutChain* p = list->CopyRatChain(*this);
    try {
        // With no array vertices, both parts keep their indexes and are bounded only by own
        // points, meeting at q.
        if (ArrayCount() == 0) {
            p->SetEnd(q, p->last);
            SetStart(q, first);
        } else {
            // With first = 10 and k = 2, v is array vertex 11 and w is 12. A point strictly
            // between them ends p after 11 and starts this chain before 12, each with its own copy
            // of q. If q equals v or w, both parts share that array vertex and need no own point.
            const int32_t vIndex = first + k - 1, wIndex = first + k;
            const ADT::TIntPoint* v = Support(k);
            const ADT::TIntPoint* w = Support(k + 1);
            if (!q || (v && *q == ADT::TRatPoint(*v))) {
                p->SetEnd(nullptr, vIndex);
                SetStart(nullptr, vIndex);
            } else if (w && *q == ADT::TRatPoint(*w)) {
                p->SetEnd(nullptr, wIndex);
                SetStart(nullptr, wIndex);
            } else {
                p->SetEnd(q, vIndex);
                SetStart(q, wIndex);
            }
        }
    } catch (...) {
        // The ring links have not been touched yet, so dropping p leaves the neighbours connected
        // as before.
        list->Destroy(p);
        throw;
    }
    // p takes the beginning: the far neighbours of c's start are now p's.
    TCutChain* next0 = side[0].next;
    const int32_t next0Side = side[0].NextSide();
    TCutChain* previous1 = side[1].previous;
    const int32_t previous1Side = side[1].PreviousSide();
    auto setNext = [](TChainSide& s, TCutChain* chain, int32_t onSide) {
        s.next = chain;
        s.flags = uint8_t((s.flags & ~TChainSide::kNextSide) | (onSide ? TChainSide::kNextSide : 0));
    };
    auto setPrevious = [](TChainSide& s, TCutChain* chain, int32_t onSide) {
        s.previous = chain;
        s.flags = uint8_t((s.flags & ~TChainSide::kPreviousSide) | (onSide ? TChainSide::kPreviousSide : 0));
    };
    // Here the ring turns at the chain's start from its side 0 to its own side 1. That turn now
    // belongs to p, so p is linked to itself; the general branch would make p's side 0 lead back
    // to this chain.
    if (previous1 == this && previous1Side == 0) {
        setNext(p->side[0], p, 1);
        setPrevious(p->side[1], p, 0);
    } else {
        setNext(p->side[0], next0, next0Side);
        if (next0) setPrevious(next0->side[next0Side], p, 0);
        setPrevious(p->side[1], previous1, previous1Side);
        if (previous1) setNext(previous1->side[previous1Side], p, 1);
    }
    // The walk now goes through this chain and then p on side 0, and through p and then this chain
    // on side 1.
    setNext(side[0], p, 0);
    setPrevious(p->side[0], this, 0);
    setPrevious(side[1], p, 1);
    setNext(p->side[1], this, 1);
    for (int32_t s = 0; s < 2; ++s) {
        p->side[s].contour = side[s].contour;
        p->side[s].flags = uint8_t((p->side[s].flags & ~TChainSide::kContourValid) |
                                   (side[s].flags & TChainSide::kContourValid));
        p->side[s].level = side[s].level;
    }
    // A contour headed on side 1 begins at the chain's start, which p now holds. One headed on
    // side 0 begins at the end, which stays here, so its head needs no change.
    TContourNode* c1 = side[1].flags & TChainSide::kContourValid ? side[1].contour : nullptr;
    if (c1 && c1->head == this && c1->headSide == 1) c1->head = p;
    return p;
}

// Returns the chain side that arrives at the cut point, side 1 walking up when d is set and side 0
// walking down otherwise. The result is true only if a split was made; at an existing end the
// arriving side may be the neighbour's, and null where the ring is open. Neighbours are cast, so
// they must be exact chains too.
bool TRatCutChain::CutAt(bool d, int32_t k, const ADT::TRatPoint* q, TRatCutChain*& outChain, int32_t& outSide) {
    if (k == FirstValidIndex() && (!q || CCEqual(*q, Vertex(FirstValidIndex())))) {
        if (d) {
            outChain = static_cast<TRatCutChain*>(side[1].previous);
            outSide = side[1].PreviousSide();
        } else {
            outChain = this;
            outSide = 0;
        }
        return false;
    }
    const int32_t lastIndex = LastVertexIndex();
    // With vertices 0 to 4, both k = 4 and k = 3 with q equal to vertex 4 mean the end, where a
    // split would leave a part without length.
    if (k == lastIndex || (k + 1 == lastIndex && q && CCEqual(*q, Vertex(lastIndex)))) {
        if (d) {
            outChain = this;
            outSide = 1;
        } else {
            outChain = static_cast<TRatCutChain*>(side[0].previous);
            outSide = side[0].PreviousSide();
        }
        return false;
    }
    TRatCutChain* p = Split(k, q);
    if (d) {
        outChain = p;
        outSide = 1;
    } else {
        outChain = this;
        outSide = 0;
    }
    return true;
}

// The list.

TChainList::TChainList() : allocator(kCCRecordBytes, 512) {}

// Chains go first, because destroying a finished one removes its entry from the box tree.
TChainList::~TChainList() {
    while (firstChain) Destroy(firstChain);
    delete boxTree;
}

// The chain is in the list from the moment it exists, so a creator that fails later can hand it to
// Destroy like any other.
template <class T>
T* TChainList::Make() {
    void* memory = allocator.Allocate(kCCRecordBytes);
    if (!memory) ADT_THROW_MEMORY();
    T* chain = new (memory) T();
    LinkHead(chain);
    return chain;
}

void TChainList::LinkHead(TCutChain* chain) {
    chain->list = this;
    chain->serial = ++nextSerial;
    chain->previous = nullptr;
    chain->next = firstChain;
    if (firstChain) firstChain->previous = chain;
    firstChain = chain;
    ++chainCount;
}

int32_t TChainList::Count() const {
    int32_t n = 0;
    for (const TCutChain* c = firstChain; c; c = c->next) ++n;
    return n;
}

void TChainList::Unregister(TCutChain* chain) {
    if (!chain->IsFinished()) return;
    if (chain->boxEntry && boxTree) boxTree->Remove(chain->boxEntry);
    chain->boxEntry = nullptr;
    // Counted even when no tree exists, as BeginQuery resets the counter when it builds one.
    ++changes;
}

void TChainList::Register(TCutChain* chain) {
    if (!chain->IsFinished()) return;
    ADT::TIntBox box;
    // A chain without points has no box and gets no entry, so queries do not find it.
    if (!chain->GetBox(box)) return;
    if (boxTree) chain->boxEntry = boxTree->Insert(box, chain, 0);
    ++changes;
}

TIntCutChain* TChainList::NewIntChain(const Input::TInputChain* array, const ADT::TIntPoint* startPoint,
                                      int32_t startVertex, const ADT::TIntPoint* endPoint, int32_t endVertex,
                                      int32_t state, int32_t code, bool noArray) {
    TIntCutChain* c = Make<TIntCutChain>();
    try {
        c->vertices = array;
        // The low two bits of code go to bits 7 and 8 of the flags: code 1 sets 128, and code 5 is
        // cut down to 1.
        c->flags = (uint32_t(state) & TCutChain::kStateMask) | uint32_t(code & 3) << 7 | (noArray ? TCutChain::kNoArray : 0u);
        c->SetIndex(c->first, startVertex);
        c->SetIndex(c->last, endVertex);
        if (startPoint) {
            c->hasStart = 1;
            c->start = *startPoint;
        }
        if (endPoint) {
            c->hasEnd = 1;
            c->end = *endPoint;
        }
        // Comes last, since the box is taken from the run and end points set above.
        Register(c);
    } catch (...) {
        Destroy(c);
        throw;
    }
    return c;
}

TIntCutChain* TChainList::NewOpenIntChain(const ADT::TIntPoint* startPoint, const Input::TInputChain* array,
                                          int32_t firstIndex, int32_t code) {
    TIntCutChain* c = Make<TIntCutChain>();
    try {
        c->vertices = array;
        c->flags = TCutChain::kOpen | uint32_t(code & 3) << 7;
        c->SetIndex(c->first, firstIndex);
        c->last = int16_t(array ? std::max(0, array->count - firstIndex - 1) : 0);
        if (startPoint) {
            c->hasStart = 1;
            c->start = *startPoint;
        }
    } catch (...) {
        Destroy(c);
        throw;
    }
    return c;
}

TIntCutChain* TChainList::NewWholeIntChain(const Input::TInputChain* array, int32_t code) {
    TIntCutChain* c = Make<TIntCutChain>();
    c->vertices = array;
    c->flags = uint32_t(code & 3) << 7;
    // An array of 5 vertices gives the run 0 to 4. The state bits stay 0, and the chain is not
    // registered here.
    c->first = 0;
    c->last = int16_t(array ? array->count - 1 : 0);
    return c;
}

TIntCutChain* TChainList::CopyIntChain(const TIntCutChain& source) {
    TIntCutChain* c = Make<TIntCutChain>();
    c->vertices = source.vertices;
    c->first = source.first;
    c->last = source.last;
    c->current = source.current;
    c->limit = source.limit;
    c->sweepValue1 = source.sweepValue1;
    c->sweepValue2 = source.sweepValue2;
    // Bits 5 and 6 are not carried over. Nor are the ring links and contours, so the copy is in no
    // ring until its sides are set, as Split does.
    c->flags = source.flags & ~(3u << 5);
    c->hasStart = source.hasStart;
    c->hasEnd = source.hasEnd;
    c->start = source.start;
    c->end = source.end;
    c->CopyArrayBox(source);
    Register(c);
    return c;
}

TRatCutChain* TChainList::NewOpenRatChain(const ADT::TRatPoint* startPoint, const Input::TInputChain* array,
                                          int32_t firstIndex, int32_t code) {
    TRatCutChain* c = Make<TRatCutChain>();
    try {
        c->vertices = array;
        c->flags = TCutChain::kOpen | uint32_t(code & 3) << 7;
        c->SetIndex(c->first, firstIndex);
        c->last = int16_t(array ? std::max(0, array->count - firstIndex - 1) : 0);
        c->start = CCNewPoint(startPoint);
    } catch (...) {
        Destroy(c);
        throw;
    }
    return c;
}

TRatCutChain* TChainList::NewWholeRatChain(const Input::TInputChain* array, int32_t code) {
    TRatCutChain* c = Make<TRatCutChain>();
    c->vertices = array;
    c->flags = uint32_t(code & 3) << 7;
    c->first = 0;
    c->last = int16_t(array ? array->count - 1 : 0);
    return c;
}

TRatCutChain* TChainList::CopyRatChain(const TRatCutChain& source) {
    TRatCutChain* c = Make<TRatCutChain>();
    try {
        c->vertices = source.vertices;
        c->first = source.first;
        c->last = source.last;
        c->current = source.current;
        c->limit = source.limit;
        c->sweepValue1 = source.sweepValue1;
        c->sweepValue2 = source.sweepValue2;
        c->flags = source.flags & ~(3u << 5);
        // Each point is stored in the chain at once, so if copying the end throws, Destroy also
        // releases the start.
        c->start = CCNewPoint(source.start);
        c->end = CCNewPoint(source.end);
        c->CopyArrayBox(source);
        Register(c);
    } catch (...) {
        Destroy(c);
        throw;
    }
    return c;
}

// Only the list and the box tree let go of the chain; neighbours and contour nodes that still
// point to it are the caller's to update.
void TChainList::Unlink(TCutChain* chain) {
    if (!chain || chain->list != this) ADT_THROW_ACCESS();
    if (chain->IsFinished()) Unregister(chain);
    if (chain->previous)
        chain->previous->next = chain->next;
    else
        firstChain = chain->next;
    if (chain->next) chain->next->previous = chain->previous;
    chain->previous = chain->next = nullptr;
    chain->list = nullptr;
    --chainCount;
}

void TChainList::Destroy(TCutChain* chain) {
    // Has to run while the chain is still alive, and its ownership check stops a null or foreign
    // chain before anything is destroyed.
    Unlink(chain);
    chain->~TCutChain();
    allocator.Free(chain, kCCRecordBytes);
}

// The first query enters every finished chain that has a box. Later ones refresh the tree only
// after at least 6 changes and with efficiency below 0.7. Altering a finished chain counts 2, and
// splitting one counts 5: 1 for the copy and 2 for each part's new end.
ADT::TBoxTree* TChainList::BeginQuery(const ADT::TIntBox& window) {
    if (!boxTree) {
        boxTree = new (std::nothrow) ADT::TBoxTree();
        if (!boxTree) ADT_THROW_MEMORY();
        for (TCutChain* c = firstChain; c; c = c->next) {
            ADT::TIntBox box;
            if (c->IsFinished() && c->GetBox(box)) c->boxEntry = boxTree->Insert(box, c, 0);
        }
        changes = 0;
        boxTree->Rebuild();
    } else if (changes >= 6 && boxTree->Efficiency() < 0.7) {
        // The waiting entries go into the built tree: a whole rebuild
        // every few changes made a treatment that cuts chains one by one
        // quadratic in the map's chains.
        boxTree->Refresh();
        changes = 0;
    }
    return boxTree->BeginQuery(window);
}

TCutChain* TChainList::NextHit(ADT::TBoxTree* query) {
    ADT::TBoxTreeNode* n = boxTree ? boxTree->NextHit(query) : nullptr;
    // The entries were inserted as TCutChain pointers, so the stored pointer must be cast back to
    // exactly that type.
    return n ? static_cast<TCutChain*>(n->data) : nullptr;
}

void TChainList::EndQuery(ADT::TBoxTree* query) {
    if (boxTree) boxTree->EndQuery(query);
}

}  // namespace GeoMapper
