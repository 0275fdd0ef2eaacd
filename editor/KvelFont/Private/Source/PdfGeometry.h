#pragma once
// PDF numbers as the editor's geometry: matrices and boxes in points become
// transformations and rectangles in thousandths of a point.
#include "Geometry.h"

namespace KvelFont {

// The six numbers a b c d e f; the translation multiplied by 1000.
KvelObj::Transformation PdfMatrixToTransformation(const double matrix[6]);
// Left, bottom, right, top; a box with a side that is not finite is the
// zero rectangle. Each side is rounded half away from zero.
KvelObj::Rectangle PdfRectToRectangle(const double box[4]);
// A length in points as thousandths of a point, rounded half away from zero.
int32_t PdfLengthToLength(double points);

}  // namespace KvelFont
