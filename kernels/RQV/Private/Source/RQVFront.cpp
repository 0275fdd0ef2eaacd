/*
 * Compares and walks neighbouring elements of the moving front. RunWalk follows one link for as
 * long as the segment record and side stay the same, and RunStart and RunEnd choose its direction.
 * SplitTest decides whether a joint gets a graph segment; in mode 1 it relies on SameSitePoint to
 * exempt joints that stay on one site.
 */
#include "RQVFront.h"

#include <cmath>

namespace RQV {

namespace {

// An element's point: the end of its segment for an end-point front, the
// origin for a segment front.
void PointOf(const TFrontElement& e, int64_t& x, int64_t& y) {
    if (e.side == 1) {
        x = e.segment->EndX();
        y = e.segment->EndY();
    } else {
        x = e.segment->x;
        y = e.segment->y;
    }
}

}  // namespace

namespace {

TFrontElement* RunWalk(TFrontElement* e, TFrontElement* TFrontElement::*link) {
    if (!e) return nullptr;
    TFrontElement* at = e;
    while (TFrontElement* n = at->*link) {
        if (n == e || n->segment != at->segment || n->side != at->side) break;
        at = n;
    }
    return at;
}

}  // namespace

TFrontElement* RunStart(TFrontElement* e) { return RunWalk(e, &TFrontElement::previous); }
TFrontElement* RunEnd(TFrontElement* e) { return RunWalk(e, &TFrontElement::next); }

void SetSite(TFrontElement& e, RQV::TIntSegment* segment, int32_t side) {
    e.segment = segment;
    e.side = side;
}

void CopySite(TFrontElement& e, const TFrontElement& other) { SetSite(e, other.segment, other.side); }

bool HasRay(const TFrontElement& e) { return e.corner && e.corner->ray; }

bool SameSitePoint(const TFrontElement* a, const TFrontElement* b) {
    if (!a || !b || !a->segment || !b->segment) return false;
    if (a->side == 0) return a->segment == b->segment;
    int64_t ax, ay, bx, by;
    PointOf(*a, ax, ay);
    PointOf(*b, bx, by);
    return ax == bx && ay == by;
}

bool SplitTest(const TEngineData& data, const TFrontElement& a, const TFrontElement& b, bool fresh) {
    if (a.owner != b.owner) return true;
    if (a.owner == 0) return false;
    if (data.mode == 0) return false;
    if (data.mode != 1) return true;
    if (SameSitePoint(&a, &b)) return false;
    // With fresh unset the angle is not consulted: a joint that reaches this point splits.
    if (!fresh) return true;
    if (a.side == 1 || b.side == 1 || !a.segment || !b.segment) return false;
    double c = data.cosineThreshold;
    if (c >= 1) return false;
    if (c <= -1) return true;
    double la = a.segment->length, lb = b.segment->length;
    if (!(la > 0) || !(lb > 0)) return false;
    // This is the negated dot product of the unit directions: -1 for a straight continuation, 0
    // for a right angle, 1 for a full turn back. With a threshold of 0.5, (10, 0) followed by
    // (-10, 0) splits and (10, 0) followed by (0, 10) does not.
    double cosine = (-double(a.segment->dx) / la) * (double(b.segment->dx) / lb) +
                    (-double(a.segment->dy) / la) * (double(b.segment->dy) / lb);
    return c <= cosine;
}

}  // namespace RQV
