#pragma once
// A page of a document.
#include "GOContainer.h"
#include "GOObject.h"
#include "GMatrixBase.h"

class GOPage : public GOObject, public GOContainer {
public:
    using GOObject::GOObject;

    static constexpr int32_t kKind = 3;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;

    // The matrix from default user space to the page space of box `box`;
    // the identity until the page boxes are built.
    virtual void GetPageMatrix(GMatrixBase<double>& out, int32_t box) const;
    // The page rotation in degrees.
    virtual int32_t GetRotate() const;
};
