#include "OutlineOperations.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <utility>

#include "CompoundSetops.h"
#include "DBPaths.h"
#include "Geometry.h"
#include "PathBuilder.h"
#include "SetopOperations.h"
#include "Spread.h"

namespace KvelDoc {

namespace {

// The paths of a result of the set operations or the offsetting as a
// compound of outlines; the result is deleted. Nothing becomes an empty
// compound.
KvelObj::Compound* AsCompound(KvelDB::Sequence* result) {
    if (result == nullptr) return new KvelObj::Compound;
    if (auto* compound = dynamic_cast<KvelObj::Compound*>(result)) {
        bool plain = true;
        for (const KvelDB::Object* at = compound->head; plain && at != nullptr; at = at->next)
            plain = (at->flags & KvelDB::kPath) != 0 && dynamic_cast<const KvelObj::Outline*>(at) != nullptr;
        if (plain) return compound;
    }
    // Nested lists or paths of another maker: the paths below, copied.
    std::unique_ptr<KvelObj::Compound> out(new KvelObj::Compound);
    KvelDB::DeepCursor cursor;
    cursor.start(result, KvelDB::kPath, KvelDB::kExcluded, 0, 0, 0);
    while (KvelDB::Object* path = cursor.advance())
        if (KvelObj::Outline* copy = KvelObj::AsOutline(KvelDB::patcopy(static_cast<KvelDB::Path*>(path), false)))
            out->Append(copy);
    cursor.stop();
    KvelDB::objdel(result);
    return out.release();
}

// The region of a compound under a fill rule (0 even-odd, 1 nonzero),
// worked on a copy so that the input stays as it is.
KvelObj::Compound* Normalised(const KvelObj::Compound& compound, int32_t rule) {
    if (compound.IsEmpty()) return new KvelObj::Compound;
    const std::unique_ptr<KvelObj::Compound> copy(compound.Clone());
    return AsCompound(KvelSetop::NormaliseByFillRule(copy.get(), rule));
}

// The working area of the path builder as a rectangle.
const KvelObj::Rectangle& WorkingArea() {
    static const KvelObj::Rectangle area(KvelObj::PathBuilder::kAreaLow, KvelObj::PathBuilder::kAreaLow,
                                         KvelObj::PathBuilder::kAreaHigh - KvelObj::PathBuilder::kAreaLow,
                                         KvelObj::PathBuilder::kAreaHigh - KvelObj::PathBuilder::kAreaLow);
    return area;
}

bool Inside(const KvelObj::Rectangle& inner, const KvelObj::Rectangle& outer) {
    return inner.x.value >= outer.x.value && inner.y.value >= outer.y.value &&
           int64_t(inner.x.value) + inner.width.value <= int64_t(outer.x.value) + outer.width.value &&
           int64_t(inner.y.value) + inner.height.value <= int64_t(outer.y.value) + outer.height.value;
}

}  // namespace

KvelObj::Compound* ToNonZeroRegion(const KvelObj::Compound& compound) { return Normalised(compound, 1); }

KvelObj::Compound* ToEvenOddRegion(const KvelObj::Compound& compound) { return Normalised(compound, 0); }

KvelObj::Compound* UniteOutlines(const std::vector<const KvelObj::Compound*>& compounds) {
    // Each region alone first, so that a nonzero fill's overlaps and holes
    // mean the same under the even-odd reading of the union.
    std::vector<std::unique_ptr<KvelObj::Compound>> regions;
    std::vector<KvelObj::Compound*> parts;
    for (const KvelObj::Compound* compound : compounds) {
        if (compound == nullptr) continue;
        regions.emplace_back(ToNonZeroRegion(*compound));
        if (!regions.back()->IsEmpty()) parts.push_back(regions.back().get());
    }
    if (parts.empty()) return new KvelObj::Compound;
    KvelObj::Compound* united = KvelObj::UniteCompounds(parts);
    return united != nullptr ? united : new KvelObj::Compound;
}

namespace {

// The offsetting takes a path of at most 2 units' extent for a point and
// strokes it three times as long. Such pieces (the dots of a pattern) are
// handed over at this multiple of their size and their offset contours
// scaled back, so that they keep their length.
constexpr int32_t kSpreadScale = 4;

struct Polyline {
    std::vector<KvelObj::Point> points;
    bool closed = false;
    std::vector<StrokeTangent> tangents;
};

// At most this far from its first point in both directions a piece is a
// point to the offsetting.
constexpr int32_t kPointReach = 2;

bool IsTiny(const Polyline& line) {
    for (const KvelObj::Point& p : line.points)
        if (std::llabs(int64_t(p.x.value) - line.points.front().x.value) > kPointReach ||
            std::llabs(int64_t(p.y.value) - line.points.front().y.value) > kPointReach)
            return false;
    return true;
}

// The offsetting of the polylines, at the scale or as they are.
KvelDB::Sequence* SpreadPolylines(const std::vector<Polyline>& polylines, const StrokeStyle& style, int32_t join,
                                  int32_t cap, int32_t factor) {
    std::unique_ptr<KvelDB::Sequence, void (*)(KvelDB::Sequence*)> input(
        KvelDB::seqmake(), [](KvelDB::Sequence* sequence) { KvelDB::objdel(sequence); });
    if (input == nullptr) throw std::bad_alloc();
    KvelSetop::SpreadTransformations back;
    KvelSetop::SpreadTangents tangents;
    KvelSetop::SpreadTransformation scale;
    // Rounded to the nearest unit on the way back.
    scale.m[0] = scale.m[3] = 1.0 / factor;
    scale.m[4] = scale.m[5] = 0.5;
    for (const Polyline& line : polylines) {
        const std::vector<KvelObj::Point>& points = line.points;
        const auto scaled = [factor](const KvelObj::Point& p, int32_t* row, int32_t* column) {
            const KvelObj::DatabasePosition at = KvelObj::ToDatabase(p);
            *row = at.row * factor;
            *column = at.column * factor;
        };
        int32_t row = 0, column = 0;
        scaled(points.front(), &row, &column);
        KvelDB::Path* path = KvelDB::patnew(row, column);
        if (path == nullptr) throw std::bad_alloc();
        for (size_t i = 1; i < points.size(); ++i) {
            scaled(points[i], &row, &column);
            KvelDB::patlin(path, row, column);
        }
        if (factor == 1 && line.tangents.size() == points.size()) {
            // The walk finds a vertex's tangents by its place: a place the
            // polyline passes twice keeps the directions of its pieces.
            KvelSetop::SpreadTangentTable table;
            std::map<std::pair<int32_t, int32_t>, int> visits;
            for (size_t i = 0; i < points.size(); ++i) {
                const KvelObj::DatabasePosition at = KvelObj::ToDatabase(points[i]);
                const std::pair<int32_t, int32_t> key{at.row, at.column};
                ++visits[key];
                const StrokeTangent& t = line.tangents[i];
                if (!t.Any()) continue;
                // Rows run down the page: (row, column) = (-y, x).
                KvelSetop::SpreadTangent& entry = table[key];
                entry.in = t.in;
                entry.inRow = -t.inY;
                entry.inColumn = t.inX;
                entry.out = t.out;
                entry.outRow = -t.outY;
                entry.outColumn = t.outX;
                entry.inside = t.inside;
            }
            for (const auto& visit : visits)
                if (visit.second > 1) table.erase(visit.first);
            if (!table.empty()) tangents[path] = std::move(table);
        }
        if (line.closed) {
            KvelDB::patclose(path);
        } else {
            KvelDB::patend(path);
            path->flags |= KvelDB::kOpen;
        }
        KvelDB::objapp(input.get(), path);
        if (factor != 1) back[path] = scale;
    }
    const int64_t reach = KvelObj::PathBuilder::kAreaHigh - KvelObj::PathBuilder::kAreaLow;
    const int32_t distance =
        static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(style.halfWidth, 0), reach) * factor);
    const double tolerance = std::max(style.precision, 0.25) * factor;
    KvelSetop::CSpread spread;
    spread.SetTangents(&tangents);
    // A single path goes in as itself: a closed one is then stroked by its
    // inner and outer offsets cleaned together, which keeps a ring that
    // crosses itself whole.
    KvelDB::Object* source = input.get();
    if (polylines.size() == 1) {
        source = input->head;
        KvelDB::objunl(source);
    }
    KvelDB::Sequence* result = spread.Spread(source, 0, 0, KvelSetop::kSideBoth, distance, distance, join, cap,
                                             style.miterLimit, -1, false, false, factor != 1 ? &back : nullptr,
                                             &tolerance);
    if (source != input.get()) KvelDB::objdel(source);
    return result;
}

}  // namespace

KvelObj::Compound* SpreadOutlines(const std::vector<StrokePiece>& pieces, const StrokeStyle& style) {
    std::vector<Polyline> polylines, tiny;
    for (const StrokePiece& piece : pieces) {
        Polyline line;
        const bool tangents = piece.tangents.size() == piece.points.size();
        for (size_t i = 0; i < piece.points.size(); ++i) {
            const KvelObj::Point& p = piece.points[i];
            const StrokeTangent t = tangents ? piece.tangents[i] : StrokeTangent{};
            if (line.points.empty() || !(line.points.back() == p)) {
                line.points.push_back(p);
                line.tangents.push_back(t);
            } else {
                line.tangents.back().Merge(t);
            }
        }
        if (line.points.empty()) continue;
        if (piece.closed && line.points.size() > 1 && line.points.front() == line.points.back()) {
            line.tangents.front().Merge(line.tangents.back());
            line.points.pop_back();
            line.tangents.pop_back();
        }
        line.closed = piece.closed && line.points.size() > 2;
        if (!tangents) line.tangents.clear();
        (IsTiny(line) ? tiny : polylines).push_back(std::move(line));
    }
    if (polylines.empty() && tiny.empty()) return new KvelObj::Compound;
    const int32_t join = style.join == 1   ? KvelSetop::kJoinRound
                         : style.join == 2 ? KvelSetop::kJoinBevel
                                           : KvelSetop::kJoinMiterBevel;
    const int32_t cap = style.cap == 1 ? KvelSetop::kCapRound : style.cap == 2 ? KvelSetop::kCapSquare : KvelSetop::kCapButt;
    // Each closed piece alone, the open ones together, the points at the
    // scale; the strokes of the groups united.
    std::vector<std::unique_ptr<KvelObj::Compound>> strokes;
    const auto add = [&](const std::vector<Polyline>& group, int32_t factor) {
        if (group.empty()) return;
        strokes.emplace_back(AsCompound(SpreadPolylines(group, style, join, cap, factor)));
        if (strokes.back()->IsEmpty()) strokes.pop_back();
    };
    std::vector<Polyline> open;
    for (Polyline& line : polylines) {
        if (line.closed)
            add({line}, 1);
        else
            open.push_back(std::move(line));
    }
    add(open, 1);
    add(tiny, kSpreadScale);
    std::unique_ptr<KvelObj::Compound> stroked;
    if (strokes.empty()) {
        stroked.reset(new KvelObj::Compound);
    } else if (strokes.size() == 1) {
        stroked = std::move(strokes.front());
    } else {
        std::vector<KvelObj::Compound*> parts;
        for (const auto& part : strokes) parts.push_back(part.get());
        KvelObj::Compound* united = KvelObj::UniteCompounds(parts);
        stroked.reset(united != nullptr ? united : new KvelObj::Compound);
    }
    // The sweep leaves contours in mixed directions, while a stroke outline
    // is painted with the non-zero rule: holes must turn against their
    // outlines.
    if (!stroked->IsEmpty()) KvelSetop::CSpread().FixOrientation(stroked.get(), 1);
    // The builder keeps every point inside its working area; so does the
    // outline of a stroke whose reach would leave it.
    if (stroked->IsEmpty() || Inside(KvelObj::GetBoundingRectangle(stroked.get()), WorkingArea())) return stroked.release();
    const std::unique_ptr<KvelObj::Outline> area(KvelObj::MakeRectanglePath(WorkingArea()));
    return AsCompound(KvelSetop::Operations::Instance().IntersectObjects(stroked.get(), area.get()));
}

KvelObj::Compound* IntersectOutlines(const KvelObj::Compound& a, const KvelObj::Compound* b) {
    if (b == nullptr) return a.Clone();
    if (a.IsEmpty() || b->IsEmpty()) return new KvelObj::Compound;
    // A compound of one outline goes in as that path, so that a rectangle
    // holding the other is recognised and the other is merely copied.
    const auto operand = [](const KvelObj::Compound& c) -> const KvelDB::Object* {
        return c.head != nullptr && c.head == c.tail ? c.head : &c;
    };
    return AsCompound(KvelSetop::Operations::Instance().IntersectObjects(operand(a), operand(*b)));
}

}  // namespace KvelDoc
