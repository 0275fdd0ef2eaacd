#pragma once
// Outlines for the tests, written through the path builder, and a contour
// sink that records what it is sent.
#include <memory>
#include <string>
#include <vector>

#include "Compound.h"
#include "PathBuilder.h"
#include "Segments.h"

namespace KvelPaint {
// A compound only holds the pointer: a stand-in paint for the tests.
class Paint {
public:
    int32_t value = 0;
};
}  // namespace KvelPaint

namespace kvelobjtest {

using namespace KvelObj;

// The module's factories, installed once for every test.
inline void Ready() {
    static const bool done = (Initialize(), true);
    (void)done;
}

// A polygon through the points, closed or open.
inline std::unique_ptr<Outline> Polygon(const std::vector<Point>& points, bool closed) {
    Ready();
    PathBuilder builder;
    builder.MoveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i) builder.LineTo(points[i]);
    return std::unique_ptr<Outline>(AsOutline(closed ? builder.Close() : builder.Finish()));
}

inline std::vector<Segment> Segments(const KvelDB::Path* outline) {
    std::vector<Segment> out;
    for (SegmentIterator it = SegmentIterator::begin(outline); it != SegmentIterator::end(outline); ++it)
        out.push_back(*it);
    return out;
}

inline std::vector<Point> Points(const KvelDB::Path* outline, double tolerance = 1.0) {
    std::vector<Point> out;
    for (PointIterator it = PointIterator::begin(outline, tolerance); it != PointIterator::end(outline); ++it)
        out.push_back(*it);
    return out;
}

// Records every call as text: "M x y", "L x y", "C ...", "Z", "E".
class RecordingEngine : public ADT::TIntPointContourEngine {
public:
    using ADT::TIntPointContourEngine::CurveTo;
    using ADT::TIntPointContourEngine::LineTo;
    using ADT::TIntPointContourEngine::MoveTo;
    void MoveTo(const ADT::TIntPoint& p) override { calls.push_back("M " + Text(p)); }
    void LineTo(const ADT::TIntPoint& p) override { calls.push_back("L " + Text(p)); }
    void CurveTo(const ADT::TIntPoint& a, const ADT::TIntPoint& b, const ADT::TIntPoint& p) override {
        calls.push_back("C " + Text(a) + " " + Text(b) + " " + Text(p));
    }
    void Close() override { calls.push_back("Z"); }
    void EndOpen() override { calls.push_back("E"); }
    std::vector<std::string> calls;

private:
    static std::string Text(const ADT::TIntPoint& p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
};

}  // namespace kvelobjtest
