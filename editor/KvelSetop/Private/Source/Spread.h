#pragma once
// Offset contours of database paths: one side of each contour moved by a
// distance (spreading and choking), both sides (stroke outlines, with caps
// on open paths), with line joins and a miter limit. The offset contours
// run through the vertices where an inner join folds back; the sweep's
// positive winding fill (CSprCallBack) removes those loops and the
// overlaps. Results are new sequences that belong to the caller.
#include <cstdint>
#include <map>
#include <utility>

#include "KvelDB.h"
#include "SetopCallBacks.h"

namespace KvelDB {
struct PathCursor;
}

namespace KvelSetop {

// Join styles and cap styles as the callers pass them.
enum : int32_t {
    kJoinRound = 1,
    kJoinBevel = 2,
    kJoinSquare = 3,
    kJoinMiterBevel = 4,
    kCapRound = 1,
    kCapSquare = 2,
    kCapButt = 3,
};

// Side modes: one side or the other, both, and the return walk along an
// open path's other side.
enum : int32_t {
    kSideFirst = 0,
    kSideSecond = 1,
    kSideBoth = 2,
    kSideReturn = 3,
};

// x' = m0·x + m1·y + m4, y' = m2·x + m3·y + m5 on (row, column).
struct SpreadTransformation {
    double m[6] = {1, 0, 0, 1, 0, 0};
};
using SpreadTransformations = std::map<const KvelDB::Path*, SpreadTransformation>;

// The tangents of the curves a polyline stands for, at its vertices where
// a curve ends (in) or starts (out), in the path's own direction as
// (row, column) vectors. Joins and caps there take them rather than the
// directions of the flattened pieces.
struct SpreadTangent {
    double inRow = 0, inColumn = 0, outRow = 0, outColumn = 0;
    bool in = false, out = false;
    // A vertex inside a curve: its pieces meet round.
    bool inside = false;
};
using SpreadTangentTable = std::map<std::pair<int32_t, int32_t>, SpreadTangent>;
using SpreadTangents = std::map<const KvelDB::Path*, SpreadTangentTable>;

class CSpread {
public:
    CSpread() = default;
    CSpread(const CSpread&) = delete;
    CSpread& operator=(const CSpread&) = delete;
    virtual ~CSpread();
    // One cubic record: start, two controls, end, each as (column, row).
    virtual void AddCurve(const double record[8]);

    // The cleaned offset of a path or a sequence of paths; none when it
    // cannot be made. When the attributes differ the input is replaced by a
    // copy carrying the new attribute (the reference then names it).
    KvelDB::Sequence* Spread(KvelDB::Object*& input, int16_t newAttribute, int16_t oldAttribute, int32_t sideMode,
                             int32_t firstDistance, int32_t secondDistance, int32_t joinStyle, int32_t capStyle,
                             double miterLimit, int32_t orientation, bool keepZeroOffsets, bool discardFailed,
                             const SpreadTransformations* transformations, const double* tolerance);

    // The raw offset contours of one path; none when the path cannot be
    // offset (a single point without round caps, join style 0 with an
    // unusable miter limit, no memory).
    KvelDB::Sequence* OffsetPath(const KvelDB::Path* path, int32_t distanceA, int32_t distanceB, int32_t sideMode,
                                 int32_t hole, int32_t orientation, int32_t capStyle);
    // The parity of the closed paths of the container around the path.
    bool IsNested(const KvelDB::List* container, const KvelDB::Path* path) const;
    // Every child whose orientation disagrees with its nesting and the hole
    // value is replaced by its reversed copy.
    void FixOrientation(KvelDB::List* container, int32_t hole);

    void SetJoin(int32_t joinStyle, double miterLimit) {
        fJoinStyle = joinStyle;
        fMiterLimit = miterLimit;
    }
    void SetTolerance(double tolerance) { fTolerance = tolerance; }
    // Tangents for the vertices of the paths named, kept by the caller
    // while it spreads them.
    void SetTangents(const SpreadTangents* tangents) { fTangents = tangents; }

private:
    class NestingGrid;
    bool IsNested(const NestingGrid& grid, const KvelDB::Path* path) const;
    KvelDB::Sequence* UniteByParts(KvelDB::Sequence* contours, bool discardFailed);
    struct Vec {
        double x = 0;
        double y = 0;
    };
    static Vec Add(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
    static Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
    static Vec Mul(double k, Vec a) { return {k * a.x, k * a.y}; }
    static double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

    void Walk(const KvelDB::Path* path, bool backward);
    Vec NormalOf(Vec t) const { return fSideMode == kSideFirst ? Vec{-t.y, t.x} : Vec{t.y, -t.x}; }
    void TurnToTangent(Vec p, double d, Vec chordNormal, Vec tangentNormal, Vec tangent);
    void TurnFromTangent(Vec p, double d, Vec tangentNormal, Vec chordNormal, Vec tangent);
    void EmitUnlessRepeated(Vec q);
    struct Given {
        Vec in, out;
        bool haveIn = false, haveOut = false, inside = false;
    };
    bool GivenTangents(int32_t x, int32_t y, bool backward, Given* given) const;
    void TakeTangents(int32_t x, int32_t y, bool backward);
    Vec KeptBetweenTangents(Vec chord) const;
    static bool CurveTangents(const KvelDB::PathCursor& cursor, int32_t fromX, int32_t fromY, int32_t cutX,
                              int32_t cutY, Vec* start, Vec* end);
    void AddVertex(int32_t x, int32_t y, int32_t code, bool noJoins);
    void OuterJoin(Vec p, Vec pn, Vec n, Vec tp, Vec t, double L, bool smooth);
    void InnerJoin(Vec p, Vec pn, Vec n, Vec tp);
    void InsideCurveJoin(Vec p, Vec n, Vec t, Vec tangentNormal);
    void Cap(Vec p);
    void Arc(Vec centre, Vec from, Vec to);
    void ArcPiece(Vec centre, Vec from, Vec to);
    void LoopCheck(Vec q);
    void EmitLoop();
    void JoinPoint(Vec q);
    void EmitPoint(Vec q);
    void MarkIfUnstorable(int32_t row, int32_t column);
    void EmitPoint(double x, double y) { EmitPoint(Vec{x, y}); }
    // The emitted (transformed when enabled) integer point.
    void Place(double x, double y, int32_t* row, int32_t* column) const;
    bool BeginContour();
    KvelDB::Sequence* SpreadPath(KvelDB::Path* path, int32_t sideMode, int32_t first, int32_t second, int32_t capStyle,
                                 int32_t orientation, bool keepZeroOffsets, bool discardFailed);
    KvelDB::Sequence* SpreadChild(const NestingGrid& input, KvelDB::Path* child, int32_t sideMode, int32_t first,
                                  int32_t second, int32_t capStyle, int32_t orientation, bool discardFailed);
    KvelDB::Sequence* OffsetPass(const KvelDB::Path* path, int32_t a, int32_t b, int32_t sideMode, int32_t hole,
                                 int32_t orientation, int32_t capStyle, int32_t passOrientation, bool discardFailed);

    KvelDB::Path* fContour = nullptr;
    double fMiterLimit = 4.0;
    int32_t fJoinStyle = kJoinSquare;
    double fDistance = 0;
    int32_t fSideMode = kSideFirst;
    int32_t fPrevX = 0, fPrevY = 0;
    int32_t fCurX = 0, fCurY = 0;
    Vec fTravel;
    Vec fNormalBefore;
    Vec fNormal;
    // Segments walked so far in this contour (the loop check needs two).
    int32_t fSegments = 0;
    int32_t fCount = 0;
    bool fOpen = false;
    int32_t fPrevCode = 0;
    Vec fLast;
    // Curve tangents at the current vertex (unit vectors in the walk's
    // direction): the end tangent of a curve arriving there, the start
    // tangent of one leaving it, and the first element's start tangent
    // (for the cap and the closing join). Joins and caps take these rather
    // than the directions of the flattened pieces.
    Vec fInTangent;
    Vec fOutTangent;
    Vec fStartTangent;
    bool fHaveIn = false;
    bool fHaveOut = false;
    bool fHaveStart = false;
    // The tangent the segment being added arrives along at its end, where
    // the path or the caller knows it.
    Vec fNextInTangent;
    bool fHaveNextIn = false;
    // Set while a join goes on from a point already emitted.
    bool fContinuing = false;
    bool fInsideCurve = false;
    // The start of the band of the piece in hand, where the last vertex
    // inside a curve hinged it: the path's point and its normal's end.
    bool fBandOpen = false;
    Vec fBandCentre;
    Vec fBandPoint;
    const SpreadTangents* fTangents = nullptr;
    const SpreadTangentTable* fTangentTable = nullptr;
    bool fEmitted = false;
    bool fUnstorable = false;
    bool fPendingLoop = false;
    // Half the stroke width, for caps.
    double fHalfWidth = 0;
    int32_t fCapStyleInUse = 0;
    const SpreadTransformations* fTransformations = nullptr;
    bool fTransformEnabled = false;
    SpreadTransformation fTransform;
    double fTolerance = 1.0;
    CSprCallBack fCallBack;
};

// The path moved inward by the distance (outward for a negative one):
// side 0, square joins, miter limit 4, tolerance 1. None for none.
KvelDB::Sequence* Spread(KvelDB::Object* path, int32_t distance);
// Deletes the path (and sets the reference to none) when it is narrower
// than the width everywhere: its inward offset by half the width is empty.
void RemoveThinPath(KvelDB::Object*& path, int32_t width);
// The raw two-sided offset contours of a path, or of the paths below a
// sequence, without the clean-up.
KvelDB::Sequence* OffsetOutlines(const KvelDB::Object* input, int32_t distance, int32_t joinStyle, int32_t capStyle,
                                 double miterLimit, double tolerance);

}  // namespace KvelSetop
