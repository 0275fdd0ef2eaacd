#pragma once
// Offsets the contours drawn into it to their left side, right side or
// both, joining segments and capping open ends, and draws the raw outlines
// (they may fold over where a concave part is offset) into an output
// engine. Left is the side of the left normal (-dy, dx) of the direction of
// travel.
#include <cstdint>
#include <memory>

#include "TContourEngine.h"
#include "TList.h"

namespace Offset {

using ADT::TDoublePoint;

// Passed as a cap direction, its address means "no direction given".
extern const TDoublePoint NoDirection;

class TDistanceFunction {
public:
    virtual ~TDistanceFunction();
    virtual double Distance(const TDoublePoint& p) const = 0;
};

struct TDistanceRecord {
    explicit TDistanceRecord(double value = 1.0) : nominal(value), start(value), end(value) {}
    double nominal;
    double start;
    double end;
    const TDistanceFunction* function = nullptr;
};

bool DoublePointsEqual(const TDoublePoint& a, const TDoublePoint& b);

struct TCubic {
    TCubic(const TDoublePoint& a, const TDoublePoint& b, const TDoublePoint& c, const TDoublePoint& d)
        : p0(a), p1(b), p2(c), p3(d) {}
    // Unit directions at the ends; (1, 0) for a curve collapsed to a point.
    TDoublePoint StartTangent() const;
    TDoublePoint EndTangent() const;
    TDoublePoint p0, p1, p2, p3;
};

struct TPointNode {
    enum Kind : int32_t { kOrdinary = 0, kInnerVertex = 1, kAnchor = 2 };
    TDoublePoint point;
    int32_t kind = kOrdinary;
};
using TPointList = ADT::TDList<TPointNode>;

struct TEndRecord {
    int32_t cap = 2;
    int32_t side = 0;
    TDoublePoint cut;
};

class TEngine : public ADT::TDoublePointContourEngine {
public:
    using ADT::TDoublePointContourEngine::CurveTo;
    using ADT::TDoublePointContourEngine::LineTo;
    using ADT::TDoublePointContourEngine::MoveTo;
    using ADT::TDoublePointContourEngine::SetDirection;

    enum Join : int32_t { kRound = 0, kMiter = 1, kBevel = 2, kClippedMiter = 3 };
    enum Cap : int32_t { kRoundCap = 0, kSquareCap = 1, kButtCap = 2, kCutCap = 3 };
    // An arc takes at most this many steps for a full turn, however large
    // its radius is against the tolerance.
    static constexpr int32_t kMaxArcSteps = 1 << 16;
    // Distances beyond this size are refused: their outlines leave every
    // coordinate range the engines behind work in.
    static constexpr double kMaxDistance = 1e12;

    // TAccessException for a null output.
    explicit TEngine(ADT::TContourEngine* output);
    ~TEngine() override;

    // 0 both sides, 1 left and the input, 2 right and the input, 3 left
    // only, 4 right only; TAccessException for another mode.
    void SetMode(uint32_t mode);
    // TAccessException for a distance that is not finite or beyond
    // kMaxDistance.
    void SetDistance(double distance);
    // TAccessException for a tolerance that is not a positive finite number.
    void SetTolerance(double tolerance);
    void SetJoin(int32_t style, double limit);
    void SetStartCap(int32_t style, const TDoublePoint* direction, double limit);
    void SetEndCap(int32_t style, const TDoublePoint* direction, double limit);
    void SetCaps(int32_t style, const TDoublePoint* direction, double limit);
    void SetDistanceFunction(const TDistanceFunction* function) { fActive->function = function; }

    void EndOpen() override;
    void Close() override;
    void MoveTo(const TDoublePoint& p) override;
    void LineTo(const TDoublePoint& p) override;
    void SetDirection(const TDoublePoint& v) override;
    void CurveTo(const TDoublePoint& c1, const TDoublePoint& c2, const TDoublePoint& p) override;

    uint32_t sidesMode = 0;
    int32_t joinStyle = kRound;
    int32_t startCapStyle = kRoundCap;
    int32_t endCapStyle = kRoundCap;
    double miterLimit = 4.0;
    double tolerance = 1.0;
    // Inner-corner loops are removed before output when above 0.
    int32_t postPass = 0;
    TDoublePoint startCapDirection{1, 0};
    TDoublePoint endCapDirection{1, 0};
    double startCapLimit = 4.0;
    double endCapLimit = 4.0;
    TEndRecord ends[4];  // left start, left end, right start, right end

    TPointList* Left() const { return fLeft.get(); }
    TPointList* Right() const { return fRight.get(); }
    TPointList* Input() const { return fInput.get(); }

private:
    void Segment(const TDoublePoint& p, const TDoublePoint& n, bool advance);
    void JoinAt(TPointList* list, int32_t side, const TDoublePoint& p, const TDoublePoint& q1,
                const TDoublePoint& q2, int32_t style, double d);
    void Arc(TPointList* list, const TDoublePoint& o, const TDoublePoint& a, const TDoublePoint& b, double r,
             bool clockwise, bool atTail);
    void Cap(TPointList* list, int32_t end, const TDoublePoint& p, const TDoublePoint& n, bool atTail);
    void Trim(TPointList* list, int32_t end, bool atTail, double limit);
    void InputEnds();
    void CleanUp(TPointList* list);
    void Dot();
    void Draw(bool closed);
    void DrawList(TPointList* list, TPointList* nextList, bool& started, bool whole);
    void EndContour();
    double DistanceAt(const TDoublePoint& p, double stored) const;

    TDistanceRecord fRecord;
    TDistanceRecord* fActive;
    ADT::TContourEngine* fOutput;
    int32_t fVertexJoin = kRound;
    int32_t fStartJoin = kRound;
    TDoublePoint fCurrent;
    TDoublePoint fStart;
    TDoublePoint fLastNormal;
    TDoublePoint fFirstNormal;
    std::unique_ptr<TPointList> fLeft;
    std::unique_ptr<TPointList> fRight;
    std::unique_ptr<TPointList> fInput;
    bool fInside = false;
    bool fNoDrawing = false;
    bool fNoSegment = false;
};

}  // namespace Offset
