#pragma once
// Small operations on points, matrices and rectangles that the geometry of
// painting needs beside the types' own: tests under the engine tolerance,
// arithmetic in which the infinities of unbounded boxes are ordinary
// values, and the text forms in which matrices, points and rectangles are
// stored.
#include <string>

#include "GMatrixBase.h"
#include "GPointBase.h"
#include "GRectBase.h"

class GString;

// Both coordinates nearly 0 under the engine tolerance.
bool IsZeroPoint(const GPointBase<double>& p);

// Whether the determinant differs from 0 by more than the singular limit,
// compared absolutely whatever the engine tolerance is set to (which it
// leaves as it was).
bool IsInvertibleMatrix(const GMatrixBase<double>& m);

// Infinity times 0 is 0; an infinity times anything else keeps its sign
// rule.
double MultiplyExtended(double a, double b);
// False, with nothing stored, for +inf + -inf; otherwise the sum.
bool AddExtended(double a, double b, double& sum);
// Maps the point with the extended arithmetic; a coordinate whose sum is
// undefined keeps its old value.
GPointBase<double>& TransformPointExtended(GPointBase<double>& p, const GMatrixBase<double>& m);

// Scales (x, y) to length 1; an axis vector becomes the unit vector of its
// sign, a vector too short to have a direction stays as it is.
GPointBase<double>& NormalizeVector(GPointBase<double>& v);

// 0.5 rounds away from 0.
double RoundHalfAwayFromZero(double v);

bool RectContainsPoint(const GRectBase<double>& r, double x, double y);

// "a b c d e f", each "%.15g"; reading an empty text gives the identity.
void MatrixToText(const GMatrixBase<double>& m, GString& text);
GMatrixBase<double>& MatrixFromText(GMatrixBase<double>& m, const GString& text);
// "x y"; reading an empty text gives (0, 0).
void PointToText(const GPointBase<double>& p, GString& text);
GPointBase<double>& PointFromText(GPointBase<double>& p, const GString& text);
// "left bottom right top", infinite sides as "NegInf" and "PosInf"; a text
// that is not four parts reads as the empty rectangle.
void RectToText(const GRectBase<double>& r, GString& text);
GRectBase<double>& RectFromText(GRectBase<double>& r, const GString& text);
