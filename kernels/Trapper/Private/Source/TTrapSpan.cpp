#include "TTrapSpan.h"

#include <cmath>

#include "TException.h"
#include "TRuleTable.h"

namespace Trapper {

namespace {

bool TSForward(const TCollapsion& place) { return place.side == 1; }

int32_t TSEndStyle(const TAction& a, const TEngineParameters& p) { return a.GetEndCaps(p); }

}  // namespace

bool MakesTrap(const TAction& a) {
    return a.IsValid() && (a.flags & (TAction::kTrap | TAction::kPullback | TAction::kReverse)) != 0;
}

bool TrapsOnSide(const TAction& a, int32_t side, const TEngineParameters& p) {
    const int32_t d = a.GetDirection(p);
    return d == 3 || d == 4 || (side == 1 ? d == 2 : d == 1);
}

bool IsCentred(const TAction& a, const TEngineParameters& p) {
    const int32_t d = a.GetDirection(p);
    return d == 3 || d == 4;
}

namespace {

struct TSKinds {
    bool t1, t2, t3;
    explicit TSKinds(const TAction& a)
        : t1((a.flags & TAction::kTrap) && !(a.flags & TAction::kReverse)),
          t2((a.flags & TAction::kPullback) && !(a.flags & TAction::kReverse)),
          t3((a.flags & TAction::kReverse) != 0) {}
};

}  // namespace

bool CompatibleStrict(const TAction& l, const TAction& r) {
    const TSKinds a(l), b(r);
    if (a.t1 != b.t1) return false;
    if (!a.t1) {
        if (a.t2 != b.t2) return false;
        if (a.t2 && l.pullbackInk != r.pullbackInk) return false;
    }
    return a.t3 == b.t3;
}

bool CompatibleForGrouping(const TAction& l, const TAction& r) {
    const TSKinds a(l), b(r);
    if (a.t1 != b.t1 || a.t2 != b.t2) return false;
    return !a.t2 || l.pullbackInk == r.pullbackInk;
}

bool CompatibleToMerge(const TAction& l, const TAction& r, TFillRef a, TFillRef b, TFillRef c,
                       const TSpanContext& context) {
    const TEngineParameters& p = context.parameters;
    if (TrapsOnSide(l, 1, p) != TrapsOnSide(r, 1, p) || !CompatibleStrict(l, r)) return false;
    if (b == c) return true;
    switch (p.nonCompetingMode) {
        case 1: return context.database.IsDark(a) || context.database.IsDark(b) == context.database.IsDark(c);
        case 2: return false;
        default: return true;
    }
}

bool TrapsAt(const TCollapsion& place, TFillRef first, TFillRef second, int32_t side, TAction& out,
             const TSpanContext& context) {
    context.rules.Decide(out, first, second, &place);
    return MakesTrap(out) && TrapsOnSide(out, side, context.parameters) &&
           out.GetDistance(context.parameters) > 0;
}

bool FillsCompatible(TFillRef a, TFillRef b, int32_t mode, const TSpanContext& context) {
    if (mode < 0 || mode > 4) return false;
    TDataBase& db = context.database;
    if (a == b) return db.MergesWithItself(a);
    return db.SameFill(a, b) && db.InkCount(a) > 0 && db.InkCount(b) > 0;
}

bool EndDirection(const TBoundary& run, bool fromLastEnd, ADT::TIntSegment& out) {
    if (!run.valid) return false;
    GeoMapper::TRunPointWalk walk(run, !fromLastEnd);
    ADT::TIntPoint first, p;
    if (!walk.Next(first)) return false;
    while (walk.Next(p)) {
        if (p.x == first.x && p.y == first.y) continue;
        const int64_t dx = int64_t(p.x) - first.x, dy = int64_t(p.y) - first.y;
        if (dx < INT32_MIN || dx > INT32_MAX || dy < INT32_MIN || dy > INT32_MAX) ADT_THROW_ACCESS();
        out.x = first.x;
        out.y = first.y;
        out.dx = int32_t(dx);
        out.dy = int32_t(dy);
        return true;
    }
    return false;
}

// Spans.

TSpanNode* TCollapsionSpan::Append(const TCollapsion& place, const TAction& action) {
    TSpanNode* node = new TSpanNode{place, action, nullptr, fLast};
    if (fLast)
        fLast->next = node;
    else
        fFirst = node;
    fLast = node;
    return node;
}

TSpanNode* TCollapsionSpan::Prepend(const TCollapsion& place, const TAction& action) {
    TSpanNode* node = new TSpanNode{place, action, fFirst, nullptr};
    if (fFirst)
        fFirst->previous = node;
    else
        fLast = node;
    fFirst = node;
    return node;
}

void TCollapsionSpan::SetStartExtension(TSpanNode* node) {
    if (node == fStartExtension) return;
    delete fStartExtension;
    fStartExtension = node;
}

void TCollapsionSpan::SetEndExtension(TSpanNode* node) {
    if (node == fEndExtension) return;
    delete fEndExtension;
    fEndExtension = node;
}

void TCollapsionSpan::DropExtensions() {
    SetStartExtension(nullptr);
    SetEndExtension(nullptr);
    fFixed = true;
}

void TCollapsionSpan::Destroy() {
    SetStartExtension(nullptr);
    SetEndExtension(nullptr);
    while (fFirst) {
        TSpanNode* next = fFirst->next;
        delete fFirst;
        fFirst = next;
    }
    fLast = nullptr;
}

TCollapsionSpan::TCursor::TCursor(const TCollapsionSpan& span) : fSpan(span) {}

TSpanNode* TCollapsionSpan::TCursor::Next() {
    for (;;) {
        switch (fStage) {
            case 0:
                fStage = 1;
                if (fSpan.fStartExtension) return fSpan.fStartExtension;
                break;
            case 1:
                fNode = fSpan.fFirst;
                fStage = 2;
                if (fNode) return fNode;
                fStage = 3;
                break;
            case 2:
                fNode = fNode ? fNode->next : nullptr;
                if (fNode) return fNode;
                fStage = 3;
                break;
            case 3:
                fStage = 4;
                if (fSpan.fEndExtension) return fSpan.fEndExtension;
                break;
            default: return nullptr;
        }
    }
}

bool TCollapsionSpan::EndPoint(bool atEnd, ADT::TIntPoint& out) const {
    const TSpanNode* node = atEnd ? fLast : fFirst;
    if (!node || node->place.kind != TCollapsion::kBoundary || !node->place.first.valid) return false;
    const bool forward = TSForward(node->place);
    out = GeoMapper::RunFirstPoint(node->place.first, atEnd ? !forward : forward);
    return true;
}

bool TCollapsionSpan::StartDirection(ADT::TIntPoint& out, const TEngineParameters& p) const {
    if (!fFirst || fStartExtension || TSEndStyle(fFirst->action, p) != 3) return false;
    if (fFirst->place.kind != TCollapsion::kBoundary) return false;
    ADT::TIntSegment s;
    if (!EndDirection(fFirst->place.first, !TSForward(fFirst->place), s)) return false;
    out = ADT::TIntPoint{s.dx, s.dy};
    return true;
}

bool TCollapsionSpan::EndDirectionOf(ADT::TIntPoint& out, const TEngineParameters& p) const {
    if (!fLast || fEndExtension || TSEndStyle(fLast->action, p) != 3) return false;
    if (fLast->place.kind != TCollapsion::kBoundary) return false;
    ADT::TIntSegment s;
    if (!EndDirection(fLast->place.first, TSForward(fLast->place), s)) return false;
    out = ADT::TIntPoint{s.dx, s.dy};
    return true;
}

bool ShortSpan(const TCollapsionSpan& span, const TSpanContext& context) {
    if (span.IsFixed()) return false;
    const TEngineParameters& p = context.parameters;
    int64_t widest = 0;
    TCollapsionSpan::TCursor nodes(span);
    for (TSpanNode* n = nodes.Next(); n; n = nodes.Next()) {
        int64_t reach = n->action.GetDistance(p);
        if (IsCentred(n->action, p)) reach /= 2;
        widest = std::max(widest, reach);
    }
    const double limit = p.chainLengthFactor * double(widest);
    double sum = 0;
    TCollapsionSpan::TCursor again(span);
    for (TSpanNode* n = again.Next(); n; n = again.Next()) {
        if (n->place.kind != TCollapsion::kBoundary || !n->place.first.valid) continue;
        sum += GeoMapper::RunLength(n->place.first);
        if (sum > limit) return false;
    }
    if (sum == 0) return true;
    // A boundary beyond an end that goes on trapping the same way keeps
    // the span.
    const TSpanNode* first = span.First();
    if (!first) return true;
    auto continues = [&](const TSpanNode* end, bool beyondEnd) {
        if (!end || end->place.kind != TCollapsion::kBoundary || !end->place.first.valid) return false;
        const bool forward = TSForward(end->place);
        TBoundary next;
        int32_t side = 0;
        if (!GeoMapper::NextRun(end->place.first, beyondEnd ? forward : !forward, next, side) || !next.valid)
            return false;
        const TCollapsion place = TCollapsion::Boundary(next, side);
        TAction action;
        return TrapsAt(place, place.GetFirstFill(), place.GetSecondFill(), 1, action, context) &&
               CompatibleStrict(action, first->action);
    };
    return !continues(span.First(), false) && !continues(span.Last(), true);
}

void RoundDot(int32_t x, int32_t y, double r, ADT::TVectorContourEngine& contour) {
    if (!std::isfinite(r)) ADT_THROW_ACCESS();
    int64_t n = 4;
    if (r >= 4) {
        const double steps = std::ceil(M_PI / std::acos(1.0 - 0.5 / r));
        n = std::max<int64_t>(4, steps < double(Offset::TEngine::kMaxArcSteps) ? int64_t(steps)
                                                                                : Offset::TEngine::kMaxArcSteps);
    }
    auto vertex = [&](int64_t k, int32_t& vx, int32_t& vy) {
        const double angle = double(k) * 2.0 * M_PI / double(n);
        vx = RoundToInt32(double(x) + std::nearbyint(r * std::cos(angle)));
        vy = RoundToInt32(double(y) + std::nearbyint(r * std::sin(angle)));
    };
    int32_t vx, vy;
    vertex(0, vx, vy);
    contour.MoveTo(vx, vy);
    for (int64_t k = 1; k <= n; ++k) {
        vertex(k, vx, vy);
        contour.LineTo(vx, vy);
    }
}

void SetCaps(const TCollapsionSpan& span, Offset::TEngine& offset, double r, ADT::TVectorContourEngine& contour,
             const TSpanContext& context) {
    const TEngineParameters& p = context.parameters;
    for (bool atEnd : {false, true}) {
        const TSpanNode* node = atEnd ? span.Last() : span.First();
        if (!node) continue;
        int32_t style = Offset::TEngine::kButtCap;
        ADT::TDoublePoint direction{0, 0};
        bool haveDirection = false;
        double limit = -1.0;
        const int32_t endStyle = node->action.GetEndCaps(p);
        if (endStyle == 2) {
            ADT::TIntPoint at;
            if (r > 0) {
                if (span.EndPoint(atEnd, at)) RoundDot(at.x, at.y, r, contour);
            } else {
                style = Offset::TEngine::kRoundCap;
            }
        } else if (endStyle == 3 && !(atEnd ? span.EndExtension() : span.StartExtension())) {
            ADT::TIntPoint d;
            if (atEnd ? span.EndDirectionOf(d, p) : span.StartDirection(d, p)) {
                style = Offset::TEngine::kCutCap;
                const double length = std::hypot(double(d.x), double(d.y));
                direction = ADT::TDoublePoint{d.x / length, d.y / length};
                haveDirection = true;
                limit = p.capExtension;
            }
        }
        if (atEnd)
            offset.SetEndCap(style, haveDirection ? &direction : nullptr, limit);
        else
            offset.SetStartCap(style, haveDirection ? &direction : nullptr, limit);
    }
}

}  // namespace Trapper
