#include "PdfGeometry.h"

#include <cmath>

namespace KvelFont {

KvelObj::Transformation PdfMatrixToTransformation(const double m[6]) {
    return KvelObj::Transformation(m[0], m[1], m[2], m[3], m[4] * 1000.0, m[5] * 1000.0);
}

int32_t PdfLengthToLength(double points) { return KvelObj::RoundToCoordinate(points * 72000.0 / 72.0); }

KvelObj::Rectangle PdfRectToRectangle(const double box[4]) {
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(box[i])) return KvelObj::Rectangle();
    return KvelObj::Rectangle::FromCorners(PdfLengthToLength(box[0]), PdfLengthToLength(box[3]),
                                           PdfLengthToLength(box[2]), PdfLengthToLength(box[1]));
}

}  // namespace KvelFont
