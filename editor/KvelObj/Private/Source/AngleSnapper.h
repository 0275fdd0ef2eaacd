#pragma once
// Snapping a point that turns about a centre to preferred directions, and
// the rotated rectangle that results when one is transformed.
#include <boost/function.hpp>

#include <cstdint>
#include <vector>

#include "Geometry.h"
#include "RotatedRectangle.h"

namespace KvelObj {

struct AngleSnapResult {
    double angle = 0;
    Point point;
};

class AngleSnapper {
public:
    using DistanceFunction = boost::function<int32_t(const Point&, const Point&)>;
    // At most this many angles in one call.
    static constexpr int64_t kMaxAngles = int64_t(1) << 20;

    explicit AngleSnapper(const Point& centre) : fCentre(centre) {}

    // start, start + step, ... below start + 2 pi, each reduced into
    // [0, 2 pi), after those already there. std::invalid_argument, adding
    // nothing, for a start that is not finite, a step that is not finite and
    // positive, or one that would add more than kMaxAngles.
    void AddAngles(double start, double step);
    // The nearest direction's point when it lies within the tolerance
    // (strictly), else the point unchanged with its own angle. An empty
    // distance function raises boost::bad_function_call.
    AngleSnapResult Snap(const Point& p, const CoordinateBase<PelmoraCoordinateSystem>& tolerance,
                         const DistanceFunction& distance = DistanceFunction(&Distance)) const;

    const std::vector<double>& GetAngles() const { return fAngles; }
    const Point& GetCentre() const { return fCentre; }

private:
    std::vector<double> fAngles;
    Point fCentre;
};

RotatedRectangle TransformRotatedRectangle(const RotatedRectangle& r, const Transformation& t);

}  // namespace KvelObj
