// Stroked paths as regions: the path is copied, flattened and dashed by the
// object model, its polylines become open or closed outlines, and the
// spreading engine grows them by half the line width with the stroke's
// join, cap and miter limit. Under a matrix that is not a uniform scaling
// the stroke is built in a coordinate system of the path's own and mapped
// to the page afterwards.
#include <algorithm>
#include <cmath>
#include <memory>

#include "DBPathCursor.h"
#include "DBPaths.h"
#include "GGeometryValues.h"
#include "GNumerics.h"
#include "GOLineState.h"
#include "GOPath.h"
#include "GOPathGeometry.h"
#include "GOSubPath.h"
#include "GPathBuffer.h"
#include "PlanarMapper.h"
#include "QVTrapError.h"
#include "SetopOperations.h"
#include "Spread.h"

namespace QVTrapper {

namespace {

// Bounds the half width in planar units, so that it fits the int32_t arguments of the spreading
// engine.
constexpr int64_t kStrokeHalfWidthLimit = 60000000;

// Equality within a tolerance, used to recognise curves whose control points sit on their ends.
bool NearPoint(const GPointBase<double>& a, const GPointBase<double>& b) {
    return GIsEqualDoubleDefault(a.x, b.x) && GIsEqualDoubleDefault(a.y, b.y);
}

// The box of the corners of a rectangle mapped by a matrix.
GRectBase<double> MappedBox(const GRectBase<double>& r, const GMatrixBase<double>& m) {
    // The box starts inside out, so the first mapped corner sets all four sides. All corners are
    // needed because a rotation can make any of them the extreme one.
    GRectBase<double> box(HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
    const GPointBase<double> corners[4] = {{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}};
    for (GPointBase<double> p : corners) {
        TransformPointExtended(p, m);
        box.left = std::min(box.left, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.right = std::max(box.right, p.x);
        box.top = std::max(box.top, p.y);
    }
    return box;
}

GRectBase<double> Grown(const GRectBase<double>& r, double by) {
    return GRectBase<double>(r.left - by, r.bottom - by, r.right + by, r.top + by);
}

// The mapper's matrices and limit as a stroke found them.
struct MapperState {
    // These point at the mapper's own members, so the guard must not outlive the mapper.
    GMatrixBase<double>* working;
    uint8_t* identity;
    GRectBase<double>* limit;
    GMatrixBase<double> savedWorking;
    uint8_t savedIdentity;
    // Also read by StrokeToRegion while fLimit holds the limit of the stroke's own system.
    GRectBase<double> savedLimit;
    // Runs on early returns and on exceptions alike, so the mapper leaves a stroke with the matrix
    // and limit it came with.
    ~MapperState() {
        *working = savedWorking;
        *identity = savedIdentity;
        *limit = savedLimit;
    }
};

}  // namespace

// Rebuilds each subpath with plain moves, lines and full curves, turning curves that are really
// straight into lines. An element without subpaths gives null; otherwise the caller owns the copy.
GOPath* PlanarMapper::NormalizedPathCopy(const GOPath& element) const {
    const int32_t count = element.GetSubPathCount();
    if (count == 0) return nullptr;
    GOGraphicsState state;
    element.GetGraphicsState(state);
    auto copy = std::make_unique<GOPath>();
    copy->SetGraphicsState(state);
    for (int32_t i = 0; i < count; ++i) {
        auto sub = std::make_unique<GOSubPath>();
        Point current;
        GPathBuffer::Iterator it(element.GetSubPath(i)->GetPathData());
        bool ended = false;
        // A rectangle or a close ends the subpath, and operators after it in the same data are not
        // copied.
        while (!ended && it.Next()) {
            switch (it.Kind()) {
                case GPathBuffer::kMoveTo:
                    current = it.Point(0);
                    sub->MoveTo(current);
                    break;
                case GPathBuffer::kRect:
                    sub->SetRectangle(Point(it.Operand(0), it.Operand(1)), Point(it.Operand(2), it.Operand(3)));
                    ended = true;
                    break;
                case GPathBuffer::kLineTo:
                    current = it.Point(0);
                    sub->LineTo(current);
                    break;
                case GPathBuffer::kCurveTo: {
                    const Point c1 = it.Point(0), c2 = it.Point(1), end = it.Point(2);
                    // With the control points on the two ends the curve is a straight line, and a
                    // line spares the flattening a curve without bend.
                    if (NearPoint(c1, current) && NearPoint(c2, end))
                        sub->LineTo(end);
                    else
                        sub->CurveTo(c1, c2, end);
                    current = end;
                    break;
                }
                // The first control point of this form is the current point, so the second one
                // alone decides whether it is straight. This is why current must be kept up to
                // date by each drawing case.
                case GPathBuffer::kCurveV: {
                    const Point c2 = it.Point(0), end = it.Point(1);
                    if (NearPoint(c2, end))
                        sub->LineTo(end);
                    else
                        sub->CurveTo(current, c2, end);
                    current = end;
                    break;
                }
                // Here the second control point is the end point, so it is passed twice when the
                // full curve is written.
                case GPathBuffer::kCurveY: {
                    const Point c1 = it.Point(0), end = it.Point(1);
                    if (NearPoint(c1, current))
                        sub->LineTo(end);
                    else
                        sub->CurveTo(c1, end, end);
                    current = end;
                    break;
                }
                case GPathBuffer::kClose:
                    sub->Close();
                    ended = true;
                    break;
                default:
                    break;
            }
        }
        copy->AppendSubPath(sub.release());
    }
    return copy.release();
}

// Turns each polyline into one outline in planar units, using the start of its first segment and
// the end of each segment, so the segments must join up. The result is null for an empty set but
// may also be an empty sequence; StrokeToRegion tests for both. The map receives the rotations of
// dots, keyed by outline address.
KvelDB::Sequence* PlanarMapper::PolylinesToOutlines(const GOPathContourSet& polylines, DotRotationMap& map) const {
    if (polylines.Count() == 0) return nullptr;
    KvelDB::Sequence* list = KvelDB::seqmake();
    try {
        for (int32_t k = 0; k < polylines.Count(); ++k) {
            const GOPathContour& polyline = polylines[k];
            if (polyline.Count() == 0) continue;
            int32_t r0 = 0, c0 = 0;
            ToPlanar(polyline[0].start, r0, c0, false);
            KvelDB::Path* outline = KvelDB::patnew(r0, c0);
            bool dot = true;
            int32_t r = r0, c = c0;
            try {
                for (int32_t i = 0; i < polyline.Count(); ++i) {
                    ToPlanar(polyline[i].end, r, c, false);
                    KvelDB::patlin(outline, r, c);
                    // A polyline is a dot while no point is more than one unit from the start in
                    // row or column. From (100, 200), a point at (101, 199) keeps it a dot and one
                    // at (102, 200) does not.
                    if (std::llabs(int64_t(r) - r0) > 1 || std::llabs(int64_t(c) - c0) > 1) dot = false;
                }
            } catch (...) {
                // The outline is not in the list yet, so deleting the list further out would not
                // reach it.
                KvelDB::objdel(outline);
                throw;
            }
            // A dot has no usable direction after rounding. It is replaced by a segment three
            // columns long from its last point, and the true direction is kept as a rotation taken
            // from the unrounded first segment.
            if (dot) {
                KvelDB::objdel(outline);
                outline = KvelDB::patnew(r, c);
                KvelDB::patlin(outline, r, c + 3);
                const GOPathSegment& first = polyline[0];
                // A first segment without rise already lies along the row like the replacement, so
                // no rotation is stored.
                if (first.start.y != first.end.y) {
                    const double theta = std::atan2(first.end.y - first.start.y, first.end.x - first.start.x);
                    const double cs = std::cos(theta), sn = std::sin(theta);
                    KvelSetop::SpreadTransformation rotation;
                    rotation.m[0] = cs;
                    rotation.m[1] = sn;
                    rotation.m[2] = -sn;
                    rotation.m[3] = cs;
                    // With row = m0*r + m1*c + m4 and column = m2*r + m3*c + m5, the offsets keep
                    // the dot's start fixed. For a quarter turn at (10, 20) they are -10 and 30:
                    // (10, 20) stays, and (10, 23) goes to (13, 20).
                    rotation.m[4] = r - r * cs - c * sn;
                    rotation.m[5] = r * sn + c - c * cs;
                    map[outline] = rotation;
                }
            }
            // The first segment's flag speaks for the whole polyline. The open bit is set or
            // cleared explicitly because OpenAround sorts the outlines by it.
            if (polyline[0].closed) {
                KvelDB::patclose(outline);
                outline->flags &= ~KvelDB::kOpen;
            } else {
                KvelDB::patend(outline);
                outline->flags |= KvelDB::kOpen;
            }
            KvelDB::objapp(list, outline);
        }
    } catch (...) {
        KvelDB::objdel(list);
        throw;
    }
    return list;
}

// Takes the closed outlines out of the given sequence and returns them as open ones in a new
// sequence, so that each group can be spread with its own cap.
KvelDB::Sequence* PlanarMapper::OpenAround(KvelDB::Sequence* outlines, const DotRotationMap& dots) const {
    KvelDB::Sequence* around = KvelDB::seqmake();
    try {
        for (KvelDB::Object* member = outlines->head; member != nullptr;) {
            // Read before the body, which may delete this member.
            KvelDB::Object* next = member->next;
            auto* path = static_cast<KvelDB::Path*>(member);
            // An outline with a stored rotation stays where it is: the map knows it by address,
            // and a rebuilt copy would lose its rotation.
            if ((member->flags & KvelDB::kPath) && !(member->flags & KvelDB::kOpen) && dots.count(path) == 0) {
                std::vector<std::pair<int32_t, int32_t>> points;
                KvelDB::PathCursor cursor;
                KvelDB::pcstart(cursor, path, false, -1, 1.0);
                int32_t r = 0, c = 0;
                // Repeated neighbouring points are dropped, as a segment without length has no
                // direction to spread from.
                while (KvelDB::pcnext(cursor, &r, &c) != KvelDB::kPointEnded)
                    if (points.empty() || points.back() != std::make_pair(r, c)) points.emplace_back(r, c);
                // With fewer than three points there is no ring to go round, and the outline
                // remains closed in the given sequence.
                if (points.size() >= 3) {
                    if (points.back() != points.front()) points.push_back(points.front());
                    KvelDB::Path* open = KvelDB::patnew(points[0].first, points[0].second);
                    for (size_t i = 1; i < points.size(); ++i) KvelDB::patlin(open, points[i].first, points[i].second);
                    // Repeats the first segment after the ring is complete: points A, B, C become
                    // A, B, C, A, B.
                    KvelDB::patlin(open, points[1].first, points[1].second);
                    KvelDB::patend(open);
                    open->flags |= KvelDB::kOpen;
                    KvelDB::objapp(around, open);
                    KvelDB::objdel(path);
                }
            }
            member = next;
        }
    } catch (...) {
        KvelDB::objdel(around);
        throw;
    }
    return around;
}

// Maps finished outlines to the page through fWorking. StrokeToRegion must have put the back
// transform and the page's limit in place before calling. The input is left alone and stays the
// caller's to delete.
KvelDB::Sequence* PlanarMapper::TransformOutlines(const KvelDB::List* region) const {
    KvelDB::Sequence* list = KvelDB::seqmake();
    try {
        ForEachOutline(region, [&](const KvelDB::Path* member) {
            KvelDB::PathCursor cursor;
            KvelDB::pcstart(cursor, member, false, -1, 1.0);
            KvelDB::Path* outline = nullptr;
            int32_t r = 0, c = 0;
            while (KvelDB::pcnext(cursor, &r, &c) != KvelDB::kPointEnded) {
                Point p = ToPdf(r, c);
                TransformPointExtended(p, fWorking);
                Clamp(p);
                int32_t row = 0, column = 0;
                Place(p.x, p.y, row, column);
                // The first point creates the outline and puts it in the list at once, so the list
                // owns it if a later point throws. A member without points adds nothing.
                if (outline == nullptr) {
                    outline = KvelDB::patnew(row, column);
                    KvelDB::objapp(list, outline);
                } else {
                    KvelDB::patlin(outline, row, column);
                }
            }
            if (outline != nullptr) KvelDB::patclose(outline);
        });
    } catch (...) {
        KvelDB::objdel(list);
        throw;
    }
    return list;
}

// Returns a new region that the caller owns, or null when there is nothing to paint. The mapper's
// matrix, identity flag and limit are changed on the way, since the outline helpers read them from
// the members.
KvelDB::Sequence* PlanarMapper::StrokeToRegion(const GOPath& element, const GOLineState& state) {
    std::unique_ptr<GOPath> path(NormalizedPathCopy(element));
    if (!path) return nullptr;
    const double width = state.GetLineWidth();
    if (!std::isfinite(width)) throw QVTrapError(8210);
    // Must be set up before the first change of these members, as it copies them here and puts
    // them back at the end.
    const MapperState restore{&fWorking, &fIdentity, &fLimit, fWorking, fIdentity, fLimit};
    const Matrix w = fWorking;
    // A matrix that flattens the page to a line paints no area.
    if (!IsInvertibleMatrix(w)) return nullptr;
    const double reach = GOPathGeometry::StrokeReach(state);

    // The table holds pointers to buffers rather than copies, so the path has to live until the
    // last Flatten and is released just after it.
    GTable<const GBuffer*> data;
    path->GetPathData(data);
    GOPathContourSet polylines;
    // Each system's flattening limit: the limit rectangle as the path's own
    // coordinates see it, grown by the stroke's reach.
    Matrix own = w;
    own.Invert();
    const Rect ownWindow = Grown(MappedBox(fLimit, own), reach);

    // The stroke's coordinate system: s magnifies it, the back transform
    // maps it to the page. The magnitudes decide, so a mirrored or negative
    // matrix is normalised like its positive form.
    double s = 1;
    bool back = false;
    Matrix backTransform;
    Matrix strokeSystem;
    // The comparison is exact, and a mirrored matrix such as a = 2, d = -2 does not count as
    // uniform. With a = d = -2 it does, and s becomes 2.
    const bool uniform = w.d == w.a && w.b == 0 && w.c == 0;
    const double largest = std::max({std::fabs(w.a), std::fabs(w.b), std::fabs(w.c), std::fabs(w.d)});
    if (uniform) {
        s = std::fabs(w.a);
        strokeSystem = w;
    } else if (largest < 10.0) {
        // For small matrices the stroke is built unmagnified in the path's own coordinates, and
        // the full matrix is applied to the finished outlines.
        s = 1;
        strokeSystem = Matrix();
        back = true;
        backTransform = w;
    } else {
        // Larger matrices get a magnified system, so that rounding to planar units is not enlarged
        // on the way back. With a = 20 and d = 30, s is 30 and the back transform scales by 2/3
        // and 1.
        s = largest;
        GOPathContourSet solid;
        // This first pass serves to find the lowest coordinates of the undashed path, which become
        // the origin of the stroke's system.
        GOPathGeometry::Flatten(solid, fLimit, data, w, state, fInverseScale / s);
        double x0 = HUGE_VAL, y0 = HUGE_VAL;
        for (int32_t k = 0; k < solid.Count(); ++k)
            for (int32_t i = 0; i < solid[k].Count(); ++i) {
                x0 = std::min({x0, solid[k][i].start.x, solid[k][i].end.x});
                y0 = std::min({y0, solid[k][i].start.y, solid[k][i].end.y});
            }
        // No segment at all leaves the minimum at infinity, and there is nothing to stroke.
        if (!std::isfinite(x0) || !std::isfinite(y0)) return nullptr;
        // Moves the lowest corner to zero: with x0 = 100 and s = 30 the offset is -3000, and x =
        // 100 maps to 3000 - 3000 = 0.
        strokeSystem = Matrix(s, 0, 0, s, -x0 * s, -y0 * s);
        backTransform = strokeSystem;
        // Undoes the stroke's system first and then applies the page matrix.
        backTransform.Invert();
        backTransform.Concat(w);
        back = true;
    }
    // The tolerance is in path units, so it shrinks as s grows: at s = 20 it is a twentieth, which
    // the magnification makes up for.
    GOPathGeometry::Flatten(polylines, fLimit, data, w, state, fInverseScale / s);
    path.reset();
    if (!state.GetDashArray().IsEmpty()) {
        GOPathContourSet dashed;
        // Dashing works on the flattened lines in the path's own coordinates, hence the window in
        // that system rather than fLimit.
        GOPathGeometry::Dash(polylines, dashed, state, ownWindow);
        polylines = dashed;
    }

    // The outlines are made in the stroke's system, clamped to the limit
    // rectangle as that system sees it.
    fWorking = strokeSystem;
    fIdentity = strokeSystem.IsEqual(Matrix()) ? 1 : 0;
    if (back) {
        // Takes the limit from the page to the path's coordinates and on into the stroke's system.
        // The reach is in path units and is therefore scaled by s.
        Matrix toSystem = strokeSystem;
        toSystem.PreConcat(own);
        fLimit = Grown(MappedBox(restore.savedLimit, toSystem), reach * s);
    } else {
        fLimit = Grown(restore.savedLimit, reach * s);
    }
    DotRotationMap dots;
    KvelDB::Sequence* outlines = PolylinesToOutlines(polylines, dots);
    if (outlines == nullptr) return nullptr;
    if (outlines->head == nullptr) {
        KvelDB::objdel(outlines);
        return nullptr;
    }

    // Half the width in planar units; a hairline keeps one unit on each
    // side, so a stroke of width 0 still paints.
    int64_t h = static_cast<int64_t>(std::min(std::trunc(std::fabs(width) * fScale * s), 2.0 * kStrokeHalfWidthLimit)) / 2;
    if (h < 1) h = 1;
    // A join that is neither miter nor round is treated as bevel.
    const int32_t join = state.GetLineJoin() == GOLineState::kMiterJoin ? KvelSetop::kJoinMiterBevel
                         : state.GetLineJoin() == GOLineState::kRoundJoin ? KvelSetop::kJoinRound
                                                                           : KvelSetop::kJoinBevel;
    const double tolerance = 1.0;
    // A closed contour is spread as an open one that goes round and over
    // its first segment once more, with butt ends that the segments cover:
    // every edge keeps its stroke where a contour crosses itself, and the
    // corner at the start gets its join.
    KvelDB::Sequence* aroundOutlines = OpenAround(outlines, dots);
    // Spreads one group by h to both sides. A null or empty group gives null, and a group that has
    // been spread is deleted because the result is a sequence of its own.
    const auto spreadOf = [&](KvelDB::Sequence* group, int32_t cap) -> KvelDB::Sequence* {
        if (group == nullptr) return nullptr;
        if (group->head == nullptr) {
            KvelDB::objdel(group);
            return nullptr;
        }
        KvelSetop::CSpread spread;
        KvelDB::Object* input = group;
        KvelDB::Sequence* spreadGroup = nullptr;
        try {
            // The rotations are passed along with the group, so the dots in it must still be the
            // very objects that PolylinesToOutlines entered in the map.
            spreadGroup = spread.Spread(input, 0, 0, KvelSetop::kSideBoth, static_cast<int32_t>(h),
                                        static_cast<int32_t>(h), join, cap, state.GetMiterLimit(), -1, false, false,
                                        &dots, &tolerance);
        } catch (...) {
            KvelDB::objdel(input);
            throw;
        }
        KvelDB::objdel(input);
        return spreadGroup;
    };
    KvelDB::Sequence* spreadOpen = nullptr;
    KvelDB::Sequence* spreadAround = nullptr;
    try {
        // The line cap of the state applies to this group, which holds the open outlines and what
        // OpenAround left behind.
        spreadOpen = spreadOf(outlines, state.GetLineCap());
        outlines = nullptr;
        spreadAround = spreadOf(aroundOutlines, KvelSetop::kCapButt);
        aroundOutlines = nullptr;
    } catch (...) {
        if (outlines != nullptr) KvelDB::objdel(outlines);
        if (aroundOutlines != nullptr) KvelDB::objdel(aroundOutlines);
        if (spreadOpen != nullptr) KvelDB::objdel(spreadOpen);
        throw;
    }
    KvelDB::Sequence* spreadOutlines = spreadOpen != nullptr ? spreadOpen : spreadAround;
    // Strokes of the two groups may overlap, so they are united into one region; with a single
    // group its result is used as it is.
    if (spreadOpen != nullptr && spreadAround != nullptr) {
        spreadOutlines = KvelSetop::Operations::Instance().UniteObjects(spreadOpen, spreadAround);
        KvelDB::objdel(spreadOpen);
        KvelDB::objdel(spreadAround);
    }
    if (spreadOutlines == nullptr) return nullptr;
    KvelDB::Sequence* result = spreadOutlines;
    if (back) {
        // The mapper now changes from building the stroke to placing it: the back transform
        // replaces the stroke's system, and the limit is the page's again.
        fWorking = backTransform;
        fIdentity = 0;
        fLimit = restore.savedLimit;
        try {
            result = TransformOutlines(spreadOutlines);
        } catch (...) {
            KvelDB::objdel(spreadOutlines);
            throw;
        }
        KvelDB::objdel(spreadOutlines);
    }
    // An empty sequence is turned into null, so callers have one sign for nothing to paint.
    if (result->head == nullptr) {
        KvelDB::objdel(result);
        return nullptr;
    }
    return result;
}

}  // namespace QVTrapper
