/*
 * Collects input contours and clips them to the region that can matter. MoveTo starts a contour,
 * LineTo and SetDirection append segments through AddSegment, and Close links the chain into a
 * cycle and lets CleanSplitRun merge segments that run backwards along their run's chord.
 * ClipToWorkingBox comes after the contours are closed: it cuts them at a box around the owned
 * geometry, sorts the crossings of each box side in a TSegmentSeq and stitches the remaining
 * pieces along the box. A direction value and a split flag are pending state, taken by the next
 * segment or, without a closing line, by the first.
 */
#include "RQVInputEngine.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "TException.h"
#include "TRatPoint.h"

namespace RQV {

using ADT::TIntBox;
using ADT::TIntPoint;
using ADT::TRational;
using ADT::TRatPoint;

namespace {

void CheckPoint(const TIntPoint& p) {
    // Widening first matters, because the absolute value of the smallest 32-bit integer does not
    // fit in 32 bits.
    if (std::abs(int64_t(p.x)) > kCoordinateLimit || std::abs(int64_t(p.y)) > kCoordinateLimit) ADT_THROW_ACCESS();
}

bool SamePoint(const TIntPoint& a, const TIntPoint& b) { return a.x == b.x && a.y == b.y; }

// The segments of a contour in cycle order: from its first one until the
// cycle returns or the chain ends.
std::vector<TInputSegment*> Segments(const TInputContour& contour) {
    std::vector<TInputSegment*> out;
    for (TInputSegment* s = contour.first; s; s = s->next) {
        out.push_back(s);
        if (s->next == contour.first) break;
    }
    return out;
}

// The chord of a run: from its head's origin to its tail's end;
// TAccessException when its direction would not fit as the segments' do.
ADT::TIntSegment Chord(const TInputSegment& head, const TInputSegment& tail) {
    ADT::TIntSegment chord;
    chord.x = head.segment->x;
    chord.y = head.segment->y;
    // The differences are taken in 64 bits: two valid coordinates may be farther apart than a
    // 32-bit direction can hold.
    int64_t dx = tail.segment->EndX() - chord.x, dy = tail.segment->EndY() - chord.y;
    if (std::abs(dx) > INT32_MAX || std::abs(dy) > INT32_MAX) ADT_THROW_ACCESS();
    chord.dx = static_cast<int32_t>(dx);
    chord.dy = static_cast<int32_t>(dy);
    return chord;
}

std::vector<RQV::TIntSegment> RunGeometries(const std::vector<TInputSegment*>& cycle);

}  // namespace

void ExtendBox(TIntBox& box, const TIntPoint& p) {
    // A maximum below its minimum marks an empty box, which becomes the box of this one point.
    if (box.xMax < box.xMin || box.yMax < box.yMin) {
        box = TIntBox{p.x, p.x, p.y, p.y};
        return;
    }
    if (p.x < box.xMin) box.xMin = p.x;
    if (p.x > box.xMax) box.xMax = p.x;
    if (p.y < box.yMin) box.yMin = p.y;
    if (p.y > box.yMax) box.yMax = p.y;
}

// A run is an unflagged head with the flagged segments after it, and any member gives the same
// chord. The search goes back to the head, then forward to the last flagged segment, and stops at
// the head again when the run fills the whole cycle.
RQV::TIntSegment RunSegment(const TInputSegment& segment) {
    const TInputSegment* start = &segment;
    while (start->split) {
        start = start->previous;
        // A chain without an unflagged start, or a cycle of flagged
        // segments only, has no run.
        if (!start || start == &segment) return *segment.segment;
    }
    const TInputSegment* end = &segment;
    while (end->next && end->next->split && end->next != start) end = end->next;
    if (start == &segment && end == &segment) return *segment.segment;
    return RQV::TIntSegment(Chord(*start, *end));
}

TInputEngine::TInputEngine(TEngineData& data, double scaleFactor) : fData(data) { scale = scaleFactor; }

TInputEngine::~TInputEngine() = default;

// An earlier contour that was not closed stays in the contour list as an open chain. Pending state
// is dropped, so a direction value or split flag has to be set after this call.
void TInputEngine::MoveTo(const TIntPoint& p) {
    CheckPoint(p);
    fOpen = 1;
    fFirst = fLast = nullptr;
    fContour = nullptr;
    fStart = fCurrent = p;
    fDirectionValue = nullptr;
    fSplit = 0;
}

void TInputEngine::LineTo(const TIntPoint& p) {
    CheckPoint(p);
    AddSegment(fCurrent, p, false, true);
    // The current point advances even when no record could be made, so the next line starts here.
    fCurrent = p;
}

// Adds an attached segment that ends at the current point, without moving that point. With the
// current point (10, 10) and v = (3, 0) it runs from (7, 10) to (10, 10). The origin is checked in
// 64 bits, since it may leave the coordinate range although both inputs lie within it.
void TInputEngine::SetDirection(const TIntPoint& v) {
    TIntPoint origin{0, 0};
    int64_t x = int64_t(fCurrent.x) - v.x;
    int64_t y = int64_t(fCurrent.y) - v.y;
    if (std::abs(x) > kCoordinateLimit || std::abs(y) > kCoordinateLimit) ADT_THROW_ACCESS();
    origin.x = static_cast<int32_t>(x);
    origin.y = static_cast<int32_t>(y);
    AddSegment(origin, fCurrent, true, true);
}

void TInputEngine::SetDirectionValue(const TIntPoint& value) { fDirectionValue = fData.NewPoint(value.x, value.y); }

void TInputEngine::ExtendOwned(const TIntPoint& p) { ExtendBox(fData.ownedBox, p); }

void TInputEngine::AddSegment(const TIntPoint& origin, const TIntPoint& end, bool attached, bool extendOwned) {
    // Both pushes are made before anything is linked, so that a refused
    // or missing record leaves the contour as it was.
    RQV::TIntSegment* integer = fData.NewSegment(origin, end);
    if (!integer) return;
    TInputSegment value;
    value.segment = integer;
    value.directionValue = fDirectionValue;
    value.split = fSplit;
    value.owner = fOwner;
    value.attached = attached ? 1 : 0;
    TInputSegment* segment = fData.inputSegments.PushRecord(value);
    if (!segment) return;
    // The contour is made with its first segment, so a MoveTo without segments leaves no empty
    // contour behind.
    if (!fFirst) {
        TInputContour* contour = fData.contours.PushRecord(TInputContour());
        if (!contour) return;
        contour->next = fData.contourList;
        if (fData.contourList) fData.contourList->previous = contour;
        fData.contourList = contour;
        contour->first = segment;
        fContour = contour;
    }
    segment->contour = fContour;
    ExtendBox(fContour->box, origin);
    if (fOwner != 0 && extendOwned) {
        // The origin of an attached segment is computed from a direction, so just its end counts
        // as owned geometry.
        if (attached) {
            ExtendOwned(end);
        } else {
            ExtendOwned(origin);
            ExtendOwned(end);
        }
    }
    if (fLast) {
        fLast->next = segment;
        segment->previous = fLast;
    }
    fLast = segment;
    if (!fFirst) fFirst = segment;
    // The pending values belong to this one segment. The early returns above skip this reset, so
    // they then stay pending for the next segment.
    fDirectionValue = nullptr;
    fSplit = 0;
}

// Does nothing without segments, so a second call is harmless. The current and start points are
// kept: a LineTo after this call opens a new contour that still closes to the old start.
void TInputEngine::Close() {
    if (!fFirst) return;
    fOpen = 0;
    if (SamePoint(fCurrent, fStart)) {
        // No closing line is added here, so the pending values go to the first segment, which
        // follows the current point in the cycle.
        if (fDirectionValue) fFirst->directionValue = fDirectionValue;
        if (fSplit) fFirst->split = fSplit;
        fLast->next = fFirst;
        fFirst->previous = fLast;
    } else {
        TInputSegment* last = fLast;
        AddSegment(fCurrent, fStart, false, false);
        // An unchanged last segment means that the closing line was refused; the cycle is then
        // closed with the segments there are.
        if (fLast != last) {
            fLast->next = fFirst;
            fFirst->previous = fLast;
        } else {
            last->next = fFirst;
            fFirst->previous = last;
        }
    }
    // This needs the finished cycle, because a run may continue past the last segment into the
    // first.
    CleanSplitRun(*fContour);
    fDirectionValue = nullptr;
    fSplit = 0;
    fFirst = fLast = nullptr;
    fContour = nullptr;
}

// Makes the segments of each run advance along its chord. A follower whose origin projects at or
// behind the last kept position, or at or beyond the chord's end, is merged into the last kept
// segment. The cycle vector is a snapshot, so its indices stay valid while segments are unlinked.
void TInputEngine::CleanSplitRun(TInputContour& contour) {
    std::vector<TInputSegment*> cycle = Segments(contour);
    // Every chord must fit before anything is merged.
    RunGeometries(cycle);
    size_t n = cycle.size();
    size_t begin = n;
    for (size_t i = 0; i < n; ++i) {
        if (!cycle[i]->split) {
            begin = i;
            break;
        }
    }
    // With flagged segments only there is no head, and hence no run to measure against.
    if (begin == n) return;
    size_t i = 0;
    while (i < n) {
        // Counting from an unflagged segment with wrapped indices keeps a run that crosses the
        // contour's start in one piece.
        TInputSegment* head = cycle[(begin + i) % n];
        size_t runEnd = i + 1;
        while (runEnd < n && cycle[(begin + runEnd) % n]->split) ++runEnd;
        if (runEnd > i + 1) {
            TInputSegment* tail = cycle[(begin + runEnd - 1) % n];
            ADT::TIntSegment chord = Chord(*head, *tail);
            TRational running;
            TInputSegment* kept = head;
            for (size_t k = i + 1; k < runEnd; ++k) {
                TInputSegment* second = cycle[(begin + k) % n];
                TRational t = ADT::ProjectionParameter(chord, TIntPoint{second->segment->x, second->segment->y});
                bool advances = TRational::Compare(t, running) > 0;
                bool beforeEnd = TRational::Compare(t, TRational::FromIntegers(1, 1)) < 0;
                // For origins at 0.3, 0.2 and 0.6 of the chord, the first is kept, the second is
                // merged into it because 0.2 does not advance past 0.3, and the third is kept.
                if (advances && beforeEnd) {
                    running = t;
                    kept = second;
                    continue;
                }
                RQV::TIntSegment* merged =
                    fData.NewSegment(TIntPoint{kept->segment->x, kept->segment->y}, EndOf(*second->segment));
                if (!merged) {
                    // Without a merged record the segment stays linked as it is, and later ones
                    // merge into it.
                    kept = second;
                    continue;
                }
                kept->segment = merged;
                // When the follower steps back, its owner replaces that of the kept segment; when
                // it merely lies at or beyond the chord's end, the kept owner stays.
                if (!advances) kept->owner = second->owner;
                kept->next = second->next;
                if (second->next) second->next->previous = kept;
                // The contour must not start at a segment that has just left the cycle.
                if (contour.first == second) contour.first = kept;
                second->next = second->previous = nullptr;
                second->contour = nullptr;
            }
        }
        i = runEnd;
    }
}

// ---------------------------------------------------------------------------
// Clipping to the working box.

void TSegmentSeq::Offer(const TInputSegment* item, const RQV::TIntSegment& geometry, int32_t entering) {
    // The item is stored before the insertion, because Compare looks up the geometry of both keys.
    fItems[item] = TItem{geometry, entering};
    Insert(item, entering);
}

int32_t TSegmentSeq::Entering(const TInputSegment* item) const { return fItems.at(item).entering; }

const RQV::TIntSegment& TSegmentSeq::Geometry(const TInputSegment* item) const { return fItems.at(item).geometry; }

void TSegmentSeq::PrintKey(std::ostream& out, const void* key) const {
    out << *static_cast<const TInputSegment*>(key)->segment << "\n";
}

// Orders crossings by their position along the side. Ties at one point are broken by the turn
// between the two lines, reversed when they cross the side in opposite senses, so that the order
// follows the lines and not their directions. The address comes last, so two different segments
// never compare equal and neither is lost.
int32_t TSegmentSeq::Compare(const void* a, const void* b) const {
    if (a == b) return 0;
    const TItem& x = fItems.at(static_cast<const TInputSegment*>(a));
    const TItem& y = fItems.at(static_cast<const TInputSegment*>(b));
    TRational tx;
    TRational ty;
    ADT::LineParameter(side, x.geometry, tx);
    ADT::LineParameter(side, y.geometry, ty);
    int32_t order = TRational::Compare(tx, ty);
    if (order != 0) return order;
    order = ADT::Turn(x.geometry, y.geometry);
    if (ADT::Turn(side, x.geometry) != ADT::Turn(side, y.geometry)) order = -order;
    if (order != 0) return order;
    return std::less<const void*>()(a, b) ? -1 : 1;
}

namespace {

enum : int32_t { kBelow = 1, kAbove = 2, kLeft = 4, kRight = 8 };

// A point on the border counts as outside, so code 0 means strictly inside. For a box from 0 to 10
// in both axes, (0, 5) gives 4, (12, -3) gives 9 and (5, 5) gives 0.
int32_t Outcode(const TRatPoint& p, const TIntBox& box) {
    int32_t code = 0;
    if (TRatPoint::CompareY(p, box.yMin) <= 0) code |= kBelow;
    if (TRatPoint::CompareY(p, box.yMax) >= 0) code |= kAbove;
    if (TRatPoint::CompareX(p, box.xMin) <= 0) code |= kLeft;
    if (TRatPoint::CompareX(p, box.xMax) >= 0) code |= kRight;
    return code;
}

// A segment's state before any cut: its run's chord and the outcodes of its two ends measured on
// that chord.
struct TClipInfo {
    TInputSegment* segment;
    RQV::TIntSegment geometry;
    int32_t startCode;
    int32_t endCode;
};

// A point of a run's chord: an integer point outside a run, else its exact
// projection onto the chord.
TRatPoint OnChord(const RQV::TIntSegment& chord, const TIntPoint& p, bool split) {
    if (!split) return TRatPoint(p);
    return ADT::PointAt(chord, ADT::ProjectionParameter(chord, p));
}

// RunSegment of every segment of a contour in one pass: each run's chord
// is found once.
std::vector<RQV::TIntSegment> RunGeometries(const std::vector<TInputSegment*>& cycle) {
    std::vector<RQV::TIntSegment> out;
    out.reserve(cycle.size());
    for (TInputSegment* s : cycle) out.push_back(*s->segment);
    size_t n = cycle.size();
    for (size_t i = 0; i < n; ++i) {
        TInputSegment* head = cycle[i];
        // Only a head with at least one flagged follower starts a run; other segments keep their
        // own geometry, as do those of a cycle that has flagged segments only.
        if (head->split || !head->next || !head->next->split) continue;
        // The segments follow the head in cycle order.
        size_t end = i;
        while (cycle[end]->next && cycle[end]->next->split && cycle[end]->next != head) end = (end + 1) % n;
        RQV::TIntSegment geometry(Chord(*head, *cycle[end]));
        // The run may wrap past the end of the vector, so the loop ends on reaching the tail's
        // index and not on a comparison.
        for (size_t k = i;; k = (k + 1) % n) {
            out[k] = geometry;
            if (k == end) break;
        }
    }
    return out;
}

void Unlink(TInputSegment* before, TInputSegment* after) {
    // Each pointer is cleared only if it still refers to the other segment, so a link made
    // elsewhere survives.
    if (before && before->next == after) before->next = nullptr;
    if (after && after->previous == before) after->previous = nullptr;
}

void Link(TInputSegment* before, TInputSegment* after) {
    before->next = after;
    after->previous = before;
}

}  // namespace

// Contours strictly inside the box are kept as they are and those beside it are dropped. The
// others are cut where they leave the box, and the pieces are closed along its sides. A refused
// side record returns before any contour is touched.
void TInputEngine::ClipToWorkingBox(double distance) {
    double tolerance = fData.tolerance;
    if (!std::isfinite(distance) || !std::isfinite(tolerance) || distance < 0 || tolerance < 0) ADT_THROW_ACCESS();
    double margin = std::ceil(tolerance + 2 * distance);
    // The negated test also rejects an overflow to infinity, and it must come before the
    // conversion to an integer.
    if (!(margin <= kCoordinateLimit)) ADT_THROW_ACCESS();
    TIntBox owned = fData.ownedBox;
    if (owned.xMax < owned.xMin || owned.yMax < owned.yMin) {
        // Nothing is owned, so nothing can have a front.
        for (TInputContour* c = fData.contourList; c; c = c->next)
            for (TInputSegment* s : Segments(*c)) s->contour = nullptr;
        fData.contourList = nullptr;
        return;
    }
    // The extra unit keeps points at exactly the margin strictly inside, since the border counts
    // as outside. Distance 10 and tolerance 0.25 give a margin of 21 and m = 22, so an owned range
    // from 0 to 100 becomes -22 to 122.
    int64_t m = static_cast<int64_t>(margin) + 1;
    int64_t xMin = int64_t(owned.xMin) - m, xMax = int64_t(owned.xMax) + m;
    int64_t yMin = int64_t(owned.yMin) - m, yMax = int64_t(owned.yMax) + m;
    for (int64_t v : {xMin, xMax, yMin, yMax})
        if (std::abs(v) > kCoordinateLimit) ADT_THROW_ACCESS();
    TIntBox box{static_cast<int32_t>(xMin), static_cast<int32_t>(xMax), static_cast<int32_t>(yMin),
                static_cast<int32_t>(yMax)};
    TIntPoint corners[4] = {{box.xMin, box.yMin}, {box.xMax, box.yMin}, {box.xMax, box.yMax}, {box.xMin, box.yMax}};
    RQV::TIntSegment* sides[4];
    for (int32_t k = 0; k < 4; ++k) {
        sides[k] = fData.NewSegment(corners[k], corners[(k + 1) % 4]);
        if (!sides[k]) return;
    }
    // Bottom, right, top, left with their (side bit, neighbour bit).
    const int32_t sideBits[4][2] = {{kBelow, kLeft}, {kRight, kBelow}, {kAbove, kRight}, {kLeft, kAbove}};
    TSegmentSeq bottom(*sides[0]), right(*sides[1]), top(*sides[2]), left(*sides[3]);
    TSegmentSeq* seqs[4] = {&bottom, &right, &top, &left};

    TInputContour* kept = nullptr;
    int64_t cornerCount = 0;
    TInputContour* next = nullptr;
    for (TInputContour* c = fData.contourList; c; c = next) {
        // The link is saved because a kept contour is relinked into the new list.
        next = c->next;
        const TIntBox& cb = c->box;
        if (cb.xMin > box.xMin && cb.xMax < box.xMax && cb.yMin > box.yMin && cb.yMax < box.yMax) {
            c->previous = nullptr;
            c->next = kept;
            if (kept) kept->previous = c;
            kept = c;
            continue;
        }
        std::vector<TInputSegment*> cycle = Segments(*c);
        if (!(cb.xMin < box.xMax && cb.xMax > box.xMin && cb.yMin < box.yMax && cb.yMax > box.yMin)) {
            for (TInputSegment* s : cycle) s->contour = nullptr;
            continue;
        }
        // Every outcode and run chord is taken before any cut changes a
        // segment.
        std::vector<TClipInfo> infos;
        infos.reserve(cycle.size());
        std::vector<RQV::TIntSegment> geometries = RunGeometries(cycle);
        for (size_t i = 0; i < cycle.size(); ++i) {
            TInputSegment* s = cycle[i];
            TClipInfo info{s, geometries[i], 0, 0};
            const RQV::TIntSegment& own = *s->segment;
            info.startCode = Outcode(OnChord(info.geometry, own.Start(), s->split != 0), box);
            info.endCode = Outcode(OnChord(info.geometry, EndOf(own), s->next && s->next->split), box);
            infos.push_back(info);
        }
        std::unordered_map<const TInputSegment*, size_t> indexOf;
        for (size_t i = 0; i < infos.size(); ++i) indexOf[infos[i].segment] = i;
        // Cuts the link into `after`; inside a run both sides keep the
        // run's chord line.
        auto cutBefore = [&](TInputSegment* after) {
            TInputSegment* before = after->previous;
            // An earlier step may have cut this link already; cutting it twice would replace the
            // records again.
            if (!before || before->next != after) return;
            Unlink(before, after);
            after->directionValue = nullptr;
            if (!after->split) return;
            // The chord comes from the saved infos, because earlier cuts may have replaced the
            // segments' own records.
            const RQV::TIntSegment& chord = infos[indexOf.at(after)].geometry;
            TIntPoint runStart = chord.Start();
            TIntPoint runEnd = EndOf(chord);
            if (RQV::TIntSegment* a = fData.NewSegment(before->segment->Start(), runEnd)) before->segment = a;
            if (RQV::TIntSegment* b = fData.NewSegment(runStart, EndOf(*after->segment))) after->segment = b;
            // After the cut this segment has no predecessor in its run and becomes a head.
            after->split = 0;
        };
        for (TClipInfo& info : infos) {
            TInputSegment* s = info.segment;
            // The cleared contour marks the segment as unassigned; the stitching below sets it
            // again for segments that survive.
            s->contour = nullptr;
            if (s->attached) {
                TIntPoint end = EndOf(*s->segment);
                // An attached segment is kept or dropped as a whole by its end point and takes no
                // part in the crossings.
                if (Outcode(TRatPoint(end), box) != 0) {
                    Unlink(s->previous, s);
                    Unlink(s, s->next);
                    s->next = s->previous = nullptr;
                    s->directionValue = nullptr;
                }
                continue;
            }
            int32_t sc = info.startCode, ec = info.endCode;
            if (sc == 0 && ec == 0) continue;
            const RQV::TIntSegment& g = info.geometry;
            // The crossings of y = y min left of the box's lower left corner.
            if (((sc ^ ec) & kBelow) != 0) {
                // Counts how the contours wind around the lower left corner: +1 for a crossing
                // downwards, -1 upwards. A counter-clockwise contour around the whole box comes
                // down on the left and yields 1. An end on the line counts as below, so a vertex
                // lying on it is not counted twice.
                int32_t sign = (ec & kBelow) ? 1 : -1;
                if ((sc & kLeft) && (ec & kLeft)) {
                    cornerCount += sign;
                } else if (((sc ^ ec) & kLeft) != 0) {
                    // Just one end is left of the box, so the exact crossing decides. A line
                    // through the corner itself counts only if it falls to the right or rises to
                    // the left.
                    TRational x = ADT::XAtYExact(g, TRatPoint(TIntPoint{box.xMin, box.yMin}));
                    int32_t order = TRational::Compare(x, TRational::FromIntegers(box.xMin, 1));
                    bool opposite = (g.dx > 0 && g.dy < 0) || (g.dx < 0 && g.dy > 0);
                    if (order < 0 || (order == 0 && opposite)) cornerCount += sign;
                }
            }
            // A link at an outside end is cut even when the segment itself misses the box, so that
            // no outside piece stays attached to an inside one.
            if (sc != 0 && s->previous) cutBefore(s);
            if (ec != 0 && s->next) cutBefore(s->next);
            if ((sc & ec) != 0) continue;
            for (int32_t k = 0; k < 4; ++k) {
                int32_t bit = sideBits[k][0], neighbour = sideBits[k][1];
                if (((sc ^ ec) & bit) == 0) continue;
                TRational t;
                if (ADT::LineParameter(*sides[k], g, t) != 1) continue;
                int32_t low = TRational::Compare(t, TRational());
                int32_t high = TRational::Compare(t, TRational::FromIntegers(1, 1));
                // Each corner belongs to the side that starts there, where t is 0, so a crossing
                // at t = 1 is left to the next side. A segment from the left of the box to below
                // it through the lower left corner touches it from outside and is not offered.
                bool outerCorner = (sc & (bit | neighbour)) && (ec & (bit | neighbour));
                // A segment that passes right through the box is offered to two sides, entering at
                // one and leaving at the other.
                if ((low > 0 && high < 0) || (low == 0 && !outerCorner)) seqs[k]->Offer(s, g, (sc & bit) ? 1 : 0);
            }
        }
    }

    // Stitching along the box, counter-clockwise from its lower left corner.
    bool inside = cornerCount != 0;
    TInputSegment* chainFirst = nullptr;
    TInputSegment* chainLast = nullptr;
    auto append = [&](TInputSegment* s) {
        if (!chainLast) {
            chainFirst = chainLast = s;
            return;
        }
        Link(chainLast, s);
        chainLast = s;
    };
    auto piece = [&](int32_t k) -> TInputSegment* {
        TInputSegment value;
        // The piece takes the record of the whole side and is not trimmed to the crossings around
        // it.
        value.segment = sides[k];
        return fData.inputSegments.PushRecord(value);
    };
    for (int32_t k = 0; k < 4; ++k) {
        bool remembered = false;
        TRational last;
        for (ADT::TAVLNode* node = seqs[k]->First(); node != seqs[k]->Nil(); node = node->next) {
            auto* s = const_cast<TInputSegment*>(static_cast<const TInputSegment*>(node->key));
            TRational t;
            ADT::LineParameter(*sides[k], seqs[k]->Geometry(s), t);
            if (!seqs[k]->Entering(s)) {
                // A leaving segment ends a chain that is already linked inside the box, so it is
                // not appended. It becomes the point from which the border is followed.
                if (!chainLast) chainFirst = s;
                chainLast = s;
                last = t;
                remembered = true;
                inside = true;
            } else {
                // A contour that leaves and re-enters at the same point needs no border piece
                // between.
                if (!(remembered && TRational::Compare(t, last) == 0)) {
                    if (TInputSegment* p = piece(k)) append(p);
                }
                append(s);
                remembered = false;
                inside = false;
            }
        }
        // The border is still inside at the end of the side, so a piece leads round the corner to
        // the next side.
        if (inside) {
            if (TInputSegment* p = piece(k)) append(p);
        }
    }
    auto makeContour = [&](TInputSegment* start) {
        TInputContour* contour = fData.contours.PushRecord(TInputContour());
        if (!contour) return;
        contour->first = start;
        TInputSegment* s = start;
        do {
            s->contour = contour;
            ExtendBox(contour->box, s->segment->Start());
            // The walk ends on returning to the start, at the end of a chain or at a segment that
            // already has a contour.
            s = s->next;
        } while (s && s != start && !s->contour);
        contour->next = kept;
        if (kept) kept->previous = contour;
        kept = contour;
    };
    // Still being inside after the fourth side, the chain has come round to the lower left corner
    // and closes on itself. Without any crossings, a contour around the whole box leaves the four
    // sides as one cycle.
    if (inside && chainFirst) {
        Link(chainLast, chainFirst);
        makeContour(chainFirst);
    }
    for (TSegmentSeq* seq : seqs)
        for (ADT::TAVLNode* node = seq->First(); node != seq->Nil(); node = node->next) {
            auto* s = const_cast<TInputSegment*>(static_cast<const TInputSegment*>(node->key));
            // Several crossings can lie on one cycle; the first one visited makes the contour and
            // the others find it set.
            if (!s->contour) makeContour(s);
        }
    // The list now holds the contours kept unchanged and the stitched ones; the dropped ones are
    // no longer reachable from it.
    fData.contourList = kept;
}

}  // namespace RQV
