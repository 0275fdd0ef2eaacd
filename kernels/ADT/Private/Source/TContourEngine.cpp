/*
 * Supplies the shared plumbing of the drawing-call stream: default handlers, conversion between
 * the coordinate forms, and three engines that measure, transform or flatten what passes through.
 * In each coordinate base the converting overloads end in one owned form, which a derived engine
 * overrides to receive every call. The three engines then forward to their next engine, which must
 * outlive them. Scale is not passed along the chain, so engines that exchange integers and doubles
 * need matching scales to keep coordinates the same.
 */
#include "TContourEngine.h"

#include "TException.h"

namespace ADT {

TVectorContourEngine::~TVectorContourEngine() = default;
// Engines that override this call it as well, so that IsOpen answers for them too.
void TVectorContourEngine::SetOpen(bool flag) { open = flag ? 1 : 0; }
void TVectorContourEngine::EndOpen() {}
void TVectorContourEngine::Close() {}
// An engine that does not override this swallows the tag. TContourTransformer relies on that to
// drop tags.
void TVectorContourEngine::SetSegmentTag(int32_t, bool) {}
// Directions are optional: unless an engine overrides its owned form, the converted call ends in
// one of these empty bodies.
void TVectorContourEngine::SetDirection(double, double) {}
void TVectorContourEngine::SetDirection(int32_t, int32_t) {}
void TVectorContourEngine::SetDirection(const TDoublePoint&) {}
void TVectorContourEngine::SetDirection(const TIntPoint&) {}
bool TVectorContourEngine::IsOpen() const { return open != 0; }

TIntPoint TVectorContourEngine::ToInt(double x, double y) const {
    TIntPoint p;
    p.x = RoundToGridEven(x * scale);
    p.y = RoundToGridEven(y * scale);
    return p;
}

// Scale is a double, so the division keeps fractions: 3 at a scale of 2 gives 1.5.
TDoublePoint TVectorContourEngine::ToDouble(int32_t x, int32_t y) const { return TDoublePoint{x / scale, y / scale}; }

namespace {

// Wrapping the pair in a point selects the point overload; passing the two integers on would call
// the same overload again without end.
TIntPoint TCEPoint(int32_t x, int32_t y) {
    TIntPoint p;
    p.x = x;
    p.y = y;
    return p;
}

}  // namespace

// Integer-point base.
void TIntPointContourEngine::MoveTo(double x, double y) { MoveTo(ToInt(x, y)); }
// Integers are already in grid units, so they are packed without scaling or rounding.
void TIntPointContourEngine::MoveTo(int32_t x, int32_t y) { MoveTo(TCEPoint(x, y)); }
void TIntPointContourEngine::MoveTo(const TDoublePoint& p) { MoveTo(ToInt(p.x, p.y)); }
void TIntPointContourEngine::LineTo(double x, double y) { LineTo(ToInt(x, y)); }
void TIntPointContourEngine::LineTo(int32_t x, int32_t y) { LineTo(TCEPoint(x, y)); }
void TIntPointContourEngine::LineTo(const TDoublePoint& p) { LineTo(ToInt(p.x, p.y)); }
// A direction is scaled and rounded like a point: at a scale of 1000, (0.6, 0.8) becomes (600,
// 800).
void TIntPointContourEngine::SetDirection(double x, double y) { SetDirection(ToInt(x, y)); }
void TIntPointContourEngine::SetDirection(int32_t x, int32_t y) { SetDirection(TCEPoint(x, y)); }
void TIntPointContourEngine::SetDirection(const TDoublePoint& v) { SetDirection(ToInt(v.x, v.y)); }
void TIntPointContourEngine::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    // All three points are converted before the owned form is called, so a coordinate that cannot
    // be converted throws before the engine sees any of the curve.
    CurveTo(ToInt(x1, y1), ToInt(x2, y2), ToInt(x3, y3));
}
void TIntPointContourEngine::CurveTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    CurveTo(TCEPoint(x1, y1), TCEPoint(x2, y2), TCEPoint(x3, y3));
}
void TIntPointContourEngine::CurveTo(const TDoublePoint& c1, const TDoublePoint& c2, const TDoublePoint& p) {
    CurveTo(ToInt(c1.x, c1.y), ToInt(c2.x, c2.y), ToInt(p.x, p.y));
}

// Two-integer base.
void TIntContourEngine::MoveTo(double x, double y) { MoveTo(ToInt(x, y)); }
void TIntContourEngine::MoveTo(const TDoublePoint& p) { MoveTo(ToInt(p.x, p.y)); }
// Here the two-integer form is the owned one, so a point is unpacked unchanged, and doubles take
// two steps: ToInt, then this overload.
void TIntContourEngine::MoveTo(const TIntPoint& p) { MoveTo(p.x, p.y); }
void TIntContourEngine::LineTo(double x, double y) { LineTo(ToInt(x, y)); }
void TIntContourEngine::LineTo(const TDoublePoint& p) { LineTo(ToInt(p.x, p.y)); }
void TIntContourEngine::LineTo(const TIntPoint& p) { LineTo(p.x, p.y); }
void TIntContourEngine::SetDirection(double x, double y) { SetDirection(ToInt(x, y)); }
void TIntContourEngine::SetDirection(const TDoublePoint& v) { SetDirection(ToInt(v.x, v.y)); }
void TIntContourEngine::SetDirection(const TIntPoint& v) { SetDirection(v.x, v.y); }
void TIntContourEngine::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    CurveTo(ToInt(x1, y1), ToInt(x2, y2), ToInt(x3, y3));
}
void TIntContourEngine::CurveTo(const TDoublePoint& c1, const TDoublePoint& c2, const TDoublePoint& p) {
    CurveTo(ToInt(c1.x, c1.y), ToInt(c2.x, c2.y), ToInt(p.x, p.y));
}
void TIntContourEngine::CurveTo(const TIntPoint& c1, const TIntPoint& c2, const TIntPoint& p) {
    CurveTo(c1.x, c1.y, c2.x, c2.y, p.x, p.y);
}

// Double-point base.
void TDoublePointContourEngine::MoveTo(double x, double y) { MoveTo(TDoublePoint{x, y}); }
// Integers are divided by scale to return to double units, while plain doubles are wrapped as they
// are, with no rounding.
void TDoublePointContourEngine::MoveTo(int32_t x, int32_t y) { MoveTo(ToDouble(x, y)); }
void TDoublePointContourEngine::MoveTo(const TIntPoint& p) { MoveTo(ToDouble(p.x, p.y)); }
void TDoublePointContourEngine::LineTo(double x, double y) { LineTo(TDoublePoint{x, y}); }
void TDoublePointContourEngine::LineTo(int32_t x, int32_t y) { LineTo(ToDouble(x, y)); }
void TDoublePointContourEngine::LineTo(const TIntPoint& p) { LineTo(ToDouble(p.x, p.y)); }
void TDoublePointContourEngine::SetDirection(double x, double y) { SetDirection(TDoublePoint{x, y}); }
// The vector is divided by scale like a point, so it stays in the same units as the coordinates.
void TDoublePointContourEngine::SetDirection(int32_t x, int32_t y) { SetDirection(ToDouble(x, y)); }
void TDoublePointContourEngine::SetDirection(const TIntPoint& v) { SetDirection(ToDouble(v.x, v.y)); }
void TDoublePointContourEngine::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    CurveTo(TDoublePoint{x1, y1}, TDoublePoint{x2, y2}, TDoublePoint{x3, y3});
}
void TDoublePointContourEngine::CurveTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    CurveTo(ToDouble(x1, y1), ToDouble(x2, y2), ToDouble(x3, y3));
}
void TDoublePointContourEngine::CurveTo(const TIntPoint& c1, const TIntPoint& c2, const TIntPoint& p) {
    CurveTo(ToDouble(c1.x, c1.y), ToDouble(c2.x, c2.y), ToDouble(p.x, p.y));
}

// Integer-point base without curves.
void TIntPointVectorContourEngine::MoveTo(double x, double y) { MoveTo(ToInt(x, y)); }
// Same conversions as in TIntPointContourEngine, repeated because this base derives from the class
// without CurveTo.
void TIntPointVectorContourEngine::MoveTo(int32_t x, int32_t y) { MoveTo(TCEPoint(x, y)); }
void TIntPointVectorContourEngine::MoveTo(const TDoublePoint& p) { MoveTo(ToInt(p.x, p.y)); }
void TIntPointVectorContourEngine::LineTo(double x, double y) { LineTo(ToInt(x, y)); }
void TIntPointVectorContourEngine::LineTo(int32_t x, int32_t y) { LineTo(TCEPoint(x, y)); }
void TIntPointVectorContourEngine::LineTo(const TDoublePoint& p) { LineTo(ToInt(p.x, p.y)); }
void TIntPointVectorContourEngine::SetDirection(double x, double y) { SetDirection(ToInt(x, y)); }
void TIntPointVectorContourEngine::SetDirection(int32_t x, int32_t y) { SetDirection(TCEPoint(x, y)); }
void TIntPointVectorContourEngine::SetDirection(const TDoublePoint& v) { SetDirection(ToInt(v.x, v.y)); }

// Measuring engine.
TContourMeasureEngine::TContourMeasureEngine(TContourEngine* n) : next(n) {
    // Checked once here, so the forwarding methods use the pointer without a test.
    if (!next) ADT_THROW_ACCESS();
    // A maximum below its minimum marks the box as empty until the first point arrives.
    box.xMin = 0;
    box.xMax = -1;
    box.yMin = 0;
    box.yMax = -1;
}

void TContourMeasureEngine::Add(int32_t x, int32_t y) {
    // A box that is empty on either axis is started afresh even when hasBox is set, so the first
    // point never mixes with the 0 and -1 placeholders.
    if (!hasBox || box.xMax < box.xMin || box.yMax < box.yMin) {
        box.xMin = box.xMax = x;
        box.yMin = box.yMax = y;
        hasBox = 1;
        return;
    }
    // One branch per axis is enough: the minimum never exceeds the maximum here, so a value cannot
    // lie beyond both.
    if (x < box.xMin)
        box.xMin = x;
    else if (x > box.xMax)
        box.xMax = x;
    if (y < box.yMin)
        box.yMin = y;
    else if (y > box.yMax)
        box.yMax = y;
}

void TContourMeasureEngine::SetOpen(bool flag) {
    TIntContourEngine::SetOpen(flag);
    next->SetOpen(flag);
}
void TContourMeasureEngine::EndOpen() { next->EndOpen(); }
// The implied closing segment is not counted: a square sent as a move, three lines and Close gives
// 3 segments and 1 contour.
void TContourMeasureEngine::Close() { next->Close(); }
void TContourMeasureEngine::SetSegmentTag(int32_t tag, bool flag) { next->SetSegmentTag(tag, flag); }
void TContourMeasureEngine::MoveTo(int32_t x, int32_t y) {
    // The point is recorded before it is forwarded, so it stays counted if the next engine throws.
    Add(x, y);
    ++contours;
    next->MoveTo(x, y);
}
void TContourMeasureEngine::LineTo(int32_t x, int32_t y) {
    Add(x, y);
    ++segments;
    next->LineTo(x, y);
}
void TContourMeasureEngine::SetDirection(int32_t x, int32_t y) { next->SetDirection(x, y); }
void TContourMeasureEngine::CurveTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    // A cubic lies within the hull of its four points, so this box always contains it but can be
    // larger. For (0,0), (0,100), (100,100), (100,0) the curve peaks at y = 75, while the box
    // reaches 100.
    Add(x3, y3);
    Add(x1, y1);
    Add(x2, y2);
    ++segments;
    next->CurveTo(x1, y1, x2, y2, x3, y3);
}

bool TContourMeasureEngine::GetBox(TIntBox& out) const {
    if (!hasBox) {
        // The output is written in both cases, so a caller that ignores the result still gets a
        // defined, empty box.
        out.xMin = 0;
        out.xMax = -1;
        out.yMin = 0;
        out.yMax = -1;
        return false;
    }
    out = box;
    return true;
}

// Transformer.
TContourTransformer::TContourTransformer(TContourEngine* n, double tx_, double ty_, double a_, double b_, double c_,
                                         double d_)
    : tx(tx_), ty(ty_), a(a_), b(b_), c(c_), d(d_), next(n) {
    if (!next) ADT_THROW_ACCESS();
}

// With a = 0, b = 1, c = -1, d = 0 and tx = 10, ty = 0, the point (3, 4) turns a quarter and
// shifts to (6, 3). The result stays in doubles; rounding, if any, is left to an integer engine
// further on.
TDoublePoint TContourTransformer::Map(const TDoublePoint& p) const {
    return TDoublePoint{a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

void TContourTransformer::SetOpen(bool flag) {
    TDoublePointContourEngine::SetOpen(flag);
    next->SetOpen(flag);
}
void TContourTransformer::EndOpen() { next->EndOpen(); }
void TContourTransformer::Close() { next->Close(); }
void TContourTransformer::MoveTo(const TDoublePoint& p) { next->MoveTo(Map(p)); }
void TContourTransformer::LineTo(const TDoublePoint& p) { next->LineTo(Map(p)); }
void TContourTransformer::SetDirection(const TDoublePoint& v) {
    // Leaving out tx and ty keeps the result independent of position. The length is not
    // normalised, so a scaling matrix stretches the vector.
    next->SetDirection(TDoublePoint{a * v.x + c * v.y, b * v.x + d * v.y});
}
void TContourTransformer::CurveTo(const TDoublePoint& c1, const TDoublePoint& c2, const TDoublePoint& p) {
    // An affine map of the control points gives exactly the mapped curve, so no subdivision is
    // needed.
    next->CurveTo(Map(c1), Map(c2), Map(p));
}

// Curve stripper.
TCurveStripper::TCurveStripper(TVectorContourEngine* n) : next(n) {
    // The next engine can be one without CurveTo, since this class never sends it a curve.
    if (!next) ADT_THROW_ACCESS();
}

// Sends the held tag just ahead of the call that uses it, then clears it so that it applies once.
void TCurveStripper::FlushTag() {
    if (pending) next->SetSegmentTag(pendingTag, pendingFlag != 0);
    pending = 0;
}

void TCurveStripper::SetOpen(bool flag) {
    TIntPointContourEngine::SetOpen(flag);
    next->SetOpen(flag);
}
void TCurveStripper::EndOpen() {
    // A tag still held here belongs to the end of the contour, so it has to arrive before the call
    // that ends it.
    FlushTag();
    next->EndOpen();
}
void TCurveStripper::Close() {
    FlushTag();
    next->Close();
}
void TCurveStripper::SetSegmentTag(int32_t tag, bool flag) {
    // Nothing is forwarded yet, and a second tag before the next segment replaces the first.
    pendingTag = tag;
    pendingFlag = flag ? 1 : 0;
    pending = 1;
}
void TCurveStripper::MoveTo(const TIntPoint& p) {
    // A tag therefore has to be set after the move that starts its contour.
    pending = 0;
    next->MoveTo(p);
}
void TCurveStripper::LineTo(const TIntPoint& p) {
    FlushTag();
    next->LineTo(p);
}
// Passed on at once, so a direction sent between a tag and its line reaches the next engine before
// the tag.
void TCurveStripper::SetDirection(const TIntPoint& v) { next->SetDirection(v); }
void TCurveStripper::CurveTo(const TIntPoint&, const TIntPoint&, const TIntPoint& p) {
    // Without a held tag nothing is sent, as an untagged segment already has these defaults. The
    // control points are ignored here, but when given as doubles they have already been through
    // ToInt, so one out of range still throws.
    if (pending) next->SetSegmentTag(0, true);
    pending = 0;
    next->LineTo(p);
}

}  // namespace ADT
