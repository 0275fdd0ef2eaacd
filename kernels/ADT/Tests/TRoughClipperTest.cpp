// The rough clipper: inside contours unchanged, contours around the box
// becoming its corners in the same turning direction, contours beside it
// vanishing, clamped axis-parallel exits and dropped tags.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TException.h"
#include "TRoughClipper.h"

namespace {

using ADT::TIntBox;
using ADT::TIntPoint;

class RCRecorder : public ADT::TIntPointContourEngine {
public:
    using ADT::TIntPointContourEngine::CurveTo;
    using ADT::TIntPointContourEngine::LineTo;
    using ADT::TIntPointContourEngine::MoveTo;
    using ADT::TIntPointContourEngine::SetDirection;

    void SetOpen(bool flag) override { Add(std::string("O") + (flag ? "1" : "0")); }
    void EndOpen() override { Add("E"); }
    void Close() override { Add("Z"); }
    void SetSegmentTag(int32_t tag, bool flag) override { Add("T" + std::to_string(tag) + (flag ? ",1" : ",0")); }
    void MoveTo(const TIntPoint& p) override { Add("M" + Pt(p)); }
    void LineTo(const TIntPoint& p) override { Add("L" + Pt(p)); }
    void SetDirection(const TIntPoint& v) override { Add("D" + Pt(v)); }
    void CurveTo(const TIntPoint& a, const TIntPoint& b, const TIntPoint& p) override {
        Add("C" + Pt(a) + ";" + Pt(b) + ";" + Pt(p));
    }
    std::string text;

private:
    static std::string Pt(const TIntPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    void Add(const std::string& s) { text += (text.empty() ? "" : " ") + s; }
};

TIntPoint RCP(int32_t x, int32_t y) {
    TIntPoint p;
    p.x = x;
    p.y = y;
    return p;
}

TIntBox Box10() {
    TIntBox b;
    b.xMin = 0;
    b.xMax = 10;
    b.yMin = 0;
    b.yMax = 10;
    return b;
}

// A closed polygon through the clipper over the box (0..10, 0..10).
std::string ClipPolygon(const std::vector<TIntPoint>& points, bool withBox = true) {
    RCRecorder r;
    const TIntBox b = Box10();
    ADT::TRoughClipper c(&r, withBox ? &b : nullptr);
    c.MoveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i) c.LineTo(points[i]);
    c.Close();
    return r.text;
}

TEST(TRoughClipperTest, RegionCodes) {
    RCRecorder r;
    ADT::TRoughClipper c(&r, Box10());
    EXPECT_EQ(c.Region(RCP(0, 10)), 0);
    EXPECT_EQ(c.Region(RCP(5, -1)), 1);
    EXPECT_EQ(c.Region(RCP(5, 11)), 2);
    EXPECT_EQ(c.Region(RCP(-1, 5)), 4);
    EXPECT_EQ(c.Region(RCP(11, 5)), 8);
    EXPECT_EQ(c.Region(RCP(11, 11)), 10);
    EXPECT_EQ(c.Region(RCP(-1, -1)), 5);
    EXPECT_THROW(ADT::TRoughClipper(nullptr, Box10()), ADT::TAccessException);
    EXPECT_THROW(ADT::TRoughClipper(&r, Box10(), 0), ADT::TAccessException);
}

TEST(TRoughClipperTest, PolygonCases) {
    struct Case {
        const char* name;
        std::vector<TIntPoint> points;
        const char* expected;
    };
    const Case cases[] = {
        {"inside", {RCP(1, 1), RCP(9, 1), RCP(9, 9), RCP(1, 9)}, "O0 M1,1 L9,1 L9,9 L1,9 L1,1 Z"},
        // Clockwise through above, right, below and left.
        {"around clockwise", {RCP(-5, 15), RCP(15, 15), RCP(15, -5), RCP(-5, -5)}, "O0 M10,10 L10,0 L0,0 L0,10 Z"},
        {"around counter-clockwise",
         {RCP(-5, -5), RCP(15, -5), RCP(15, 15), RCP(-5, 15)},
         "O0 M10,0 L10,10 L0,10 L0,0 Z"},
        {"beside the box", {RCP(20, 1), RCP(30, 1), RCP(30, 9), RCP(20, 9)}, ""},
        {"above, spanning", {RCP(-5, 20), RCP(15, 20), RCP(15, 30), RCP(-5, 30)}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ClipPolygon(c.points), c.expected) << c.name;
    EXPECT_EQ(ClipPolygon(cases[1].points, false), "M-5,15 L15,15 L15,-5 L-5,-5 Z");
}

TEST(TRoughClipperTest, HorizontalExitClampsDiagonalKeepsEnd) {
    RCRecorder r;
    ADT::TRoughClipper c(&r, Box10());
    c.SetOpen(true);
    c.MoveTo(RCP(5, 5));
    c.LineTo(RCP(50, 5));
    c.EndOpen();
    EXPECT_EQ(r.text, "O1 M5,5 L10,5 E");

    RCRecorder s;
    ADT::TRoughClipper d(&s, Box10());
    d.SetOpen(true);
    d.MoveTo(RCP(5, 5));
    d.LineTo(RCP(50, 7));
    d.EndOpen();
    EXPECT_EQ(s.text, "O1 M5,5 L50,7 E");
}

TEST(TRoughClipperTest, TagOfDroppedSegmentIsNotSent) {
    RCRecorder r;
    ADT::TRoughClipper c(&r, Box10());
    c.SetOpen(true);
    c.MoveTo(RCP(5, 5));
    c.SetSegmentTag(3, false);
    c.LineTo(RCP(6, 6));
    c.LineTo(RCP(20, 30));
    c.SetSegmentTag(4, false);
    c.LineTo(RCP(40, 30));
    c.SetDirection(RCP(1, 0));
    c.LineTo(RCP(7, 7));
    c.SetDirection(RCP(0, 1));
    c.EndOpen();
    // The tag of (20, 30) -> (40, 30) goes with its dropped segment; the
    // direction is passed only at the inside point.
    EXPECT_EQ(r.text, "O1 M5,5 T3,0 L6,6 L20,30 L40,30 L7,7 D0,1 E");
}

TEST(TRoughClipperTest, CurvesPassOrDrop) {
    RCRecorder r;
    ADT::TRoughClipper c(&r, Box10());
    c.MoveTo(RCP(5, 5));
    c.CurveTo(RCP(5, 20), RCP(20, 20), RCP(20, 5));
    c.SetSegmentTag(9, true);
    c.CurveTo(RCP(30, 5), RCP(30, 8), RCP(40, 8));
    c.Close();
    EXPECT_EQ(r.text, "O0 M5,5 C5,20;20,20;20,5 L40,8 L5,5 Z");
}

}  // namespace
