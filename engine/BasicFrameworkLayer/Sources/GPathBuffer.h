#pragma once
// A PDF path contour packed into a byte buffer: a run of elements, each one
// kind byte followed by its operands as unaligned doubles in machine order.
//
//   kind  operator  operands                  bytes
//   1     m         x y                       17
//   2     re        x y width height          33
//   3     l         x y                       17
//   4     c         x1 y1 x2 y2 x3 y3         49
//   5     v         x2 y2 x3 y3               33
//   6     y         x1 y1 x3 y3               33
//   7     h         -                         1
//
// The class adds no data to GBuffer, so a stored buffer can be handled as a
// path buffer and back without conversion.
#include <cstdint>

#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "GTable.h"

class GPathBuffer : public GBuffer {
public:
    enum Kind : uint8_t {
        kNone = 0,  // end of the path, or a byte that is no element kind
        kMoveTo = 1,
        kRect = 2,
        kLineTo = 3,
        kCurveTo = 4,
        kCurveV = 5,
        kCurveY = 6,
        kClose = 7
    };

    // Bytes of an element of `kind`, its kind byte included; 1 for any other byte.
    static int32_t ElementSize(int32_t kind);

    // Walks the elements of a buffer, which must not change meanwhile. An
    // element cut short by the end of the buffer raises GSimpleException 2453.
    class Iterator {
    public:
        Iterator() = default;
        explicit Iterator(const GBuffer& path) { Start(path); }

        void Start(const GBuffer& path);
        // Reads the next element; false at the end of the buffer. A byte that
        // is no element kind reads as kNone without operands.
        bool Next();

        int32_t Kind() const { return fKind; }
        int32_t OperandCount() const { return ElementSize(fKind) == 1 ? 0 : (ElementSize(fKind) - 1) / 8; }
        double Operand(int32_t index) const { return fOperands[index]; }
        // Operands 2 * index and 2 * index + 1 as a point.
        GPointBase<double> Point(int32_t index) const {
            return GPointBase<double>(fOperands[2 * index], fOperands[2 * index + 1]);
        }
        // The last point of a move, line or curve (a curve's end point).
        GPointBase<double> EndPoint() const { return Point(OperandCount() / 2 - 1); }
        // The corners (x, y) and (x + width, y + height) of a rectangle.
        GPointBase<double> RectCorner0() const { return Point(0); }
        GPointBase<double> RectCorner1() const {
            return GPointBase<double>(fOperands[0] + fOperands[2], fOperands[1] + fOperands[3]);
        }
        // Offsets into the buffer of the element just read and of the next one.
        int32_t ElementOffset() const { return fElement; }
        int32_t Offset() const { return static_cast<int32_t>(fPosition - fBegin); }

    private:
        const uint8_t* fBegin = nullptr;
        const uint8_t* fPosition = nullptr;
        const uint8_t* fEnd = nullptr;
        int32_t fElement = 0;
        int32_t fKind = kNone;
        double fOperands[6] = {};
    };

    GPathBuffer() = default;
    GPathBuffer(const GBuffer& bytes) : GBuffer(bytes) {}
    GPathBuffer(GBuffer&& bytes) noexcept : GBuffer(static_cast<GBuffer&&>(bytes)) {}

    void AppendMoveTo(const GPointBase<double>& p);
    void AppendLineTo(const GPointBase<double>& p);
    void AppendCurveTo(const GPointBase<double>& p1, const GPointBase<double>& p2, const GPointBase<double>& p3);
    void AppendCurveV(const GPointBase<double>& p2, const GPointBase<double>& p3);
    void AppendCurveY(const GPointBase<double>& p1, const GPointBase<double>& p3);
    void AppendRect(double x, double y, double width, double height);
    void AppendClose();

    void SetMoveTo(const GPointBase<double>& p);
    void SetRect(double x, double y, double width, double height);
    // An infinite rectangle gets infinite width and height.
    void SetRect(const GRectBase<double>& rect);

    // Points in path order: 4 per rectangle, 1 per move, line and curve (its
    // end point), none for a close.
    int32_t CountPoints() const;
    // The point `index` of that order and the kind of element it stands for
    // (a rectangle's first corner kMoveTo, its others kLineTo); kNone, with
    // `point` untouched, for an index out of range.
    int32_t GetPoint(int32_t index, GPointBase<double>& point) const;
    // The first point of the first element; GSimpleException 2453 when the
    // path has no first point.
    GPointBase<double> FirstPoint() const;
    // Where the pen stands after the whole path; (0, 0) before any move.
    GPointBase<double> CurrentPoint() const;
    // Whether the last element is a close or a rectangle.
    bool IsClosed() const;
    // Corners (x0, y0), (x1, y0), (x1, y1), (x0, y1) of a rectangle, replacing
    // the contents of `corners`.
    static void RectCorners(const GRectBase<double>& rect, GTable<GPointBase<double>>& corners);

    // Removes the closes at the end of the path, and turns a rectangle then
    // last into a move and three lines. Paths of 16 bytes or less stay.
    void OpenLastSubpath();
    // Maps every point through `m`; rectangles become a move, three lines and
    // a close, since a mapped rectangle is no longer one in general. Bytes
    // that are no element kind are dropped.
    void Transform(const GMatrixBase<double>& m);
    void ShrinkToFit();

private:
    void AppendElement(uint8_t kind, const double* operands, int32_t count);
    void SetElement(uint8_t kind, const double* operands, int32_t count);
};
