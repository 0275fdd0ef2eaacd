#pragma once
// What the fixes that turn, stretch or move selected objects one by one, or
// a page's selection as a group, share: one matrix change per page, given
// a new matrix for each object, and the forms that moved as whole objects,
// whose content is not moved a second time.
#include <cstdint>
#include <memory>

#include "GMatrixBase.h"
#include "GOPage.h"
#include "GOVChange.h"
#include "GOVPageBoxSupport.h"
#include "GRectBase.h"

class GOContentObject;
class GOPathBase;
class GOVChangeMatrix;

class GOVObjectMatrixChange : public GOVDefaultChange {
public:
    typedef GMatrixBase<double> Matrix;
    typedef GRectBase<double> Rect;

    GOVObjectMatrixChange();
    // The settings; nothing of a run.
    GOVObjectMatrixChange(const GOVObjectMatrixChange& other);
    ~GOVObjectMatrixChange() override;

    void BeginPage(GOPage* page) override;
    void EndPage(GOPage* page) override;
    void BeginForm(GOForm* form) override;
    void EndForm(GOForm* form) override;

    // The rotation by `degrees` counter-clockwise about (cx, cy).
    static Matrix RotationAbout(double cx, double cy, double degrees);
    // The object's box in page space; false when it has none.
    static bool ObjectBox(GOContentObject* object, Rect& out);
    // Whether the path was chosen as a whole: its sub-paths are all selected
    // or none is (the selection then chose the path itself).
    static bool WhollySelected(const GOPathBase* path);
    // The angle of the matrix's horizontal axis, in degrees.
    static double AngleOf(const Matrix& m);

    // Ends the page's matrix change (also when the page's end is not seen,
    // for a visitor run by another one).
    void FinishPage();

protected:
    // The object takes the matrix (in page space) through the page's matrix
    // change; 0 when nothing may move it.
    int32_t Apply(GOContentObject* object, const Matrix& m, GOPage::PageBoxType box);
    // Whether an object is reached inside a form already moved whole.
    bool InsideMovedForm() const { return fMovedForms.Inside(); }
    GOPage* CurrentPage() const { return fPage; }
    // Counts a change made by another visitor on this one's behalf, so that
    // a form it moved whole carries its content.
    void NoteApplied() { ++fApplied; }

private:
    GOPage* fPage = nullptr;
    std::unique_ptr<GOVChangeMatrix> fInner;
    GOVPageBoxSupport::MovedForms fMovedForms;
    int32_t fApplied = 0;
};
