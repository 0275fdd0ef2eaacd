// The narrow-region treatment of the exact map: regions whose area or
// width falls below the neck width are cut at their necks and across
// their narrow direction, and the narrow pieces are given to the dominant
// neighbouring fill, the chains between equal fills going.
#include "TNarrowRegion.h"

#include <cmath>

#include "TException.h"
#include "TGraph.h"
#include "TNeckCut.h"
#include "TRegionMeasure.h"

namespace GeoMapper {

namespace {

// A chain can hold a vertices pointer that must not be used as an input outline: the kNoArray flag
// overrules the pointer, so both are tested.
bool NRHasArray(const TCutChain& c) { return c.vertices && !(c.flags & TCutChain::kNoArray); }

// The entry of a fill in a weight list, appended when new.
TFillWeight& NREntry(ADT::TDynArray<TFillWeight>& weights, TFill* fill) {
    // A null fill is a key like the others; FindDominantFill relies on that to weigh boundary
    // without a neighbour. The result refers into the array, so use it before the next append.
    for (int32_t i = 0; i < weights.Count(); ++i)
        if (weights[i].fill == fill) return weights[i];
    TFillWeight entry;
    entry.fill = fill;
    weights.Append(entry);
    return weights[weights.Count() - 1];
}

// The heaviest entry, the first on ties; -1 for none.
int32_t NRHeaviest(const ADT::TDynArray<TFillWeight>& weights) {
    int32_t best = -1;
    for (int32_t i = 0; i < weights.Count(); ++i)
        if (best < 0 || weights[i].weight > weights[best].weight) best = i;
    return best;
}

// A stretch of boundary whose chains continue one another, in effect one side of the sliver. It
// gathers the length per fill across it, the total length, and whether a chain of code 1 lies in
// it.
struct TNRRun {
    ADT::TDynArray<TFillWeight> weights;
    double total = 0;
    // Taken from the first chain of the run alone; null when that chain has no usable array.
    const Input::TInputChain* path = nullptr;
    bool code1 = false;
};

// Side levels from a distance: the ceiling clamped to 0..65535.
uint16_t NRLevel(double d) {
    // Tested before the conversion, so that a large distance cannot overflow 16 bits: 12.3 gives
    // 13, 70000 gives 65535.
    if (d > 65534) return 65535;
    const double k = std::ceil(d);
    return k <= 0 ? 0 : uint16_t(k);
}

// Names a region by a chain side on its boundary instead of by its node, because merges replace
// nodes. ResolveRegion turns it back into the node of the moment.
TRegionRef NRRefOf(const TContourNode* region) { return TRegionRef{region->head, region->headSide}; }

}  // namespace

// A contour that is not a region is a hole, and its parent is the region sought. The root test
// comes after the region test, so a root that is itself a region is still returned.
TContourNode* RegionOfSide(const TChainSide& side) {
    if (!(side.flags & TChainSide::kContourValid) || !side.contour) return nullptr;
    TContourNode* node = side.contour;
    if (IsRegion(*node)) return node;
    if (node->flags & TContourNode::kRoot) return nullptr;
    return static_cast<TContourNode*>(node->parent);
}

TContourNode* ResolveRegion(const TRegionRef& ref) {
    // The chain is read here, so it must still exist even when it has left its list. That is why
    // TreatNarrowRegion puts off destroying removed chains.
    if (!ref.chain || !ref.chain->list) return nullptr;
    return RegionOfSide(ref.chain->side[ref.side & 1]);
}

TFill* NeighbourFill(const TCutChain& c, int32_t s) {
    const TChainSide& other = c.side[1 - (s & 1)];
    if (!(other.flags & TChainSide::kContourValid) || !other.contour) return nullptr;
    return RegionFill(*other.contour);
}

TFill* FindEnclosingFill(const TRatContour* region, const TGraphOptions& options) {
    return FindEnclosingFill(region, NeckWidth(options.neckWidth));
}

TFill* FindEnclosingFill(const TRatContour* region, double width) {
    // Each neighbour gathers the length it shares and the box of the shared chains. The heaviest
    // then has to reach all four sides of the region's own box, so a long neighbour on one side
    // alone does not count as enclosing.
    if (!region || region->kind != TContourNode::kClosedRegion) return nullptr;
    ADT::TIntBox box{0, -1, 0, -1};
    ADT::TDynArray<TFillWeight> weights;
    TGraph::TBoundaryWalker walker(region, false);
    TCutChain* c;
    int32_t s;
    while (walker.Next(c, s)) {
        ADT::TIntBox chainBox;
        const bool boxed = c->GetBox(chainBox);
        if (boxed) ADT::UniteBox(box, chainBox);
        // Such a chain widens the region's box but gives no weight, so the winner must still reach
        // past it.
        if (c->Code() == 1) continue;
        TFill* g = NeighbourFill(*c, s);
        if (!g || g == region->fill) continue;
        const long double length = GetLength(*static_cast<TRatCutChain*>(c));
        if (!(length > 0)) continue;
        TFillWeight& entry = NREntry(weights, g);
        entry.weight += double(length);
        if (boxed) ADT::UniteBox(entry.box, chainBox);
    }
    const int32_t best = NRHeaviest(weights);
    if (best < 0) return nullptr;
    // The tolerance for each side of the box. With width 10.4 it is 11, so for a region from x 0
    // to 100 the winner's chains must start at 11 or less and end at 89 or more. The sums are
    // 64-bit, as box limits are near the 32-bit range.
    const int64_t f = int64_t(std::ceil(NeckWidth(width)));
    const ADT::TIntBox& b = weights[best].box;
    if (int64_t(b.xMin) <= int64_t(box.xMin) + f && int64_t(b.xMax) >= int64_t(box.xMax) - f &&
        int64_t(b.yMin) <= int64_t(box.yMin) + f && int64_t(b.yMax) >= int64_t(box.yMax) - f)
        return weights[best].fill;
    return nullptr;
}

TFill* FindDominantFill(const TRatContour* region) {
    // The boundary is split into runs, the likely long sides are picked as a pair a and b, one of
    // them is chosen, and its heaviest fill is the answer. Holes are refused because the method
    // compares sides of a single outline.
    if (!region || region->kind != TContourNode::kClosedRegion || region->firstChild) return nullptr;
    TNRRun runs[5];
    int32_t n = 0;
    TCutChain* firstChain = nullptr;
    int32_t firstSide = 0;
    TCutChain* previous = nullptr;
    int32_t previousSide = 0;
    {
        TGraph::TBoundaryWalker walker(region, true);
        TCutChain* c;
        int32_t s;
        while (walker.Next(c, s)) {
            TFill* g = NeighbourFill(*c, s);
            const double length = double(GetLength(*static_cast<TRatCutChain*>(c)));
            if (!previous || !Continues(*previous, previousSide, *c, s)) {
                if (n == 4) return nullptr;
                TNRRun& run = runs[n++];
                run.total = 0;
                run.code1 = false;
                run.path = NRHasArray(*c) ? c->vertices : nullptr;
            }
            TNRRun& run = runs[n - 1];
            if (c->Code() == 1) run.code1 = true;
            // A missing neighbour is weighed under the null fill. If it outweighs the real fills
            // of the chosen run, the result is null.
            NREntry(run.weights, g).weight += length;
            run.total += length;
            if (!firstChain) {
                firstChain = c;
                firstSide = s;
            }
            previous = c;
            previousSide = s;
        }
    }
    if (!firstChain) return nullptr;
    // The walk may start in the middle of a side, so the last run is folded into the first when it
    // leads on into it: totals 5, 20, 3 become 8, 20. A single run is left alone, or it would be
    // added to itself.
    if (n >= 2 && Continues(*previous, previousSide, *firstChain, firstSide)) {
        TNRRun& last = runs[n - 1];
        TNRRun& first = runs[0];
        first.code1 = first.code1 || last.code1;
        for (int32_t i = 0; i < last.weights.Count(); ++i)
            NREntry(first.weights, last.weights[i].fill).weight += last.weights[i].weight;
        first.total += last.total;
        --n;
    }
    int32_t a = -1, b = -1;
    switch (n) {
        case 1: a = 0; break;
        case 2: a = 0; b = 1; break;
        case 3: {
            // The two longest of three runs are paired: for totals 2, 10, 9, a is run 1 and b is
            // run 2.
            a = runs[0].total < runs[1].total ? 1 : 0;
            const int32_t other = 1 - a;
            b = runs[2].total > runs[other].total ? 2 : other;
            break;
        }
        case 4:
            // Of four runs, opposite ones form a pair and the longer pair wins: totals 10, 1, 9, 2
            // give runs 0 and 2.
            if (runs[3].total + runs[1].total <= runs[0].total + runs[2].total) {
                a = 0;
                b = 2;
            } else {
                a = 1;
                b = 3;
            }
            break;
        default: return nullptr;
    }
    int32_t chosen = a;
    if (b >= 0) {
        const TNRRun& ra = runs[a];
        const TNRRun& rb = runs[b];
        // A run with code 1 loses to the other. Otherwise a run without an input path beats one
        // with a path, two paths are ordered by CompareInputChains, and with no path on either
        // side the longer run wins, a on a tie.
        if (ra.code1)
            chosen = b;
        else if (!rb.code1 && ((rb.path && ra.path && CompareInputChains(ra.path, rb.path) < 0) ||
                               (!rb.path && (ra.path || rb.total > ra.total))))
            chosen = b;
    }
    if (runs[chosen].code1) return nullptr;
    const int32_t best = NRHeaviest(runs[chosen].weights);
    return best < 0 ? nullptr : runs[chosen].weights[best].fill;
}

bool TRatMapBuilder::AbsorbRegion(TContourNode*& region, TFill* fill, double distance, TRemovedChains* removed) {
    TContourNode* r = region;
    // The caller's pointer is cleared at once, since the removals below can replace the node.
    region = nullptr;
    if (!r || !IsRegion(*r)) return false;
    r->fill = fill;
    const bool levels = distance >= 0;
    const uint16_t level = levels ? NRLevel(distance) : 0;
    ADT::TDynArray<TCutChain*> collected;
    {
        TGraph::TBoundaryWalker walker(r, false);
        TCutChain* c;
        int32_t s;
        while (walker.Next(c, s)) {
            // A negative distance leaves the levels untouched; otherwise each side facing the
            // region gets the new level, even on chains that stay.
            if (levels) c->side[s].level = level;
            const TChainSide& other = c->side[1 - s];
            // The contour is tested apart from the fill, as a null fill would otherwise match a
            // side with no contour.
            if (!(other.flags & TChainSide::kContourValid) || NeighbourFill(*c, s) != fill) continue;
            // A chain with the region on both sides is met twice; only the visit from side 1
            // collects it, so it is not removed twice.
            if (s == 0 && RegionOfSide(c->side[1]) == r) continue;
            collected.Append(c);
        }
    }
    // Removal waits until the walk has ended, because it changes the boundary being walked.
    for (int32_t i = 0; i < collected.Count(); ++i) {
        RemoveCutChain(nodes, collected[i], removed == nullptr);
        if (removed) removed->Append(collected[i]);
    }
    return collected.Count() > 0;
}

void TRatMapBuilder::TreatNarrowRegion(TContourNode*& region, const TGraphOptions& options,
                                       TRemovedChains* removed) {
    TContourNode* r = region;
    const double w = NeckWidth(options.neckWidth);
    if (!r || r->kind != TContourNode::kClosedRegion || w <= 0 || AllChainsCode1(r)) return;
    region = nullptr;
    // Chains removed on the way stay in the list until the end, so that
    // the references to the pieces stay good.
    TRemovedChains own;
    // With a caller's list, own stays empty and destroying the chains is left to the caller.
    // Otherwise they are destroyed here, also when Treat throws.
    TRemovedChains* into = removed ? removed : &own;
    try {
        Treat(r, w, options.neckMode, into);
    } catch (...) {
        for (int32_t i = 0; i < own.Count(); ++i) chains->Destroy(own[i]);
        throw;
    }
    for (int32_t i = 0; i < own.Count(); ++i) chains->Destroy(own[i]);
}

void TRatMapBuilder::Treat(TContourNode* r, double w, int32_t mode, TRemovedChains* removed) {
    // For w = 10 a piece counts as small up to area 100, and cuts may be 10.5 long.
    const double area = w * w;
    const double cutWidth = 1.05 * w;
    // The neck search repeats after each failed cut with one more tried
    // segment, and every kept cut adds pieces: both are bounded by the
    // region's segments and the cuts made.
    TRegionSegmentWalker counter(r, true);
    int64_t segments = 0;
    {
        TPointRef a, b;
        TSegmentCursor c;
        while (counter.Next(a, b, c)) ++segments;
    }
    int64_t cuts = 0, attempts = 0;
    auto overBound = [&]() {
        // With 20 segments and no cuts, 28 attempts pass and the 29th is refused; boundsReached
        // records the stop.
        if (attempts <= segments + 2 * cuts + 8 && cuts <= 2 * segments + 16) return false;
        ++boundsReached;
        return true;
    };
    ADT::TDynArray<ADT::TRatSegment> tried;
    TRegionStack stack;
    // A neck of p cut and walked; false when none is found or the bound is
    // reached.
    auto cutNeck = [&](const TRegionRef& ref, TRegionStack* absorb) {
        for (;;) {
            TContourNode* p = ResolveRegion(ref);
            if (!p || p->kind != TContourNode::kClosedRegion) return false;
            ++attempts;
            if (overBound()) return false;
            TNeckCut neck;
            if (!FindNeckCut(p, w, mode, tried, neck)) return false;
            TPointRef s;
            if (!neck.start.FirstPoint(s)) return false;
            const ADT::TRatPoint a = AsRatPoint(s);
            ADT::TRatPoint b = neck.hitPoint;
            if (!neck.hitIsNew) {
                TPointRef h;
                if (!neck.hit.FirstPoint(h)) return false;
                b = AsRatPoint(h);
            }
            if (CutAtNeck(a, b, cutWidth, &neck.start, &a, &neck.hit, &b, stack, absorb, removed)) {
                ++cuts;
                return true;
            }
            // The failed pair is remembered for the whole treatment, or the search could offer it
            // again until the bound stops it.
            tried.Append(ADT::TRatSegment(a, b));
        }
    };
    // Mode 1 is all or nothing for absorption: pieces are only gathered at first, and a piece that
    // is too wide or cannot be cut ends the work before any is absorbed.
    if (mode == 1) {
        TFill* f = FindDominantFill(r);
        if (!f) return;
        if (f == r->fill) {
            AbsorbRegion(r, f, 0, removed);
            return;
        }
        TRegionStack absorb;
        stack.Append(NRRefOf(r));
        while (stack.Count() > 0) {
            const TRegionRef ref = stack[stack.Count() - 1];
            stack.Truncate(stack.Count() - 1);
            TContourNode* p = ResolveRegion(ref);
            if (!p || p->kind != TContourNode::kClosedRegion) return;
            const double a = double(GetArea(p));
            if (a <= area) {
                absorb.Append(ref);
            } else if (p->firstChild || !IsConvex(p)) {
                if (!cutNeck(ref, &absorb)) return;
            } else {
                const double perimeter = double(GetPerimeter(p));
                // For w = 10, a 100 by 4 strip has area 400 and perimeter 208, and 2080 >= 1600
                // accepts it; a 100 by 10 strip gives 2200 < 4000 and stops the treatment.
                if (perimeter < 4 * w || w * perimeter >= 4 * a)
                    absorb.Append(ref);
                else
                    return;
            }
        }
        for (int32_t i = absorb.Count(); i-- > 0;) {
            // Resolved again for each piece, since absorbing an earlier one can have merged this
            // one away.
            TContourNode* p = ResolveRegion(absorb[i]);
            if (p) AbsorbRegion(p, f, w, removed);
        }
        return;
    }
    stack.Append(NRRefOf(r));
    int64_t pops = 0;
    while (stack.Count() > 0) {
        const TRegionRef ref = stack[stack.Count() - 1];
        stack.Truncate(stack.Count() - 1);
        if (++pops > 4 * segments + 16 * cuts + 16) {
            ++boundsReached;
            return;
        }
        TContourNode* p = ResolveRegion(ref);
        if (!p || p->kind != TContourNode::kClosedRegion) continue;
        const double a = double(GetArea(p));
        if (a <= area) {
            TFill* e = FindEnclosingFill(p, w);
            if (e && e != p->fill) AbsorbRegion(p, e, w, removed);
        } else if (p->firstChild || !IsConvex(p)) {
            // Unlike mode 1, a failed cut only leaves this piece as it is; the other stacked
            // pieces still get their turn.
            cutNeck(ref, nullptr);
        } else {
            const double perimeter = double(GetPerimeter(p));
            // The quotient estimates the width as area over length. For w = 10, a 100 by 8 strip
            // gives 800 / 98, about 8.2, and is treated; 100 by 12 gives about 11.8 and stays. The
            // perimeter test comes first and keeps the divisor at w or more.
            if (perimeter < 4 * w || a / ((perimeter - 2 * w) / 2) <= w) {
                if (TreatThinConvexRegion(p, cutWidth, stack, removed)) ++cuts;
            }
        }
    }
}

void TRatMapBuilder::Finish(const TGraphOptions& options) {
    if (root->kind == TContourNode::kOpenRegion || root->kind == TContourNode::kOpenHole) {
        TIntMap::Finish();
        // Read after the base Finish, as TreatNarrowRegion acts only on a closed region. A copy is
        // passed because the call can null its argument, and root must keep its value.
        TContourNode* r = root;
        TreatNarrowRegion(r, options);
    }
    // Equal fills left side by side are merged; twice, as a removal can
    // leave a neighbour's two sides equal.
    for (int32_t pass = 0; pass < 2; ++pass) MergeEqualFillRegions(nodes, *chains);
}

}  // namespace GeoMapper
