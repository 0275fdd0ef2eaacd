#pragma once
// The outline of a stroke: the flattened centre line of a path comes in as
// device-space segments and goes out, to another path sink, as small closed
// polygons of one orientation (one per segment, join, cap and dot) whose
// nonzero union is the stroked area.
//
// The work is done in pen space, where the pen is a circle of radius w: device
// points are mapped back with the inverse of the 2x2 part of the stroke matrix
// and every polygon point is mapped forward again. A matrix without an
// inverse (determinant 0 or not finite) has no pen space: such a stroker
// draws nothing.
#include <cstdint>
#include <vector>

#include "RenderGeometry.h"
#include "SimplePathInterface.h"

namespace VOZOrivu {
namespace Private {

class StrokePath : public SimplePathInterface {
public:
    using Point = Point2D;

    // One piece of the centre line in pen space. `offset` is the left normal
    // scaled to the pen radius; a length below kMinLength counts as 0 and
    // leaves the offset unused. Records standing for a curve's end tangent
    // are not drawn.
    struct Segment {
        Point p0;
        Point p1;
        double length = 0;
        Point offset;
        bool drawable = false;
    };

    static constexpr double kMinLength = 2e-6;

    // `matrix` holds a, b, c, d of the stroke matrix; `halfWidth` is w.
    StrokePath(const double matrix[4], double halfWidth, int32_t lineCap, int32_t lineJoin,
               double miterLimit, SimplePathInterface& output);

    void Moveto(double x, double y) override;
    bool Lineto(double x, double y) override;
    // Curves must be flattened before they reach the stroker.
    void Curveto(double x1, double y1, double x2, double y2, double x3, double y3) override;
    void Closepath() override;
    void Flush() override;

    // Bracket the chords of one flattened curve: its four device control
    // points, so that joins and caps at its ends follow its own tangents.
    void CurveStart(const Point controls[4]);
    void CurveEnd();

    // False when the matrix has no inverse and nothing is drawn.
    bool HasPenSpace() const { return fHasPen; }
    double ArcStep() const { return fArcStep; }
    // Points sent to the output so far.
    int64_t EmittedPoints() const { return fEmitted; }

private:
    enum Turn : int32_t { kLeft = 1, kRight = 0, kNoTurn = 2 };

    Point ToPen(double x, double y) const;
    Segment MakeSegment(const Point& p0, const Point& p1, bool drawable) const;

    void EndSubpath();
    void AddSegment(const Point& p);

    void DrawQuad(const Segment& s);
    void DrawShort(const Segment& a, const Segment& b);
    void DrawSegmentBefore(const Segment& a, const Segment& b);
    void Join(const Segment& a, const Segment& b, int32_t style);
    void StartCap(const Segment& s);
    void EndCap(const Segment& s);
    void Dot(const Point& centre);

    int32_t TurnOf(const Segment& a, const Segment& b, int32_t style) const;
    // Appends to the point list, relative to `centre`, the arc points from
    // the vector `from` counter-clockwise to the vector `to` (both ends left out).
    void AppendArc(const Point& centre, const Point& from, const Point& to);
    void AddPoint(const Point& p) { fPoints.push_back(p); }
    // Sends the point list as one closed polygon and empties it.
    void EmitPolygon();

    double fA, fB, fC, fD;
    double fInvA = 0, fInvB = 0, fInvC = 0, fInvD = 0;
    bool fHasPen = false;
    double fW;
    int32_t fCap;
    int32_t fJoin;
    double fMiterLimit;
    double fArcStep;
    SimplePathInterface& fOut;

    int32_t fState = 0;       // 0 none, 1 started, 2 zero-length only, 3 one segment, 4 more
    int32_t fCurveState = 0;  // 0 none, 1 first chord, 2 second chord, 3 later chords
    Point fStart;
    Segment fFirst;
    Segment fPrev;
    Point fControls[4];
    std::vector<Point> fPoints;
    std::vector<Point> fClipped;
    int64_t fEmitted = 0;
};

}  // namespace Private
}  // namespace VOZOrivu
