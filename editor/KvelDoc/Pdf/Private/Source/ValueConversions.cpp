/*
 * Converts geometry, shading entries, names and page ranges between the engine's points in doubles
 * and the editor's 32-bit thousandths of a point. On the way in, GeometryFrame picks a scale and a
 * shift for a box, and ToEditorCompound and ToEditorOutline apply such a frame to each contour;
 * ToEngineSubPath and AddOutlinesToPath go the other way and know no frame. Lengths that do not
 * fit throw, so a compound or contour being built is held by a smart pointer until it is released
 * to the caller. The functions share no state beyond their constants.
 */
#include "ValueConversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "Compound.h"
#include "EngineTypes.h"
#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOPathBase.h"
#include "GOSubPath.h"
#include "GPathBuffer.h"
#include "GString.h"
#include "PathBuilder.h"
#include "Segments.h"
#include "Transparency.h"
#include "Uni16Conversions.h"

namespace KvelDoc {

namespace {

constexpr double kUnitsPerPoint = 1000.0;
// Geometry in the frame fits the working area, which is 39,000,000 units
// across: no wider than that, it is never cut by the area's bounds.
constexpr double kMaxFrameSpan =
    static_cast<double>(KvelObj::PathBuilder::kAreaHigh) - static_cast<double>(KvelObj::PathBuilder::kAreaLow);
constexpr int32_t kFrameMagnification = 10;

// A point of a contour under the frame's scale and translation.
class ContourMapping {
public:
    // The shift is brought back to points because the sum is formed in points and converted once.
    // With a = d = 2 and tx = 5000, x = 3 gives 2 * 3 + 5 = 11 points, which is 11000 units.
    explicit ContourMapping(const KvelObj::Transformation& frame)
        : fScales(LinearScalesOf(frame.a, frame.b, frame.c, frame.d)),
          fShiftX(frame.tx / kUnitsPerPoint),
          fShiftY(frame.ty / kUnitsPerPoint) {}
    KvelObj::Point operator()(const GPointBase<double>& p) const {
        return KvelObj::Point(PointsToUnits(fScales.first * p.x + fShiftX), PointsToUnits(fScales.second * p.y + fShiftY));
    }
    // A width or height is a difference between two points, so the shift must stay out of it. A
    // mirrored frame gives a negative extent.
    KvelObj::Point Extent(double width, double height) const {
        return KvelObj::Point(PointsToUnits(fScales.first * width), PointsToUnits(fScales.second * height));
    }

private:
    std::pair<double, double> fScales;
    // Held in points, unlike the frame's own tx and ty.
    double fShiftX;
    double fShiftY;
};

// Takes 64 bits so that a sum is formed before it is tested: 2147483647 + 1 arrives here as
// 2147483648 and throws instead of wrapping.
int32_t CheckedCoordinate(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw std::out_of_range("Length is out of the range of a coordinate");
    return static_cast<int32_t>(value);
}

// The corner of a rectangle segment: a rectangle reaching past the
// coordinate range is refused, not wrapped.
KvelObj::Point PointOffset(const KvelObj::Point& p, int64_t dx, int64_t dy) {
    return KvelObj::Point(CheckedCoordinate(p.x + dx), CheckedCoordinate(p.y + dy));
}

// The shift that brings a side of a box out of the working area to the
// origin. The area lies mostly above the origin: a box wider than twice its
// part below would be cut there, and goes to the area's middle instead.
double CentringShift(double low, double high) {
    const double areaLow = KvelObj::PathBuilder::kAreaLow, areaHigh = KvelObj::PathBuilder::kAreaHigh;
    // The shift is a whole number of units. Sides at 100 and 301 have their middle at 200.5, which
    // rounds to 201, so they land at -101 and 100.
    const double shift = -std::round((low + high) / 2);
    if (low + shift >= areaLow && high + shift <= areaHigh) return shift;
    // The box did not fit around the origin, so its middle is matched to the middle of the area,
    // where the room on both sides is equal.
    return std::round((areaLow + areaHigh) / 2 - (low + high) / 2);
}

// The numbers of an array entry, or nothing when the entry is missing, is
// no array, has another length or holds something else.
bool ReadNumbers(const GADict& dictionary, const char* key, size_t count, std::vector<double>& out) {
    const GName name(key);
    if (!dictionary.Has(name)) return false;
    GAObject value;
    dictionary.Get(value, name);
    if (!value.IsValid() || value.GetType() != kGAArray) return false;
    const GAArray array(value);
    // The length must match exactly; a longer array is refused as well, not cut.
    if (array.GetCount() != static_cast<int32_t>(count)) return false;
    // Cleared only once the array has passed. When a later element is no number, the ones before
    // it stay in the vector, so a caller may use it only after true.
    out.clear();
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GAObject element;
        array.Get(element, i);
        if (!IsNumber(element)) return false;
        out.push_back(GANumber(element).GetValue());
    }
    return true;
}

// Whether one circle holds the other: (r0 - r1)² ≥ d², exactly for units.
bool Contains(int64_t x0, int64_t y0, int64_t r0, int64_t x1, int64_t y1, int64_t r1) {
    // Differences of 32-bit values reach 2^32 and their squares 2^64, past what 64 bits hold,
    // hence the wider type.
    const __int128 dr = r0 - r1, dx = x1 - x0, dy = y1 - y0;
    return dr * dr >= dx * dx + dy * dy;
}

// The same test on the values as read, without a tolerance; ReadRadialCoords compares its answer
// with that of the integer form.
bool Contains(double x0, double y0, double r0, double x1, double y1, double r1) {
    const double dr = r0 - r1, dx = x1 - x0, dy = y1 - y0;
    return dr * dr >= dx * dx + dy * dy;
}

}  // namespace

// The length is passed along, so zero bytes inside the buffer survive.
std::string BufferBytes(const GBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.Data()), static_cast<size_t>(buffer.Length()));
}

GBuffer BytesBuffer(const std::string& bytes) {
    return GBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
}

GPointBase<double> ToEnginePoint(const KvelObj::Point& point) {
    return GPointBase<double>(UnitsToPoints(point.x), UnitsToPoints(point.y));
}

GRectBase<double> ToEngineRect(const KvelObj::Rectangle& rect) {
    const double left = UnitsToPoints(rect.x), bottom = UnitsToPoints(rect.y);
    // In 64 bits: a rectangle may reach past the last coordinate.
    const double right = (static_cast<double>(rect.x) + rect.width) * 72.0 / 72000.0;
    // The sum is formed before the division by 1000: y = 1000 and height = 2500 give 3.5 points.
    const double top = (static_cast<double>(rect.y) + rect.height) * 72.0 / 72000.0;
    return GRectBase<double>(left, bottom, right, top);
}

KvelObj::Rectangle ToEditorRect(const GRectBase<double>& rect) {
    if (!std::isfinite(rect.left) || !std::isfinite(rect.bottom) || !std::isfinite(rect.right) ||
        !std::isfinite(rect.top))
        return KvelObj::Rectangle();
    // Converting corners rather than a width and height gives two rectangles that share an edge
    // the same coordinate there. A finite side past the coordinate range still throws.
    const int32_t left = PointsToUnits(rect.left);
    const int32_t bottom = PointsToUnits(rect.bottom);
    const int32_t right = PointsToUnits(rect.right);
    const int32_t top = PointsToUnits(rect.top);
    return KvelObj::Rectangle::FromCorners(left, top, right, bottom);
}

KvelObj::Transformation ToEditorTransformation(const GMatrixBase<double>& m) {
    return MakeEditorTransformation(m.a, m.b, m.c, m.d, m.e, m.f);
}

// Only e and f are lengths; a to d are ratios and hold in either unit. A shift of 12.5 points
// becomes 12500, and ToEngineMatrix divides it back.
KvelObj::Transformation MakeEditorTransformation(double a, double b, double c, double d, double e, double f) {
    return KvelObj::Transformation(a, b, c, d, e * kUnitsPerPoint, f * kUnitsPerPoint);
}

GMatrixBase<double> ToEngineMatrix(const KvelObj::Transformation& t) {
    return GMatrixBase<double>(t.a, t.b, t.c, t.d, t.tx * 72.0 / 72000.0, t.ty * 72.0 / 72000.0);
}

std::pair<double, double> LinearScalesOf(double a, double b, double c, double d) {
    const double sx = std::sqrt(a * a + b * b);
    // Dividing the determinant by the first scale leaves rotation out and keeps the sign. A
    // quarter turn at double size (0, 2, -2, 0) gives 2 and 4 / 2 = 2; a vertical flip (1, 0, 0,
    // -1) gives 1 and -1.
    const double sy = sx != 0 ? (a * d - b * c) / sx : 1.0;
    return {sx, sy};
}

KvelObj::Outline* ToEditorOutline(const GOSubPath& subPath, const KvelObj::Transformation& frame) {
    const ContourMapping map(frame);
    KvelObj::PathBuilder builder;
    // Segments that come before a move have no starting point and are skipped.
    bool started = false;
    // The last end point, already converted, because a kCurveV element leaves out its first
    // control point and starts from here.
    KvelObj::Point current;
    GPathBuffer::Iterator element(subPath.GetPathData());
    while (element.Next()) {
        switch (element.Kind()) {
        case GPathBuffer::kMoveTo:
            current = map(element.Point(0));
            builder.MoveTo(current);
            started = true;
            break;
        case GPathBuffer::kLineTo:
            if (!started) break;
            current = map(element.Point(0));
            builder.LineTo(current);
            break;
        case GPathBuffer::kCurveTo:
            if (!started) break;
            current = map(element.Point(2));
            builder.CurveTo(map(element.Point(0)), map(element.Point(1)), current);
            break;
        case GPathBuffer::kCurveV: {
            if (!started) break;
            // Saved before the end point overwrites it: here the start of the curve is also its
            // first control point.
            const KvelObj::Point from = current;
            current = map(element.Point(1));
            builder.CurveTo(from, map(element.Point(0)), current);
            break;
        }
        // The mirror case: the end point doubles as the second control point.
        case GPathBuffer::kCurveY:
            if (!started) break;
            current = map(element.Point(1));
            builder.CurveTo(map(element.Point(0)), current, current);
            break;
        // A rectangle is a whole contour by itself and ends the reading. Its operands 2 and 3 are
        // a width and a height, so they go through Extent: x = 10 with width 5 under a shift of
        // 100 points gives sides at 110 and 115.
        case GPathBuffer::kRect: {
            const KvelObj::Point origin = map(element.Point(0));
            const KvelObj::Point extent = map.Extent(element.Operand(2), element.Operand(3));
            builder.MoveTo(origin);
            builder.LineTo(PointOffset(origin, extent.x, 0));
            builder.LineTo(PointOffset(origin, extent.x, extent.y));
            builder.LineTo(PointOffset(origin, 0, extent.y));
            return KvelObj::AsOutline(builder.Close());
        }
        // The first close ends the outline; elements after it are not read.
        case GPathBuffer::kClose:
            if (!started) break;
            return KvelObj::AsOutline(builder.Close());
        default:
            break;
        }
    }
    // Reached only by a contour without a close or rectangle, which stays open.
    return started ? KvelObj::AsOutline(builder.Finish()) : nullptr;
}

KvelObj::Compound* ToEditorCompound(const GOPathBase& path, const KvelObj::Transformation& frame) {
    // Owned here until the end, so a coordinate that throws in a later contour does not leak the
    // outlines already appended.
    auto compound = std::make_unique<KvelObj::Compound>();
    for (int32_t index = 0; index < path.GetSubPathCount(); ++index)
        if (KvelObj::Outline* outline = ToEditorOutline(*path.GetSubPath(index), frame)) compound->Append(outline);
    return compound.release();
}

KvelObj::Transformation GeometryFrame(const KvelObj::Rectangle& box, const KvelObj::Transformation& drawing) {
    // The far edges are summed in doubles, since x + width may pass the 32-bit range.
    return GeometryFrame(box.x, box.y, static_cast<double>(box.x) + box.width, static_cast<double>(box.y) + box.height,
                         drawing);
}

KvelObj::Transformation GeometryFrame(double boxLeft, double boxBottom, double boxRight, double boxTop,
                                      const KvelObj::Transformation& drawing) {
    const std::pair<double, double> scales = LinearScalesOf(drawing.a, drawing.b, drawing.c, drawing.d);
    // The second scale is negative for a mirrored drawing, so sizes are compared without the sign.
    const double largest = std::max(std::fabs(scales.first), std::fabs(scales.second));
    // Drawings magnified up to 10 times keep scale 1; above that the scale is rounded up, so 25.3
    // gives 26. A NaN fails the comparison and also ends at 1.
    double s = largest > kFrameMagnification ? std::ceil(largest) : 1.0;
    if (!std::isfinite(s)) s = 1.0;
    // In doubles: the scaled box may not fit in coordinates yet.
    const double span = std::max(std::fabs((boxRight - boxLeft) * s), std::fabs((boxTop - boxBottom) * s));
    // Dividing by a whole number of parts brings the span within the limit. A box 3,000,000 units
    // wide at scale 26 spans 78,000,000, which is 2 parts of 39,000,000, so the scale drops to 13.
    const double parts = std::ceil(span / kMaxFrameSpan);
    if (parts > 1 && std::isfinite(parts)) s /= parts;
    const double left = boxLeft * s, bottom = boxBottom * s;
    const double right = boxRight * s;
    const double top = boxTop * s;
    const double low = KvelObj::PathBuilder::kAreaLow, high = KvelObj::PathBuilder::kAreaHigh;
    double tx = 0, ty = 0;
    // One side outside the area moves the box on both axes; a box already inside keeps a zero
    // shift.
    if (left < low || bottom < low || right > high || top > high) {
        tx = CentringShift(left, right);
        ty = CentringShift(bottom, top);
    }
    return KvelObj::Transformation(s, 0, 0, s, tx, ty);
}

GOSubPath* ToEngineSubPath(const KvelObj::Outline& outline) {
    if (outline.IsEmpty()) return nullptr;
    // Conversions and engine calls below may throw; the contour is freed then and released only
    // when complete.
    std::unique_ptr<GOSubPath> subPath(new GOSubPath);
    bool started = false;
    for (auto at = KvelObj::SegmentIterator::begin(&outline), end = KvelObj::SegmentIterator::end(&outline); at != end;
         ++at) {
        // The start point is written once, from the first segment; each later segment is taken to
        // begin where the last one ended.
        if (!started) {
            subPath->MoveTo(ToEnginePoint(at->p0));
            started = true;
        }
        // A point segment adds no line, but its p0 has already made the move, so an outline of a
        // single point still yields a contour.
        if (at->IsPoint()) continue;
        if (at->IsCurve())
            subPath->CurveTo(ToEnginePoint(at->c1), ToEnginePoint(at->c2), ToEnginePoint(at->p3));
        else
            subPath->LineTo(ToEnginePoint(at->p3));
    }
    if (!started) return nullptr;
    if (outline.IsClosed()) subPath->Close();
    return subPath.release();
}

void AddOutlinesToPath(const KvelObj::Compound& compound, GOPathBase& path) {
    for (const KvelObj::Outline* outline : compound)
        if (GOSubPath* subPath = ToEngineSubPath(*outline)) path.AppendSubPath(subPath);
}

void ClearSubPaths(GOPathBase& path) {
    // Going down keeps the remaining indices valid, since a deletion shifts only the contours
    // behind it.
    for (int32_t index = path.GetSubPathCount() - 1; index >= 0; --index) path.DeleteSubPathAt(index);
}

std::vector<int32_t> ReadAxialCoords(const GADict& shading) {
    std::vector<double> read;
    if (!ReadNumbers(shading, "Coords", 4, read)) return {};
    std::vector<int32_t> units;
    // A number past the coordinate range throws here; it does not give the empty result.
    for (double v : read) units.push_back(PointsToUnits(v));
    return units;
}

std::vector<int32_t> ReadRadialCoords(const GADict& shading, bool* touching) {
    if (touching != nullptr) *touching = false;
    std::vector<double> v;
    if (!ReadNumbers(shading, "Coords", 6, v)) return {};
    std::vector<int32_t> u;
    for (double x : v) u.push_back(PointsToUnits(x));
    // Measured on the values as read, so rounding to units cannot change the answer. Radii 15 and
    // 5 with centres 10 apart touch; centres 10.2 apart do not, as 10.2 exceeds 1.01 * 10.
    const double d = std::hypot(v[3] - v[0], v[4] - v[1]);
    const double dr = std::fabs(v[2] - v[5]);
    // d / |r0 - r1| within [0.99, 1.01], without dividing by equal radii.
    if (touching != nullptr) *touching = dr > 0 && d >= 0.99 * dr && d <= 1.01 * dr;
    const bool containedAsRead = Contains(v[0], v[1], v[2], v[3], v[4], v[5]);
    // The braces select the 64-bit overload; plain 32-bit arguments would be ambiguous between it
    // and the one for doubles.
    if (Contains(int64_t{u[0]}, int64_t{u[1]}, int64_t{u[2]}, int64_t{u[3]}, int64_t{u[4]}, int64_t{u[5]}) !=
        containedAsRead) {
        // The smaller circle moves: the second when r1 < r0, else the first.
        const size_t moved = u[5] < u[2] ? 3 : 0, other = moved == 3 ? 0 : 3;
        // Points from the circle that moves to the other one, which is the way to go to restore
        // containment.
        double angle = std::atan2(static_cast<double>(u[other + 1]) - u[moved + 1],
                                  static_cast<double>(u[other]) - u[moved]);
        // Here rounding created a containment, so the step goes away from the other centre.
        // Centres that coincide give angle 0, and the half turn then sends the circle left.
        if (!containedAsRead) angle += M_PI;
        // The sine of 22.5 degrees, about 0.38, splits the circle into eight equal sectors: a step
        // goes along one axis or along both, by one unit on each.
        const double s = std::sin(M_PI / 8);
        const int64_t x = u[moved], y = u[moved + 1];
        const int64_t dx = std::cos(angle) >= s ? 1 : (std::cos(angle) <= -s ? -1 : 0);
        const int64_t dy = std::sin(angle) >= s ? 1 : (std::sin(angle) <= -s ? -1 : 0);
        u[moved] = CheckedCoordinate(x + dx);
        u[moved + 1] = CheckedCoordinate(y + dy);
    }
    return u;
}

std::pair<bool, bool> ReadExtend(const GADict& shading) {
    const GName key("Extend");
    if (!shading.Has(key)) return {false, false};
    GAArray extend;
    shading.GetArray(extend, key);
    bool flags[2] = {false, false};
    // A shorter array leaves the missing flags false, further elements are ignored, and an element
    // that is no boolean counts as false.
    for (int32_t i = 0; i < 2 && i < extend.GetCount(); ++i) {
        GAObject value;
        extend.Get(value, i);
        flags[i] = value.IsValid() && value.GetType() == kGABool && GABool(value).GetValue();
    }
    return {flags[0], flags[1]};
}

int32_t BlendModeFromName(const std::string& name) { return KvelBlend::BlendModeFromPdfName(name); }

const char* BlendModeName(int32_t mode) { return KvelBlend::BlendModeToPdfName(mode); }

int32_t WindingModeToEngine(int32_t mode) { return mode == 0 ? 1 : (mode == 1 ? 2 : 0); }

int32_t AppendUtf8(const std::string& bytes, KvelSys::Core::uni16string& out) {
    const std::string text(bytes.c_str());  // up to the first zero
    // UTF-8 never decodes to more 16-bit units than it has bytes (four bytes give at most two), so
    // this size is enough; the extra unit also keeps the buffer from being empty.
    std::vector<char16_t> units(text.size() + 1);
    const int32_t count = Utf8ToUni16Buffer(text.c_str(), units.data(), static_cast<int32_t>(units.size()));
    if (count > 0) out.append(units.data(), static_cast<size_t>(count));
    return count;
}

KvelSys::Core::uni16string TextFromName(const GAName& name) {
    GBuffer bytes;
    name.GetString(bytes);
    const std::string text = BufferBytes(bytes);
    KvelSys::Core::uni16string out;
    // A failed decode has appended nothing, so the text is built afresh. The cut at the first zero
    // matches the one in AppendUtf8.
    if (AppendUtf8(text, out) < 0) out = AnsiStringToUni16(std::string(text.c_str()));
    return out;
}

KvelSys::Core::uni16string NameText(const GAObject& object) {
    if (!object.IsValid()) return {};
    if (object.GetType() == kGAName) return TextFromName(GAName(object));
    if (object.GetType() == kGAString) {
        GString text;
        GAString(object).GetText(text);
        return KvelColor::ToUni16String(text);
    }
    return {};
}

GPageSet MakePageRanges(const std::vector<std::pair<int32_t, int32_t>>& ranges, int32_t pageCount) {
    GPageSet pages;
    if (ranges.empty()) {
        if (pageCount > 0) pages.AddRange(0, pageCount - 1);
        return pages;
    }
    // The end is exclusive here and inclusive in AddRange: (2, 5) adds pages 2 to 4. pageCount
    // plays no part once the list has entries.
    for (const auto& range : ranges)
        if (range.second > range.first) pages.AddRange(range.first, range.second - 1);
    return pages;
}

// Asked before a GANumber is made from an object; an invalid object is no number.
bool IsNumber(const GAObject& object) { return object.IsValid() && object.GetType() == kGANumber; }

}  // namespace KvelDoc
