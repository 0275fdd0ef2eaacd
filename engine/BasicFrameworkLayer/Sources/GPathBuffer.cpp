/*
 * Stores a drawing path as packed bytes: each element is one kind byte followed by its operands as
 * raw doubles, without padding. Writing goes through AppendElement, which grows the block, and
 * reading goes through Iterator, which copies the operands of one element at a time. There is no
 * index, so point queries walk from the start. A rectangle is one element here, but point access,
 * Transform and OpenLastSubpath treat it as a move and three lines.
 */
#include "GPathBuffer.h"

#include <cstring>
#include <limits>

#include "GException.h"

namespace {

// The first block of a path: room for several elements before any growth.
constexpr int32_t kInitialReserve = 126;
// A kCurveTo: one kind byte and six doubles, 1 + 6 * 8 = 49.
constexpr int32_t kLargestElement = 49;
// GBuffer keeps two bytes after its data.
constexpr int64_t kLargestReserve = GBuffer::kMaxCapacity - 2;

// Message "Unexpected end of data" and "Invalid data to decode".
constexpr int32_t kTruncatedPath = 2453;
constexpr int32_t kBadPath = 2452;

// Works on a copy because Transform changes the point in place.
GPointBase<double> Mapped(const GPointBase<double>& p, const GMatrixBase<double>& m) {
    GPointBase<double> q = p;
    q.Transform(m);
    return q;
}

}  // namespace

// Sizes include the kind byte: 17 is one point, 33 is four doubles. They must agree with the
// operand counts the Append methods pass, or a walk loses its step.
int32_t GPathBuffer::ElementSize(int32_t kind) {
    switch (kind) {
        case kMoveTo:
        case kLineTo: return 17;
        case kRect:
        case kCurveV:
        case kCurveY: return 33;
        case kCurveTo: return 49;
        default: return 1;
    }
}

// Keeps raw pointers into the path's bytes, so the path must not be changed during a walk. With no
// data, begin and end are both null and Next stops at once.
void GPathBuffer::Iterator::Start(const GBuffer& path) {
    fBegin = path.Data();
    fPosition = fBegin;
    fEnd = fBegin ? fBegin + path.Length() : fBegin;
    fElement = 0;
    fKind = kNone;
}

bool GPathBuffer::Iterator::Next() {
    if (fPosition >= fEnd) {
        fKind = kNone;
        return false;
    }
    fElement = static_cast<int32_t>(fPosition - fBegin);
    const uint8_t kind = *fPosition;
    // An unknown byte is stepped over singly and reported as kNone with a true result, so callers
    // must test Kind and not take true for a usable element. The range test needs kMoveTo to be
    // the lowest kind and kClose the highest.
    if (kind < kMoveTo || kind > kClose) {
        fKind = kNone;
        ++fPosition;
        return true;
    }
    const int32_t size = ElementSize(kind);
    // A kCurveTo with 30 bytes left, for example, throws here instead of being read past the end.
    if (fEnd - fPosition < size) throw GSimpleException(kTruncatedPath);
    // Copied bytewise because operands follow a single kind byte and so need not be aligned for
    // double. A kClose copies nothing.
    std::memcpy(fOperands, fPosition + 1, static_cast<size_t>(size - 1));
    fPosition += size;
    fKind = kind;
    return true;
}

void GPathBuffer::AppendElement(uint8_t kind, const double* operands, int32_t count) {
    const int32_t size = 1 + count * 8;
    const int32_t length = Length();
    if (length == 0) {
        Reserve(kInitialReserve);
    } else if (Capacity() < static_cast<int64_t>(length) + size) {
        // Doubling once is enough while the block holds the largest element;
        // a block cut to its exact size may not.
        int64_t grown = static_cast<int64_t>(Capacity()) * 2;
        // A block cut to 17 bytes doubles to 34, yet a following curve needs 17 + 49 = 66. The
        // sums are 64-bit so that doubling cannot overflow before the cap applies.
        if (grown < static_cast<int64_t>(length) + kLargestElement) grown = static_cast<int64_t>(length) + kLargestElement;
        if (grown > kLargestReserve) grown = kLargestReserve;
        Reserve(static_cast<int32_t>(grown));
    }
    // Kind and operands are joined first and appended in one call. The array limits count to 6.
    uint8_t element[kLargestElement];
    element[0] = kind;
    if (count > 0) std::memcpy(element + 1, operands, static_cast<size_t>(count) * 8);
    Append(element, size);
}

void GPathBuffer::SetElement(uint8_t kind, const double* operands, int32_t count) {
    Clear();
    Reserve(kInitialReserve);
    AppendElement(kind, operands, count);
}

void GPathBuffer::AppendMoveTo(const GPointBase<double>& p) {
    const double v[2] = {p.x, p.y};
    AppendElement(kMoveTo, v, 2);
}

void GPathBuffer::AppendLineTo(const GPointBase<double>& p) {
    const double v[2] = {p.x, p.y};
    AppendElement(kLineTo, v, 2);
}

void GPathBuffer::AppendCurveTo(const GPointBase<double>& p1, const GPointBase<double>& p2,
                                const GPointBase<double>& p3) {
    const double v[6] = {p1.x, p1.y, p2.x, p2.y, p3.x, p3.y};
    AppendElement(kCurveTo, v, 6);
}

// As with the PDF v operator, the first control point is the current point and is not stored, so
// the element's shape depends on what precedes it.
void GPathBuffer::AppendCurveV(const GPointBase<double>& p2, const GPointBase<double>& p3) {
    const double v[4] = {p2.x, p2.y, p3.x, p3.y};
    AppendElement(kCurveV, v, 4);
}

// As with the PDF y operator, the end point doubles as the second control point.
void GPathBuffer::AppendCurveY(const GPointBase<double>& p1, const GPointBase<double>& p3) {
    const double v[4] = {p1.x, p1.y, p3.x, p3.y};
    AppendElement(kCurveY, v, 4);
}

// Stored as a corner and a size, not two corners; negative sizes are kept as given.
void GPathBuffer::AppendRect(double x, double y, double width, double height) {
    const double v[4] = {x, y, width, height};
    AppendElement(kRect, v, 4);
}

void GPathBuffer::AppendClose() { AppendElement(kClose, nullptr, 0); }

void GPathBuffer::SetMoveTo(const GPointBase<double>& p) {
    const double v[2] = {p.x, p.y};
    SetElement(kMoveTo, v, 2);
}

void GPathBuffer::SetRect(double x, double y, double width, double height) {
    const double v[4] = {x, y, width, height};
    SetElement(kRect, v, 4);
}

void GPathBuffer::SetRect(const GRectBase<double>& rect) {
    double width = rect.right - rect.left;
    double height = rect.top - rect.bottom;
    // The extents of an infinite rectangle are set outright instead of relying on the difference
    // of its bounds.
    if (rect.IsInfinite()) {
        width = std::numeric_limits<double>::infinity();
        height = width;
    }
    SetRect(rect.left, rect.bottom, width, height);
}

// Counts the points GetPoint can return: four for a rectangle, one for a curve (its end point),
// none for a close. Move, line, curve, close gives 3.
int32_t GPathBuffer::CountPoints() const {
    int32_t count = 0;
    Iterator it(*this);
    while (it.Next()) {
        const int32_t kind = it.Kind();
        if (kind == kRect) {
            count += 4;
        } else if (kind != kNone && kind != kClose) {
            count += 1;
        }
    }
    return count;
}

// Returns the kind of element the point ends, or kNone with `point` untouched when the index is
// out of range. For a rectangle followed by a line, index 2 is the opposite corner and index 4 the
// line's end.
int32_t GPathBuffer::GetPoint(int32_t index, GPointBase<double>& point) const {
    if (index < 0) return kNone;
    int32_t remaining = index;
    Iterator it(*this);
    while (it.Next()) {
        const int32_t kind = it.Kind();
        if (kind == kRect) {
            if (remaining < 4) {
                const GPointBase<double> p0 = it.RectCorner0();
                const GPointBase<double> p1 = it.RectCorner1();
                switch (remaining) {
                    case 0: point = p0; return kMoveTo;
                    case 1: point = GPointBase<double>(p1.x, p0.y); break;
                    case 2: point = p1; break;
                    default: point = GPointBase<double>(p0.x, p1.y); break;
                }
                return kLineTo;
            }
            remaining -= 4;
        } else if (kind != kNone && kind != kClose) {
            if (remaining == 0) {
                point = it.EndPoint();
                return kind;
            }
            remaining -= 1;
        }
    }
    return kNone;
}

// An empty path and one that starts with a close or an unknown byte throw different codes. For a
// leading kCurveTo the result is its first control point.
GPointBase<double> GPathBuffer::FirstPoint() const {
    Iterator it(*this);
    if (!it.Next()) throw GSimpleException(kTruncatedPath);
    if (it.Kind() == kNone || it.Kind() == kClose) throw GSimpleException(kBadPath);
    return it.Point(0);
}

GPointBase<double> GPathBuffer::CurrentPoint() const {
    GPointBase<double> current;
    GPointBase<double> start;
    Iterator it(*this);
    while (it.Next()) {
        switch (it.Kind()) {
            case kMoveTo:
            case kRect:
                // A rectangle is a closed subpath, so it leaves the current point at its starting
                // corner.
                start = it.Point(0);
                current = start;
                break;
            case kLineTo:
            case kCurveTo:
            case kCurveV:
            case kCurveY: current = it.EndPoint(); break;
            // Closing returns to the subpath's start: move (10,10), line (50,10), close gives
            // (10,10).
            case kClose: current = start; break;
            default: break;
        }
    }
    return current;
}

bool GPathBuffer::IsClosed() const {
    int32_t last = kNone;
    Iterator it(*this);
    while (it.Next()) last = it.Kind();
    // A rectangle is closed by itself; an empty path is not closed.
    return last == kClose || last == kRect;
}

// Gives the corners in the order GetPoint uses, replacing what the table held.
void GPathBuffer::RectCorners(const GRectBase<double>& rect, GTable<GPointBase<double>>& corners) {
    corners.RemoveAll();
    corners.Reserve(4);
    corners.Append(GPointBase<double>(rect.left, rect.bottom));
    corners.Append(GPointBase<double>(rect.right, rect.bottom));
    corners.Append(GPointBase<double>(rect.right, rect.top));
    corners.Append(GPointBase<double>(rect.left, rect.top));
}

void GPathBuffer::OpenLastSubpath() {
    // The smallest element with a point takes 17 bytes, so there is no subpath to open.
    if (Length() <= 16) return;
    // One walk finds the run of closes at the end and the element before it,
    // so that a long run costs no more than a short one.
    int32_t closesFrom = -1;
    int32_t lastOffset = -1;
    int32_t lastKind = kNone;
    double rect[4] = {0, 0, 0, 0};
    Iterator it(*this);
    while (it.Next()) {
        if (it.Kind() == kClose) {
            if (closesFrom < 0) closesFrom = it.ElementOffset();
            continue;
        }
        // More drawing after a close means that close ended an earlier subpath, so it stays.
        closesFrom = -1;
        lastOffset = it.ElementOffset();
        lastKind = it.Kind();
        if (lastKind == kRect) {
            // Saved here because the iterator's operands are replaced as the walk goes on.
            for (int32_t i = 0; i < 4; ++i) rect[i] = it.Operand(i);
        }
    }
    // Cuts the whole run at its first close: move, line, close, close is 36 bytes and becomes 34.
    if (closesFrom >= 0) SetLength(closesFrom);
    if (lastKind != kRect) return;
    // The rectangle closes itself, so it is replaced by its outline without the final edge.
    SetLength(lastOffset);
    const double x = rect[0];
    const double y = rect[1];
    const double x1 = rect[0] + rect[2];
    const double y1 = rect[1] + rect[3];
    AppendMoveTo(GPointBase<double>(x, y));
    AppendLineTo(GPointBase<double>(x1, y));
    AppendLineTo(GPointBase<double>(x1, y1));
    AppendLineTo(GPointBase<double>(x, y1));
}

void GPathBuffer::Transform(const GMatrixBase<double>& m) {
    GPathBuffer out;
    // A rectangle grows from 33 bytes to 4 * 17 + 1 = 69, a little over double, so triple the
    // capacity is enough even for a path of rectangles alone.
    int64_t reserve = static_cast<int64_t>(Capacity()) * 3;
    // Past the largest block the appends grow the buffer as they need.
    if (reserve > kLargestReserve) reserve = 0;
    out.Reserve(static_cast<int32_t>(reserve));
    Iterator it(*this);
    while (it.Next()) {
        switch (it.Kind()) {
            case kMoveTo: out.AppendMoveTo(Mapped(it.Point(0), m)); break;
            case kLineTo: out.AppendLineTo(Mapped(it.Point(0), m)); break;
            case kCurveTo:
                out.AppendCurveTo(Mapped(it.Point(0), m), Mapped(it.Point(1), m), Mapped(it.Point(2), m));
                break;
            // The short curve forms can stay short: the control point they leave out coincides
            // with a point that is mapped anyway.
            case kCurveV: out.AppendCurveV(Mapped(it.Point(0), m), Mapped(it.Point(1), m)); break;
            case kCurveY: out.AppendCurveY(Mapped(it.Point(0), m), Mapped(it.Point(1), m)); break;
            // A rotated or skewed rectangle no longer fits a corner and a size, so its four
            // corners are mapped separately.
            case kRect: {
                const GPointBase<double> p0 = it.RectCorner0();
                const GPointBase<double> p1 = it.RectCorner1();
                out.AppendMoveTo(Mapped(p0, m));
                out.AppendLineTo(Mapped(GPointBase<double>(p1.x, p0.y), m));
                out.AppendLineTo(Mapped(p1, m));
                out.AppendLineTo(Mapped(GPointBase<double>(p0.x, p1.y), m));
                out.AppendClose();
                break;
            }
            case kClose: out.AppendClose(); break;
            // Unknown bytes are not carried into the result.
            default: break;
        }
    }
    // Swapping last leaves the path unchanged if the walk throws on a truncated element.
    Swap(out);
}

void GPathBuffer::ShrinkToFit() {
    if (Capacity() <= Length()) return;
    GBuffer exact;
    // An empty path swaps with a buffer that reserved nothing, giving up its block.
    if (Length() > 0) {
        exact.Reserve(Length());
        exact.Append(Data(), Length());
    }
    Swap(exact);
}
