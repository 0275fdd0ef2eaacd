/*
 * Moves objects of a page through one shared GOVChangeMatrix, which Apply creates at the first
 * move and FinishPage ends. `fApplied` counts the moves; BeginForm compares it before and after
 * the base call to learn whether the form itself was moved, and Apply then refuses the objects
 * inside that form.
 */
#include "GOVObjectMatrixChange.h"

#include <cmath>

#include "GOClippingObject.h"
#include "GOContentObject.h"
#include "GOForm.h"
#include "GOPathBase.h"
#include "GOSubPath.h"
#include "GOVBoundingBoxes.h"
#include "GOVChangeMatrix.h"

namespace {

constexpr double kGOVDegreesPerRadian = 57.29577951308232;

}  // namespace

GOVObjectMatrixChange::GOVObjectMatrixChange() = default;

// Only the base is copied; the members of a run start from their defaults, and the unique_ptr
// could not be copied anyway.
GOVObjectMatrixChange::GOVObjectMatrixChange(const GOVObjectMatrixChange& other) : GOVDefaultChange(other) {}

// Defined here because the header only declares GOVChangeMatrix, and unique_ptr needs the complete
// class to delete it.
GOVObjectMatrixChange::~GOVObjectMatrixChange() = default;

// The shift is chosen so that the centre maps to itself: 90 degrees about (10, 0) gives the shift
// (10, -10), and (10, 0) turns to (0, 10) and returns to (10, 0).
GOVObjectMatrixChange::Matrix GOVObjectMatrixChange::RotationAbout(double cx, double cy, double degrees) {
    const Matrix r = GOVPageBoxSupport::Rotation(degrees);
    return Matrix(r.a, r.b, r.c, r.d, cx - r.a * cx - r.c * cy, cy - r.b * cx - r.d * cy);
}

// A mirrored axis reads as a half turn: a = -1 and b = 0 give 180.
double GOVObjectMatrixChange::AngleOf(const Matrix& m) { return std::atan2(m.b, m.a) * kGOVDegreesPerRadian; }

bool GOVObjectMatrixChange::ObjectBox(GOContentObject* object, Rect& out) {
    if (!object) return false;
    GOVGetFixedBoundingBox measure(false, dynamic_cast<GOClippingObject*>(object) != nullptr, nullptr, nullptr);
    GOVisitorBase* const steps[] = {&measure};
    GOVPageBoxSupport::RunSteps(object, steps, 1);
    return measure.GetBoundingBox(out) && !out.IsEmpty() && std::isfinite(out.left) && std::isfinite(out.right) &&
           std::isfinite(out.bottom) && std::isfinite(out.top);
}

bool GOVObjectMatrixChange::WhollySelected(const GOPathBase* path) {
    if (!path) return false;
    int32_t selected = 0;
    const int32_t count = path->GetSubPathCount();
    for (int32_t i = 0; i < count; ++i) {
        const GOSubPath* sub = path->GetSubPath(i);
        if (sub && sub->IsSelected()) ++selected;
    }
    return selected == 0 || selected == count;
}

void GOVObjectMatrixChange::BeginPage(GOPage* page) {
    fInner.reset();
    fMovedForms.Clear();
    fPage = page;
    GOVDefaultChange::BeginPage(page);
}

void GOVObjectMatrixChange::EndPage(GOPage* page) {
    // The base comes first, so that a move it causes still finds the page and its matrix change.
    GOVDefaultChange::EndPage(page);
    FinishPage();
}

void GOVObjectMatrixChange::FinishPage() {
    if (fInner) {
        try {
            fInner->FinishRun();
        } catch (...) {
            // What moved has moved; the finish has nothing left to undo.
        }
    }
    fInner.reset();
    fPage = nullptr;
}

void GOVObjectMatrixChange::BeginForm(GOForm* form) {
    const int32_t before = fApplied;
    fMovedForms.Enter();
    GOVDefaultChange::BeginForm(form);
    if (fApplied != before) fMovedForms.MarkMoved();
}

void GOVObjectMatrixChange::EndForm(GOForm* form) {
    fMovedForms.Leave();
    GOVDefaultChange::EndForm(form);
}

int32_t GOVObjectMatrixChange::Apply(GOContentObject* object, const Matrix& m, GOPage::PageBoxType box) {
    // What lies in a form moved as a whole has moved with it.
    if (!object || fMovedForms.Inside() || !GOVPageBoxSupport::IsUsableMatrix(m)) return 0;
    // PrepareRun belongs to the creation alone and is paired with the one FinishRun in FinishPage;
    // later objects only swap the matrix.
    if (fInner) {
        fInner->SetMatrix(m, false, box, GOVChangeMatrix::kIdentity);
    } else {
        fInner.reset(new GOVChangeMatrix(m, false, box, GOVChangeMatrix::kIdentity));
        fInner->PrepareRun();
    }
    object->Accept(*fInner);
    ++fApplied;
    return 1;
}
