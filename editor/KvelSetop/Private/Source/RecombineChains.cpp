// Swaps and touches of neighbouring segments, and the output chains and
// figures that follow the fill boundaries (and classified edges) along them.
#include <algorithm>
#include <cstdlib>

#include "DBPathCursor.h"
#include "Recombine.h"
#include "RecombineOutput.h"
#include "RecombinePredicates.h"

namespace KvelSetop {

namespace {

// The trace of an inconsistent swap goes nowhere in this system.
void TraceInconsistent(int32_t row) { (void)row; }

}  // namespace

// Gives the part of the current curve that is done, as steps taken over all steps. The correction
// counts once, being cleared as it is read: with 8 steps, 3 remaining and a correction of 1, the
// first call gives (8 - 3 - 1) / 8 = 0.5 and the next one 0.625. A caller that needs one value for
// several chains must keep it.
float CRecombine::CurrentParameter(CSegment* s) {
    if (s->stepKind == 0) return 0.0f;
    const int32_t total = s->cursor.steps;
    const int32_t correction = s->parameterCorrection;
    s->parameterCorrection = 0;
    if (total <= 0) return 0.0f;
    return static_cast<float>(total - s->cursor.remaining - correction) / static_cast<float>(total);
}

// Fetches the curve's points once, until curveLoaded is cleared again, with the two numbers of
// each point exchanged. It also sets the parameter of each chain on the segment to the present
// one, so a caller that needs a chain's old parameter has to read it first.
void CRecombine::LoadCurve(CSegment* s) {
    if (s->curveLoaded) return;
    int32_t points[8];
    KvelDB::rccurve(s->cursor, points);
    for (int k = 0; k < 4; ++k) {
        s->curve[2 * k] = points[2 * k + 1];
        s->curve[2 * k + 1] = points[2 * k];
    }
    s->curveLoaded = true;
    const float t = CurrentParameter(s);
    for (ChainSlot* slot : {&s->leftSlot, &s->classSlot, &s->rightSlot})
        if (slot->chain != nullptr) slot->chain->currentParameter = t;
}

CChain* CRecombine::NewChain(CSegment* s, int32_t row, int32_t column) {
    CChain* chain = fChains.Take();
    chain->currentRow = row;
    chain->currentColumn = column;
    chain->currentParameter = CurrentParameter(s);
    return chain;
}

// Adds the edge from the chain's present place to (row, column) and moves the chain there, so that
// consecutive edges meet. The curve fields are for the caller to fill in.
CEdge* CRecombine::NewEdge(CChain* chain, int32_t row, int32_t column) {
    CEdge* edge = fEdges.Take();
    edge->row0 = chain->currentRow;
    edge->column0 = chain->currentColumn;
    edge->row1 = row;
    edge->column1 = column;
    edge->older = chain->lastEdge;
    if (chain->lastEdge != nullptr) chain->lastEdge->newer = edge;
    if (chain->firstEdge == nullptr) chain->firstEdge = edge;
    chain->lastEdge = edge;
    chain->currentRow = row;
    chain->currentColumn = column;
    return edge;
}

// A chain whose first step goes one row further while its start partner's
// first edge already ends at that row starts there with that edge: the
// start was a crossing rounded to the row above, and the tip it would leave
// is rounding, not outline. A start that lies exactly on the chain's own
// piece (an input vertex or a crossing on the grid) is a true tip and
// stays: moving it would flatten a figure one row tall to nothing.
void CRecombine::StartCorrection(CChain* chain, const CSegment* s, int32_t row, int32_t column) {
    CChain* partner = chain->startLink;
    if (chain->firstEdge != nullptr || partner == nullptr || partner->firstEdge == nullptr) return;
    if (partner->firstEdge->row1 != row || int64_t(row) != int64_t(chain->currentRow) + 1) return;
    if (s != nullptr && Side(*s, chain->currentRow, chain->currentColumn) == 0) return;
    // Both starts move together, so the two chains still begin at one place. Take a chain at (10,
    // 50) that steps to (11, 53), and a partner edge from (10, 50) to (11, 48): the chain now
    // starts at (11, 53) and the partner edge runs from there to (11, 48).
    chain->currentRow = row;
    chain->currentColumn = column;
    partner->firstEdge->row0 = row;
    partner->firstEdge->column0 = column;
}

void CRecombine::AppendStraight(CChain* chain, CSegment* s, int32_t row, int32_t column) {
    if (chain->currentRow == row && chain->currentColumn == column) return;
    StartCorrection(chain, s, row, column);
    NewEdge(chain, row, column);
    chain->currentParameter = CurrentParameter(s);
}

void CRecombine::AppendCurve(CChain* chain, CSegment* s, int32_t row, int32_t column) {
    if (chain->currentRow == row && chain->currentColumn == column) return;
    if (chain->currentRow == row && std::abs(int64_t(chain->currentColumn) - column) > 100) AppendStraight(chain, s, row, column);
    // Both parameters are read before LoadCurve, which overwrites the chain's own one.
    const double t0 = chain->currentParameter;
    double t1 = CurrentParameter(s);
    // An edge that would span no part of the curve gets one step of it: with 8 steps and both
    // parameters at 0.5, t1 becomes 0.625.
    if (t1 == t0 && t1 < 1.0 && s->cursor.steps > 0) t1 = t0 + 1.0 / s->cursor.steps;
    LoadCurve(s);
    CEdge* edge = NewEdge(chain, row, column);
    edge->curve = 1;
    std::copy(s->curve, s->curve + 8, edge->sourceCurve);
    edge->t0 = t0;
    edge->t1 = t1;
    // The end of one curve is the start of the next, so 1 goes back to 0.
    chain->currentParameter = t1 == 1.0 ? 0.0f : static_cast<float>(t1);
}

void CRecombine::AppendVertex(CChain* chain, CSegment* s, int32_t row, int32_t column) {
    if ((s->stepKind != 1 && s->stepKind != 3) || row == chain->currentRow)
        AppendStraight(chain, s, row, column);
    else
        AppendCurve(chain, s, row, column);
}

// Adds the same vertex to the left, class and right chain of the segment and counts each new edge
// in its figure's size, which CheckFigureLimit compares with the limit. AppendStraight and
// AppendCurve do not count theirs.
void CRecombine::AppendAllStraight(CSegment* s, int32_t row, int32_t column) {
    for (ChainSlot* slot : {&s->leftSlot, &s->classSlot, &s->rightSlot}) {
        CChain* chain = slot->chain;
        if (chain == nullptr || (chain->currentRow == row && chain->currentColumn == column)) continue;
        if (fCallBack->GetKind() == 4) StartCorrection(chain, s, row, column);
        NewEdge(chain, row, column);
        chain->currentParameter = CurrentParameter(s);
        if (slot->figure != nullptr) ++slot->figure->size;
    }
    s->curveLoaded = false;
}

void CRecombine::AppendAllCurve(CSegment* s, int32_t row, int32_t column) {
    bool first = true;
    double t0 = 0.0, t1 = 0.0;
    for (ChainSlot* slot : {&s->leftSlot, &s->classSlot, &s->rightSlot}) {
        CChain* chain = slot->chain;
        if (chain == nullptr) continue;
        if (chain->currentRow == row) {
            if (chain->currentColumn == column) continue;
            if (std::abs(int64_t(chain->currentColumn) - column) > 100) AppendAllStraight(s, row, column);
        }
        // The parameters are taken once and shared by the chains: CurrentParameter uses up the
        // correction and LoadCurve sets the parameter of all three, so a second reading could give
        // another range.
        if (first) {
            t0 = chain->currentParameter;
            t1 = CurrentParameter(s);
            if (t1 == t0 && t1 < 1.0 && s->cursor.steps > 0) t1 = t0 + 1.0 / s->cursor.steps;
            first = false;
        }
        LoadCurve(s);
        CEdge* edge = NewEdge(chain, row, column);
        edge->curve = 1;
        std::copy(s->curve, s->curve + 8, edge->sourceCurve);
        edge->t0 = t0;
        edge->t1 = t1;
        chain->currentParameter = t1 == 1.0 ? 0.0f : static_cast<float>(t1);
        if (slot->figure != nullptr) ++slot->figure->size;
    }
    s->curveLoaded = false;
    // The kind changes only after the loop, as CurrentParameter gives 0 for kind 0.
    if (s->stepKind == 3) s->stepKind = 0;
}

void CRecombine::AddVertex(CSegment* s, int32_t row, int32_t column) {
    if (s->stepKind == 1 || s->stepKind == 3)
        AppendAllCurve(s, row, column);
    else
        AppendAllStraight(s, row, column);
}

// Puts a closing chain at the end of the figure's list. Open chains are held by the slots of
// active segments instead, and those are what references counts.
void CRecombine::JoinFigure(CFigure* figure, CChain* chain) {
    if (figure->lastChain == nullptr)
        figure->firstChain = chain;
    else
        figure->lastChain->nextInFigure = chain;
    figure->lastChain = chain;
    chain->nextInFigure = nullptr;
}

// Clearing the slot loses both pointers, so callers join the chain to its figure first and keep
// the figure if they still need it.
void CRecombine::DropReference(ChainSlot& slot) {
    if (slot.figure != nullptr) --slot.figure->references;
    slot = ChainSlot{};
}

void CRecombine::MaybeEmit(CFigure* figure) {
    if (figure == nullptr || figure->references > 0) return;
    // A contour that cannot be freed of crossings ends the run, counted,
    // once its records are back.
    if (!EmitFigure(figure, *fCallBack, fFigures, fChains, fEdges)) Fail(1, true);
}

// Starts the contour of the region between l and r, so l's rightRegion must be set already. The
// left chain goes into l's right slot and the right one into r's left slot. Both begin at (row,
// c1) with linked starts, and the right one first runs along the row to c2, which makes the flat
// top of the contour.
void CRecombine::OpenBoundaryPair(CSegment* l, CSegment* r, int32_t row, int32_t c1, int32_t c2) {
    if (l->rightRegion->fill == fOutsideFill) return;
    CFigure* figure = fFigures.Take();
    CChain* left = NewChain(l, row, c1);
    CChain* right = NewChain(r, row, c1);
    l->rightSlot = {figure, left};
    r->leftSlot = {figure, right};
    figure->references += 2;
    left->chainClass = right->chainClass = l->rightRegion->fill;
    left->startLink = right;
    right->startLink = left;
    if (c1 != c2) AppendStraight(right, r, row, c2);
    if (row == l->row1 && (l->stepKind == 1 || l->stepKind == 2)) AppendStraight(left, l, l->row1, l->column1);
    if (row == r->row1 && (r->stepKind == 1 || r->stepKind == 2)) AppendStraight(right, r, r->row1, r->column1);
    figure->size = 4;
}

// Opens a chain on one side of a segment for a figure that exists already. The start link is left
// to the caller, which knows the chain it continues or pairs with.
void CRecombine::OpenSideChain(CSegment* s, CFigure* figure, bool left, int32_t row, int32_t column) {
    ChainSlot& slot = left ? s->leftSlot : s->rightSlot;
    CChain* chain = NewChain(s, row, column);
    chain->chainClass = left ? s->leftRegion->fill : s->rightRegion->fill;
    slot = {figure, chain};
    ++figure->references;
    if (row == s->row1 && (s->stepKind == 1 || s->stepKind == 2)) AppendStraight(chain, s, s->row1, s->column1);
    figure->size += 2;
}

// Ends the region between l and r at (row, column), where both chains take their last vertex and
// link their ends. If the two chains belong to different figures, these turn out to be one here,
// and r's is merged into l's.
void CRecombine::CloseBoundaryPair(CSegment* l, CSegment* r, int32_t row, int32_t column) {
    CChain* left = l->rightSlot.chain;
    CChain* right = r->leftSlot.chain;
    if (left == nullptr || right == nullptr) Fail(2, true);
    AppendVertex(left, l, row, column);
    AppendVertex(right, r, row, column);
    left->endLink = right;
    right->endLink = left;
    CFigure* figure = l->rightSlot.figure;
    // The merge comes before the references are dropped: it turns r's left slot over to `figure`,
    // so that DropReference lowers the count still in use.
    if (r->leftSlot.figure != figure) MergeFigures(figure, r->leftSlot.figure, r);
    JoinFigure(figure, left);
    JoinFigure(figure, right);
    DropReference(l->rightSlot);
    DropReference(r->leftSlot);
    MaybeEmit(figure);
}

// Closes a single side chain without emitting its figure, even when the last reference goes,
// because SwapSegments may still continue that figure on the other segment.
void CRecombine::CloseSideChain(CSegment* s, bool left, int32_t row, int32_t column) {
    ChainSlot& slot = left ? s->leftSlot : s->rightSlot;
    if (slot.chain == nullptr) return;
    AppendVertex(slot.chain, s, row, column);
    JoinFigure(slot.figure, slot.chain);
    DropReference(slot);
}

// One side chain of `s` closes (its left one when `left`); in class mode the
// chain left open on the other side takes the vertex.
void CRecombine::CloseOneSide(CSegment* s, bool left, int32_t row, int32_t column) {
    CloseSideChain(s, left, row, column);
    CChain* other = left ? s->rightSlot.chain : s->leftSlot.chain;
    if (fMode == 3 && other) AppendVertex(other, s, row, column);
}

// The class chain only takes the vertex, since `final` is false, and stays in its slot for
// SwitchClass or CloseClassPair. The side chains do close.
void CRecombine::CloseAllChains(CSegment* s, int32_t row, int32_t column) {
    if (fMode & 2) CloseClassChain(s, row, column, false);
    if (fMode & 1) {
        CloseSideChain(s, true, row, column);
        CloseSideChain(s, false, row, column);
    }
}

// Makes one figure of two: the chain lists are joined end to end, the sizes added, the open slots
// turned over, and `from` goes back to the store. A pointer to `from` that a caller still holds
// has to be replaced by `into`.
void CRecombine::MergeFigures(CFigure* into, CFigure* from, CSegment* near) {
    if (from == nullptr || from == into) return;
    if (from->firstChain != nullptr) {
        if (into->lastChain == nullptr)
            into->firstChain = from->firstChain;
        else
            into->lastChain->nextInFigure = from->firstChain;
        into->lastChain = from->lastChain;
    }
    into->size += from->size;
    // Every active slot that holds the figure counts in its references, and
    // the slots of a figure lie about the place where it meets the other:
    // the search goes out both ways from there and ends with the last of
    // them rather than walking the whole active list at every merge.
    const auto relabel = [&](CSegment* x) {
        for (ChainSlot* slot : {&x->leftSlot, &x->classSlot, &x->rightSlot})
            if (slot->figure == from) {
                slot->figure = into;
                --from->references;
                ++into->references;
            }
    };
    // Without a usable starting segment the walk begins at the left end, where the way down stops
    // at once and the way up covers the rest.
    CSegment* down = near != nullptr && ActiveList::Holds(near) ? near : fActive.First();
    CSegment* up = down != nullptr ? ActiveList::RightOf(down) : nullptr;
    while (from->references > 0 && (down != nullptr || up != nullptr)) {
        if (down != nullptr) {
            relabel(down);
            down = ActiveList::LeftOf(down);
        }
        if (up != nullptr && from->references > 0) {
            relabel(up);
            up = ActiveList::RightOf(up);
        }
    }
    fFigures.Give(from);
}

// The first segment left of x that bounds a region of `fill` on its right
// with a figure there. Many such searches in a row cross the same quiet
// pieces (a stack of identical contours opens a region inside the last one
// at every copy): the last search is remembered for as long as no segment
// from its start leftwards has changed place, regions or chains, and a
// search that reaches its start ends with its answer.
CFigure* CRecombine::FigureLeftOf(const CSegment* x, int32_t fill) {
    // CheckFigureLimit closes and reopens chains without a call to ChangesAt, so nothing
    // remembered is used while a limit is set.
    const bool remembered = fLeftWalk.valid && fLeftWalk.fill == fill && fLimit == 0;
    const CSegment* start = ActiveList::LeftOf(x);
    for (const CSegment* s = start; s != nullptr; s = ActiveList::LeftOf(s)) {
        const CSegment* hit = nullptr;
        if (s->rightRegion != nullptr && s->rightRegion->fill == fill && s->rightSlot.figure != nullptr)
            hit = s;
        else if (remembered && s == fLeftWalk.start)
            hit = fLeftWalk.hit;
        if (hit == nullptr) continue;
        // The hit is kept as a segment and its figure is read when asked for, so a merge in
        // between that gave the slot another figure is seen.
        fLeftWalk = {start, hit, fill, true};
        return hit->rightSlot.figure;
    }
    fLeftWalk.valid = false;
    return nullptr;
}

// Has to run before the change at x, because it compares places by activePosition. A change right
// of the remembered start keeps the answer and one left of it drops it.
void CRecombine::ChangesAt(const CSegment* x, bool rightSideOnly) {
    if (!fLeftWalk.valid) return;
    const CSegment* start = fLeftWalk.start;
    // The start's own right side is looked at again by the next search; a
    // touch or an insertion there leaves what lies left of it as it was.
    const bool kept = x == start ? rightSideOnly && fLeftWalk.hit != start : x->activePosition > start->activePosition;
    if (!kept) fLeftWalk.valid = false;
}

// Opens a class chain on each of two segments and links their starts only where the classes agree.
// In mode 3, different classes also mean separate figures; otherwise both chains share one, whose
// references rise by 2 and whose size rises by 4.
void CRecombine::OpenClassPair(CSegment* l, CSegment* r, int32_t row, int32_t column) {
    CFigure* figure = fFigures.Take();
    CFigure* second = (fMode != 3 || l->edgeClass == r->edgeClass) ? figure : fFigures.Take();
    CChain* left = NewChain(l, row, column);
    CChain* right = NewChain(r, row, column);
    left->chainClass = l->edgeClass;
    right->chainClass = r->edgeClass;
    l->classSlot = {figure, left};
    r->classSlot = {second, right};
    ++figure->references;
    ++second->references;
    if (l->edgeClass == r->edgeClass) {
        left->startLink = right;
        right->startLink = left;
    }
    figure->size += 2;
    second->size += 2;
}

// The chains already stand at their last vertex, which CloseClassChain added just before. Classes
// are compared as the chains carry them, not as the segments do.
void CRecombine::CloseClassPair(CSegment* l, CSegment* r) {
    CChain* left = l->classSlot.chain;
    CChain* right = r->classSlot.chain;
    if (left == nullptr || right == nullptr) return;
    CFigure* figure = l->classSlot.figure;
    CFigure* second = r->classSlot.figure;
    if (left->chainClass == right->chainClass) {
        left->endLink = right;
        right->endLink = left;
    }
    if (fMode != 3 || left->chainClass == right->chainClass) {
        MergeFigures(figure, second, r);
        second = figure;
    }
    JoinFigure(figure, left);
    JoinFigure(second, right);
    DropReference(l->classSlot);
    DropReference(r->classSlot);
    MaybeEmit(figure);
    if (second != figure) MaybeEmit(second);
}

// Gives the class chain its vertex, and ends it only in mode 3 with `final` set: then the chain
// joins its figure, the slot is emptied and the figure is emitted if no other slot holds it.
// Otherwise the chain stays open.
void CRecombine::CloseClassChain(CSegment* s, int32_t row, int32_t column, bool final) {
    if (s->classSlot.chain == nullptr) return;
    AppendVertex(s->classSlot.chain, s, row, column);
    if (fMode == 3 && final) {
        CFigure* figure = s->classSlot.figure;
        JoinFigure(figure, s->classSlot.chain);
        DropReference(s->classSlot);
        s->edgeClass = 0;
        MaybeEmit(figure);
    }
}

// Carries the class chain on to s, whose edgeClass must be set already. In mode 3 with openNew, s
// starts a figure and a chain of its own. Otherwise s takes over the slot of `from`, and the chain
// goes on unchanged while its class equals s's. On a change of class the old chain joins the
// figure and a new one follows in the same slot, so references stays as it is.
void CRecombine::SwitchClass(CSegment* from, CSegment* s, int32_t row, int32_t column, bool openNew) {
    if (fMode == 3 && openNew) {
        CFigure* figure = fFigures.Take();
        figure->size = 2;
        CChain* chain = NewChain(s, row, column);
        chain->chainClass = s->edgeClass;
        s->classSlot = {figure, chain};
        ++figure->references;
        return;
    }
    if (from != nullptr && from != s) {
        s->classSlot = from->classSlot;
        from->classSlot = ChainSlot{};
    }
    CChain* chain = s->classSlot.chain;
    if (chain == nullptr || s->edgeClass == chain->chainClass) return;
    // A chain taken over from the other segment already got this vertex in CloseAllChains, while
    // its own curve was at hand, and nothing is added here.
    AppendVertex(chain, s, row, column);
    JoinFigure(s->classSlot.figure, chain);
    CChain* next = NewChain(s, row, column);
    next->chainClass = s->edgeClass;
    s->classSlot.chain = next;
}

// Cuts a contour once its size passes the limit. The partner p is the nearest segment on that side
// whose facing slot holds the same figure; the run fails if there is none. s takes its vertex, the
// pair closes at p's column on the sweep row, and a new pair opens at that same place, so that
// both contours share the cut.
void CRecombine::CheckFigureLimit(CSegment* s) {
    if (fLimit == 0) return;
    const auto point = [&](int32_t* row, int32_t* column) {
        *row = s->kind == kEventClassify ? s->row0 : s->row1;
        *column = s->kind == kEventClassify ? s->column0 : s->column1;
    };
    if (s->leftSlot.figure != nullptr && s->leftSlot.figure->size > static_cast<int64_t>(fLimit)) {
        CFigure* figure = s->leftSlot.figure;
        CSegment* p = ActiveList::LeftOf(s);
        while (p != nullptr && p->rightSlot.figure != figure) p = ActiveList::LeftOf(p);
        if (p == nullptr) Fail(1, true);
        const int32_t c = ColumnAt(*p, fSweepRow);
        int32_t row = 0, column = 0;
        point(&row, &column);
        AddVertex(s, row, column);
        CloseBoundaryPair(p, s, fSweepRow, c);
        OpenBoundaryPair(p, s, fSweepRow, c, c);
        // The new chain starts at p's column and has to come back to the vertex of s.
        AppendAllStraight(s, row, column);
    }
    if (s->rightSlot.figure != nullptr && s->rightSlot.figure->size > static_cast<int64_t>(fLimit)) {
        CFigure* figure = s->rightSlot.figure;
        CSegment* p = ActiveList::RightOf(s);
        while (p != nullptr && p->leftSlot.figure != figure) p = ActiveList::RightOf(p);
        if (p == nullptr) Fail(1, true);
        const int32_t c = ColumnAt(*p, fSweepRow);
        int32_t row = 0, column = 0;
        point(&row, &column);
        AddVertex(s, row, column);
        CloseBoundaryPair(s, p, fSweepRow, c);
        OpenBoundaryPair(s, p, fSweepRow, c, c);
        AppendAllStraight(s, row, column);
    }
}

// Handles the meeting of the neighbours l and r on the sweep row. A touch leaves them in their
// order and a crossing exchanges them; either way the region between them is replaced. The three
// phases must keep their order: chains that end are closed while the segments still have their old
// places, then regions, places and classes change, and then chains open on the new arrangement.
void CRecombine::SwapSegments(CSegment* l, CSegment* r, int32_t a, int32_t b, bool forcing) {
    const int32_t k = l->kind;
    const bool touchKind = k == kEventCollinear || k == kEventTouch;
    const bool touching = touchKind && !forcing;
    // Comes first, while the old labels stand. In a touch only what lies right of l changes.
    ChangesAt(l, touching);
    const int32_t row = fSweepRow;
    const int32_t high = std::max(a, b), low = std::min(a, b);
    CRegion* u = l->leftRegion;
    CRegion* t = l->rightRegion;
    CRegion* v = r->rightRegion;
    int32_t g = 0;
    // g tells in four bits where the fill changes: 8 and 4 at the old left and right segment, 2
    // and 1 at the new ones. Fills 0, 1, 0 with a new middle of 0 give 8 + 4 = 12, where the
    // contour ends; a new middle of 1 gives 15. A null t, as a leaving swap sets it, adds nothing.
    if (t != nullptr) g = (u->fill != t->fill ? 8 : 0) + (t->fill != v->fill ? 4 : 0);
    const bool leaving = k == kEventLeaving && r->kind == kEventEnd;
    CRegion* created = nullptr;
    // A leaving pair gets no new region, so g lacks the lower bits and only 0 and 12 pass the
    // switch below.
    if (!leaving) {
        const int32_t ul = static_cast<int32_t>(u->label), vl = static_cast<int32_t>(v->label);
        int32_t label = 0;
        if (touching && k == kEventTouch) {
            // The edge values go in the order the segments will have from left to right: l before
            // r in a touch, r before l after a swap.
            label = fCallBack->CrossLabel(ul, l->edgeValue, r->edgeValue, vl, row, a, high);
        } else if (touching) {
            const CSegment* beyond = ActiveList::RightOf(r);
            const bool passes = beyond != nullptr && ActiveList::RightOf(beyond) != nullptr && ColumnAt(*beyond, row) == b;
            if (fCallBack->GetKind() == 0 || passes)
                label = fCallBack->TouchLabel(ul, l->edgeValue, r->edgeValue, vl, row, a, b);
            else
                label = fCallBack->TouchLabel(vl, r->edgeValue, l->edgeValue, ul, row, b, a);
        } else {
            label = fCallBack->CrossLabel(ul, r->edgeValue, l->edgeValue, vl, row, a, high);
        }
        created = fRegions.Take();
        created->label = static_cast<int64_t>(label);
        created->fill = fCallBack->FillOf(label);
        g += (u->fill != created->fill ? 2 : 0) + (created->fill != v->fill ? 1 : 0);
    }

    // Closing phase: s/e continue on the left side, q/f on the right.
    ChainSlot se, qf;
    const bool fills = (fMode & 1) != 0;
    const bool classes = (fMode & 2) != 0;
    switch (g) {
        case 0:
            break;
        case 3:
            // Two boundaries start inside u. Unless u is outside, they also cut a hole into the
            // figure around them, which is looked up to the left.
            if (u->fill != fOutsideFill && fills) se.figure = qf.figure = FigureLeftOf(l, u->fill);
            break;
        case 5:
        case 6:
        case 7:
            // Only r was a boundary. The slots are copied now because closing empties them and the
            // opening phase needs the old chains for linking. The copies do not count in
            // references.
            se = r->leftSlot;
            qf = r->rightSlot;
            // The boundary moves from r to l: after a swap with g 5, as l is then the right
            // segment, and in a touch with g 6, as l stays the left one. In the other two cases r
            // carries it on and no chain closes.
            if ((g == 5 && !touching) || (g == 6 && touching)) CloseAllChains(r, row, high);
            if (g == 7) {
                if (fMode == 3) CloseClassChain(r, row, high, true);
                // r stays one of two boundaries and keeps one outer chain: the right one in a
                // touch, the left one after a swap. The other closes here and continues on l.
                if (fills) CloseOneSide(r, touching, row, high);
            }
            break;
        case 9:
        case 10:
        case 11:
            // The mirror of the cases above: only l was a boundary, and r takes over in a touch
            // with g 9 or a swap with g 10.
            se = l->leftSlot;
            qf = l->rightSlot;
            if ((g == 9 && touching) || (g == 10 && !touching)) CloseAllChains(l, row, high);
            if (g == 11) {
                if (fMode == 3) CloseClassChain(l, row, high, true);
                if (fills) CloseOneSide(l, !touching, row, high);
            }
            break;
        case 12:
        case 13:
        case 14:
        case 15:
            // Both were boundaries, so the region between them ends here and only the outer chains
            // of l and r may go on.
            se = l->leftSlot;
            qf = r->rightSlot;
            if (g == 12 || g == 15) {
                if (classes) {
                    CloseClassChain(l, row, high, false);
                    CloseClassChain(r, row, high, false);
                    CloseClassPair(l, r);
                }
                if (fills) {
                    // Both boundaries end: the outer chains link their ends, and two figures that
                    // meet here become one.
                    if (g == 12 && l->leftSlot.figure != nullptr) {
                        CChain* e = l->leftSlot.chain;
                        CChain* f = r->rightSlot.chain;
                        CFigure* sFigure = l->leftSlot.figure;
                        CFigure* qFigure = r->rightSlot.figure;
                        CloseSideChain(l, true, row, high);
                        CloseSideChain(r, false, row, high);
                        if (e != nullptr && f != nullptr) {
                            e->endLink = f;
                            f->endLink = e;
                        }
                        if (qFigure != nullptr && qFigure != sFigure) MergeFigures(sFigure, qFigure, r);
                        // qf is a copy that MergeFigures cannot reach, so it is pointed to the
                        // surviving figure by hand.
                        qf.figure = sFigure;
                    } else if (g == 15 && !touching) {
                        CChain* e = l->leftSlot.chain;
                        CChain* f = r->rightSlot.chain;
                        CFigure* sFigure = l->leftSlot.figure;
                        CFigure* qFigure = r->rightSlot.figure;
                        CloseSideChain(l, true, row, high);
                        CloseSideChain(r, false, row, high);
                        // In class mode with equal fills outside, the outer chains end in each
                        // other and the opening phase starts a fresh linked pair. Otherwise
                        // continueLeft and continueRight link each old chain to its successor.
                        if (classes && u->fill == v->fill && sFigure != nullptr) {
                            if (e != nullptr && f != nullptr) {
                                e->endLink = f;
                                f->endLink = e;
                            }
                            if (qFigure != nullptr && qFigure != sFigure) {
                                MergeFigures(sFigure, qFigure, r);
                                qf.figure = sFigure;
                            }
                        }
                    }
                    if (l->rightSlot.figure != nullptr) {
                        CFigure* closing = l->rightSlot.figure;
                        CloseBoundaryPair(l, r, row, high);
                        if (closing->references == 0 && qf.figure == closing) qf.figure = nullptr;
                        if (closing->references == 0 && se.figure == closing) se.figure = nullptr;
                    }
                }
            } else {
                if (fMode == 3) {
                    CloseClassChain(l, row, high, true);
                    CloseClassChain(r, row, high, true);
                }
                if (fills) {
                    // One boundary remains. Its segment keeps its own outer chain and that of the
                    // other segment closes: in a touch with g 13 r remains, so l's left chain
                    // closes and later continues on r.
                    const bool first = g == 13 ? touching : !touching;
                    if (first) {
                        CloseSideChain(l, true, row, high);
                        if (fMode == 3 && r->rightSlot.chain) AppendVertex(r->rightSlot.chain, r, row, high);
                    } else {
                        CloseSideChain(r, false, row, high);
                        if (fMode == 3 && l->leftSlot.chain) AppendVertex(l->leftSlot.chain, l, row, high);
                    }
                    if (l->rightSlot.figure != nullptr) CloseBoundaryPair(l, r, row, high);
                }
            }
            break;
        default:
            TraceInconsistent(row);
            // The run fails here, so the region just taken goes back first.
            if (created != nullptr) fRegions.Give(created);
            Fail(1, true);
    }

    l->curveLoaded = false;
    r->curveLoaded = false;
    if (t != nullptr) {
        fCallBack->ReleaseLabel(static_cast<int32_t>(t->label));
        fRegions.Give(t);
    }

    // New order.
    CSegment* gSeg = l;
    CSegment* hSeg = r;
    if (touching) {
        l->rightRegion = created;
        r->leftRegion = created;
    } else {
        r->leftRegion = u;
        r->rightRegion = created;
        l->leftRegion = created;
        l->rightRegion = v;
        ActiveList::SwapWithRight(l);
        // The labels have changed hands, and events at one row are ordered by them. Two neighbours
        // in the queue that now stand the wrong way round trade places.
        if (EventQueue::InBand(l) && EventQueue::InBand(r)) {
            if (fQueue.After(l) == r && EventQueue::ComesAfter(l, r))
                fQueue.SwapWithNext(l);
            else if (fQueue.After(r) == l && EventQueue::ComesAfter(r, l))
                fQueue.SwapWithNext(r);
        }
        gSeg = r;
        hSeg = l;
    }

    // g now separates u from K, h separates K from v: each takes a class
    // where its own two regions differ in fill.
    if (!leaving && classes) {
        // The classes are set before the opening phase, where OpenClassPair and SwitchClass read
        // them.
        if (g & 2) gSeg->edgeClass = fCallBack->EdgeClass(static_cast<int32_t>(u->label), gSeg->edgeValue, static_cast<int32_t>(created->label));
        if (g & 1) hSeg->edgeClass = fCallBack->EdgeClass(static_cast<int32_t>(created->label), hSeg->edgeValue, static_cast<int32_t>(v->label));
    }

    // Opening phase.
    const auto continueLeft = [&](CSegment* x) {
        // Without a figure on that side there is no contour to continue. Otherwise the end of the
        // old chain and the start of the new one are linked, so that the contour runs on from one
        // segment to the other.
        if (se.figure == nullptr) return;
        OpenSideChain(x, se.figure, true, row, high);
        if (se.chain != nullptr) {
            se.chain->endLink = x->leftSlot.chain;
            x->leftSlot.chain->startLink = se.chain;
        }
    };
    const auto continueRight = [&](CSegment* x) {
        if (qf.figure == nullptr) return;
        OpenSideChain(x, qf.figure, false, row, high);
        if (qf.chain != nullptr) {
            qf.chain->endLink = x->rightSlot.chain;
            x->rightSlot.chain->startLink = qf.chain;
        }
    };
    switch (g) {
        case 3:
            if (classes) OpenClassPair(gSeg, hSeg, row, high);
            if (fills) {
                OpenBoundaryPair(gSeg, hSeg, row, low, high);
                // The two chains of the hole start in each other, as no older chain leads up to
                // them.
                if (se.figure != nullptr) {
                    OpenSideChain(gSeg, se.figure, true, row, high);
                    OpenSideChain(hSeg, qf.figure, false, row, high);
                    gSeg->leftSlot.chain->startLink = hSeg->rightSlot.chain;
                    hSeg->rightSlot.chain->startLink = gSeg->leftSlot.chain;
                }
            }
            break;
        case 5:
            // In a touch hSeg is r itself: the slot then stays where it is and only a change of
            // class matters.
            if (classes) SwitchClass(r, hSeg, row, high, false);
            if (fills && !touching) {
                continueLeft(hSeg);
                continueRight(hSeg);
            }
            break;
        case 6:
            if (classes) SwitchClass(r, gSeg, row, high, false);
            if (fills && touching) {
                continueLeft(gSeg);
                continueRight(gSeg);
            }
            break;
        case 7:
        case 11:
            if (fMode == 3) {
                SwitchClass(nullptr, gSeg, row, high, true);
                SwitchClass(nullptr, hSeg, row, high, true);
            }
            if (fills) {
                OpenBoundaryPair(gSeg, hSeg, row, low, high);
                // The side chain that CloseOneSide ended goes on here: the left one for g 7 in a
                // touch or g 11 after a swap, else the right one.
                if ((g == 7) == touching)
                    continueLeft(gSeg);
                else
                    continueRight(hSeg);
            }
            break;
        case 9:
            if (classes) SwitchClass(l, hSeg, row, high, false);
            if (fills && touching) {
                continueLeft(hSeg);
                continueRight(hSeg);
            }
            break;
        case 10:
            if (classes) SwitchClass(l, gSeg, row, high, false);
            if (fills && !touching) {
                continueLeft(gSeg);
                continueRight(gSeg);
            }
            break;
        case 12:
            // CloseSideChain does not emit and nothing opens for g 12, so a figure that lost its
            // last slot has to be emitted here.
            if (qf.figure != nullptr && qf.figure->references == 0) {
                CFigure* done = qf.figure;
                qf.figure = nullptr;
                MaybeEmit(done);
            }
            break;
        case 13:
            if (fMode == 3) SwitchClass(nullptr, hSeg, row, high, true);
            // g 13 leaves hSeg as the only boundary, so the side chain closed above goes on there.
            if (fills) {
                if (touching)
                    continueLeft(hSeg);
                else
                    continueRight(hSeg);
            }
            break;
        case 14:
            if (fMode == 3) SwitchClass(nullptr, gSeg, row, high, true);
            if (fills) {
                if (!touching)
                    continueLeft(gSeg);
                else
                    continueRight(gSeg);
            }
            break;
        case 15:
            if (classes) OpenClassPair(gSeg, hSeg, row, high);
            if (fills) {
                OpenBoundaryPair(gSeg, hSeg, row, low, high);
                if (!touching) {
                    if (classes && u->fill == v->fill && se.figure != nullptr) {
                        OpenSideChain(gSeg, se.figure, true, row, high);
                        OpenSideChain(hSeg, qf.figure != nullptr ? qf.figure : se.figure, false, row, high);
                        gSeg->leftSlot.chain->startLink = hSeg->rightSlot.chain;
                        hSeg->rightSlot.chain->startLink = gSeg->leftSlot.chain;
                    } else {
                        continueLeft(gSeg);
                        continueRight(hSeg);
                    }
                }
            }
            break;
        default:
            break;
    }

    if (fLimit != 0) {
        CheckFigureLimit(l);
        CheckFigureLimit(r);
    }
    if (k == kEventTouch && !forcing) {
        // The touch is dealt with, so the segment goes back to an ordinary step; if it is in the
        // queue, its place is worked out again for the new kind.
        gSeg->kind = kEventStep;
        if (gSeg->queuePosition != 0) fQueue.Reschedule(gSeg);
    }
    if (!leaving) {
        // The pair's left one now, its left neighbour and (after a
        // reordering) its right one.
        CSegment* first = touching ? l : r;
        ScheduleAt(ActiveList::LeftOf(first));
        ScheduleAt(first);
        if (!touching) ScheduleAt(ActiveList::RightOf(first));
    }
}

}  // namespace KvelSetop
