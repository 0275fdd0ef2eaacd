/*
 * Measures and changes the line width and flatness of paths and text, and supplies the shared
 * behaviour of the line-art checks and fixes. Two helper templates find out whether an element is
 * a path or a text and hand the concrete object to a lambda, so each getter or setter is written
 * once for both. Widths are converted between the stored value and the page through one scale
 * factor. The check base passes what it meets to Judge, and the fix base logs a hit only after
 * Apply has reported a change.
 */
#include "GOVLineArtFacts.h"

#include <algorithm>
#include <cmath>

#include "GMatrixBase.h"
#include "GNumerics.h"
#include "GOClipPath.h"
#include "GOClippingObject.h"
#include "GOContentObject.h"
#include "GOContext.h"
#include "GOElement.h"
#include "GOPath.h"
#include "GOPathBase.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVDeclaredFlatness.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr double kGOVLineArtSqrt2 = 1.4142135623730951;
// "The value to set must be a finite number".
constexpr int32_t kGOVLineArtNotFinite = 494568;

// How much the element's matrix and the forms above it widen a line: the
// length of the image of (1, 1) over the square root of 2.
double GOVLineArtScale(const GOElement& element) {
    // The element's own matrix comes first and the context's transformation is applied on top of
    // it. A uniform scale of 2 gives hypot(2, 2) / 1.414 = 2; a scale of 3 by 1 gives hypot(3, 1)
    // / 1.414, about 2.24. A matrix that maps (1, 1) to the origin gives 0.
    GMatrixBase<double> m;
    element.GetMatrix(m);
    GOContext::TransformMatrix(m, 0, false);
    return std::hypot(m.a + m.c, m.b + m.d) / kGOVLineArtSqrt2;
}

bool GOVLineArtUsable(double value) { return std::isfinite(value) && value >= 0; }

// The stored width of a stroked path or stroked text, else null.
template <class Body>
bool GOVLineArtStroked(GOElement* element, Body body) {
    // A path that is not stroked ends the search here with false, and the body never runs for it.
    if (auto* path = dynamic_cast<GOPath*>(element)) return path->IsStroked() && body(*path);
    if (auto* text = dynamic_cast<GOText*>(element)) return text->IsStroked() && body(*text);
    return false;
}

template <class Body>
bool GOVLineArtPainted(GOElement* element, Body body) {
    if (auto* path = dynamic_cast<GOPath*>(element)) return body(*path);
    if (auto* text = dynamic_cast<GOText*>(element)) return body(*text);
    return false;
}

}  // namespace

double GOVLineArtFacts::WidthTolerance() { return GEngineTolerance::kDefault; }

bool GOVLineArtFacts::GetVisualLineWidth(GOElement* element, double& out) {
    return GOVLineArtStroked(element, [&](auto& object) {
        const double width = object.GetLineWidth();
        if (!GOVLineArtUsable(width)) return false;
        // Zero skips the multiplication, because 0 times an infinite scale would be NaN. The
        // result is written before it is tested, so callers may read it only when the answer is
        // true.
        out = width == 0 ? 0 : width * GOVLineArtScale(object);
        return std::isfinite(out);
    });
}

bool GOVLineArtFacts::SetVisualLineWidth(GOElement* element, double width) {
    return GOVLineArtStroked(element, [&](auto& object) {
        if (!GOVLineArtUsable(width) || !GOVLineArtUsable(object.GetLineWidth())) return false;
        const double scale = GOVLineArtScale(object);
        // Written as a negation so that NaN is refused along with zero and negative scales; the
        // division below needs a positive, finite divisor.
        if (!(scale > 0) || !std::isfinite(scale)) return false;
        const double user = width / scale;
        // A visual width of 1 under a scale of 2 is stored as 0.5. The comparison is exact, and an
        // equal width answers false, so ChangeElement logs no hit for it.
        if (!std::isfinite(user) || user == object.GetLineWidth()) return false;
        object.SetLineWidth(user);
        return true;
    });
}

bool GOVLineArtFacts::GetFlatness(GOElement* element, double& out) {
    return GOVLineArtPainted(element, [&](auto& object) {
        const double flatness = object.GetFlatness();
        if (!GOVLineArtUsable(flatness)) return false;
        out = GOVClampFlatness(flatness);
        return true;
    });
}

bool GOVLineArtFacts::SetFlatness(GOElement* element, double flatness) {
    if (!std::isfinite(flatness)) return false;
    const double value = GOVClampFlatness(flatness);
    return GOVLineArtPainted(element, [&](auto& object) {
        // The stored flatness is compared unclamped: a stored 150 with 100 requested is rewritten
        // to 100, although GetFlatness already reports 100 for it.
        if (!GOVLineArtUsable(object.GetFlatness()) || object.GetFlatness() == value) return false;
        object.SetFlatness(value);
        return true;
    });
}

bool GOVLineArtFacts::CompareFlatness(double flatness, int32_t code, double value) {
    // These codes are not the comparator codes of the width selection, where 2 means less than or
    // equal. The comparisons are exact, without the width tolerance.
    switch (code) {
        case 1: return flatness < value;
        case 2: return flatness > value;
        case 3: return flatness <= value;
        case 4: return flatness == value;
        case 5: return flatness != value;
        case 6: return flatness >= value;
        default: return false;
    }
}

int32_t GOVLineArtFacts::GetNodeCount(const GOPathBase* path) { return path ? path->GetNodeCount() : 0; }

GOVLineArtCheck::GOVLineArtCheck() {
    for (int32_t kind : {GOPath::kKind, GOText::kKind, GOClipPath::kKind, GOClippingObject::kKind,
                         static_cast<int32_t>(GOTypeSet::kAnyContent)})
        GetStrategy().AddTypes(GOTypeSet(kind));
}

void GOVLineArtCheck::LogElement(GOElement* object) {
    if (object) Judge(object);
}

void GOVLineArtCheck::LogClipPath(GOClipPath* object) {
    if (object) Judge(object);
}

GOVLineArtChange::GOVLineArtChange() {
    for (int32_t kind : {GOPath::kKind, GOText::kKind, static_cast<int32_t>(GOTypeSet::kAnyContent)})
        GetStrategy().AddTypes(GOTypeSet(kind));
}

int32_t GOVLineArtChange::ChangeElement(GOElement* object) {
    // Apply makes the change itself, so it must run once per object and before the hit is logged.
    if (!object || !Apply(object)) return 0;
    LogHit();
    return 3;
}

bool GOVLineArtChange::IsReady(GString& message) {
    if (std::isfinite(GetValue())) return true;
    GStringTable::GetString(kGOVLineArtNotFinite, message);
    return false;
}

