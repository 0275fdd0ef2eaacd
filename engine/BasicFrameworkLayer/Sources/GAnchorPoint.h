#pragma once
// Reference points of a box named as the user sees them on screen, and the
// conversions between a page's displayed orientation and its user space.
//
// Anchors: 0 centre, 1 lower left, 2 upper left, 3 lower right, 4 upper
// right, 5 middle of the left side, 6 middle of the upper side, 7 middle of
// the right side, 8 middle of the lower side. Rotations are the page's
// rotation in degrees; only their value modulo 360 counts.
#include <cstdint>

#include "GMatrixBase.h"
#include "GPointBase.h"
#include "GRectBase.h"

// The anchor in user space that shows as `anchor` on a page rotated by
// `rotation`; -1 for a rotation that is no multiple of 90, or for an anchor
// outside 0 to 8, whatever the rotation.
int32_t GRotateAnchor(int32_t rotation, int32_t anchor);

// The user-space point of `box` that shows as `anchor`; (0, 0) when the
// anchor maps to none.
GPointBase<double> GAnchorPoint(const GRectBase<double>& box, int32_t anchor, int32_t rotation);

// A point given from the displayed lower left corner of `box` (x to the
// right, y upwards as seen), in user space.
GPointBase<double> GDisplayToUserPoint(const GPointBase<double>& point, const GRectBase<double>& box,
                                       int32_t rotation);

// A rectangle given in displayed coordinates of `box`, in user space.
GRectBase<double> GDisplayToUserRect(const GRectBase<double>& rect, const GRectBase<double>& box,
                                     int32_t rotation);

// The matrix that turns an object by the page rotation plus `extraAngle`
// (degrees, counter-clockwise) and puts its anchor on the anchor of the
// target box, shifted by the offset given in displayed coordinates.
GMatrixBase<double> GAnchoredPlacement(const GRectBase<double>& objectBox, int32_t objectAnchor,
                                       double extraAngle, double offsetX, double offsetY,
                                       const GRectBase<double>& targetBox, int32_t targetAnchor,
                                       int32_t rotation);

// `matrix`, given as seen on the rotated page, expressed in user space and
// pinned so that the point (x, y) stays where it is.
GMatrixBase<double> GTransformAboutPoint(const GMatrixBase<double>& matrix, double x, double y,
                                         int32_t rotation);
