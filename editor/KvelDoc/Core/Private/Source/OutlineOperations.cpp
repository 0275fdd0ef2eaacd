#include "OutlineOperations.h"

#include <clipper.hpp>

#include <algorithm>
#include <memory>

#include "DBPathCursor.h"
#include "Geometry.h"
#include "PathBuilder.h"

namespace KvelDoc {

namespace {

// The contours of a compound in database positions (x column, y row).
ClipperLib::Paths ContoursOf(const KvelObj::Compound& compound) {
    ClipperLib::Paths contours;
    for (KvelObj::Outline* outline : compound) {
        ClipperLib::Path contour;
        KvelDB::PathCursor cursor;
        KvelDB::pcstart(cursor, outline, false, -1, 1.0);
        int32_t row = 0, column = 0;
        while (KvelDB::pcnext(cursor, &row, &column) >= 0) {
            const ClipperLib::IntPoint point(column, row);
            if (contour.empty() || !(contour.back() == point)) contour.push_back(point);
        }
        if (contour.size() > 1 && contour.front() == contour.back()) contour.pop_back();
        if (contour.size() >= 3) contours.push_back(std::move(contour));
    }
    return contours;
}

KvelObj::Compound* CompoundOf(const ClipperLib::Paths& contours) {
    KvelObj::CompoundEngine engine;
    for (const ClipperLib::Path& contour : contours) {
        if (contour.size() < 3) continue;
        bool first = true;
        for (const ClipperLib::IntPoint& point : contour) {
            const KvelObj::Point p = KvelObj::FromDatabase({static_cast<int32_t>(point.Y), static_cast<int32_t>(point.X)});
            if (first)
                engine.MoveTo(ADT::TIntPoint{p.x, p.y});
            else
                engine.LineTo(ADT::TIntPoint{p.x, p.y});
            first = false;
        }
        engine.Close();
    }
    return engine.TakeCompound();
}

ClipperLib::Paths Combine(const ClipperLib::Paths& subject, const ClipperLib::Paths* clip, ClipperLib::ClipType type,
                          ClipperLib::PolyFillType fill) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    if (clip != nullptr) clipper.AddPaths(*clip, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    clipper.Execute(type, out, fill, fill);
    return out;
}

struct Bounds {
    ClipperLib::cInt left, top, right, bottom;
    bool empty;
};

Bounds BoundsOf(const ClipperLib::Paths& contours) {
    Bounds b{0, 0, 0, 0, true};
    for (const auto& contour : contours)
        for (const auto& p : contour) {
            if (b.empty) {
                b = {p.X, p.Y, p.X, p.Y, false};
                continue;
            }
            b.left = std::min(b.left, p.X);
            b.right = std::max(b.right, p.X);
            b.top = std::min(b.top, p.Y);
            b.bottom = std::max(b.bottom, p.Y);
        }
    return b;
}

// One contour of four corners joined by axis-parallel edges.
bool IsAxisRectangle(const ClipperLib::Paths& contours) {
    if (contours.size() != 1 || contours[0].size() != 4) return false;
    const auto& c = contours[0];
    for (size_t i = 0; i < 4; ++i) {
        const auto& p = c[i];
        const auto& q = c[(i + 1) % 4];
        if (p.X != q.X && p.Y != q.Y) return false;
        if (p == q) return false;
    }
    return true;
}

bool Holds(const Bounds& outer, const Bounds& inner) {
    return !outer.empty && !inner.empty && outer.left <= inner.left && outer.top <= inner.top &&
           inner.right <= outer.right && inner.bottom <= outer.bottom;
}

}  // namespace

KvelObj::Compound* ToNonZeroRegion(const KvelObj::Compound& compound) {
    return CompoundOf(Combine(ContoursOf(compound), nullptr, ClipperLib::ctUnion, ClipperLib::pftNonZero));
}

KvelObj::Compound* ToEvenOddRegion(const KvelObj::Compound& compound) {
    return CompoundOf(Combine(ContoursOf(compound), nullptr, ClipperLib::ctUnion, ClipperLib::pftEvenOdd));
}

KvelObj::Compound* UniteOutlines(const std::vector<const KvelObj::Compound*>& compounds) {
    ClipperLib::Paths all;
    for (const KvelObj::Compound* compound : compounds) {
        // Each region alone first: its outer contours come out with one
        // orientation and its holes with the other, so the union keeps holes.
        const ClipperLib::Paths region =
            Combine(ContoursOf(*compound), nullptr, ClipperLib::ctUnion, ClipperLib::pftNonZero);
        all.insert(all.end(), region.begin(), region.end());
    }
    return CompoundOf(Combine(all, nullptr, ClipperLib::ctUnion, ClipperLib::pftNonZero));
}

KvelObj::Compound* SpreadOutlines(const std::vector<StrokePiece>& pieces, const StrokeStyle& style) {
    ClipperLib::ClipperOffset offset;
    // The offsetting has no bevel and no miter limit below 2: a corner
    // squared at the half width is the nearest it has to either.
    const bool miter = style.join == 4 && style.miterLimit >= 2;
    offset.MiterLimit = miter ? style.miterLimit : 2.0;
    offset.ArcTolerance = std::max(style.precision, 0.25);
    const ClipperLib::JoinType join =
        style.join == 1 ? ClipperLib::jtRound : miter ? ClipperLib::jtMiter : ClipperLib::jtSquare;
    const ClipperLib::EndType cap = style.cap == 1   ? ClipperLib::etOpenRound
                                    : style.cap == 2 ? ClipperLib::etOpenSquare
                                                     : ClipperLib::etOpenButt;
    for (const StrokePiece& piece : pieces) {
        ClipperLib::Path path;
        for (const KvelObj::Point& p : piece.points) {
            const ClipperLib::IntPoint point(p.x.value, p.y.value);
            if (path.empty() || !(path.back() == point)) path.push_back(point);
        }
        if (piece.closed && path.size() > 1 && path.front() == path.back()) path.pop_back();
        if (path.empty()) continue;
        offset.AddPath(path, join, piece.closed && path.size() > 2 ? ClipperLib::etClosedLine : cap);
    }
    ClipperLib::Paths out;
    offset.Execute(out, static_cast<double>(style.halfWidth));
    KvelObj::CompoundEngine engine;
    const auto clamp = [](ClipperLib::cInt v) {
        return static_cast<int32_t>(
            std::min<ClipperLib::cInt>(std::max<ClipperLib::cInt>(v, KvelObj::PathBuilder::kAreaLow),
                                       KvelObj::PathBuilder::kAreaHigh));
    };
    for (const ClipperLib::Path& contour : out) {
        if (contour.size() < 3) continue;
        engine.MoveTo(ADT::TIntPoint{clamp(contour.front().X), clamp(contour.front().Y)});
        for (size_t i = 1; i < contour.size(); ++i)
            engine.LineTo(ADT::TIntPoint{clamp(contour[i].X), clamp(contour[i].Y)});
        engine.Close();
    }
    return engine.TakeCompound();
}

KvelObj::Compound* IntersectOutlines(const KvelObj::Compound& a, const KvelObj::Compound* b) {
    if (b == nullptr) return a.Clone();
    const ClipperLib::Paths ca = ContoursOf(a), cb = ContoursOf(*b);
    const Bounds ba = BoundsOf(ca), bb = BoundsOf(cb);
    if (ba.empty || bb.empty || ba.right < bb.left || bb.right < ba.left || ba.bottom < bb.top || bb.bottom < ba.top)
        return new KvelObj::Compound;
    if (IsAxisRectangle(cb) && Holds(bb, ba)) return a.Clone();
    if (IsAxisRectangle(ca) && Holds(ba, bb)) return b->Clone();
    return CompoundOf(Combine(ca, &cb, ClipperLib::ctIntersection, ClipperLib::pftEvenOdd));
}

}  // namespace KvelDoc
