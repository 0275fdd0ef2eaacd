/*
 * Turns the closed input contours into the front at radius 0, a closed ring of elements per
 * contour. Contours near the owned box are walked segment by segment, and the pieces between two
 * corners are merged into one stretch. The stretches then emit their elements in walk order, so
 * the most recent element is the one that receives the corner towards its successor. When the last
 * stretch is done the ring is closed and put at the head of the component list. Corners hold
 * pointers to rays, so a ray built on the stack is first copied into the context's segment pool.
 */
#include "RQVWavefront.h"

#include <cmath>
#include <limits>

#include "TException.h"

namespace RQV {

using ADT::TDoublePoint;
using ADT::TIntPoint;

namespace {

// The direction is rounded to whole grid units, so a short one loses angle. Callers that start
// from unit vectors have to scale them up first.
RQV::TIntSegment RayFrom(const TIntPoint& at, double dx, double dy) {
    ADT::TIntSegment s;
    s.x = at.x;
    s.y = at.y;
    s.dx = ADT::RoundToGridEven(dx);
    s.dy = ADT::RoundToGridEven(dy);
    return RQV::TIntSegment(s);
}

// The small-direction form is exact in doubles; the large one keeps the
// products within 32 bits for factors above 1.
bool SmallForm(const ADT::TIntSegment& d, double f) {
    // The limit 1e9 corresponds to a length of about 31623. With f = 2, a direction (40000, 0)
    // takes the dividing form: its forward ray is (40000, 20000) instead of (80000, 40000), the
    // same direction at half the size. Factors up to 1 multiply, which also keeps a zero factor
    // from being a divisor.
    double x = d.dx, y = d.dy;
    return x * x + y * y < 1e9 || f <= 1;
}

bool ZeroLength(const ADT::TIntSegment& s) { return s.dx == 0 && s.dy == 0; }

// Whether b continues a along its line beyond a's end: b starts where a
// ends, the three points lie on one line and b's end has parameter > 1
// along a.
bool ContinuesCollinear(const ADT::TIntSegment& a, const ADT::TIntSegment& b) {
    // Zero lengths are refused first because their cross product is 0 with everything and would
    // pass for collinear.
    if (ZeroLength(a) || ZeroLength(b)) return false;
    if (a.EndX() != b.x || a.EndY() != b.y) return false;
    // The offset is measured from a's start to b's end, and its products can outgrow 64 bits. For
    // a from (0,0) along (4,0), a b of (3,0) gives dot 28 against 16 and continues a; a b of
    // (-1,0) gives 12 and is a fold back, so it does not.
    __int128 cx = (__int128)b.EndX() - a.x, cy = (__int128)b.EndY() - a.y;
    __int128 cross = (__int128)a.dx * cy - (__int128)a.dy * cx;
    if (cross != 0) return false;
    __int128 dot = (__int128)a.dx * cx + (__int128)a.dy * cy;
    __int128 len2 = (__int128)a.dx * a.dx + (__int128)a.dy * a.dy;
    return dot > len2;
}

// Where the fronts of a convex joint of a and b start: the shared end
// point, else the meeting of their lines, else a's end projected onto b's
// line (parallel lines).
TDoublePoint JointStart(const ADT::TIntSegment& a, const ADT::TIntSegment& b) {
    TIntPoint end = EndOf(a);
    if (ADT::IntPointsEqual(end, b.Start())) return TDoublePoint{double(end.x), double(end.y)};
    // The crossing or projection is worked out in rationals and becomes a double only on return. A
    // zero-length b has no line to project onto, so a's end is then taken as it is.
    ADT::TRational t;
    ADT::TRatPoint q;
    if (ADT::LineParameter(a, b, t) == 1)
        q = ADT::PointAt(a, t);
    else if (ZeroLength(b))
        q = ADT::TRatPoint(end);
    else
        q = ADT::PointAt(b, ADT::ProjectionParameter(b, end));
    return TDoublePoint{q.XDouble(), q.YDouble()};
}

}  // namespace

// The sum of -f times d and d's left normal. With d = (10, 0) and f = 2 this gives (-20, 10),
// while the forward ray gives (20, 10). The dividing branch is the same vector over f.
RQV::TIntSegment BackwardFactorRay(const ADT::TIntSegment& d, const TIntPoint& at, double f) {
    double x = d.dx, y = d.dy;
    if (SmallForm(d, f)) return RayFrom(at, -f * x - y, x - f * y);
    return RayFrom(at, -x - y / f, x / f - y);
}

RQV::TIntSegment ForwardFactorRay(const ADT::TIntSegment& d, const TIntPoint& at, double f) {
    double x = d.dx, y = d.dy;
    if (SmallForm(d, f)) return RayFrom(at, f * x - y, x + f * y);
    return RayFrom(at, x - y / f, x / f + y);
}

// Here the factor scales the normal and not the direction: d = (10, 0) with f = 2 gives (10, 20)
// on the left and (10, -20) on the right.
RQV::TIntSegment LeftFactorRay(const ADT::TIntSegment& d, double f) {
    double x = d.dx, y = d.dy;
    if (SmallForm(d, f)) return RayFrom(d.Start(), x - f * y, y + f * x);
    return RayFrom(d.Start(), x / f - y, y / f + x);
}

RQV::TIntSegment RightFactorRay(const ADT::TIntSegment& d, double f) {
    double x = d.dx, y = d.dy;
    if (SmallForm(d, f)) return RayFrom(d.Start(), x + f * y, y - f * x);
    return RayFrom(d.Start(), x / f + y, y / f - x);
}

RQV::TIntSegment NormalRay(const ADT::TIntSegment& s, const TIntPoint& at) {
    ADT::TIntSegment r;
    r.x = at.x;
    r.y = at.y;
    // Directions never hold -2^31 (the context refuses such segments).
    r.dx = -s.dy;
    r.dy = s.dx;
    return RQV::TIntSegment(r);
}

bool InSweep(const ADT::TIntSegment& a, const ADT::TIntSegment& b, const ADT::TIntSegment& c) {
    return ADT::TurnSum(a, b, c);
}

TWavefrontEngine::TWavefrontEngine(TEngineData& data) : data(data) {}

// Boundaries hold pointers to queue items and queued records point to front elements, so the list
// goes first, then the queues, and the pools last as members.
TWavefrontEngine::~TWavefrontEngine() {
    activeList.reset();
    eventQueue.reset();
    circleQueue.reset();
}

TFrontElement* TWavefrontEngine::NewElement() {
    uint32_t i = elements.Push(TFrontElement());
    // A full pool answers with indexLimit, which must be ruled out before At is called with it.
    if (i == elements.indexLimit) ADT_THROW_MEMORY();
    TFrontElement& e = elements.At(i);
    e.index = i;
    return &e;
}

TFrontCorner* TWavefrontEngine::NewCorner() {
    TFrontCorner* k = corners.PushRecord(TFrontCorner());
    if (!k) ADT_THROW_MEMORY();
    return k;
}

TFrontComponent* TWavefrontEngine::NewComponent() {
    TFrontComponent* c = components.PushRecord(TFrontComponent());
    if (!c) ADT_THROW_MEMORY();
    return c;
}

RQV::TIntSegment* TWavefrontEngine::StoreRay(const RQV::TIntSegment& ray) {
    RQV::TIntSegment* r = data.segments.PushRecord(ray);
    if (!r) ADT_THROW_MEMORY();
    return r;
}

TFrontCorner* TWavefrontEngine::RayCorner(const RQV::TIntSegment& ray) {
    TFrontCorner* k = NewCorner();
    k->ray = StoreRay(ray);
    return k;
}

TFrontCorner* TWavefrontEngine::CornerAt(const TFrontElement& first, const TFrontElement& second,
                                         const TDoublePoint& p) {
    TFrontCorner* k = NewCorner();
    // Elements of different site points need just the fixed position; the rest of the method
    // builds a ray for two elements that share one.
    if (!SameSitePoint(&first, &second)) {
        k->position = p;
        return k;
    }
    TIntPoint at{ADT::RoundToGridEven(p.x), ADT::RoundToGridEven(p.y)};
    const RQV::TIntSegment& s = *first.segment;
    if (first.side == 1) {
        // The ray leads away from the end point through the rounded point. With the end at (10,10)
        // and p = (13.2, 14.4), the ray starts at (13,14) with direction (3,4). If rounding lands
        // on the end itself, that direction would be zero, hence the normal further down.
        TIntPoint e = EndOf(s);
        // At the end point itself the direction is the segment's normal.
        if (!ADT::IntPointsEqual(at, e)) {
            ADT::TIntSegment r;
            r.x = at.x;
            r.y = at.y;
            r.dx = static_cast<int32_t>(int64_t(at.x) - e.x);
            r.dy = static_cast<int32_t>(int64_t(at.y) - e.y);
            k->ray = StoreRay(RQV::TIntSegment(r));
            return k;
        }
    }
    k->ray = StoreRay(NormalRay(s, at));
    return k;
}

// The ray halves the clockwise sweep from first to second, the way the normals turn at a
// right-turning joint. First (0,5) and second (5,0) give the unit sum (1,1) and the ray (707,707).
RQV::TIntSegment* TWavefrontEngine::NormalBisector(const RQV::TIntSegment& first, const RQV::TIntSegment& second) {
    // Written as negated comparisons so that a length that is not a number is refused too.
    if (!(first.length >= 1) || !(second.length >= 1)) return nullptr;
    double u1x = first.dx / first.length, u1y = first.dy / first.length;
    double u2x = second.dx / second.length, u2y = second.dy / second.length;
    double x, y;
    // Beyond a right angle the sum of the unit vectors shrinks towards zero, so the perpendicular
    // of their difference is used. Opposite directions (1,0) and (-1,0) still give a clear answer,
    // (0,-1).
    if (u1x * u2x + u1y * u2y < 0) {
        x = u1y - u2y;
        y = u2x - u1x;
    } else if (u1x * u2y - u1y * u2x <= 0) {
        x = u1x + u2x;
        y = u1y + u2y;
    } else {
        // Second lies counter-clockwise of first, so the clockwise sweep is the long way round and
        // its middle is opposite the sum.
        x = -(u1x + u2x);
        y = -(u1y + u2y);
    }
    double len = std::hypot(x, y);
    if (!(len > 0)) return nullptr;
    // At length 1000, rounding to the grid turns the ray by less than a thousandth of a radian.
    RQV::TIntSegment ray = RayFrom(second.Start(), 1000 * x / len, 1000 * y / len);
    // Equal directions end here: the ray coincides with both, so it is not strictly between them.
    if (ADT::Turn(second, ray) <= 0 || ADT::Turn(ray, first) <= 0) return nullptr;
    return StoreRay(ray);
}

bool TWavefrontEngine::WedgeCorner(TFrontCorner& corner, const TIntPoint& vertex, const TIntPoint& direction,
                                   const ADT::TIntSegment& before, const ADT::TIntSegment& after) {
    // A zero direction lies in every sweep: it gives no wedge.
    if (direction.x == 0 && direction.y == 0) return false;
    ADT::TIntSegment d;
    d.x = vertex.x;
    d.y = vertex.y;
    d.dx = direction.x;
    d.dy = direction.y;
    RQV::TIntSegment rayD(d);
    const double f = data.wedgeFactor;
    RQV::TIntSegment back = BackwardFactorRay(before, vertex, f);
    RQV::TIntSegment forward = ForwardFactorRay(after, vertex, f);
    bool differ = before.x != after.x || before.y != after.y || before.dx != after.dx || before.dy != after.dy;
    // At a left turn the two bounding rays can cross over. The wedge is kept only if the backward
    // ray of the segment after still lies left of the segment before; with f = 2 that means turns
    // below about 26.6 degrees. The same segment passed twice, as at a split inside a stretch,
    // skips this test.
    if (differ && ADT::Turn(before, after) > 0) {
        RQV::TIntSegment test = BackwardFactorRay(after, vertex, f);
        if (ADT::Turn(before, test) <= 0) return false;
    }
    // For a straight (10,0) and f = 2 the sweep runs from (20,10) to (-20,10): direction (0,1) is
    // accepted, (3,1) is too flat and refused.
    if (!InSweep(forward, rayD, back)) return false;
    // The corner is first written after the last test, so a caller can go on using it when the
    // answer is false.
    corner.kind = 2;
    corner.ray = StoreRay(rayD);
    corner.secondRay = StoreRay(back);
    corner.thirdRay = StoreRay(forward);
    return true;
}

void TWavefrontEngine::BuildInitialWavefront() {
    const ADT::TIntBox& owned = data.ownedBox;
    if (owned.xMax < owned.xMin || owned.yMax < owned.yMin) return;
    const double g = data.wedgeFactor > 1 ? data.wedgeFactor : 1;
    // The reach is rounded outwards: tolerance 0.5, distance 10 and factor 1.5 give 30.5, hence 31
    // grid units on each side.
    double margin = std::ceil(data.tolerance + 2 * data.distance * g);
    // Every coordinate lies within 2^30: a larger margin meets everything.
    const double kFar = double(int64_t(1) << 40);
    // The negated test also catches a margin that is infinite or not a number, so the conversion
    // to an integer below is defined and the widened box cannot overflow 64 bits.
    if (!(margin < kFar)) margin = kFar;
    if (!(margin > 0)) margin = 0;
    const int64_t m = static_cast<int64_t>(margin);
    const int64_t xMin = owned.xMin - m, xMax = owned.xMax + m, yMin = owned.yMin - m, yMax = owned.yMax + m;
    for (TInputContour* c = data.contourList; c; c = c->next) {
        const ADT::TIntBox& b = c->box;
        if (b.xMax < b.xMin || b.yMax < b.yMin) continue;
        // The comparisons are strict, so a contour that just touches the widened box is still
        // built.
        if (b.xMax < xMin || b.xMin > xMax || b.yMax < yMin || b.yMin > yMax) continue;
        BuildContour(*c);
        if (data.tracer) data.tracer->Step();
    }
}

// Appends an element and links it to the one before. The ring stays open until BuildContour joins
// its ends, and the site is held by pointer, so it must outlive the front.
TFrontElement* TWavefrontEngine::Front(std::vector<TFrontElement*>& out, const RQV::TIntSegment* site, int32_t side,
                                       uint32_t owner) {
    TFrontElement* e = NewElement();
    e->side = side;
    e->owner = owner;
    e->segment = const_cast<RQV::TIntSegment*>(site);
    if (!out.empty()) {
        e->previous = out.back();
        out.back()->next = e;
    }
    out.push_back(e);
    return e;
}

void TWavefrontEngine::BuildContour(TInputContour& contour) {
    std::vector<TInputSegment*> walk;
    const uint32_t bound = data.inputSegments.NextIndex();
    for (TInputSegment* s = contour.first; s; s = s->next) {
        walk.push_back(s);
        // The size bound ends a walk whose links loop without coming back to the first segment.
        // The check after the loop then drops that contour, as it does an open chain.
        if (s->next == contour.first || walk.size() > bound) break;
    }
    const size_t n = walk.size();
    if (n < 2 || walk.back()->next != contour.first) return;
    if (data.tracer)
        for (TInputSegment* s : walk)
            if (!s->attached) {
                const RQV::TIntSegment& g = *s->segment;
                data.tracer->DrawLine(g.Start(), EndOf(g));
            }

    // The run geometry that ends at each segment (its run's chord up to
    // it) and the one that starts at each unflagged segment.
    std::vector<ADT::TIntSegment> runTo(n), runFrom(n);
    size_t head = n;
    for (size_t i = 0; i < n; ++i)
        if (!walk[i]->split) {
            head = i;
            break;
        }
    // corner[i] tells whether the joint after segment i separates two stretches. If all segments
    // are flagged, there is no run head and every joint stays a corner.
    std::vector<bool> corner(n, true);
    if (head < n) {
        // Runs in walk order from an unflagged head; the chord of each run
        // ends at its last member.
        std::vector<size_t> runHead(n);
        for (size_t k = 0; k < n; ++k) {
            size_t i = (head + k) % n;
            // Starting at an unflagged head ensures that a flagged segment finds its predecessor's
            // run head already filled in, also across the end of the array.
            runHead[i] = walk[i]->split ? runHead[(i + n - 1) % n] : i;
        }
        for (size_t k = 0; k < n; ++k) {
            size_t i = (head + k) % n;
            ADT::TIntSegment chord;
            const TIntPoint from = walk[runHead[i]]->segment->Start();
            const TIntPoint to = EndOf(*walk[i]->segment);
            chord.x = from.x;
            chord.y = from.y;
            int64_t dx = int64_t(to.x) - from.x, dy = int64_t(to.y) - from.y;
            // The difference is taken in 64 bits, and -2^31 is refused along with larger values
            // because NormalRay negates directions.
            if (dx > INT32_MAX || dx < -INT32_MAX || dy > INT32_MAX || dy < -INT32_MAX) ADT_THROW_ACCESS();
            chord.dx = static_cast<int32_t>(dx);
            chord.dy = static_cast<int32_t>(dy);
            runTo[i] = chord;
        }
        for (size_t i = 0; i < n; ++i) {
            // Flagged segments keep an empty runFrom. The joint test checks the flag before it
            // reads that entry.
            if (walk[i]->split) continue;
            size_t last = i;
            while (walk[(last + 1) % n]->split && (last + 1) % n != i) last = (last + 1) % n;
            runFrom[i] = runTo[last];
        }
        bool any = false;
        for (size_t i = 0; i < n; ++i) {
            const TInputSegment* s = walk[i];
            const TInputSegment* t = walk[(i + 1) % n];
            bool isCorner = true;
            // A joint next to an attached segment is a corner, so an attached segment is never
            // merged with others.
            if (!s->attached && !t->attached) {
                if (t->split || ContinuesCollinear(runTo[i], runFrom[(i + 1) % n])) isCorner = false;
            }
            corner[i] = isCorner;
            any = any || isCorner;
        }
        // A cycle without a corner has no stretch to build from: every
        // joint becomes one.
        if (!any) corner.assign(n, true);
    }

    // Stretches between consecutive corners, starting after the last one.
    size_t startAfter = n - 1;
    while (!corner[startAfter]) --startAfter;
    std::vector<TStretch> stretches;
    // Beginning just behind a corner keeps a stretch that crosses the end of the array whole. With
    // five segments and corners after 1 and 3, the stretches are 4-0-1 and 2-3.
    size_t at = (startAfter + 1) % n;
    for (size_t done = 0; done < n;) {
        TStretch st;
        st.first = at;
        size_t count = 1;
        while (!corner[(st.first + count - 1) % n]) ++count;
        st.last = (st.first + count - 1) % n;
        done += count;
        at = (st.last + 1) % n;
        if (count == 1) {
            st.geometry = walk[st.first]->segment;
            st.attached = walk[st.first]->attached != 0;
        } else {
            st.geometry = data.NewSegment(walk[st.first]->segment->Start(), EndOf(*walk[st.last]->segment));
            if (!st.geometry) ADT_THROW_MEMORY();
        }
        // A stretch of no length carries no front.
        if (!ZeroLength(*st.geometry)) stretches.push_back(st);
    }
    if (stretches.size() < 2) return;

    std::vector<TFrontElement*> out;
    // The order matters: each call sets corners on the last element that earlier calls left in
    // out.
    for (size_t j = 0; j < stretches.size(); ++j) BuildRunFronts(walk, stretches, j, out);
    if (out.empty()) return;
    TFrontComponent* component = NewComponent();
    component->first = out.front();
    component->box = contour.box;
    out.back()->next = out.front();
    out.front()->previous = out.back();
    for (TFrontElement* e : out) e->component = component;
    component->next = componentList;
    if (componentList) componentList->previous = component;
    componentList = component;
}

void TWavefrontEngine::BuildRunFronts(const std::vector<TInputSegment*>& walk, const std::vector<TStretch>& stretches,
                                      size_t which, std::vector<TFrontElement*>& out) {
    const size_t n = walk.size();
    const TStretch& st = stretches[which];
    const TStretch& nx = stretches[(which + 1) % stretches.size()];
    const RQV::TIntSegment& g = *st.geometry;
    const RQV::TIntSegment& ng = *nx.geometry;
    const TInputSegment* next = walk[nx.first];
    const TInputSegment* lastPiece = walk[st.last];

    if (!st.attached) {
        TFrontElement* current = Front(out, &g, 0, walk[st.first]->owner);
        for (size_t k = st.first; k != st.last;) {
            k = (k + 1) % n;
            const TInputSegment* piece = walk[k];
            // A piece opens a new element only if its owner changes or it brings a direction.
            // Owners 1, 1, 2 without directions give two elements, split where the third piece
            // starts.
            if (piece->owner == current->owner && !piece->directionValue) continue;
            const TIntPoint split = piece->segment->Start();
            TFrontCorner* kc = NewCorner();
            if (!piece->directionValue || !WedgeCorner(*kc, split, *piece->directionValue, g, g))
                kc->ray = StoreRay(NormalRay(g, split));
            current->corner = kc;
            current = Front(out, &g, 0, piece->owner);
        }
    }

    const TIntPoint vertex = EndOf(g);
    const bool real = !st.attached && !nx.attached;
    // At a right turn or a straight joint the fronts of the two segments part on their left side,
    // and an element of the end point (side 1) fills the sweep between their normals. At a left
    // turn they meet and share one corner.
    if (ADT::Turn(g, ng) <= 0) {
        if (!st.attached && !out.empty()) out.back()->corner = RayCorner(NormalRay(g, vertex));
        const uint32_t owner = real ? lastPiece->owner : next->owner;
        TFrontElement* e = Front(out, &g, 1, owner);
        if (real) {
            if (next->directionValue) {
                TFrontCorner* kc = NewCorner();
                if (WedgeCorner(*kc, vertex, *next->directionValue, g, ng)) {
                    e->corner = kc;
                    e = Front(out, &g, 1, next->owner);
                }
            } else if (owner != next->owner) {
                // Where owners differ and no direction is given, the end point's sweep is shared
                // out halfway between the two normals. If there is no ray between them, the
                // element stays whole with the first owner.
                RQV::TIntSegment before = NormalRay(g, vertex), after = NormalRay(ng, vertex);
                if (RQV::TIntSegment* ray = NormalBisector(before, after)) {
                    TFrontCorner* kc = NewCorner();
                    kc->ray = ray;
                    e->corner = kc;
                    e = Front(out, &g, 1, next->owner);
                }
            }
        }
        // By now e is the last element of the end point, whether or not it was split, so the
        // closing normal goes to the right one.
        e->corner = RayCorner(NormalRay(ng, vertex));
        return;
    }
    // An attached stretch at the start has emitted nothing, so there is no element to take the
    // corner.
    if (out.empty()) return;
    if (real && next->directionValue) {
        TFrontCorner* kc = NewCorner();
        // A wedge at a left turn is followed by one more element on g for the next owner, and that
        // element then takes the joint's corner below.
        if (WedgeCorner(*kc, vertex, *next->directionValue, g, *next->segment)) {
            out.back()->corner = kc;
            Front(out, &g, 0, next->owner);
        }
    }
    TFrontCorner* kc = NewCorner();
    kc->position = JointStart(g, ng);
    out.back()->corner = kc;
}

}  // namespace RQV
