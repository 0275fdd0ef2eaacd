/*
 * Keeps one contour as path commands and answers questions about it: node count, box, pen position
 * and hit tests. The public editing methods change the command buffer and end in DataChanged,
 * which clears the cached box and tells the owner. Boxes and hit tests work the other way round
 * and take the matrix and the manner of painting from the owner. A hit test builds a temporary
 * GOPath through MakePath and hands it to GOPathGeometry.
 */
#include "GOSubPath.h"

#include "GNumerics.h"
#include "GOClipPath.h"
#include "GOGraphicsState.h"
#include "GOLineState.h"
#include "GOPath.h"
#include "GOPathGeometry.h"
#include "GOSubPathEditable.h"
#include "GOVisitor.h"
#include "GQuad.h"

namespace {

GPointBase<double> GOSubPathMap(const GPointBase<double>& p, const GMatrixBase<double>& m) {
    GPointBase<double> q = p;
    q.Transform(m);
    return q;
}

// The exact box of a mapped cubic, united into `box`.
void GOSubPathAddCurve(GRectBase<double>& box, const GPointBase<double>& p0, const GPointBase<double>& p1,
                       const GPointBase<double>& p2, const GPointBase<double>& p3) {
    GRectBase<double> curve;
    GBezierBounds(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, curve.left, curve.bottom, curve.right, curve.top);
    box.Unite(curve);
}

// Guards the static_casts below: an owner is cast to GOPath or GOClipPath after this test has
// found that kind in its type set. A null owner matches no kind.
bool GOSubPathOwnerIs(const GOPathBase* owner, int32_t kind) {
    return owner && owner->GetTypeSet().Intersects(GOTypeSet(kind));
}

}  // namespace

const GOTypeSet& GOSubPath::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContentObject::ClassTypeSet()});
    return set;
}

GOSubPath::GOSubPath() = default;

// fBox is left out of the initializer list and so starts as not computed: the source's box was
// mapped by its owner's matrix, which need not apply to the copy.
GOSubPath::GOSubPath(const GOSubPath& other) : GOContentObject(other), fOwner(nullptr), fData(other.fData) {}

GOSubPath::~GOSubPath() = default;

const GOTypeSet& GOSubPath::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOSubPath::Clone(GOCloneStrategy&) const { return new GOSubPath(*this); }

void GOSubPath::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitSubPath(this); });
}

void GOSubPath::Changed() {
    if (fOwner) fOwner->Changed();
}

int32_t GOSubPath::GetNodeCount() const {
    // A rectangle counts its four corners, so a rectangle followed by a line and a close gives 4 +
    // 1 + 0 = 5.
    int32_t count = 0;
    GPathBuffer::Iterator it(fData);
    while (it.Next()) {
        switch (it.Kind()) {
            case GPathBuffer::kRect: count += 4; break;
            case GPathBuffer::kMoveTo:
            case GPathBuffer::kLineTo:
            case GPathBuffer::kCurveTo:
            case GPathBuffer::kCurveV:
            case GPathBuffer::kCurveY: count += 1; break;
            default: break;
        }
    }
    return count;
}

void GOSubPath::ComputeBox(GRectBase<double>& out, const GMatrixBase<double>& matrix) const {
    out = GRectBase<double>();
    // The pen is tracked in mapped coordinates, because a curve command stores the points after
    // its start but not the start itself. Mapping the points before taking the box keeps it tight;
    // mapping a finished box could enlarge it, for instance under a rotation.
    GPointBase<double> current;
    GPointBase<double> start;
    GPathBuffer::Iterator it(fData);
    while (it.Next()) {
        switch (it.Kind()) {
            case GPathBuffer::kMoveTo:
            case GPathBuffer::kLineTo: {
                current = GOSubPathMap(it.Point(0), matrix);
                if (it.Kind() == GPathBuffer::kMoveTo) start = current;
                out.IncludePoint(current.x, current.y);
                break;
            }
            case GPathBuffer::kRect: {
                const GPointBase<double> p0 = it.RectCorner0();
                const GPointBase<double> p1 = it.RectCorner1();
                GRectBase<double> rect(p0.x, p0.y, p1.x, p1.y);
                rect.Transform(matrix);
                out.Unite(rect);
                // A rectangle leaves the pen on its first corner, which is also where a later
                // close returns to.
                current = GOSubPathMap(p0, matrix);
                start = current;
                break;
            }
            case GPathBuffer::kCurveTo: {
                const GPointBase<double> end = GOSubPathMap(it.Point(2), matrix);
                GOSubPathAddCurve(out, current, GOSubPathMap(it.Point(0), matrix), GOSubPathMap(it.Point(1), matrix), end);
                current = end;
                break;
            }
            case GPathBuffer::kCurveV: {
                const GPointBase<double> end = GOSubPathMap(it.Point(1), matrix);
                GOSubPathAddCurve(out, current, current, GOSubPathMap(it.Point(0), matrix), end);
                current = end;
                break;
            }
            case GPathBuffer::kCurveY: {
                const GPointBase<double> end = GOSubPathMap(it.Point(1), matrix);
                GOSubPathAddCurve(out, current, GOSubPathMap(it.Point(0), matrix), end, end);
                current = end;
                break;
            }
            case GPathBuffer::kClose:
                // The pen goes back to the start of the contour: a curve
                // drawn after the close starts there.
                current = start;
                break;
            default: break;
        }
    }
}

void GOSubPath::GetBoundingBox(GRectBase<double>& out) const {
    if (!fBox.IsEqual(GRectBase<double>())) {
        out = fBox;
        return;
    }
    GMatrixBase<double> matrix;
    if (fOwner) fOwner->GetMatrix(matrix);
    if (GOSubPathOwnerIs(fOwner, GOPath::kKind) && static_cast<const GOPath*>(fOwner)->IsStroked()) {
        // The stroke widens the box: the contour alone, painted as its path paints it.
        const GOPath* path = static_cast<const GOPath*>(fOwner);
        GTable<const GBuffer*> data;
        data.Append(&fData);
        GOPathGeometry::GetStrokedBoundingBox(out, data, matrix, *path->GetLineState());
    } else {
        ComputeBox(out, matrix);
    }
    // The stored box includes the owner's matrix and, for a stroked path, its line state. It holds
    // as long as those stay the same, so code that changes them has to call ClearCachedBox.
    fBox = out;
}

bool GOSubPath::HitTestQuick(const GQuad& region) const {
    GRectBase<double> box;
    GetBoundingBox(box);
    if (box.IsEqual(GRectBase<double>())) return false;
    // The tests run from cheap to costly: a region that holds the whole box also holds the
    // contour, and one that misses the box cannot meet it. Just the cases in between pay for the
    // temporary path that HitTest builds.
    if (region.ContainsRect(box)) return true;
    if (region.IntersectsRect(box, false)) return HitTest(region);
    return false;
}

bool GOSubPath::HitTestAs(const GQuad& region, bool fill) const {
    GOPath* path = MakePath(fill);
    bool hit = false;
    try {
        hit = GOPathGeometry::HitTest(region, *path, 1.0);
    } catch (...) {
        // The path belongs to this method, so it is deleted before the exception goes on as well
        // as after a normal test.
        delete path;
        throw;
    }
    delete path;
    return hit;
}

bool GOSubPath::HitTest(const GQuad& region) const { return HitTestAs(region, false); }

void GOSubPath::SetOwner(GOPathBase* owner) { fOwner = owner; }

GOPath* GOSubPath::MakePath(bool fill) const {
    GOGraphicsState state(GOGraphicsState::GetDefault());
    if (GOSubPathOwnerIs(fOwner, GOClipPath::kKind)) {
        // A clipping contour is tested as its hairline outline, and with
        // `fill` as its area under the clip's rule too.
        const GOClipPath* clip = static_cast<const GOClipPath*>(fOwner);
        clip->GetGraphicsState(state);
        state.SetLineWidth(0.001);
        state.SetFillType(fill ? clip->GetFillRule() : 0);
        state.SetStroked(true);
    } else if (GOSubPathOwnerIs(fOwner, GOPath::kKind)) {
        static_cast<const GOPath*>(fOwner)->GetGraphicsState(state);
        state.SetClip(nullptr);
        // An owner that paints nothing would leave nothing to hit, so its contour gets a hairline
        // stroke.
        if (!state.IsStroked() && !state.IsFilled()) {
            state.SetLineWidth(0.001);
            state.SetStroked(true);
        }
    } else {
        // Without a painting owner the contour is tested as a hairline.
        state.SetLineWidth(0.001);
        state.SetStroked(true);
    }
    GMatrixBase<double> matrix;
    if (fOwner) fOwner->GetMatrix(matrix);
    GOPath* path = new GOPath();
    try {
        // A copy is appended, so this sub-path stays with its own owner and deleting the new path
        // does not touch it.
        path->AppendSubPath(new GOSubPath(*this));
        path->SetGraphicsState(state);
        path->SetMatrix(matrix);
    } catch (...) {
        delete path;
        throw;
    }
    return path;
}

void GOSubPath::DataChanged() {
    // The box is cleared before the owner is told, so an owner that asks for it while handling the
    // change does not get the old one.
    ClearCachedBox();
    Changed();
}

void GOSubPath::SetPathData(const GBuffer& data) {
    fData = GPathBuffer(data);
    // The owner is not told here; GOSubPathEditable::Finish calls Changed itself once the commands
    // are written.
    ClearCachedBox();
}

void GOSubPath::CurveTo(const Point& control1, const Point& control2, const Point& end) {
    fData.AppendCurveTo(control1, control2, end);
    DataChanged();
}

void GOSubPath::CurveToV(const Point& control2, const Point& end) {
    fData.AppendCurveV(control2, end);
    DataChanged();
}

void GOSubPath::CurveToY(const Point& control1, const Point& end) {
    fData.AppendCurveY(control1, end);
    DataChanged();
}

void GOSubPath::LineTo(const Point& point) {
    fData.AppendLineTo(point);
    DataChanged();
}

void GOSubPath::MoveTo(const Point& point) {
    fData.SetMoveTo(point);
    DataChanged();
}

void GOSubPath::SetRectangle(const GRectBase<double>& rect) {
    fData.SetRect(rect);
    DataChanged();
}

void GOSubPath::SetRectangle(const Point& origin, const Point& size) {
    fData.SetRect(origin.x, origin.y, size.x, size.y);
    DataChanged();
}

void GOSubPath::GetStartPoint(Point& out) const {
    out = Point();
    GPathBuffer::Iterator it(fData);
    // A close has no operands, so a buffer that begins with one keeps (0, 0).
    if (it.Next() && it.OperandCount() >= 2) out = it.Point(0);
}

bool GOSubPath::GetCurrentPoint(Point& out) const {
    Point current;
    GetStartPoint(current);
    Point start = current;
    GPathBuffer::Iterator it(fData);
    // The start is remembered for the close: a move to (0, 0) and lines to (10, 0) and (10, 5)
    // leave the pen at (10, 5), and a close after them takes it back to (0, 0).
    while (it.Next()) {
        switch (it.Kind()) {
            case GPathBuffer::kMoveTo:
            case GPathBuffer::kRect:
                start = it.Point(0);
                current = start;
                break;
            case GPathBuffer::kLineTo:
            case GPathBuffer::kCurveTo:
            case GPathBuffer::kCurveV:
            case GPathBuffer::kCurveY: current = it.EndPoint(); break;
            case GPathBuffer::kClose: current = start; break;
            default: break;
        }
    }
    out = current;
    return true;
}

void GOSubPath::Close() {
    fData.AppendClose();
    DataChanged();
}

bool GOSubPath::IsClosed() const { return fData.IsClosed(); }

void GOSubPath::Open() {
    fData.OpenLastSubpath();
    DataChanged();
}

void GOSubPath::Reverse() {
    // Reversal goes through nodes because turning a contour round changes both the order of its
    // points and the roles of the control points. A rectangle comes back as a move, three lines
    // and a close, starting from the corner that was last.
    GTable<GOPathNode> nodes;
    GOSubPathEditable::ReadNodesFrom(fData, nodes);
    GOSubPathEditable::ReverseNodeTable(nodes);
    GPathBuffer reversed;
    GOSubPathEditable::WriteNodesTo(nodes, reversed);
    fData = reversed;
    DataChanged();
}

GOSubPath* GOSubPath::Transform(const GMatrixBase<double>& matrix) {
    fData.Transform(matrix);
    DataChanged();
    return this;
}
