#pragma once
// Reading database paths point by point: a cursor over a whole path or one
// segment in either direction that cuts each cubic curve into straight
// pieces by forward differencing as it goes, the element cursor that hands
// curves out whole, and the point count that agrees with the cursor.
#include <cstdint>

#include "CubicCurve.h"
#include "KvelDB.h"

namespace KvelDB {

// The step count of a curve of four stored points (row words as stored):
// round(sqrt(sqrt(L) / x)) through the fast inverse square root. 0 for an x
// that is not positive (no count can be had), at most kMaxCurveSteps.
int32_t cubsteps(const DBPoint points[4], double x);

// Codes of pcnext.
enum : int32_t {
    kPointEnded = -1,
    kPointStored = 0,
    kPointCutFurther = 1,
    kPointCutFirst = 2,
    kPointCutLast = 3,
};

struct PathCursor {
    uint32_t mode = 0;
    int32_t heldRow = 0;
    int32_t heldColumn = 0;
    const PathSegment* firstSegment = nullptr;
    const PathSegment* segment = nullptr;
    int32_t index = 0;
    int32_t remaining = 0;
    int32_t steps = 0;
    DiffState differences{};
    double tolerance = 1.0;
    // The current curve, rows halved, in stored order.
    int32_t curve[8] = {};
    // Segment walks: 0 the leading joint point (backward), 1 the segment's
    // own points, 2 the trailing joint point.
    int32_t phase = 1;
    bool cutting = false;
    // The variant cursor's: the held point repeats the end of the curve
    // just handed out.
    bool repeatsEnd = false;
};

// The object is a path (its segments in turn) or one segment (with the
// joint points that belong to it). A start index of 0 or more is the n-th
// point counted forward as pcnext hands points out; at or past the path's
// count, or on a path without segments, the cursor is ended.
void pcstart(PathCursor& cursor, const Object* object, bool backward, int32_t start, double tolerance);
int32_t pcnext(PathCursor& cursor, int32_t* row, int32_t* column);
// 0 with a vertex (flag 0, the point in the end outputs) or a whole curve
// (flag 1: control points and end in reading order); -1 at the end.
int32_t pcelem(PathCursor& cursor, int32_t* flag, int32_t* row1, int32_t* column1, int32_t* row2, int32_t* column2,
               int32_t* row3, int32_t* column3);
void pctangent(const PathCursor& cursor, int32_t* row, int32_t* column);

// The number of points pcnext hands out for the whole path.
int64_t patcount(const Path* path, double tolerance);

// The set-operation engine's cursor: each curve yields n + 1 points (its
// start with code 2, n - 1 cut points, its end with code 3), a point shared
// by two curves twice, rounded with halves upwards. A curve without a step
// count (a tolerance that is not positive) is reported ("WAAAAAAY OFF....")
// and its far end handed out as a plain point.
using RecCursor = PathCursor;
void rcstart(RecCursor& cursor, const Object* object, bool backward, int32_t start, double tolerance);
int32_t rcnext(RecCursor& cursor, int32_t* row, int32_t* column);
// The current curve in reading order: start, controls, end.
void rccurve(const RecCursor& cursor, int32_t out[8]);
// The number of points rcnext hands out for the whole path.
int64_t patcountrc(const Path* path, double tolerance);

// The process-wide plain-vertex switch: rcnext then reports every point
// with code 0.
void setvtxmode(bool on);
bool vtxmode();

// A walk that goes round a path's C points (C = patcount at tolerance 1.0,
// less the closing point of a closed path) over and over.
struct PathWalker {
    PathCursor cursor;
    const Path* path = nullptr;
    bool backward = false;
    bool skipRepeats = false;
    bool stopAtEnd = false;
    int32_t count = 0;
    int32_t number = 0;
    bool handedOut = false;
    int32_t lastRow = 0;
    int32_t lastColumn = 0;
};
void pwstart(PathWalker& walker, const Path* path, bool backward, int32_t start, bool skipRepeats, bool stopAtEnd);
// The number of the point handed out; out of range, without a point, past
// the end of a walker that stops there.
int32_t pwnext(PathWalker& walker, int32_t* row, int32_t* column, int32_t* code);

}  // namespace KvelDB
