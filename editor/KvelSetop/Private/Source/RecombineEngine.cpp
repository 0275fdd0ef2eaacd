// The recombine run: inputs split into row-monotone pieces, and the events
// of the sweep over them.
#include <algorithm>
#include <new>

#include "DBPathCursor.h"
#include "Recombine.h"
#include "RecombinePredicates.h"
#include "SetopOperations.h"
#include "StatusReporting.h"

namespace KvelSetop {

namespace {

constexpr int32_t kNoLimit = 100000;

bool Differ(const CSegment* s) { return s->leftRegion->fill != s->rightRegion->fill; }

// Runs of pieces at one point shorter than this are left to the plain
// order of events, so that ordinary inputs meet no special case.
constexpr int64_t kCrowd = 16;

// Whether a new pair (q, r) starting at a point shared with a segment x
// that runs on below the sweep row goes left of x: when q leaves the point
// left of x's piece, or along it unless r first runs right along the row
// (r then goes right of every piece at the point).
bool PlacesBefore(const CSegment& q, const CSegment& r, const CSegment& x, int32_t row) {
    if (x.row1 <= row || x.queuePosition == 0) return false;
    const int32_t side = Side(q, x.row1, x.column1);
    if (side != 0) return side > 0;
    return !(r.row1 == row && r.column1 > q.column0);
}

// Points the sweep can place: within the sentinels and not above the
// feeder's row. Beyond them a pair would be inserted outside the sentinels
// (or the feeder rescheduled behind the current event); such input is a
// counted failure of the run, as the drivers give for any run they cannot
// finish.
bool WithinSweep(int64_t coordinate) { return coordinate >= kFeederRow && coordinate <= -int64_t(kFeederRow); }

}  // namespace

void CRecombine::Fail(int32_t code, bool counts) {
    if (counts) ++fFailureCount;
    throw Private::RecombineAbort(code);
}

CSegment* CRecombine::NewSegment() { return fSegments.Take(); }

int32_t CRecombine::Recombine(ICallBack* callBack, int32_t limit) {
    CRecombine engine;
    return engine.Run(callBack, limit);
}

int32_t CRecombine::RecombineWithProgress(ICallBack* callBack, int32_t limit, KvelSys::StatusReporting* reporter,
                                          int32_t firstRow, int32_t lastRow) {
    CRecombine engine;
    if (reporter != nullptr) {
        engine.fReporter = reporter;
        engine.fProgressOrigin = static_cast<float>(firstRow);
        reporter->Start(static_cast<float>(lastRow - firstRow + 1));
    }
    return engine.Run(callBack, limit);
}

void CRecombine::EndRun(ICallBack* callBack) {
    fQueue.Clear();
    fActive.Clear();
    if (fReporter != nullptr) fReporter->Finish();
    fCallBack = nullptr;
    fKind = 6;
    callBack->SetRecombine(this);
}

int32_t CRecombine::Run(ICallBack* callBack, int32_t limit) {
    callBack->SetRecombine(this);
    fStopRequest = 0;
    fStopCountsFailure = 0;
    fLimit = limit >= 0 && limit <= kNoLimit ? static_cast<uint32_t>(limit) : 0;
    fCallBack = callBack;
    fOpenInput = 0;
    fFailureCount = 0;
    fEvents = 0;
    fPoints = 0;
    fCrossings = 0;
    try {
        Sweep();
    } catch (const Private::RecombineAbort& abort) {
        // The run ends; the failure was counted where it was found. The
        // set operations' listener hears of runs given up for want of a
        // partner, a chain or memory.
        if (abort.Code() == 2) Operations::Instance().Notify(1);
    } catch (...) {
        // The callback's own exception: the engine is left clean for the
        // next run before it travels on.
        EndRun(callBack);
        throw;
    }
    EndRun(callBack);
    return fFailureCount;
}

void CRecombine::Sweep() {
    fKind = fCallBack->GetKind();
    fMode = ModeForKind(fKind);
    fQueue.Reset();
    fActive.Reset();
    fLeftWalk = LeftWalk{};
    MakeStoresReady();

    CSegment* feeder = NewSegment();
    feeder->kind = kEventInput;
    feeder->eventRow = kFeederRow;
    fQueue.Push(feeder);

    CRegion* outside = fRegions.Take();
    outside->label = static_cast<int64_t>(fCallBack->OutsideLabel());
    outside->fill = fCallBack->FillOf(static_cast<int32_t>(outside->label));
    fOutsideFill = outside->fill;

    CSegment* left = NewSegment();
    left->row0 = -kSentinelCoordinate;
    left->column0 = -kSentinelCoordinate;
    left->row1 = kSentinelCoordinate;
    left->column1 = -kSentinelCoordinate;
    left->rightRegion = outside;
    CSegment* right = NewSegment();
    right->row0 = -kSentinelCoordinate;
    right->column0 = kSentinelCoordinate;
    right->row1 = kSentinelCoordinate;
    right->column1 = kSentinelCoordinate;
    right->leftRegion = outside;
    fActive.PushBack(left);
    fActive.PushBack(right);

    for (int64_t n = 1;; ++n) {
        if (fReporter != nullptr && n % 100 == 10) fReporter->SetValue(static_cast<float>(fSweepRow) - fProgressOrigin);
        if (fQueue.IsEmpty() || fStopRequest) break;
        CSegment* s = fQueue.Current();
        CheckBudget(s->eventRow);
        fSweepRow = s->eventRow;
        switch (s->kind) {
            case kEventInput:
                InputEvent(s);
                break;
            case kEventTouch:
            case kEventCrossLater:
            case kEventCrossNow:
            case kEventCollinear:
            case kEventLeaving:
                CrossingEvent(s);
                break;
            case kEventStep:
            case kEventTouchStep:
                StepEvent(s);
                break;
            case kEventStart:
                StartEvent(s);
                break;
            case kEventEnd:
                EndEvent(s);
                break;
            default:
                fQueue.Pop();
                Fail(1, true);
        }
    }
}

// Every event leaves the queue or moves on; degenerate input that keeps
// re-creating events at one place is cut off far above any real input,
// over the whole run and within one row. A row may see a few events for
// every pair of its active segments (coincident pieces touch pairwise
// where they are reordered) besides its inputs and crossings; a row that
// goes past that has stopped making progress.
void CRecombine::CheckBudget(int32_t row) {
    ++fEvents;
    if (fEvents > 64 * (fPoints + fCrossings) + 4096) Fail(1, true);
    if (fEvents == 1 || row != fBudgetRow) {
        fBudgetRow = row;
        fRowEvents = 0;
        fRowCrossings = fCrossings;
        fRowPoints = fPoints;
        fRowWidth = 0;
    }
    ++fRowEvents;
    fRowWidth = std::max<int64_t>(fRowWidth, fActive.Size());
    const int64_t fed = fPoints - fRowPoints, crossed = fCrossings - fRowCrossings;
    if (fRowEvents > 4 * fRowWidth * fRowWidth + 64 * (fRowWidth + fed + crossed) + 4096) Fail(1, true);
}

void CRecombine::InputEvent(CSegment* feeder) {
    if (feeder->row0 < feeder->row1) SplitInput(feeder->sourcePath, feeder->row0, feeder->row1, feeder->edgeValue);
    const KvelDB::Path* path = nullptr;
    int32_t first = 0, last = 0, top = 0, operand = 0;
    if (!fCallBack->NextInput(&path, &first, &last, &top, &operand)) {
        fQueue.Pop();
        return;
    }
    if (!WithinSweep(top)) Fail(1, true);
    feeder->sourcePath = path;
    feeder->row0 = first;
    feeder->row1 = last;
    feeder->edgeValue = operand;
    const int32_t row = feeder->eventRow;
    feeder->eventRow = top;
    if (top != row) fQueue.Reschedule(feeder);
}

namespace {

// Backward cursors over one path at any point index. A backward cursor at
// index d is the cursor from the path's end advanced past every later point;
// one walk keeps a copy every 1024 points, so each piece of a long path
// costs at most 1024 steps rather than a walk of the whole path.
class BackwardCursors {
public:
    void At(KvelDB::RecCursor& cursor, const KvelDB::Path* path, int32_t index) {
        if (fMarks.empty()) Walk(path);
        const int64_t after = fTotal - 1 - index;
        if (index < 0 || after < 0) {
            KvelDB::rcstart(cursor, path, true, index, 1.0);
            return;
        }
        cursor = fMarks[static_cast<size_t>(after / kSpacing)];
        int32_t row = 0, column = 0;
        for (int64_t k = after % kSpacing; k > 0; --k) KvelDB::rcnext(cursor, &row, &column);
    }

private:
    static constexpr int64_t kSpacing = 1024;
    void Walk(const KvelDB::Path* path) {
        KvelDB::RecCursor walker;
        KvelDB::rcstart(walker, path, true, -1, 1.0);
        int32_t row = 0, column = 0;
        for (fTotal = 0;; ++fTotal) {
            if (fTotal % kSpacing == 0) fMarks.push_back(walker);
            if (KvelDB::rcnext(walker, &row, &column) == KvelDB::kPointEnded) break;
        }
    }
    std::vector<KvelDB::RecCursor> fMarks;
    int64_t fTotal = 0;
};

}  // namespace

void CRecombine::SplitInput(const KvelDB::Path* path, int32_t i0, int32_t i1, int32_t operand) {
    KvelDB::RecCursor cursor;
    KvelDB::rcstart(cursor, path, false, i0, 1.0);
    int32_t r = 0, c = 0;
    int32_t k = KvelDB::rcnext(cursor, &r, &c);
    if (k < 0) return;
    if (!WithinSweep(r) || !WithinSweep(c)) Fail(1, true);
    const int32_t firstRow = r, firstColumn = c;
    const int64_t count = KvelDB::patcountrc(path, 1.0);
    fPoints += i1 - i0 + 1;
    BackwardCursors backward;
    int64_t dr = 0, dc = 0;
    int32_t runStart = i0;
    CSegment* previous = nullptr;
    bool previousBackward = false;
    CSegment* firstPiece = nullptr;
    bool firstBackward = false;
    bool firstStep = true;
    const auto recordOnPrevious = [&](CSegment* piece) {
        if (previous == nullptr) return;
        if (previousBackward)
            previous->startPartner = piece;
        else
            previous->endPartner = piece;
    };
    for (int32_t d = i0; d <= i1; ++d) {
        KvelDB::RecCursor state = cursor;
        int32_t r2 = r, c2 = c, k2 = k;
        if (d < i1) {
            k2 = KvelDB::rcnext(cursor, &r2, &c2);
            if (k2 < 0) {
                r2 = r;
                c2 = c;
                k2 = k;
            } else if (!WithinSweep(r2) || !WithinSweep(c2)) {
                Fail(1, true);
            }
        }
        if (r2 >= r && dr < 0) {
            CSegment* piece = NewSegment();
            piece->kind = kEventStart;
            piece->edgeValue = fCallBack->ReverseValue(operand);
            int32_t pr = 0, pc = 0;
            if (d >= count - 1) {
                KvelDB::rcstart(piece->cursor, path, true, -1, 1.0);
                KvelDB::rcnext(piece->cursor, &pr, &pc);
                piece->stepKind = k;
            } else {
                backward.At(piece->cursor, path, d);
                piece->stepKind = std::max(KvelDB::rcnext(piece->cursor, &pr, &pc), 0);
            }
            piece->row0 = piece->row1 = r;
            piece->column0 = piece->column1 = c;
            piece->eventRow = r;
            piece->startDirection = dc > 0 ? 0 : (dc == 0 ? 1 : 2);
            piece->remaining = d - runStart;
            fQueue.Push(piece);
            piece->endPartner = previous;
            recordOnPrevious(piece);
            previous = piece;
            previousBackward = true;
            if (firstPiece == nullptr) {
                firstPiece = piece;
                firstBackward = true;
            }
        }
        if (r2 > r && dr <= 0) {
            CSegment* piece = NewSegment();
            piece->kind = kEventStart;
            piece->edgeValue = operand;
            piece->cursor = state;
            piece->row0 = piece->row1 = r;
            piece->column0 = piece->column1 = c;
            piece->eventRow = r;
            piece->stepKind = k;
            piece->parameterCorrection = dr == 0 && !firstStep && k != 0 && k != 2 ? 1 : 0;
            piece->startDirection = c2 > c ? 2 : (c2 == c ? 1 : 0);
            piece->remaining = kRemainingUnknown;
            fQueue.Push(piece);
            runStart = d;
            piece->startPartner = previous;
            recordOnPrevious(piece);
            previous = piece;
            previousBackward = false;
            if (firstPiece == nullptr) {
                firstPiece = piece;
                firstBackward = false;
            }
        }
        if (dr > 0 && r2 <= r && previous != nullptr) previous->remaining = d - runStart;
        if (dr >= 0 && r2 < r) runStart = d;
        dr = int64_t(r2) - r;
        dc = int64_t(c2) - c;
        r = r2;
        c = c2;
        k = k2;
        firstStep = false;
    }
    if (firstPiece != nullptr && firstPiece != previous && r == firstRow && c == firstColumn) {
        recordOnPrevious(firstPiece);
        if (firstBackward)
            firstPiece->endPartner = previous;
        else
            firstPiece->startPartner = previous;
    } else {
        fOpenInput = 1;
    }
}

void CRecombine::AdvanceSegment(CSegment* s) {
    s->row0 = s->row1;
    s->column0 = s->column1;
    int32_t row = s->row1, column = s->column1;
    const int32_t kind = KvelDB::rcnext(s->cursor, &row, &column);
    s->row1 = row;
    s->column1 = column;
    s->stepKind = kind < 0 ? 0 : kind;
    --s->remaining;
    if (s->stepKind != 0) {
        if (s->stepKind == 2) s->curveLoaded = false;
        LoadCurve(s);
    }
}

void CRecombine::ScheduleAt(CSegment* q) {
    if (q == nullptr) return;
    CSegment* p = ActiveList::RightOf(q);
    if (p == nullptr) return;
    fQueue.Schedule(q, p, fSweepRow);
    // A crossing at the point where one of the pair's pieces ends on this
    // row and its next piece begins, with the other one of many identical
    // pieces side by side (a stack of identical contours): the line drawn
    // past the end would cross each of them in turn only to lie along them
    // all. Whether the two cross is left to the next piece, taken at this
    // row, when the pair is classified again.
    if (q->kind != kEventCrossLater || q->eventRow != fSweepRow || q->partnerAtClassification != p) return;
    const auto endsThere = [&](const CSegment* x) {
        return x->row1 == fSweepRow && x->remaining > 0 && q->cachedRow == x->row1 && q->cachedColumn == x->column1;
    };
    if ((endsThere(p) && IdenticalRun(q, -1)) || (endsThere(q) && IdenticalRun(p, 1))) {
        q->kind = q->remaining <= 0 ? kEventEnd : kEventStep;
        q->eventRow = q->row1;
        q->cachedColumn = q->column1;
        q->cachedRow = q->row1;
        fQueue.Reschedule(q);
    }
}

// At least kCrowd active segments at a column at the sweep row just left
// of and including `last`, none of them along q's line but for another
// length: pieces that share q's line only in part (nested contours with a
// side in common) are not ordered by where q leaves the vertex, and the
// pair goes to its plain place among them.
bool CRecombine::CrowdedAt(const CSegment* last, int32_t column, const CSegment& q) const {
    int64_t count = 0;
    for (const CSegment* x = last; x != nullptr && count < kCrowd; x = ActiveList::LeftOf(x), ++count) {
        if (x->queuePosition == kQueueNever || ColumnAt(*x, fSweepRow) != column) break;
        const bool alongQ = Side(q, x->row0, x->column0) == 0 && Side(q, x->row1, x->column1) == 0;
        if (alongQ && (x->row1 != q.row1 || x->column1 != q.column1)) return false;
    }
    return count >= kCrowd;
}

// The active segment q and at least kCrowd - 1 segments next to it on one
// side (step -1 left, +1 right) have the same piece.
bool CRecombine::IdenticalRun(const CSegment* q, int64_t step) const {
    const auto beside = [step](const CSegment* x) { return step < 0 ? ActiveList::LeftOf(x) : ActiveList::RightOf(x); };
    int64_t count = 1;
    for (const CSegment* x = beside(q); x != nullptr && count < kCrowd; x = beside(x), ++count) {
        if (x->queuePosition == kQueueNever || x->row0 != q->row0 || x->column0 != q->column0 || x->row1 != q->row1 ||
            x->column1 != q->column1)
            break;
    }
    return count >= kCrowd;
}

void CRecombine::MatchEndPartner(CSegment* t) {
    for (CSegment* other = fQueue.After(t); other != nullptr; other = fQueue.After(other)) {
        if (other->eventRow != t->eventRow || other->kind != kEventEnd) break;
        if (other->endPartner != nullptr || other == t) continue;
        if (fCallBack->IsPartner(false, t->edgeValue, false, other->edgeValue)) {
            t->endPartner = other;
            other->endPartner = t;
            return;
        }
    }
}

void CRecombine::MatchStartPartner(CSegment* s) {
    CSegment* j = fQueue.After(s);
    CSegment* candidate = nullptr;
    for (; j != nullptr && j->kind == kEventStart; j = fQueue.After(j)) {
        if (candidate == nullptr && j->startPartner == nullptr && fCallBack->IsPartner(true, s->edgeValue, true, j->edgeValue))
            candidate = j;
    }
    for (CSegment* other = j; other != nullptr; other = fQueue.After(other))
        if (other->kind == kEventEnd && other->endPartner == nullptr) MatchEndPartner(other);
    const auto tryEnd = [&](CSegment* other) {
        if (other->endPartner != nullptr) return false;
        if (!fCallBack->IsPartner(true, s->edgeValue, false, other->edgeValue)) return false;
        s->startPartner = other;
        other->endPartner = s;
        return true;
    };
    CSegment* i = j;
    for (; i != nullptr && i->kind == kEventEnd && i->column1 < s->column1; i = fQueue.After(i))
        if (tryEnd(i)) return;
    for (; i != nullptr && i->kind == kEventEnd && (candidate == nullptr || !(candidate->column1 < i->column1)); i = fQueue.After(i))
        if (tryEnd(i)) return;
    if (candidate != nullptr) {
        s->startPartner = candidate;
        candidate->startPartner = s;
    }
}

void CRecombine::InsertPair(CSegment* q, CSegment* r, int32_t key) {
    CSegment* at = fActive.Bisect([&](const CSegment& x) { return key < ColumnAt(x, fSweepRow); });
    if (CrowdedAt(at, key, *q)) {
        // Among many pieces through the pair's vertex the pair goes where
        // its first piece leaves the vertex, not past every one of them to
        // cross them all back at once.
        at = fActive.Bisect([&](const CSegment& x) {
            const int32_t column = ColumnAt(x, fSweepRow);
            return key < column || (key == column && PlacesBefore(*q, *r, x, fSweepRow));
        });
    }
    while (at != fActive.First() && (at->kind == kEventTouch || at->kind == kEventCollinear || at->kind == kEventTouchStep))
        at = ActiveList::LeftOf(at);
    ChangesAt(at, true);
    fActive.InsertAfter(at, q);
    fActive.InsertAfter(q, r);
}

void CRecombine::StartEvent(CSegment* s) {
    if (s->startPartner == nullptr) MatchStartPartner(s);
    if (s->startPartner == nullptr) Fail(2, true);
    CSegment* e = s->startPartner;
    if (e->kind == kEventEnd) {
        // s continues e at a vertex.
        if (Differ(e)) {
            AddVertex(e, e->row1, e->column1);
            CheckFigureLimit(e);
        }
        fQueue.Remove(e);
        ChangesAt(e, false);
        ActiveList::Replace(e, s);
        s->leftSlot = e->leftSlot;
        s->classSlot = e->classSlot;
        s->rightSlot = e->rightSlot;
        s->edgeClass = e->edgeClass;
        s->leftRegion = e->leftRegion;
        s->rightRegion = e->rightRegion;
        s->startPartner = nullptr;
        s->row0 = e->row1;
        s->column0 = e->column1;
        if ((e->stepKind == 0 || e->stepKind == 2) && (s->stepKind == 1 || s->stepKind == 3)) s->stepKind = 2;
        fSegments.Give(e);
        fQueue.Reschedule(s);
        if (s->stepKind == 1 && Differ(s)) AddVertex(s, s->row1, s->column1);
        ScheduleAt(ActiveList::LeftOf(s));
        ScheduleAt(s);
        return;
    }
    // A new pair starts inside a region.
    CSegment* q = s;
    CSegment* r = e;
    if (e->startDirection != 0 && e->column1 >= s->column1) {
        q = e;
        r = s;
    }
    AdvanceSegment(q);
    InsertPair(q, r, q->column0);
    q->kind = kEventClassify;
    const int64_t rPosition = r->activePosition;
    r->activePosition = 0;
    fQueue.Reschedule(q);
    r->activePosition = rPosition;
    r->row0 = q->row0;
    r->column0 = q->column0;
    r->kind = kEventClassify;
    fQueue.Reschedule(r);
    q->leftRegion = ActiveList::LeftOf(q)->rightRegion;
    CRegion* split = fRegions.Take();
    split->label = static_cast<int64_t>(fCallBack->SplitLabel(static_cast<int32_t>(q->leftRegion->label)));
    split->fill = q->leftRegion->fill;
    r->rightRegion = split;
    ActiveList::RightOf(r)->leftRegion = split;
    q->rightRegion = nullptr;
    r->leftRegion = nullptr;
    q->startPartner = nullptr;
    r->startPartner = nullptr;
    SwapSegments(q, r, q->column0, r->column0, false);
    if (r->stepKind == 1 && Differ(r)) AddVertex(r, r->row1, r->column1);
}

void CRecombine::StepEvent(CSegment* s) {
    if (Differ(s)) {
        if (s->stepKind != 1) AddVertex(s, s->row1, s->column1);
        CheckFigureLimit(s);
    }
    const int32_t kind = s->kind;
    AdvanceSegment(s);
    CSegment* right = ActiveList::RightOf(s);
    if (kind == kEventTouchStep && right != nullptr && ActiveList::RightOf(right) != nullptr) {
        if (right->eventRow == s->eventRow && (right->kind == kEventTouchStep || right->kind == kEventStep) &&
            right->queuePosition != 0)
            StepEvent(right);
    }
    ScheduleAt(ActiveList::LeftOf(s));
    ScheduleAt(s);
}

void CRecombine::CrossingEvent(CSegment* s) {
    CSegment* r = ActiveList::RightOf(s);
    if (r == nullptr) Fail(1, true);
    if (s->rightRegion != r->leftRegion || r->queuePosition == 0) Fail(1, true);
    int32_t a = 0, b = 0;
    if (s->kind == kEventTouch) {
        a = b = CachedColumnAt(*s, fSweepRow);
    } else if (s->kind == kEventCrossNow || s->kind == kEventCollinear) {
        a = CachedColumnAt(*s, fSweepRow);
        const bool same = r->row0 == s->row0 && r->column0 == s->column0 && r->row1 == s->row1 && r->column1 == s->column1;
        b = same ? a : CachedColumnAt(*r, fSweepRow);
    } else {
        a = b = CachedCrossingColumn(*s, *r);
    }
    if (s->kind == kEventCrossLater || s->kind == kEventCrossNow) ++fCrossings;
    SwapSegments(s, r, a, b, false);
}

// Pairs ending at this row that lie nested between s and its partner leave
// first, innermost first, so that s meets its partner without reordering
// every segment between (a stack of identical contours ends in as many
// steps as it has pairs).
namespace {

bool Quiet(const CSegment* x) {
    return x->leftSlot.chain == nullptr && x->rightSlot.chain == nullptr && x->classSlot.chain == nullptr &&
           x->leftSlot.figure == nullptr && x->rightSlot.figure == nullptr && x->classSlot.figure == nullptr &&
           x->leftRegion->fill == x->rightRegion->fill;
}

}  // namespace

void CRecombine::EndNestedPairs(CSegment* s) {
    const auto opens = [&](const CSegment* x) {
        const CSegment* partner = x->endPartner;
        return x->kind == kEventEnd && x->eventRow == fSweepRow && EventQueue::InBand(x) && partner != nullptr &&
               partner->kind == kEventEnd && partner->eventRow == fSweepRow && EventQueue::InBand(partner) &&
               partner->activePosition > x->activePosition;
    };
    const CSegment* partner = s->endPartner;
    if (partner == nullptr || !ActiveList::Holds(partner) || partner->activePosition <= s->activePosition ||
        ActiveList::Rank(partner) - ActiveList::Rank(s) <= kCrowd)
        return;
    std::vector<CSegment*> path{s};
    while (!path.empty()) {
        CSegment* top = path.back();
        const CSegment* e = top->endPartner;
        if (e == nullptr || e->activePosition <= top->activePosition) {
            if (top == s) return;
            Fail(2, true);
        }
        CSegment* next = ActiveList::RightOf(top);
        if (e != next && opens(next)) {
            Private::AppendOrAbort(path, next);
            continue;
        }
        // A pair that meets its partner leaves ahead of its turn when it
        // borders no output (it takes no chain with it, so the figures come
        // out as they would in the order of events) or when both its pieces
        // end at one point: the chains of the regions about it then meet at
        // that point whichever pair closes first, and a stack of identical
        // contours ending in a vertex closes innermost first instead of
        // sorting every piece through that vertex past all the others.
        const bool onePoint = top->row1 == e->row1 && top->column1 == e->column1;
        if (top == s || e != next || !(onePoint || (Quiet(top) && Quiet(e)))) return;
        path.pop_back();
        EndEvent(top);
    }
}

void CRecombine::EndEvent(CSegment* s) {
    EndNestedPairs(s);
    if (Differ(s)) AddVertex(s, s->row1, s->column1);
    if (fOpenInput) {
        for (CSegment* j = EventQueue::InBand(s) ? s : fQueue.Current(); j != nullptr; j = fQueue.After(j)) {
            if (j->kind != kEventEnd) continue;
            if (j->endPartner == nullptr) MatchEndPartner(j);
            if (j->endPartner == nullptr) Fail(2, true);
        }
    }
    CSegment* e = s->endPartner;
    if (e == nullptr || e->activePosition <= s->activePosition) Fail(2, true);
    const int32_t a = ColumnAt(*e, fSweepRow);
    if (e != ActiveList::RightOf(s)) {
        if (Differ(s) && s->stepKind != 1) {
            AddVertex(s, s->row1, s->column1);
            CheckFigureLimit(s);
        }
        s->row0 = s->row1;
        s->column0 = s->column1;
        VertexGroup(s);
        s->kind = kEventEnd;
        if (e != ActiveList::RightOf(s)) Fail(1, true);
    }
    LeavePair(s, e, a);
}

void CRecombine::LeavePair(CSegment* s, CSegment* e, int32_t a) {
    s->row0 = s->row1;
    s->column0 = s->column1;
    s->row1 = fSweepRow;
    s->column1 = e->column1 + 10;
    s->kind = kEventLeaving;
    CSegment* before = ActiveList::LeftOf(s);
    CSegment* next = ActiveList::RightOf(e);
    SwapSegments(s, e, a, a, false);
    s->endPartner = nullptr;
    e->endPartner = nullptr;
    fActive.Erase(s);
    fActive.Erase(e);
    fQueue.Remove(e);
    fQueue.Remove(s);
    fSegments.Give(e);
    fSegments.Give(s);
    CRegion* former = next->leftRegion;
    next->leftRegion = before->rightRegion;
    if (former != nullptr && former != next->leftRegion) fRegions.Give(former);
    ScheduleAt(before);
}

// Swaps at a vertex take place at the vertex's column.
void CRecombine::ForcedSwapRight(CSegment* s, int32_t column) {
    SwapSegments(s, ActiveList::RightOf(s), column, column, true);
}

void CRecombine::ForcedSwapLeft(CSegment* s, int32_t column) {
    SwapSegments(ActiveList::LeftOf(s), s, column, column, true);
}

void CRecombine::Collapse(const std::vector<CSegment*>& list, int32_t y, bool collinear) {
    if (list.empty()) return;
    // Touches leave the order as it is: x's right neighbour is the next.
    const CSegment* last = list.back();
    for (CSegment* x = list.front(); x->activePosition < last->activePosition;) {
        CSegment* following = ActiveList::RightOf(x);
        x->kind = collinear ? kEventCollinear : kEventTouch;
        SwapSegments(x, following, y, y, false);
        if (!collinear) {
            x->row1 = fSweepRow;
            x->column1 = y;
        }
        x = following;
    }
    if (!collinear) {
        list.back()->row1 = fSweepRow;
        list.back()->column1 = y;
    }
}

// The innermost pair of a stack meeting at a vertex (m the last piece of
// the group, x its partner right next to it) leaves where it is, rather
// than being sorted past every other piece of the group to leave at its
// front, when the regions either side of it carry one label: the pieces of
// the group all lie at the vertex, so the pair closes at the same place
// either way, and the regions it parts from merge as at any end. When m
// borders no boundary while x does, and x lies on the same piece as its
// right neighbour, the two touch first: the sliver between them (no wider
// than the piece) closes at the vertex and takes the label on x's left.
// A stack of identical contours so ends in as many steps as it has pairs.
bool CRecombine::CloseInnermostInPlace(CSegment* m, CSegment* x, int32_t y) {
    if (m->leftRegion->label != x->rightRegion->label && m->leftRegion->fill == x->leftRegion->fill) {
        CSegment* beside = ActiveList::RightOf(x);
        if (ActiveList::RightOf(beside) != nullptr && beside->kind == kEventEnd && beside->eventRow == fSweepRow &&
            beside->row0 == x->row0 && beside->column0 == x->column0 && beside->row1 == x->row1 &&
            beside->column1 == x->column1 && ColumnAt(*beside, fSweepRow) == y) {
            if (Differ(x)) AddVertex(x, fSweepRow, y);
            if (Differ(beside)) AddVertex(beside, fSweepRow, y);
            x->kind = kEventCollinear;
            SwapSegments(x, beside, y, y, false);
            x->kind = kEventEnd;
        }
    }
    if (m->leftRegion->label != x->rightRegion->label) return false;
    LeavePair(m, x, y);
    return true;
}

void CRecombine::VertexGroup(CSegment* s) {
    std::vector<CSegment*> list{s};
    // From the back: a stack's pairs are nested, so the partner sought is
    // mostly the last piece of the group.
    const auto inList = [&](const CSegment* x) { return std::find(list.rbegin(), list.rend(), x) != list.rend(); };
    for (;;) {
        CSegment* x = ActiveList::RightOf(list.back());
        if (x == nullptr || ActiveList::RightOf(x) == nullptr) return;
        const int32_t y = ColumnAt(*x, fSweepRow);
        const bool ends = x->kind == kEventEnd && x->eventRow == fSweepRow;
        if (ends && x->endPartner == s) {
            Collapse(list, y, false);
            for (size_t i = 1; i < list.size(); ++i) ForcedSwapRight(s, y);
            return;
        }
        if (ends && !inList(x->endPartner)) {
            if (Differ(x)) AddVertex(x, fSweepRow, y);
            CSegment* before = list.back();
            list.push_back(x);
            before->kind = kEventCollinear;
            SwapSegments(before, x, y, y, false);
            continue;
        }
        if (ends && x->endPartner == list.back() && list.size() > 1 && CloseInnermostInPlace(list.back(), x, y)) {
            list.pop_back();
            continue;
        }
        if (ends) {
            CSegment* m = x->endPartner;
            Collapse(list, y, false);
            while (m->activePosition > list.front()->activePosition) ForcedSwapLeft(m, y);
            list.erase(std::find(list.begin(), list.end(), m));
            if (list.empty()) return;
            while (x->activePosition > list.front()->activePosition) ForcedSwapLeft(x, y);
            std::sort(list.begin(), list.end(), [](const CSegment* a, const CSegment* b) { return a->activePosition < b->activePosition; });
            Collapse(list, y, true);
            continue;
        }
        Collapse(list, y, false);
        if (x->kind == kEventTouchStep || x->kind == kEventTouch) x->kind = kEventStep;
        while (x->activePosition > list.front()->activePosition) ForcedSwapLeft(x, y);
        std::sort(list.begin(), list.end(), [](const CSegment* a, const CSegment* b) { return a->activePosition < b->activePosition; });
        Collapse(list, y, true);
    }
}

}  // namespace KvelSetop
