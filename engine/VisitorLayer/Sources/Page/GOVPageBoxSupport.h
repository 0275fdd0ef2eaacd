#pragma once
// What the page box visitors share for their reports: values shown in the
// user's unit and the values of a run put into a record configuration.
#include <cstdint>
#include <vector>

#include "GAutoPtr.h"
#include "GMatrixBase.h"
#include "GRectBase.h"
#include "GTable.h"
#include "GrValue.h"

class GOObject;
class GOPage;
class GOVisitorBase;
class GOValueDict;
class GrRecordConfiguration;

namespace GOVPageBoxSupport {

// A length in points, a size of two lengths, a rectangle; each shown in
// the user's unit.
GAutoPtr<GrValue> LengthValue(double points);
GAutoPtr<GrValue> SizeValue(double width, double height);
GAutoPtr<GrValue> RectValue(const GRectBase<double>& rect);
// Puts the value for the run into the configuration when its message uses
// the name; nothing without a configuration.
void PutRunValue(GrRecordConfiguration* configuration, const char* name, GAutoPtr<GrValue> value);

// Whether content or boxes may be mapped through the matrix: six finite
// numbers and a determinant away from 0.
bool IsUsableMatrix(const GMatrixBase<double>& m);
// The matrix that scales by (sx, sy).
GMatrixBase<double> Scaling(double sx, double sy);
// The rotation by `degrees` counter-clockwise about the origin; quarter
// turns exactly, so turned boxes keep whole numbers.
GMatrixBase<double> Rotation(double degrees);
// The matrix that moves by (tx, ty).
GMatrixBase<double> Translation(double tx, double ty);

// A stored number or flag; an absent key, or one of another type, leaves
// the field as it was.
void LoadDouble(const GOValueDict& stored, int32_t key, double& out);
void LoadBool(const GOValueDict& stored, int32_t key, bool& out);

// Runs the steps over the page (or one object of a page being walked) one after the other, as one program would,
// each prepared and finished (also when a step throws).
void RunSteps(GOObject* object, GOVisitorBase* const* steps, int32_t count);

// Maps everything on the page, and its annotations, through `m` (page
// space), whatever is selected; forms move as whole objects.
void TransformWholePage(GOPage* page, const GMatrixBase<double>& m);

// Appends the fix (taken) to an expansion so that it runs with the pages
// holding selected objects selected, which lets its page hook see them;
// their content keeps its own selection.
void AppendOnSelectedPages(GTable<GOVisitorBase*>& out, GOVisitorBase* fix);

// The page's /UserUnit: a value that is missing, not a number, not finite
// or not above 0 counts as 1, so that no box is ever divided by it into
// something that is not a finite number.
double UserUnit(GOPage* page);

// The forms open in a walk that a move carried as a whole: what lies inside
// them has moved with them and is not moved again.
class MovedForms {
public:
    void Clear() {
        fOpen.clear();
        fMoved = 0;
    }
    // At a form's begin, before its hook runs (a failing hook leaves it open).
    void Enter() { fOpen.push_back(false); }
    // After the hook moved the form.
    void MarkMoved() {
        if (fOpen.empty() || fOpen.back()) return;
        fOpen.back() = true;
        ++fMoved;
    }
    void Leave() {
        if (fOpen.empty()) return;
        if (fOpen.back()) --fMoved;
        fOpen.pop_back();
    }
    bool Inside() const { return fMoved > 0; }

private:
    std::vector<bool> fOpen;
    int32_t fMoved = 0;
};

}  // namespace GOVPageBoxSupport
