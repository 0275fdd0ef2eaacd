#pragma once
// A function-based shading (ShadingType 1): the colour at (x, y) is the
// function's value at (x, y) mapped back through the shading's Matrix, on
// the rectangle of its Domain.
#include "GMatrixBase.h"
#include "GOShadingImp.h"

class GOShadingImpType1 : public GOShadingImp {
public:
    // The object must be a dictionary (GAExWrongObjectType otherwise).
    explicit GOShadingImpType1(const GAObject& object);

    int32_t GetShadingType() const override { return 1; }
    bool GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool extend) override;
    // 0 1 0 1 when the dictionary has no Domain.
    void GetDomain(GTable<double>& out) override;
    void GetUsedComponents(GTable<char>& out, bool withBackground) override;
    // The Domain's rectangle mapped by the Matrix.
    bool GetExtent(GRectBase<double>& out) override;

    // Reads Matrix, Domain, Background and the functions once.
    void Load();
    const GMatrixBase<double>& GetMatrix() {
        Load();
        return fMatrix;
    }

private:
    GMatrixBase<double> fMatrix;
    double fX0, fX1, fY0, fY1;
    bool fLoaded;
};
