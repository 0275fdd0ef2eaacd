/*
 * Answers colour queries by carrying a point back through the inverse matrix into the function's
 * domain and evaluating the functions there. Load reads the dictionary at the first query and
 * fills the matrix and domain members on which the extent and the colour depend. GetDomain works
 * apart from that cache and asks the base class directly.
 */
#include "GOShadingImpType1.h"

#include "GAArray.h"
#include "GADict.h"
#include "GAValueUtilities.h"
#include "GName.h"
#include "GOColorValue.h"

GOShadingImpType1::GOShadingImpType1(const GAObject& object)
    : GOShadingImp(object), fX0(0), fX1(1), fY0(0), fY1(1), fLoaded(false) {
    const GADict check(object);
    (void)check;
}

void GOShadingImpType1::Load() {
    if (fLoaded) return;
    static const GName kKeyMatrix("Matrix");
    static const GName kKeyDomain("Domain");
    GADict dict;
    GetDict(dict);
    // Entries go into locals first; the matrix and domain members change only after the last read,
    // so an exception leaves them as they were and fLoaded false.
    GMatrixBase<double> matrix;
    double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    if (dict.Has(kKeyMatrix)) {
        GAArray array;
        dict.GetArray(array, kKeyMatrix);
        ::GetMatrix(array, matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f);
    }
    if (dict.Has(kKeyDomain)) {
        GAArray array;
        dict.GetArray(array, kKeyDomain);
        // Domain lists x0 x1 y0 y1: 0 2 0 3 spans x from 0 to 2 and y from 0 to 3.
        x0 = GetArrayNumber(array, 0);
        x1 = GetArrayNumber(array, 1);
        y0 = GetArrayNumber(array, 2);
        y1 = GetArrayNumber(array, 3);
    }
    LoadBackground();
    LoadFunctions();
    fMatrix = matrix;
    fX0 = x0;
    fX1 = x1;
    fY0 = y0;
    fY1 = y1;
    fLoaded = true;
}

void GOShadingImpType1::GetDomain(GTable<double>& out) {
    GOShadingImp::GetDomain(out);
    if (out.IsEmpty()) {
        out.Append(0);
        out.Append(1);
        out.Append(0);
        out.Append(1);
    }
}

void GOShadingImpType1::GetUsedComponents(GTable<char>& out, bool withBackground) {
    Load();
    FindUsedComponents(out, withBackground);
}

bool GOShadingImpType1::GetExtent(GRectBase<double>& out) {
    Load();
    // The rectangle takes left, bottom, right, top, hence the different order.
    GRectBase<double> domain(fX0, fY0, fX1, fY1);
    domain.Transform(fMatrix);
    out = domain;
    return true;
}

bool GOShadingImpType1::GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool extend) {
    Load();
    GMatrixBase<double> inverse = fMatrix;
    inverse.Invert();
    GPointBase<double> uv = point;
    uv.Transform(inverse);
    GRectBase<double> box;
    GetBBox(box);
    // The box is compared with the unmapped point, and outside it not even the background is
    // given.
    if (!box.IsInfinite() &&
        (point.x < box.left || point.x > box.right || point.y < box.bottom || point.y > box.top)) {
        return false;
    }
    double u = uv.x;
    double v = uv.y;
    if (!(u >= fX0 && u <= fX1 && v >= fY0 && v <= fY1)) {
        if (!extend) {
            const GTable<double>& background = GetBackground();
            if (background.IsEmpty()) return false;
            color.SetComponents(background);
            return true;
        }
        // With 0 1 0 1, the pair (1.5, -0.2) is clamped to (1, 0).
        if (u < fX0) u = fX0;
        if (u > fX1) u = fX1;
        if (v < fY0) v = fY0;
        if (v > fY1) v = fY1;
    }
    GTable<double> in;
    in.Append(u);
    in.Append(v);
    GTable<double> components;
    if (!EvaluateFunctions(in, components)) return false;
    color.SetComponents(components);
    return true;
}
