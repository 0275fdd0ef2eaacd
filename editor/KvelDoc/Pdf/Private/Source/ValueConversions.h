#pragma once
// The engine's geometry and values in the editor's terms, and back.
//
// The engine measures in points (doubles); the editor in signed 32-bit
// thousandths of a point. Lengths that do not fit are refused rather than
// wrapped: NaN and infinities with std::invalid_argument, values past the
// coordinate range with std::out_of_range. Geometry read from content is converted under a frame that keeps
// the resolution of strongly magnified drawings and stays inside the
// editor's working area; the object's own transformation takes the frame
// back out.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Dictionary.h"
#include "GMatrixBase.h"
#include "GPageSet.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "Geometry.h"
#include "PdfValues.h"
#include "Uni16String.h"

class GADict;
class GBuffer;
class GAName;
class GAObject;
class GOPathBase;
class GOSubPath;

namespace KvelObj {
class Compound;
class Outline;
}  // namespace KvelObj

namespace KvelDoc {

// The integer part of R(points × 72000) / 72, R rounding half away from
// zero; refused (see above) for a length that is no coordinate.
inline constexpr int32_t (&PointsToUnits)(double) = KvelObj::PointsToCoordinate;
// u × 72 / 72000.
inline constexpr double (&UnitsToPoints)(int32_t) = KvelObj::CoordinateToPoints;

GPointBase<double> ToEnginePoint(const KvelObj::Point& point);
// [x, y, x + width, y + height] in points.
GRectBase<double> ToEngineRect(const KvelObj::Rectangle& rect);
// Corners converted one by one; the empty rectangle at the origin for a
// rectangle with a side that is not finite.
KvelObj::Rectangle ToEditorRect(const GRectBase<double>& rect);
// The linear part as it is, the translation from points into units.
KvelObj::Transformation ToEditorTransformation(const GMatrixBase<double>& matrix);
KvelObj::Transformation MakeEditorTransformation(double a, double b, double c, double d, double e, double f);
GMatrixBase<double> ToEngineMatrix(const KvelObj::Transformation& transformation);

// The scale factors of a linear map: the length of its first column and the
// determinant over it (1 when the column has no length).
std::pair<double, double> LinearScalesOf(double a, double b, double c, double d);

// One contour under the scale and translation of the transformation (its
// rotation and shear stay with the object); null for a contour without
// points. The outline ends closed at a close or a rectangle.
KvelObj::Outline* ToEditorOutline(const GOSubPath& subPath, const KvelObj::Transformation& frame);
// Every contour in order; the caller owns the compound.
KvelObj::Compound* ToEditorCompound(const GOPathBase& path, const KvelObj::Transformation& frame);
// The frame for geometry whose box (in units) is drawn under the
// transformation: a scale that keeps its resolution (at most the working
// area's 39,000,000 units across) and, when the scaled box leaves the
// working area, a translation that brings its centre to the origin, or to
// the area's middle on an axis where at the origin it would not fit.
KvelObj::Transformation GeometryFrame(const KvelObj::Rectangle& box, const KvelObj::Transformation& drawing);
// The same for a box given by its edges in units as doubles: geometry drawn
// under a strong reduction may lie past the coordinates before the frame
// brings it in.
KvelObj::Transformation GeometryFrame(double left, double bottom, double right, double top,
                                      const KvelObj::Transformation& drawing);

// A new engine contour of the outline's segments, closed when the outline
// is; the caller owns it. Null for an empty outline.
GOSubPath* ToEngineSubPath(const KvelObj::Outline& outline);
// One contour appended per outline, in order.
void AddOutlinesToPath(const KvelObj::Compound& compound, GOPathBase& path);
// Every contour deleted, the last first.
void ClearSubPaths(GOPathBase& path);

// The "Coords" of an axial shading in units (x0 y0 x1 y1); empty when the
// entry is missing or is not an array of four numbers.
std::vector<int32_t> ReadAxialCoords(const GADict& shading);
// The "Coords" of a radial shading in units (x0 y0 r0 x1 y1 r1), empty as
// above for six numbers. When rounding changed whether one circle contains
// the other, the smaller circle is moved by one unit so that they relate as
// read. `touching` (when given) tells whether the circles as read touch:
// the distance of the centres within 1% of the difference of the radii.
// Circles of equal radii never touch.
std::vector<int32_t> ReadRadialCoords(const GADict& shading, bool* touching = nullptr);
// The two "Extend" flags, both false without the entry.
std::pair<bool, bool> ReadExtend(const GADict& shading);

// 0 "Normal" .. 16 "DifferenceAll"; "Compatible" and unknown names are 0.
int32_t BlendModeFromName(const std::string& name);
// "Normal" for any value outside 1 .. 16.
const char* BlendModeName(int32_t mode);
// 0 → 1 (nonzero winding), 1 → 2 (even-odd), anything else 0 (no fill).
int32_t WindingModeToEngine(int32_t mode);

// Engine dictionaries and arrays as the editable document's: references are
// followed under the cycle and depth guards of the PDF values, so that the
// marked-content properties held in indirect dictionaries survive a rewrite.
inline constexpr Dictionary (&CopyDictionary)(const GADict&) = ConvertPdfDictionary;
inline constexpr List (&CopyArray)(const GAArray&) = ConvertPdfArray;

// Decodes NUL-terminated UTF-8 and appends it to `out`: the number of units
// decoded, negative (nothing appended) when the bytes are not UTF-8.
int32_t AppendUtf8(const std::string& bytes, KvelSys::Core::uni16string& out);
// The bytes of a name as text: UTF-8 when they are, else the system code
// page.
KvelSys::Core::uni16string TextFromName(const GAName& name);
// The text of a name (as TextFromName) or of a string (a PDF text string);
// empty for any other object.
KvelSys::Core::uni16string NameText(const GAObject& object);

// The pages of [first, end) pairs of page indices; an empty list is every
// page (0 .. page count). Pairs that hold no page add nothing.
GPageSet MakePageRanges(const std::vector<std::pair<int32_t, int32_t>>& ranges, int32_t pageCount);

bool IsNumber(const GAObject& object);

// The bytes of an engine buffer, and a buffer of bytes.
std::string BufferBytes(const GBuffer& buffer);
GBuffer BytesBuffer(const std::string& bytes);

}  // namespace KvelDoc
