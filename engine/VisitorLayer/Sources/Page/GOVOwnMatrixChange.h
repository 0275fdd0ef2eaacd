#pragma once
// The object fixes that work from each selected object's own matrix: paint
// objects other than paths by the element's matrix, paths and clipping
// paths by their geometry's matrix and only when chosen as a whole, and
// clipping text by its text's matrix.
#include <cstdint>

#include "GOVObjectMatrixChange.h"

class GOVOwnMatrixChange : public GOVObjectMatrixChange {
public:
    GOVOwnMatrixChange() = default;
    GOVOwnMatrixChange(const GOVOwnMatrixChange& other) = default;

    int32_t ChangeElement(GOElement* object) override;
    int32_t ChangePathBase(GOPathBase* object) override;
    int32_t ChangeClipText(GOClipText* object) override;

protected:
    // The fix's work on one object with the object's own matrix.
    virtual int32_t ChangeOwnMatrix(GOContentObject* object, const Matrix& own) = 0;
};
