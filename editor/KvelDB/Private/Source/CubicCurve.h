#pragma once
// One cubic Bezier curve in double precision (P0 start, P1 and P2 control
// points, P3 end; first coordinate the row, second the column for curves
// of database paths) and what the geometry needs of it: comparison,
// evaluation, step counts, flattened walks, splitting, projection, cutting
// out a piece between two points, and the forward differences that the
// path cursors flatten with.
#include <cstdint>

#include "KvelDB.h"

namespace KvelDB {

struct CubicCurve {
    // P0, P1, P2, P3, each (first, second).
    double v[8];
    double First(int point) const { return v[2 * point]; }
    double Second(int point) const { return v[2 * point + 1]; }
};

struct CubicPoint {
    double first;
    double second;
};

// Forward-difference state: position and first, second and third
// differences, each (first, second).
struct DiffState {
    double v[8];
};

// The coefficients of a jump along a forward-difference walk.
struct DiffJump {
    double k[6];
};

// The largest step count any curve is given: at tolerance 1.0 no curve of
// the usable range needs more than about 25,000.
constexpr int32_t kMaxCurveSteps = 65536;

bool cubsame(const CubicCurve& a, const CubicCurve& b, bool reversed);
CubicPoint cubat(const CubicCurve& curve, double t);
// 0 for a tolerance that is not positive (or not a number): no count can
// be had; at most kMaxCurveSteps.
int32_t cubnsteps(const CubicCurve& curve, double tolerance);
using CubicWalkCallback = void (*)(void* data, double first, double second);
void cubwalk(const CubicCurve& curve, double tolerance, CubicWalkCallback callback, void* data);
void cubsplit(const CubicCurve& curve, double t, CubicCurve* left, CubicCurve* right);
// 10.0 when guarded and the step moves away from the point.
double cubnewton(const CubicCurve& curve, CubicPoint point, double t, bool guarded);
void cubsub(const CubicCurve& curve, int32_t q1Second, int32_t q1First, int32_t q2Second, int32_t q2First, double t1,
            double t2, CubicCurve* out);
void cubload(const DBPoint points[4], CubicCurve* out);
void fdsetup(const CubicCurve& curve, int32_t steps, DiffState* state);
DiffJump fdjumpby(double k);
DiffJump fdjumpbackby(double m);
void fdjump(const DiffJump& jump, DiffState* state);
void fdjumpback(const DiffJump& jump, DiffState* state);
// One step of the walk.
void fdstep(DiffState* state);

}  // namespace KvelDB
