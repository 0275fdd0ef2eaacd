/*
 * Grows rectangles, clips and form boxes that end near the page edge out to the extend rectangle.
 * BeginPage gets the page's close and extend rectangles from the selection, and the change methods
 * for the page's objects then work against them. Each of these maps its object's box to page
 * space, lets Extend decide which sides move, and maps the new box back into the object's own
 * space. The settings live in one tuple, and temporary selections built from it do the storing,
 * loading and publishing.
 */
#include "GOVChangeCloseToPageEdge.h"

#include <cmath>

#include "GBuffer.h"
#include "GOAnnotation.h"
#include "GOClipPath.h"
#include "GOClippingObject.h"
#include "GOColorSpec.h"
#include "GOContext.h"
#include "GOForm.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOPathBase.h"
#include "GOSubPath.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPathBuffer.h"
#include "GPointBase.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {

constexpr int32_t kGOVChangeCloseToPageEdgeName = 494371;
constexpr int32_t kGOVChangeCloseToPageEdgeMessage = 4310966;
constexpr uint32_t kGOVChangeCloseToPageEdgeCategory = 16384;

typedef GRectBase<double> Rect;
typedef GMatrixBase<double> Matrix;
typedef GPointBase<double> Point;

// Differs from a plain tuple only in that sub-paths of compound paths are treated too.
GOVPageEdgeTuple GOVEdgeFixDefaults() {
    GOVPageEdgeTuple t;
    t.subPaths = true;
    return t;
}

// A NaN or infinite determinant fails as well, so callers may invert any matrix that passes.
bool GOVEdgeInvertible(const Matrix& m) {
    const double det = m.a * m.d - m.b * m.c;
    return std::isfinite(det) && std::fabs(det) >= Matrix::kSingularLimit;
}

Point GOVEdgeMap(const Point& p, const Matrix& m) {
    return Point(p.x * m.a + p.y * m.c + m.e, p.x * m.b + p.y * m.d + m.f);
}

// The points of a contour as the rectangle test counts them: four for a
// rectangle, the end point of each other segment; false past four.
bool GOVEdgeFourPoints(const GOSubPath& subPath, Point (&out)[4]) {
    if (subPath.GetNodeCount() != 4) return false;
    int32_t count = 0;
    GPathBuffer::Iterator it(subPath.GetPathData());
    while (it.Next()) {
        switch (it.Kind()) {
            case GPathBuffer::kRect: {
                // A rectangle must supply all four points itself; one that follows other points is
                // refused.
                if (count != 0) return false;
                const Point a = it.RectCorner0(), c = it.RectCorner1();
                // The corners go round the rectangle, so points 0 and 2 are opposite ones.
                // EnlargeSubPaths relies on this when it measures the width and height.
                out[0] = a, out[1] = Point(c.x, a.y), out[2] = c, out[3] = Point(a.x, c.y);
                count = 4;
                break;
            }
            case GPathBuffer::kClose:
            case GPathBuffer::kNone: break;
            default:
                if (count >= 4) return false;
                out[count++] = it.EndPoint();
                break;
        }
    }
    return count == 4;
}

// The first line accepts a contour whose first side is horizontal, the second one whose first side
// is vertical. The coordinates must match exactly.
bool GOVEdgeAxisAligned(const Point (&p)[4]) {
    return (p[0].y == p[1].y && p[2].y == p[3].y && p[3].x == p[0].x && p[2].x == p[1].x) ||
           (p[1].x == p[0].x && p[3].x == p[2].x && p[0].y == p[3].y && p[2].y == p[1].y);
}

// The matrix from the contour's space to the page: the owner's matrix, then
// the current transformation.
Matrix GOVEdgeToPage(const GOPathBase& owner) {
    Matrix m;
    owner.GetMatrix(m);
    GOContext::TransformMatrix(m, 0, false);
    return m;
}

// Inside a pattern, glyph or soft mask, or inside an annotation's
// appearance, which its viewer fits to the annotation's rectangle by the
// appearance's box: nothing is changed there.
bool GOVEdgeUntouchable() {
    if (GOContext::PatternLikeCount() > 0) return true;
    const GTable<GOAnnotation*>& annotations = GOContext::AnnotationStack();
    // Only the innermost entry decides, and a null there does not count as an annotation.
    return annotations.Count() > 0 && annotations[annotations.Count() - 1] != nullptr;
}

}  // namespace

GOVChangeCloseToPageEdge::GOVChangeCloseToPageEdge() : GOVChangeCloseToPageEdge(GOVEdgeFixDefaults()) {}

// The values fill the tuple by position, so their order here must stay that of its fields.
GOVChangeCloseToPageEdge::GOVChangeCloseToPageEdge(double closeLeft, double closeRight, double closeTop,
                                                   double closeBottom, bool closeMirror, int32_t extendChoice,
                                                   double extendLeft, double extendRight, double extendTop,
                                                   double extendBottom, bool extendMirror, bool dubiousCheck)
    : GOVChangeCloseToPageEdge(GOVPageEdgeTuple{closeLeft, closeRight, closeTop, closeBottom, closeMirror,
                                                extendChoice, extendLeft, extendRight, extendTop, extendBottom,
                                                extendMirror, dubiousCheck}) {}

GOVChangeCloseToPageEdge::GOVChangeCloseToPageEdge(const GOVPageEdgeTuple& values)
    : fValues(values), fSelection(values) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOTypeSet(GOClippingObject::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVChangeCloseToPageEdgeCategory);
    PublishParameters();
}

// The selection is built from the values, not copied, because LoadParameters and ApplyParameters
// change only fValues. A clone made after them therefore selects by the new values.
GOVChangeCloseToPageEdge::GOVChangeCloseToPageEdge(const GOVChangeCloseToPageEdge& other)
    : GOVDefaultChange(other),
      fValues(other.fValues),
      fClose(other.fClose),
      fExtend(other.fExtend),
      fSelection(other.fValues) {
    PublishParameters();
}

void GOVChangeCloseToPageEdge::Register() { GOVRegistry::RegisterPrototype(new GOVChangeCloseToPageEdge()); }

void GOVChangeCloseToPageEdge::GetName(GString& out) const {
    GStringTable::GetString(kGOVChangeCloseToPageEdgeName, out);
}

void GOVChangeCloseToPageEdge::SaveParameters(GOValueDict& stored) {
    GOVSelectCloseToPageEdge(fValues).SaveParameters(stored);
}

// The reader starts from the present values, and the tuple it ends up with replaces them as a
// whole. The published parameters are then brought in line.
void GOVChangeCloseToPageEdge::LoadParameters(const GOValueDict& stored) {
    GOVSelectCloseToPageEdge reader(fValues);
    reader.LoadParameters(stored);
    fValues = reader.GetTuple();
    UpdateParameters();
}

void GOVChangeCloseToPageEdge::PublishParameters() {
    GOVSelectCloseToPageEdge shown(fValues);
    GOVSelectCloseToPageEdge::ShowValues(shown, *this, false);
}

void GOVChangeCloseToPageEdge::UpdateParameters() {
    GOVSelectCloseToPageEdge shown(fValues);
    GOVSelectCloseToPageEdge::ShowValues(shown, *this, true);
}

void GOVChangeCloseToPageEdge::ApplyParameters() {
    fValues = GOVSelectCloseToPageEdge::ReadValues(*this, fValues);
    UpdateParameters();
}

void GOVChangeCloseToPageEdge::SetUpMessages() { SetMessage(kGOVChangeCloseToPageEdgeMessage); }

// The rectangles must be in place before the page's objects are changed, as the change methods
// only read them. Without a page the former ones stay.
void GOVChangeCloseToPageEdge::BeginPage(GOPage* object) {
    if (object) fSelection.GetEdgeZones(object, fClose, fExtend);
    GOVDefaultChange::BeginPage(object);
}

// A side moves when the box reaches the close rectangle's side but not yet the extend rectangle's.
// With these at 590 and 609, a right side at 597 goes to 609, while one at 580 or at 609 stays.
// The tests read the box as given, not as grown so far, so a box in a page corner can grow on two
// sides independently. On false, `out` is not written.
bool GOVChangeCloseToPageEdge::Extend(const Rect& b, const Rect& c, const Rect& e, Rect& out) {
    Rect n = b;
    bool applied = false;
    auto include = [&](double x, double y) {
        if (x < n.left) n.left = x;
        if (x > n.right) n.right = x;
        if (y < n.bottom) n.bottom = y;
        if (y > n.top) n.top = y;
        applied = true;
    };
    if (c.right <= b.right && b.right < e.right) include(e.right, b.top);
    if (e.left < b.left && b.left <= c.left) include(e.left, b.top);
    if (c.top <= b.top && b.top < e.top) include(b.left, e.top);
    if (e.bottom < b.bottom && b.bottom <= c.bottom) include(b.left, e.bottom);
    if (applied) out = n;
    return applied;
}

int32_t GOVChangeCloseToPageEdge::EnlargeSubPaths(GOPathBase& paths, bool dubious) {
    // A clip is tested and treated without the paint conditions.
    const bool isClip = dynamic_cast<GOClipPath*>(&paths) != nullptr;
    const Matrix toPage = GOVEdgeToPage(paths);
    if (!GOVEdgeInvertible(toPage)) return 0;
    Matrix fromPage = toPage;
    fromPage.Invert();
    int32_t replaced = 0;
    const int32_t count = paths.GetSubPathCount();
    // Without the switch, a painted path is treated only when it is a single contour; a clip is
    // exempt.
    if (!isClip && !dubious && count != 1) return 0;
    for (int32_t i = 0; i < count; ++i) {
        GOSubPath* subPath = paths.GetSubPath(i);
        Point corners[4];
        if (!GOVEdgeFourPoints(*subPath, corners)) continue;
        Point mapped[4];
        for (int k = 0; k < 4; ++k) mapped[k] = GOVEdgeMap(corners[k], toPage);
        // Tested after mapping to the page, so a rectangle placed with a quarter turn still
        // passes.
        if (!GOVEdgeAxisAligned(mapped)) continue;
        if (!fSelection.TestSubPath(subPath)) continue;
        Rect b;
        subPath->GetBoundingBox(b);
        GOContext::TransformRect(b, 0, false);
        Rect n;
        if (!Extend(b, fClose, fExtend, n)) continue;
        // The margin the painted box has around the geometry (the stroke)
        // stays the same.
        const double rw = std::fabs(mapped[2].x - mapped[0].x), rh = std::fabs(mapped[2].y - mapped[0].y);
        // A stroke that makes a rectangle 100 wide paint 104 gives a margin of 2. If the painted
        // box is to end at 609, the geometry then ends at 607.
        const double dx = ((b.right - b.left) - rw) / 2, dy = ((b.top - b.bottom) - rh) / 2;
        n = Rect(n.left + dx, n.bottom + dy, n.right - dx, n.top - dy);
        n.Transform(fromPage);
        auto* rectangle = new GOSubPath();
        // The second argument is the size, not the opposite corner.
        rectangle->SetRectangle(Point(n.left, n.bottom), Point(n.right - n.left, n.top - n.bottom));
        paths.SetSubPath(i, rectangle);
        LogHit();
        ++replaced;
    }
    return replaced;
}

// A stroke in a colour other than the fill rules the path out, since its visible border would move
// along with the edge.
int32_t GOVChangeCloseToPageEdge::ChangePath(GOPath* object) {
    if (!object || GOVEdgeUntouchable()) return 0;
    if (!object->IsFilled()) return 0;
    if (object->IsStroked() && !(object->GetStrokeColor() == object->GetFillColor())) return 0;
    return EnlargeSubPaths(*object, fValues.subPaths) > 0 ? 3 : 0;
}

int32_t GOVChangeCloseToPageEdge::ChangeClipPath(GOClipPath* object) {
    if (!object || GOVEdgeUntouchable()) return 0;
    return EnlargeSubPaths(*object, true) > 0 ? 3 : 0;
}

int32_t GOVChangeCloseToPageEdge::ChangeBeginForm(GOForm* object) {
    if (!object || GOVEdgeUntouchable()) return 0;
    if (!fSelection.SelectBeginForm(object)) return 0;
    // The box goes through the form's own matrix, then its placement, then the current
    // transformation. Changing this order would put it elsewhere on the page.
    Matrix combined;
    object->GetFormMatrix(combined);
    Matrix placement;
    object->GetMatrix(placement);
    combined.Concat(placement);
    GOContext::TransformMatrix(combined, 0, false);
    // A form drawn by a singular matrix cannot be mapped back: left alone.
    if (!GOVEdgeInvertible(combined)) return 0;
    Rect b;
    object->GetBBox(b);
    b.Transform(combined);
    Rect n;
    if (!Extend(b, fClose, fExtend, n)) return 0;
    // From here on the matrix leads from the page back to the form's space, so the box had to be
    // mapped and tested before.
    combined.Invert();
    n.Transform(combined);
    // The form dictionary is copied before the change, so that other
    // placements of the same XObject keep the old box.
    object->SetBBox(n);
    LogHit();
    return 3;
}
