// Paths and their sub-paths: construction, boxes, painting mode, shared
// states, copies, visits and the hairline hit test.
#include "GOPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "GException.h"
#include "GOCloneStrategyShallow.h"
#include "GOColorState.h"
#include "GOGraphicsState.h"
#include "GOLineState.h"
#include "GOMatrixState.h"
#include "GOPageContent.h"
#include "GOProcessingStrategy.h"
#include "GOSubPath.h"
#include "GOSubPathEditable.h"
#include "GQuad.h"
#include "ObjectModelTestSupport.h"

namespace {

typedef GPointBase<double> PathTestPoint;
typedef GRectBase<double> PathTestRect;

// A sub-path whose commands a test writes byte by byte.
class PathTestRawSubPath : public GOSubPath {
public:
    // Goes past the drawing operations, so a test can store unknown codes and commands cut short
    // that those would not write.
    void SetRaw(const GBuffer& data) { SetPathData(data); }
};

GBuffer PathTestBytes(std::initializer_list<uint8_t> bytes) {
    GBuffer out;
    for (uint8_t b : bytes) out.AppendByte(b);
    return out;
}

// Appends the eight bytes of the double as they lie in memory, the form of an operand behind its
// command byte.
void PathTestAppendDouble(GBuffer& out, double value) {
    uint8_t bytes[8];
    std::memcpy(bytes, &value, 8);
    out.Append(bytes, 8);
}

// The commands of a sub-path as text: "m 0 0 l 10 0 h".
std::string PathTestCommands(const GBuffer& data) {
    // Indexed by the command byte: 1 is a move, 3 a line, 7 a close. The raw bytes in the tests
    // below use the same codes. A kind above 7 would read past this table.
    static const char* const names[] = {"?", "m", "re", "l", "c", "v", "y", "h"};
    std::string out;
    GPathBuffer::Iterator it(data);
    while (it.Next()) {
        if (!out.empty()) out += " ";
        out += names[it.Kind()];
        for (int32_t i = 0; i < it.OperandCount(); ++i) {
            char number[32];
            // %g drops trailing zeros, so 10.0 prints as "10", and infinity prints as "inf".
            std::snprintf(number, sizeof number, " %g", it.Operand(i));
            out += number;
        }
    }
    return out;
}

// Two nodes, one contour, left open. The sub-path is new, and the callers pass it on to a path.
GOSubPath* PathTestLine(double x0, double y0, double x1, double y1) {
    GOSubPath* sub = new GOSubPath();
    sub->MoveTo(PathTestPoint(x0, y0));
    sub->LineTo(PathTestPoint(x1, y1));
    return sub;
}

// A tolerance of 0 asks for exact equality on all four edges.
void PathTestExpectBox(const PathTestRect& box, double l, double b, double r, double t, double tolerance,
                       const std::string& name) {
    EXPECT_NEAR(box.left, l, tolerance) << name;
    EXPECT_NEAR(box.bottom, b, tolerance) << name;
    EXPECT_NEAR(box.right, r, tolerance) << name;
    EXPECT_NEAR(box.top, t, tolerance) << name;
}

// Walks the sub-paths and the path; may delete what it visits.
class PathTestVisitor : public omtest::TraceVisitor {
public:
    // The strategy names the sub-path kind, and the walk gets it through GetProcessingStrategy.
    PathTestVisitor() { strategy.AddTypes(GOTypeSet(GOSubPath::kKind)); }
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    void VisitSubPath(GOSubPath* sub) override {
        // Noted before any deletion. Afterwards these pointers may be compared but not followed.
        visited.push_back(sub);
        // Deletion goes through the owner, so the entry leaves the path's table along with the
        // object, in the middle of the walk.
        if (deleteVisited) sub->GetOwner()->DeleteSubPath(sub);
        if (deletePath) {
            GOPath* path = deletePath;
            // Cleared first, so the path is deleted at one visit and not again at a later one.
            deletePath = nullptr;
            delete path;
        }
    }
    // The log tells whether the walk got as far as the path itself, which comes after its
    // sub-paths.
    void VisitPath(GOPath*) override { log.push_back("VisitPath"); }

    GOProcessingStrategyDefault strategy;
    std::vector<GOSubPath*> visited;
    bool deleteVisited = false;
    GOPath* deletePath = nullptr;
};

TEST(GOPathTest, AnEmptyPathHasNoBoxNoNodesAndIsHitByNothing) {
    GOPath path;
    // Starts with an area, so an empty box afterwards shows that the call has overwritten it.
    PathTestRect box(1, 2, 3, 4);
    path.GetBoundingBox(box);
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_EQ(path.GetNodeCount(), 0);
    EXPECT_EQ(path.GetSubPathCount(), 0);
    // The regions include one around the origin and a huge one: an empty path must not pass for a
    // point at (0, 0).
    for (const PathTestRect& region : {PathTestRect(-1, -1, 1, 1), PathTestRect(-1e6, -1e6, 1e6, 1e6),
                                       PathTestRect(5, 5, 6, 6)}) {
        EXPECT_FALSE(path.IntersectsQuad(GQuad(region)));
        EXPECT_FALSE(path.IntersectsQuadExactly(GQuad(region)));
    }
    // A sub-path without commands adds nothing.
    path.AppendSubPath(new GOSubPath());
    path.GetBoundingBox(box);
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_FALSE(path.IntersectsQuad(GQuad(PathTestRect(-1, -1, 1, 1))));
}

TEST(GOPathTest, SubPathBoxes) {
    struct Case {
        const char* name;
        const char* commands;  // as PathTestCommands writes them
        bool stroked;
        double width;
        GMatrixBase<double> matrix;
        // In page space, with the matrix and the stroke already taken in. The sub-path and the
        // path holding it must both report this box.
        double l, b, r, t;
        double tolerance;  // a contour from (0, 0) starts as the tiny square around it
    };
    const GMatrixBase<double> identity;
    // Just above the 1.6e-8 by which the tiny square around a starting point can push an edge
    // outwards.
    const double kOrigin = 2e-8;
    // The curve boxes follow the curve and not its control points. With both inner controls at
    // height 10 the top is 7.5, at t = 1/2. For v the first control lies on the start, so y = 30
    // (1 - t) t^2, highest at t = 2/3 with 40/9; y is the mirror image, with its top at t = 1/3.
    // Under the matrix, x from 5 to 25 becomes 2 * 5 + 10 = 20 to 2 * 25 + 10 = 60.
    const Case cases[] = {
        {"no commands", "", false, 1, identity, 0, 0, 0, 0, 0},
        {"a move to the origin", "m 0 0", false, 1, identity, -1.6e-8, -1.6e-8, 1.6e-8, 1.6e-8, 1e-12},
        {"a curve within its control points", "m 0 0 c 0 10 10 10 10 0", false, 1, identity, 0, 0, 10, 7.5, kOrigin},
        {"a v curve", "m 0 0 v 10 10 10 0", false, 1, identity, 0, 0, 10, 40.0 / 9, kOrigin},
        {"a y curve", "m 0 0 y 0 10 10 0", false, 1, identity, 0, 0, 10, 40.0 / 9, kOrigin},
        {"a line, unstroked", "m 0 0 l 10 0", false, 4, identity, 0, 0, 10, 0, kOrigin},
        {"a line stroked 4 wide, butt caps", "m 0 0 l 10 0", true, 4, identity, 0, -2, 10, 2, kOrigin},
        {"a rectangle", "re 5 5 20 10", false, 1, identity, 5, 5, 25, 15, 0},
        {"a rectangle under a matrix", "re 5 5 20 10", false, 1, GMatrixBase<double>(2, 0, 0, 1, 10, 0), 20, 5, 60,
         15, 0},
        {"a curve after a close starts at the contour's start", "m 0 0 l 10 0 l 10 10 h c 0 -10 -10 -10 -10 0", false,
         1, identity, -10, -7.5, 10, 10, kOrigin},
    };
    for (const Case& c : cases) {
        GOPath path;
        GOSubPath* sub = new GOSubPath();
        // Build the commands through the sub-path's own operations.
        std::vector<std::string> tokens;
        {
            std::string token;
            // The loop has no condition of its own: the ending zero must first finish the last
            // word, and then leaves the loop. An empty text gives no words.
            for (const char* p = c.commands;; ++p) {
                if (*p == ' ' || *p == 0) {
                    if (!token.empty()) tokens.push_back(token);
                    token.clear();
                    if (*p == 0) break;
                } else {
                    token += *p;
                }
            }
        }
        for (size_t i = 0; i < tokens.size();) {
            const std::string op = tokens[i++];
            auto num = [&] { return std::stod(tokens[i++]); };
            auto pt = [&] {
                // x is read into a local first. With both calls in one argument list the compiler
                // could take y before x.
                const double x = num();
                return PathTestPoint(x, num());
            };
            if (op == "m") {
                sub->MoveTo(pt());
            } else if (op == "l") {
                sub->LineTo(pt());
            } else if (op == "c") {
                const PathTestPoint p1 = pt(), p2 = pt(), p3 = pt();
                sub->CurveTo(p1, p2, p3);
            } else if (op == "v") {
                const PathTestPoint p2 = pt(), p3 = pt();
                sub->CurveToV(p2, p3);
            } else if (op == "y") {
                const PathTestPoint p1 = pt(), p3 = pt();
                sub->CurveToY(p1, p3);
            } else if (op == "re") {
                const PathTestPoint o = pt(), s = pt();
                sub->SetRectangle(o, s);
            } else if (op == "h") {
                sub->Close();
            }
        }
        // Makes sure that the sub-path holds just the commands of the case before its box is
        // judged.
        EXPECT_EQ(PathTestCommands(sub->GetPathData()), c.commands) << c.name;
        // From here the path owns the sub-path. The painting is set afterwards, and the sub-path's
        // own box must follow it too.
        path.AppendSubPath(sub);
        path.SetStroked(c.stroked);
        path.SetLineWidth(c.width);
        path.SetMatrix(c.matrix);
        PathTestRect box;
        sub->GetBoundingBox(box);
        PathTestExpectBox(box, c.l, c.b, c.r, c.t, c.tolerance, c.name);
        path.GetBoundingBox(box);
        PathTestExpectBox(box, c.l, c.b, c.r, c.t, c.tolerance, std::string(c.name) + " (path)");
    }
}

TEST(GOPathTest, ThePathBoxMergesTheSubPathBoxesAndFollowsItsChanges) {
    GOPath path;
    GOSubPath* first = new GOSubPath();
    // The second point is a size and not a corner: this rectangle runs from 10 to 15 both ways,
    // and the merged box with the one below from 0 to 15.
    first->SetRectangle(PathTestPoint(10, 10), PathTestPoint(5, 5));
    GOSubPath* second = new GOSubPath();
    second->SetRectangle(PathTestPoint(0, 0), PathTestPoint(5, 5));
    path.AppendSubPath(first);
    path.AppendSubPath(second);
    PathTestRect box;
    path.GetBoundingBox(box);
    PathTestExpectBox(box, 0, 0, 15, 15, 0, "two rectangles");
    // The cached boxes go with a change of the matrix, the width and the painting.
    path.SetMatrix(GMatrixBase<double>(1, 0, 0, 1, 100, 0));
    path.GetBoundingBox(box);
    PathTestExpectBox(box, 100, 0, 115, 15, 0, "moved");
    path.SetStroked(true);
    path.SetLineWidth(2);
    path.GetBoundingBox(box);
    // A width of 2 adds 1 on every side: 100 - 1 = 99 and 115 + 1 = 116.
    PathTestExpectBox(box, 99, -1, 116, 16, 1e-9, "stroked");
    // This change comes in through the sub-path and not the path, and must still drop the box the
    // path has cached.
    first->LineTo(PathTestPoint(50, 50));
    path.GetBoundingBox(box);
    EXPECT_GT(box.top, 50);
}

TEST(GOPathTest, SubPathCommandsAndTheirReaders) {
    GOSubPath sub;
    sub.MoveTo(PathTestPoint(0, 0));
    sub.LineTo(PathTestPoint(10, 0));
    sub.LineTo(PathTestPoint(10, 10));
    sub.Close();
    // A move or a line takes one command byte and two doubles, 17 bytes; a close is the command
    // byte alone.
    EXPECT_EQ(sub.GetPathData().Length(), 17 + 17 + 17 + 1);
    EXPECT_EQ(sub.GetNodeCount(), 3);
    EXPECT_TRUE(sub.IsClosed());
    // Set to another point first, so the zeros below must come from the call. After a close the
    // current point is back at the contour's start.
    PathTestPoint current(5, 5);
    sub.GetCurrentPoint(current);
    EXPECT_EQ(current.x, 0);
    EXPECT_EQ(current.y, 0);
    sub.MoveTo(PathTestPoint(3, 4));
    // A move replaces what was there: the sub-path holds one contour, and the triangle is gone.
    EXPECT_EQ(PathTestCommands(sub.GetPathData()), "m 3 4");

    GOSubPath rect;
    rect.SetRectangle(PathTestPoint(5, 5), PathTestPoint(20, 10));
    // One command byte and four doubles: 1 + 4 * 8.
    EXPECT_EQ(rect.GetPathData().Length(), 33);
    EXPECT_EQ(rect.GetNodeCount(), 4);
    EXPECT_TRUE(rect.IsClosed());
    PathTestPoint start;
    rect.GetStartPoint(start);
    rect.GetCurrentPoint(current);
    EXPECT_EQ(start.x, 5);
    EXPECT_EQ(start.y, 5);
    EXPECT_EQ(current.x, 5);
    EXPECT_EQ(current.y, 5);
    rect.Open();
    // Opening writes the single rectangle command out as its corners, 5 + 20 = 25 and 5 + 10 = 15,
    // and leaves off the close. The node count stays at four.
    EXPECT_EQ(PathTestCommands(rect.GetPathData()), "m 5 5 l 25 5 l 25 15 l 5 15");
    EXPECT_FALSE(rect.IsClosed());
    EXPECT_EQ(rect.GetNodeCount(), 4);

    GOSubPath infinite;
    infinite.SetRectangle(PathTestRect(0, 0, INFINITY, 10));
    // One infinite side makes both sizes infinite, although the top was given as 10.
    EXPECT_EQ(PathTestCommands(infinite.GetPathData()), "re 0 0 inf inf");

    GOSubPath mapped;
    mapped.SetRectangle(PathTestPoint(0, 0), PathTestPoint(1, 2));
    // A quarter turn sends (x, y) to (-y, x), so (1, 2) lands at (-2, 1). The result is written as
    // four corners and a close, and the call returns the sub-path itself.
    EXPECT_EQ(mapped.Transform(GMatrixBase<double>(0, 1, -1, 0, 0, 0)), &mapped);
    EXPECT_EQ(PathTestCommands(mapped.GetPathData()), "m 0 0 l 0 1 l -2 1 l -2 0 h");
}

TEST(GOPathTest, ReadersOfRawCommandsSkipOtherBytesAndNeverReadPastTheEnd) {
    PathTestRawSubPath empty;
    EXPECT_FALSE(empty.IsClosed());
    PathTestPoint start(7, 7);
    empty.GetStartPoint(start);
    EXPECT_EQ(start.x, 0);

    // A close followed by bytes of other codes is not closed; the other
    // bytes count as commands without points.
    PathTestRawSubPath trailing;
    // 7 is the code of a close, the three bytes after it are no commands. The last byte decides,
    // so the close no longer counts.
    trailing.SetRaw(PathTestBytes({7, 0, 200, 9}));
    EXPECT_FALSE(trailing.IsClosed());
    EXPECT_EQ(trailing.GetNodeCount(), 0);
    trailing.GetStartPoint(start);
    EXPECT_EQ(start.x, 0);
    EXPECT_EQ(start.y, 0);

    // A move cut short: the readers stop with the engine's exception.
    GBuffer cut = PathTestBytes({1});
    PathTestAppendDouble(cut, 3);
    PathTestRawSubPath shortened;
    shortened.SetRaw(cut);
    EXPECT_THROW(shortened.GetNodeCount(), GException);
    EXPECT_THROW(shortened.IsClosed(), GException);
    PathTestRect box;
    EXPECT_THROW(shortened.GetBoundingBox(box), GException);
}

TEST(GOPathTest, PathBuffersBecomeSubPaths) {
    struct Case {
        const char* name;
        GBuffer data;
        std::vector<std::string> subPaths;
    };
    std::vector<Case> cases;
    {
        GPathBuffer b;
        // After a close the current point is the contour's start, here (0, 0). Lines that follow
        // without a move open a second sub-path, which gets a move to that point of its own.
        b.AppendMoveTo(PathTestPoint(0, 0));
        b.AppendLineTo(PathTestPoint(10, 0));
        b.AppendLineTo(PathTestPoint(10, 10));
        b.AppendClose();
        b.AppendLineTo(PathTestPoint(20, 20));
        b.AppendLineTo(PathTestPoint(30, 20));
        cases.push_back({"drawing goes on after a close", b, {"m 0 0 l 10 0 l 10 10 h", "m 0 0 l 20 20 l 30 20"}});
    }
    {
        GPathBuffer b;
        // There is no current point yet, so this line and the close after it leave no sub-path
        // behind.
        b.AppendLineTo(PathTestPoint(1, 1));
        b.AppendClose();
        b.AppendMoveTo(PathTestPoint(5, 5));
        b.AppendCurveTo(PathTestPoint(5, 6), PathTestPoint(6, 6), PathTestPoint(6, 5));
        b.AppendCurveV(PathTestPoint(7, 7), PathTestPoint(8, 5));
        b.AppendCurveY(PathTestPoint(9, 7), PathTestPoint(10, 5));
        cases.push_back(
            {"lines before any move are dropped; an open contour ends the path", b, {"m 5 5 c 5 6 6 6 6 5 v 7 7 8 5 y 9 7 10 5"}});
    }
    {
        GPathBuffer b;
        // Corner (1, 2) and size 3 by 4 give 4 and 6 as the far sides. The line after it starts at
        // (1, 2) again, in a new sub-path.
        b.AppendRect(1, 2, 3, 4);
        b.AppendLineTo(PathTestPoint(9, 9));
        cases.push_back({"a rectangle is four corners", b, {"m 1 2 l 4 2 l 4 6 l 1 6 h", "m 1 2 l 9 9"}});
    }
    {
        // The 7 in the middle is a real close, but with no contour open it gives no sub-path
        // either.
        GBuffer b = PathTestBytes({42, 7, 0});
        cases.push_back({"bytes of other codes", b, {}});
    }
    GOGraphicsState state;
    for (const Case& c : cases) {
        GOPath path(state, c.data, GMatrixBase<double>());
        std::vector<std::string> got;
        for (int32_t i = 0; i < path.GetSubPathCount(); ++i) {
            got.push_back(PathTestCommands(path.GetSubPath(i)->GetPathData()));
            // The constructor must also have entered the path as owner of each sub-path it made.
            EXPECT_EQ(path.GetSubPath(i)->GetOwner(), static_cast<GOPathBase*>(&path)) << c.name;
        }
        EXPECT_EQ(got, c.subPaths) << c.name;
    }
    // Mapped by the matrix on the way in.
    GPathBuffer moved;
    moved.AppendMoveTo(PathTestPoint(1, 1));
    moved.AppendLineTo(PathTestPoint(2, 1));
    // x becomes 2x + 1 and y becomes 3y, so (1, 1) goes to (3, 3) and (2, 1) to (5, 3).
    GOPath scaled(state, moved, GMatrixBase<double>(2, 0, 0, 3, 1, 0));
    ASSERT_EQ(scaled.GetSubPathCount(), 1);
    EXPECT_EQ(PathTestCommands(scaled.GetSubPath(0)->GetPathData()), "m 3 3 l 5 3");
    // Cut short: the engine's exception, and nothing of the path is left over.
    GBuffer cut = moved;
    // Takes three bytes off the last operand, the y of the line, so the buffer ends inside a
    // number.
    cut.SetLength(cut.Length() - 3);
    EXPECT_THROW(GOPath(state, cut, GMatrixBase<double>()), GException);
}

TEST(GOPathTest, PaintingMode) {
    GOPath path;
    EXPECT_FALSE(path.IsStroked());
    EXPECT_FALSE(path.IsFilled());
    path.SetFillRule(1);
    EXPECT_EQ(path.GetFillRule(), 1);
    // A rule outside 0 to 2 is ignored and the rule before it stays, whereas 0 is a real value
    // that turns filling off.
    path.SetFillRule(3);
    EXPECT_EQ(path.GetFillRule(), 1);
    path.SetFillRule(0);
    EXPECT_FALSE(path.IsFilled());
    EXPECT_EQ(path.GetFillRule(), 0);
    // Text bits stay as they were.
    const bool textFilled = path.GetLineState()->IsTextFilled();
    path.SetFillRule(2);
    path.SetStroked(true);
    EXPECT_EQ(path.GetLineState()->IsTextFilled(), textFilled);

    struct Case {
        bool stroked;
        int32_t rule;
        const char* op;
    };
    // The operators are those of PDF: the star marks the even-odd rule, B both fills and strokes,
    // and n paints nothing. Each one ends with a line feed.
    const Case cases[] = {{false, 0, "n\n"}, {true, 0, "S\n"}, {false, 1, "f*\n"},
                          {true, 1, "B*\n"}, {false, 2, "f\n"}, {true, 2, "B\n"}};
    for (const Case& c : cases) {
        GOPath p;
        p.SetStroked(c.stroked);
        p.SetFillRule(c.rule);
        EXPECT_EQ(std::string(GOPath::GetPaintOperator(p.IsStroked(), p.GetFillRule()).CString()), c.op);
    }
}

TEST(GOPathTest, LineWidthInDeviceSpace) {
    struct Case {
        GMatrixBase<double> matrix;
        double device;
    };
    // The expected scale is the length of the mapped vector (1, 1) over the square root of 2. Both
    // the uneven scale and the shear send it to (2, 1), hence the same sqrt(5) / sqrt(2); the even
    // scale sends it to (2, 2) and gives 2. The path's own width is 1 here.
    const Case cases[] = {{GMatrixBase<double>(2, 0, 0, 2, 0, 0), 2.0},
                          {GMatrixBase<double>(2, 0, 0, 1, 0, 0), std::sqrt(5.0) / std::sqrt(2.0)},
                          {GMatrixBase<double>(1, 0, 1, 1, 0, 0), std::sqrt(5.0) / std::sqrt(2.0)}};
    for (const Case& c : cases) {
        GOPath path;
        path.SetMatrix(c.matrix);
        EXPECT_NEAR(path.GetLineWidthDevice(), c.device, 1e-12);
        // The setter has to undo the same scale: under the factor 2 it must store 1.5 for the
        // getter to give 3.
        path.SetLineWidthDevice(3.0);
        EXPECT_NEAR(path.GetLineWidthDevice(), 3.0, 1e-12);
    }
    EXPECT_NEAR(std::sqrt(5.0) / std::sqrt(2.0), 1.5811, 1e-4);
}

TEST(GOPathTest, PathsShareTheirStatesUntilOneChanges) {
    GOGraphicsState state;
    GOPath first(GOPath(), state);
    GOPath second(GOPath(), state);
    EXPECT_EQ(first.GetLineState(), second.GetLineState());
    EXPECT_EQ(first.GetColorState(), second.GetColorState());
    EXPECT_EQ(first.GetLineState()->GetRefCount(), 3);  // the state and two paths
    // The first change gives this path a line state of its own, with a count of 1. The other path
    // and the graphics state keep the old one with width 1, and the colour state stays shared
    // because nothing in it changed.
    first.SetLineWidth(7);
    EXPECT_NE(first.GetLineState(), second.GetLineState());
    EXPECT_EQ(first.GetLineState()->GetRefCount(), 1);
    EXPECT_EQ(second.GetLineWidth(), 1);
    EXPECT_EQ(state.GetLineWidth(), 1);
    EXPECT_EQ(first.GetColorState(), second.GetColorState());

    // Two paths made one after the other from the default state.
    GOPath a;
    GOPath b;
    EXPECT_EQ(a.GetLineState(), b.GetLineState());
    EXPECT_EQ(a.GetColorState(), b.GetColorState());
    EXPECT_EQ(a.GetLineState(), GOGraphicsState::GetDefault().GetLineState());
    // A new fill colour parts the colour states and leaves the line states shared: each state
    // separates on its own.
    a.SetFillColor(GOColorSpec());
    EXPECT_NE(a.GetColorState(), b.GetColorState());
    EXPECT_EQ(a.GetLineState(), b.GetLineState());

    // The graphics state handed back carries the path's states.
    GOGraphicsState out;
    // Hands out the very same state objects and not equal copies, as the pointer comparisons show.
    first.GetGraphicsState(out);
    EXPECT_EQ(out.GetLineState(), first.GetLineState());
    EXPECT_EQ(out.GetColorState(), first.GetColorState());
    EXPECT_EQ(out.GetMatrixState(), first.GetMatrixState());
    second.SetGraphicsState(out);
    // The 7 was set on the first path and has travelled here through the graphics state.
    EXPECT_EQ(second.GetLineWidth(), 7);
}

TEST(GOPathTest, SettingTheParentReachesEverySubPathAndTheirChangesReachTheContent) {
    omtest::Concrete<GOPageContent> content;
    GOPath* path = new GOPath();
    // The sub-paths are in the path before it enters the content, so the parent must be passed
    // down to those already there.
    for (int i = 0; i < 3; ++i) path->AppendSubPath(PathTestLine(i, 0, i, 10));
    content.Append(path);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(path->GetSubPath(i)->GetParent(), &content);
    EXPECT_EQ(path->GetParent(), &content);
    // The flag is cleared before each change, so that it can speak for that change alone.
    content.ClearModified();
    path->GetSubPath(1)->LineTo(PathTestPoint(5, 5));
    EXPECT_TRUE(content.IsModified());
    content.ClearModified();
    // Removing hands the sub-path back to the caller, who must delete it. An index outside the
    // table gives null and changes nothing.
    delete path->RemoveSubPathAt(0);
    EXPECT_TRUE(content.IsModified());
    EXPECT_EQ(path->RemoveSubPathAt(7), nullptr);
    EXPECT_EQ(path->GetSubPathCount(), 2);
}

TEST(GOPathTest, TheTableOfSubPaths) {
    GOPath path;
    GOSubPath* a = PathTestLine(0, 0, 1, 1);
    GOSubPath* b = PathTestLine(0, 0, 2, 2);
    GOSubPath* c = PathTestLine(0, 0, 3, 3);
    path.AppendSubPath(a);
    path.AppendSubPath(b);
    // The table has two entries, so index 5 leaves no gap: the sub-path lands at index 2.
    path.SetSubPath(5, c);  // out of range: appended
    EXPECT_EQ(path.IndexOf(c), 2);
    EXPECT_EQ(path.GetNodeCount(), 6);
    GOSubPath* replacement = PathTestLine(0, 0, 9, 9);
    path.SetSubPath(1, replacement);  // b is deleted
    EXPECT_EQ(path.GetSubPath(1), replacement);
    EXPECT_EQ(replacement->GetOwner(), static_cast<GOPathBase*>(&path));
    // Taken out but not deleted, so the pointer is still good for the second call, which no longer
    // finds it and returns null.
    GOSubPath* taken = path.RemoveSubPath(a);
    EXPECT_EQ(taken, a);
    EXPECT_EQ(path.RemoveSubPath(a), nullptr);
    delete taken;
    // With the first sub-path gone the replacement has moved up to index 0, and this deletes it.
    path.DeleteSubPathAt(0);
    path.DeleteSubPath(c);
    EXPECT_EQ(path.GetSubPathCount(), 0);
}

TEST(GOPathTest, TheHairlineTestOfAnUnpaintedPathLeavesEverythingAsItWas) {
    omtest::Concrete<GOPageContent> content;
    GOPath* path = new GOPath();
    path->AppendSubPath(PathTestLine(0, 0, 10, 0));
    content.Append(path);
    content.ClearModified();
    GOLineState* shared = path->GetLineState();
    const int32_t count = shared->GetRefCount();
    // Changing the width gives the path a line state of its own, so the pointer has to be read
    // again before the comparisons below.
    path->SetLineWidth(0.25);
    shared = path->GetLineState();
    content.ClearModified();

    // A path that is neither filled nor stroked is still hit close to its line: the region around
    // y = 0 counts, the one that starts 0.6 above it does not.
    EXPECT_TRUE(path->IntersectsQuad(GQuad(PathTestRect(4, -0.4, 6, 0.4))));
    EXPECT_FALSE(path->IntersectsQuad(GQuad(PathTestRect(4, 0.6, 6, 1))));
    // Pointer, width and stroke flag must be as before, and the content must not be marked: a hit
    // test is a question and no change.
    EXPECT_EQ(path->GetLineState(), shared);
    EXPECT_EQ(path->GetLineWidth(), 0.25);
    EXPECT_FALSE(path->IsStroked());
    EXPECT_FALSE(content.IsModified());

    // Also when the test fails part way.
    PathTestRawSubPath* broken = new PathTestRawSubPath();
    // 3 is the code of a line. It has one of its two doubles, so reading the command throws in the
    // middle of the test.
    GBuffer cut = PathTestBytes({3});
    PathTestAppendDouble(cut, 1);
    broken->SetRaw(cut);
    path->AppendSubPath(broken);
    content.ClearModified();
    EXPECT_THROW(path->IntersectsQuadExactly(GQuad(PathTestRect(4, -1, 6, 1))), GException);
    // The exception must not leave the hairline settings behind. The same checks as after a normal
    // return apply.
    EXPECT_EQ(path->GetLineState(), shared);
    EXPECT_EQ(path->GetLineWidth(), 0.25);
    EXPECT_FALSE(path->IsStroked());
    EXPECT_FALSE(content.IsModified());
    (void)count;
}

TEST(GOPathTest, AVisitorMayDeleteTheSubPathItVisitsOrThePath) {
    GOPath path;
    GOSubPath* subs[3];
    // The assignment inside the call keeps the addresses in the order of the table, for the
    // comparison after the walk.
    for (int i = 0; i < 3; ++i) path.AppendSubPath(subs[i] = PathTestLine(i, 0, i, 1));
    PathTestVisitor visitor;
    visitor.deleteVisited = true;
    path.Accept(visitor);
    // Each deletion shortens the table under the walk, and still all three are visited, in order,
    // with none skipped.
    ASSERT_EQ(visitor.visited.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(visitor.visited[static_cast<size_t>(i)], subs[i]);
    EXPECT_EQ(path.GetSubPathCount(), 0);
    EXPECT_EQ(visitor.log, std::vector<std::string>({"VisitPath"}));

    // The path itself goes away during the walk: the walk ends there.
    GOPath* doomed = new GOPath();
    for (int i = 0; i < 3; ++i) doomed->AppendSubPath(PathTestLine(i, 0, i, 1));
    PathTestVisitor killer;
    killer.deletePath = doomed;
    doomed->Accept(killer);
    // Once the path is gone the walk may not reach for the other sub-paths or for the path: one
    // visit, and no VisitPath in the log.
    EXPECT_EQ(killer.visited.size(), 1u);
    EXPECT_TRUE(killer.log.empty());
}

TEST(GOPathTest, CopiesAndClones) {
    GOGraphicsState state;
    // A width other than the default of 1, so that the copies show where their line state came
    // from.
    state.SetLineWidth(3);
    GOPath source(GOPath(), state);
    source.AppendSubPath(PathTestLine(0, 0, 10, 10));
    GOSubPathEditable* editable = new GOSubPathEditable();
    editable->MoveTo(PathTestPoint(1, 1));
    source.AppendSubPath(editable);
    source.PushSelection(true);

    GOCloneStrategyShallow strategy;
    GOObject* cloned = source.Clone(strategy);
    // Checks the kind before the cast below, which itself checks nothing.
    ASSERT_TRUE(cloned->GetTypeSet().Intersects(GOTypeSet(GOPath::kKind)));
    GOPath* clone = static_cast<GOPath*>(cloned);
    // The clone shares the line and matrix states with its source but has a colour state of its
    // own.
    EXPECT_EQ(clone->GetLineState(), source.GetLineState());
    EXPECT_NE(clone->GetColorState(), source.GetColorState());
    EXPECT_EQ(clone->GetMatrixState(), source.GetMatrixState());
    EXPECT_TRUE(clone->IsSelected());
    ASSERT_EQ(clone->GetSubPathCount(), 2);
    // The sub-paths are copied, each with the clone as its owner, so deleting the clone leaves
    // those of the source alone.
    EXPECT_NE(clone->GetSubPath(0), source.GetSubPath(0));
    EXPECT_EQ(clone->GetSubPath(0)->GetOwner(), static_cast<GOPathBase*>(clone));
    EXPECT_EQ(PathTestCommands(clone->GetSubPath(0)->GetPathData()), "m 0 0 l 10 10");
    // Cloning keeps the kind of each sub-path, unlike the copy constructor further down.
    EXPECT_TRUE(clone->GetSubPath(1)->GetTypeSet().Intersects(GOTypeSet(GOSubPathEditable::kKind)));
    delete cloned;

    // The plain copy of a path base makes plain sub-paths.
    GOPath copy(source, state);
    ASSERT_EQ(copy.GetSubPathCount(), 2);
    EXPECT_FALSE(copy.GetSubPath(1)->GetTypeSet().Intersects(GOTypeSet(GOSubPathEditable::kKind)));
    EXPECT_EQ(copy.GetLineWidth(), 3);
}

TEST(GOPathTest, ReversingASubPath) {
    struct Case {
        const char* name;
        // The lambdas below capture nothing, so they convert to plain function pointers.
        void (*build)(GOSubPath&);
        const char* reversed;
    };
    // A v curve has its first control on its start. Read backwards, that doubled point is the end,
    // which is what y means, so "v 5 5 10 0" from (0, 0) turns into "y 5 5 0 0" from (10, 0). A
    // closed contour starts at its former last node and keeps the close at the end.
    const Case cases[] = {
        {"lines",
         [](GOSubPath& s) {
             s.MoveTo(PathTestPoint(0, 0));
             s.LineTo(PathTestPoint(10, 0));
             s.LineTo(PathTestPoint(10, 10));
         },
         "m 10 10 l 10 0 l 0 0"},
        {"a curve",
         [](GOSubPath& s) {
             s.MoveTo(PathTestPoint(0, 0));
             s.CurveTo(PathTestPoint(0, 5), PathTestPoint(10, 5), PathTestPoint(10, 0));
         },
         "m 10 0 c 10 5 0 5 0 0"},
        {"v becomes y",
         [](GOSubPath& s) {
             s.MoveTo(PathTestPoint(0, 0));
             s.CurveToV(PathTestPoint(5, 5), PathTestPoint(10, 0));
         },
         "m 10 0 y 5 5 0 0"},
        {"a closed triangle",
         [](GOSubPath& s) {
             s.MoveTo(PathTestPoint(0, 0));
             s.LineTo(PathTestPoint(10, 0));
             s.LineTo(PathTestPoint(10, 10));
             s.Close();
         },
         "m 10 10 l 10 0 l 0 0 h"},
    };
    for (const Case& c : cases) {
        GOSubPath sub;
        c.build(sub);
        const std::string original = PathTestCommands(sub.GetPathData());
        sub.Reverse();
        EXPECT_EQ(PathTestCommands(sub.GetPathData()), c.reversed) << c.name;
        // Reversing twice must restore the exact commands, so a y made from a v has to turn back
        // into a v.
        sub.Reverse();
        EXPECT_EQ(PathTestCommands(sub.GetPathData()), original) << c.name;
    }
}

}  // namespace
