#pragma once
// Outlines travel through the kernel as a stream of drawing calls: start a
// contour, draw lines and curves, end it. An engine consumes the stream or
// passes a changed stream on to the next engine it was built with; it does
// not own that engine. Every drawing call comes in four forms (two doubles,
// two integers, a double point, an integer point); a coordinate base owns
// one form and converts the others for it. Doubles become integers times
// `scale`, rounded to the nearest, ties to even (TAccessException for NaN,
// the infinities and values outside 32 bits); integers become doubles
// divided by `scale`.
#include <cstdint>

#include "TIntGeometry.h"
#include "TIntSegment.h"

namespace ADT {

class TVectorContourEngine {
public:
    TVectorContourEngine() = default;
    TVectorContourEngine(const TVectorContourEngine&) = delete;
    TVectorContourEngine& operator=(const TVectorContourEngine&) = delete;
    virtual ~TVectorContourEngine();

    // Whether the contour that follows is open.
    virtual void SetOpen(bool flag);
    virtual void EndOpen();
    // Ends a closed contour; the segment back to its start is implied.
    virtual void Close();
    // Attributes of the next segment only; a segment without one has tag 0
    // and flag true.
    virtual void SetSegmentTag(int32_t tag, bool flag);

    virtual void MoveTo(double x, double y) = 0;
    virtual void MoveTo(int32_t x, int32_t y) = 0;
    virtual void MoveTo(const TDoublePoint& p) = 0;
    virtual void MoveTo(const TIntPoint& p) = 0;

    virtual void LineTo(double x, double y) = 0;
    virtual void LineTo(int32_t x, int32_t y) = 0;
    virtual void LineTo(const TDoublePoint& p) = 0;
    virtual void LineTo(const TIntPoint& p) = 0;

    // A direction vector at the current point (no translation applies).
    virtual void SetDirection(double x, double y);
    virtual void SetDirection(int32_t x, int32_t y);
    virtual void SetDirection(const TDoublePoint& v);
    virtual void SetDirection(const TIntPoint& v);

    virtual bool IsOpen() const;

    // Integer units per double unit.
    double scale = 1;
    uint8_t open = 0;

protected:
    TIntPoint ToInt(double x, double y) const;
    TDoublePoint ToDouble(int32_t x, int32_t y) const;
};

class TContourEngine : public TVectorContourEngine {
public:
    using TVectorContourEngine::LineTo;
    using TVectorContourEngine::MoveTo;
    using TVectorContourEngine::SetDirection;

    // A cubic Bezier segment: two control points and the end point.
    virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) = 0;
    virtual void CurveTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) = 0;
    virtual void CurveTo(const TDoublePoint& c1, const TDoublePoint& c2, const TDoublePoint& p) = 0;
    virtual void CurveTo(const TIntPoint& c1, const TIntPoint& c2, const TIntPoint& p) = 0;
};

// Integer points are the owned form.
class TIntPointContourEngine : public TContourEngine {
public:
    using TContourEngine::CurveTo;
    using TContourEngine::LineTo;
    using TContourEngine::MoveTo;
    using TContourEngine::SetDirection;

    void MoveTo(double x, double y) override;
    void MoveTo(int32_t x, int32_t y) override;
    void MoveTo(const TDoublePoint& p) override;
    void LineTo(double x, double y) override;
    void LineTo(int32_t x, int32_t y) override;
    void LineTo(const TDoublePoint& p) override;
    void SetDirection(double x, double y) override;
    void SetDirection(int32_t x, int32_t y) override;
    void SetDirection(const TDoublePoint& v) override;
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) override;
    void CurveTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) override;
    void CurveTo(const TDoublePoint& c1, const TDoublePoint& c2, const TDoublePoint& p) override;
};

// Two integers are the owned form.
class TIntContourEngine : public TContourEngine {
public:
    using TContourEngine::CurveTo;
    using TContourEngine::LineTo;
    using TContourEngine::MoveTo;
    using TContourEngine::SetDirection;

    void MoveTo(double x, double y) override;
    void MoveTo(const TDoublePoint& p) override;
    void MoveTo(const TIntPoint& p) override;
    void LineTo(double x, double y) override;
    void LineTo(const TDoublePoint& p) override;
    void LineTo(const TIntPoint& p) override;
    void SetDirection(double x, double y) override;
    void SetDirection(const TDoublePoint& v) override;
    void SetDirection(const TIntPoint& v) override;
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) override;
    void CurveTo(const TDoublePoint& c1, const TDoublePoint& c2, const TDoublePoint& p) override;
    void CurveTo(const TIntPoint& c1, const TIntPoint& c2, const TIntPoint& p) override;
};

// Double points are the owned form.
class TDoublePointContourEngine : public TContourEngine {
public:
    using TContourEngine::CurveTo;
    using TContourEngine::LineTo;
    using TContourEngine::MoveTo;
    using TContourEngine::SetDirection;

    void MoveTo(double x, double y) override;
    void MoveTo(int32_t x, int32_t y) override;
    void MoveTo(const TIntPoint& p) override;
    void LineTo(double x, double y) override;
    void LineTo(int32_t x, int32_t y) override;
    void LineTo(const TIntPoint& p) override;
    void SetDirection(double x, double y) override;
    void SetDirection(int32_t x, int32_t y) override;
    void SetDirection(const TIntPoint& v) override;
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) override;
    void CurveTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) override;
    void CurveTo(const TIntPoint& c1, const TIntPoint& c2, const TIntPoint& p) override;
};

// Integer points, no curves.
class TIntPointVectorContourEngine : public TVectorContourEngine {
public:
    using TVectorContourEngine::LineTo;
    using TVectorContourEngine::MoveTo;
    using TVectorContourEngine::SetDirection;

    void MoveTo(double x, double y) override;
    void MoveTo(int32_t x, int32_t y) override;
    void MoveTo(const TDoublePoint& p) override;
    void LineTo(double x, double y) override;
    void LineTo(int32_t x, int32_t y) override;
    void LineTo(const TDoublePoint& p) override;
    void SetDirection(double x, double y) override;
    void SetDirection(int32_t x, int32_t y) override;
    void SetDirection(const TDoublePoint& v) override;
};

// Forwards everything unchanged and records the bounding box of every
// point it sees (control points included), and the contours and segments,
// over all contours until it is destroyed.
class TContourMeasureEngine : public TIntContourEngine {
public:
    using TIntContourEngine::CurveTo;
    using TIntContourEngine::LineTo;
    using TIntContourEngine::MoveTo;
    using TIntContourEngine::SetDirection;

    // TAccessException for a null next engine.
    explicit TContourMeasureEngine(TContourEngine* next);

    void SetOpen(bool flag) override;
    void EndOpen() override;
    void Close() override;
    void SetSegmentTag(int32_t tag, bool flag) override;
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void SetDirection(int32_t x, int32_t y) override;
    void CurveTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) override;

    // Whether a point was seen; the empty box (0, -1, 0, -1) when not.
    bool GetBox(TIntBox& out) const;

    TContourEngine* next;
    uint8_t hasBox = 0;
    TIntBox box;
    int32_t segments = 0;
    int32_t contours = 0;

private:
    void Add(int32_t x, int32_t y);
};

// Maps (x, y) to (a x + c y + tx, b x + d y + ty); direction vectors take
// the linear part only. Segment tags are dropped.
class TContourTransformer : public TDoublePointContourEngine {
public:
    using TDoublePointContourEngine::CurveTo;
    using TDoublePointContourEngine::LineTo;
    using TDoublePointContourEngine::MoveTo;
    using TDoublePointContourEngine::SetDirection;

    // TAccessException for a null next engine.
    TContourTransformer(TContourEngine* next, double tx, double ty, double a, double b, double c, double d);

    void SetOpen(bool flag) override;
    void EndOpen() override;
    void Close() override;
    void MoveTo(const TDoublePoint& p) override;
    void LineTo(const TDoublePoint& p) override;
    void SetDirection(const TDoublePoint& v) override;
    void CurveTo(const TDoublePoint& c1, const TDoublePoint& c2, const TDoublePoint& p) override;

    double tx, ty, a, b, c, d;
    TContourEngine* next;

private:
    TDoublePoint Map(const TDoublePoint& p) const;
};

// Replaces every curve by the line to its end point. A segment tag is held
// until the segment it belongs to is known: a line (or the end of the
// contour) takes it, a curve turns it into the default (0, true), a move
// drops it.
class TCurveStripper : public TIntPointContourEngine {
public:
    using TIntPointContourEngine::CurveTo;
    using TIntPointContourEngine::LineTo;
    using TIntPointContourEngine::MoveTo;
    using TIntPointContourEngine::SetDirection;

    // TAccessException for a null next engine.
    explicit TCurveStripper(TVectorContourEngine* next);

    void SetOpen(bool flag) override;
    void EndOpen() override;
    void Close() override;
    void SetSegmentTag(int32_t tag, bool flag) override;
    void MoveTo(const TIntPoint& p) override;
    void LineTo(const TIntPoint& p) override;
    void SetDirection(const TIntPoint& v) override;
    void CurveTo(const TIntPoint& c1, const TIntPoint& c2, const TIntPoint& p) override;

    TVectorContourEngine* next;
    int32_t pendingTag = 0;
    uint8_t pendingFlag = 1;
    uint8_t pending = 0;

private:
    void FlushTag();
};

}  // namespace ADT
