#pragma once
// The preview of grabbed objects in an editor pane: the objects copied into
// a form of the scratch document, with the box they cover, shown fitted
// into the pane's view or at their own size, centred.
#include <cstdint>

#include "GMatrixBase.h"
#include "GOAcrobatRenderingContents.h"
#include "GOObjectTable.h"
#include "GRectBase.h"

class GOGraphicsContents : public GOAcrobatRenderingContents {
public:
    typedef GRectBase<double> Rect;
    typedef GMatrixBase<double> Matrix;

    // `fit` non-zero scales the objects to fit the view; zero shows them
    // 1:1, centred.
    explicit GOGraphicsContents(int32_t fit);
    ~GOGraphicsContents() override;

    // The content objects of the table, copied into a new form.
    void SetObjects(const GOObjectTableRef& objects);
    // Maps every element of the form through `m`; the box follows.
    void Transform(const Matrix& m);
    // Fits or centres the objects in the view (x0, y0, x1, y1).
    void SetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

    const Rect& GetContentsBox() const { return fBox; }

private:
    // Unites the clipped box of every element of the form into fBox.
    void MeasureContents();
    void SetFormBox();

    Rect fBox;
    int32_t fFit;
};
