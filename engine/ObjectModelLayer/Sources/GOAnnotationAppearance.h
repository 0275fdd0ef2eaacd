#pragma once
// The owner of an annotation's appearance content.
#include "GMatrixBase.h"
#include "GOContainer.h"

class GOAnnotationAppearance : public GOContainer {
public:
    ~GOAnnotationAppearance() override;
    // The appearance stream's Matrix entry, the identity when it has none.
    virtual void GetMatrix(GMatrixBase<double>& out) const;
};
