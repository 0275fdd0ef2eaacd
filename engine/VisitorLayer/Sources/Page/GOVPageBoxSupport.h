#pragma once
// What the page box visitors share for their reports: values shown in the
// user's unit and the values of a run put into a record configuration.
#include "GAutoPtr.h"
#include "GMatrixBase.h"
#include "GRectBase.h"
#include "GrValue.h"

class GrRecordConfiguration;

namespace GOVPageBoxSupport {

// A length in points, a size of two lengths, a rectangle; each shown in
// the user's unit.
GAutoPtr<GrValue> LengthValue(double points);
GAutoPtr<GrValue> SizeValue(double width, double height);
GAutoPtr<GrValue> RectValue(const GRectBase<double>& rect);
// Puts the value for the run into the configuration when its message uses
// the name; nothing without a configuration.
void PutRunValue(GrRecordConfiguration* configuration, const char* name, GAutoPtr<GrValue> value);

// Whether content or boxes may be mapped through the matrix: six finite
// numbers and a determinant away from 0.
bool IsUsableMatrix(const GMatrixBase<double>& m);
// The matrix that scales by (sx, sy).
GMatrixBase<double> Scaling(double sx, double sy);
// The matrix that moves by (tx, ty).
GMatrixBase<double> Translation(double tx, double ty);

}  // namespace GOVPageBoxSupport
