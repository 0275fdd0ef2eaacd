#pragma once
// A graphic element: something that paints, with its graphics state.
#include "GOContentObject.h"
#include "GMatrixBase.h"

class GOElement : public GOContentObject {
public:
    using GOContentObject::GOContentObject;

    static constexpr int32_t kKind = 18;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;

    // The CTM at the element (for a form: the CTM at its Do).
    virtual void GetMatrix(GMatrixBase<double>& out) const;
    // The CTM recorded when the element's soft mask was set.
    virtual void GetSoftMaskMatrix(GMatrixBase<double>& out) const;
};
