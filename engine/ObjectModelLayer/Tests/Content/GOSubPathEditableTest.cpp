// Editable sub-paths: nodes read from and written to path commands,
// reversal, and the node editing operations.
#include "GOSubPathEditable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GOPath.h"
#include "GQuad.h"

namespace {

typedef GPointBase<double> SPETestPoint;

// Commands as text, operator first and operands after it, such as "m 0 0 l 10 0". %g keeps six
// significant digits, so tiny rounding differences do not show; the tests use small round
// coordinates.
std::string SPETestCommands(const GBuffer& data) {
    // Indexed by the iterator's kind, so the order has to follow the kind values of GPathBuffer.
    static const char* const names[] = {"?", "m", "re", "l", "c", "v", "y", "h"};
    std::string out;
    GPathBuffer::Iterator it(data);
    while (it.Next()) {
        if (!out.empty()) out += " ";
        out += names[it.Kind()];
        for (int32_t i = 0; i < it.OperandCount(); ++i) {
            char number[32];
            std::snprintf(number, sizeof number, " %g", it.Operand(i));
            out += number;
        }
    }
    return out;
}

// The nodes as text: "m 0 0, k 0 5, c4 10 0 closed".
std::string SPETestNodes(const GOSubPathEditable& sub) {
    std::string out;
    for (int32_t i = 0; i < sub.GetNodeTableCount(); ++i) {
        const GOPathNode& n = sub.GetNode(i);
        if (!out.empty()) out += ", ";
        // The number after "c" tells which handles a curve has: c4 both, c8 only the first (a "y"
        // curve), c16 only the second (a "v" curve). In the table the first handle stands before
        // the end point and the second one after it, so an index into the table is not the index
        // of a point along the path.
        switch (n.GetType()) {
            case GOPathNode::kMove: out += "m"; break;
            case GOPathNode::kLine: out += "l"; break;
            case GOPathNode::kCurve: out += "c4"; break;
            case GOPathNode::kCurveFirst: out += "c8"; break;
            case GOPathNode::kCurveSecond: out += "c16"; break;
            default: out += "k"; break;
        }
        char number[64];
        std::snprintf(number, sizeof number, " %g %g", n.PointRef().x, n.PointRef().y);
        out += number;
        // Closing adds no node of its own; it is a mark on the last end point.
        if (n.IsClosed()) out += " closed";
    }
    return out;
}

GTable<int32_t> SPETestIndices(std::initializer_list<int32_t> values) {
    GTable<int32_t> out;
    for (int32_t v : values) out.Append(v);
    return out;
}

GOSubPathEditable SPETestLine() {
    GOSubPathEditable sub;
    sub.MoveTo(SPETestPoint(0, 0));
    sub.LineTo(SPETestPoint(10, 0));
    return sub;
}

TEST(GOSubPathEditableTest, NodesOfEveryCommandAndBack) {
    GOSubPath plain;
    plain.MoveTo(SPETestPoint(0, 0));
    plain.LineTo(SPETestPoint(10, 0));
    plain.CurveTo(SPETestPoint(10, 5), SPETestPoint(5, 10), SPETestPoint(0, 10));
    plain.CurveToV(SPETestPoint(-5, 5), SPETestPoint(-5, 0));
    plain.CurveToY(SPETestPoint(-5, -5), SPETestPoint(0, -5));
    plain.Close();
    GOSubPathEditable sub(plain);
    EXPECT_EQ(SPETestNodes(sub),
              "m 0 0, l 10 0, k 10 5, c4 0 10, k 5 10, c16 -5 0, k -5 5, k -5 -5, c8 0 -5 closed");
    // The five are the end points of the move, the line and the three curves; the table also
    // counts the four handles, which makes nine.
    EXPECT_EQ(sub.GetNodeCount(), 5);
    EXPECT_EQ(sub.GetNodeTableCount(), 9);
    // The last command's nodes are the recent ones.
    EXPECT_TRUE(sub.GetNode(8).GetFlags() & GOPathNode::kRecentFlag);
    EXPECT_TRUE(sub.GetNode(7).GetFlags() & GOPathNode::kRecentFlag);
    // Node 6 is the second handle of the "v" curve before, so the mark covers the last command
    // alone, and closing the path has not taken it away.
    EXPECT_FALSE(sub.GetNode(6).GetFlags() & GOPathNode::kRecentFlag);
    const std::string before = SPETestCommands(plain.GetPathData());
    // Rebuilds the commands from the nodes. "v" and "y" come back as such, not as full curves,
    // because the node type remembers which handle was absent.
    sub.WriteNodes();
    EXPECT_EQ(SPETestCommands(sub.GetPathData()), before);

    // A rectangle comes back as a move, three lines and a close.
    GOSubPath rect;
    // A corner and a size, not two corners: 5 + 20 and 5 + 10 give the opposite corner 25 15.
    rect.SetRectangle(SPETestPoint(5, 5), SPETestPoint(20, 10));
    GOSubPathEditable fromRect(rect);
    EXPECT_EQ(SPETestNodes(fromRect), "m 5 5, l 25 5, l 25 15, l 5 15 closed");
    fromRect.WriteNodes();
    EXPECT_EQ(SPETestCommands(fromRect.GetPathData()), "m 5 5 l 25 5 l 25 15 l 5 15 h");
    EXPECT_TRUE(fromRect.IsClosed());
    // Takes effect on the commands at once: the "h" is gone below without another WriteNodes.
    fromRect.Open();
    EXPECT_FALSE(fromRect.IsClosed());
    EXPECT_EQ(SPETestCommands(fromRect.GetPathData()), "m 5 5 l 25 5 l 25 15 l 5 15");

    // Building through the editable form keeps both forms in step.
    GOSubPathEditable built;
    built.Close();  // no anchor: nothing at all
    EXPECT_EQ(built.GetPathData().Length(), 0);
    built.MoveTo(SPETestPoint(1, 1));
    built.CurveToY(SPETestPoint(2, 2), SPETestPoint(3, 1));
    built.Close();
    // The cast selects the constructor that reads nodes from commands. Without it the copy
    // constructor would be taken, and the comparison would no longer test the commands against the
    // nodes.
    GOSubPathEditable reread(static_cast<const GOSubPath&>(built));
    EXPECT_EQ(SPETestNodes(reread), SPETestNodes(built));
}

TEST(GOSubPathEditableTest, ReversingTwiceGivesTheFirstFormBack) {
    GOSubPathEditable sub;
    sub.MoveTo(SPETestPoint(0, 0));
    sub.CurveToV(SPETestPoint(5, 5), SPETestPoint(10, 0));
    sub.CurveToY(SPETestPoint(15, 5), SPETestPoint(20, 0));
    const std::string first = SPETestCommands(sub.GetPathData());
    sub.Reverse();
    // Reversal exchanges "v" and "y", since a curve lacking its first handle lacks its second when
    // run backwards. The last curve, from 10 0 by "y 15 5 20 0", becomes "v 15 5 10 0" starting at
    // 20 0.
    EXPECT_EQ(SPETestCommands(sub.GetPathData()), "m 20 0 v 15 5 10 0 y 5 5 0 0");
    sub.Reverse();
    EXPECT_EQ(SPETestCommands(sub.GetPathData()), first);
}

TEST(GOSubPathEditableTest, LinesAndCurves) {
    GOSubPathEditable sub;
    sub.MoveTo(SPETestPoint(0, 0));
    sub.LineTo(SPETestPoint(9, 0));
    // The index list may be unordered, hold duplicates and include the move: node 1 is still
    // converted just once. The handles are put at thirds of the line, 3 and 6 of 9, so the shape
    // stays the same.
    EXPECT_TRUE(sub.MakeCurves(SPETestIndices({1, 1, 0})));
    EXPECT_EQ(SPETestNodes(sub), "m 0 0, k 3 0, c4 9 0, k 6 0");
    EXPECT_EQ(SPETestCommands(sub.GetPathData()), "m 0 0 c 3 0 6 0 9 0");
    EXPECT_TRUE(sub.GetNode(1).GetFlags() & GOPathNode::kRecentFlag);
    EXPECT_TRUE(sub.GetNode(3).GetFlags() & GOPathNode::kRecentFlag);
    // Node 0 is the move and node 1 a handle. A curve is addressed by its end point, here node 2,
    // so nothing changes and the result is false.
    EXPECT_FALSE(sub.MakeLines(SPETestIndices({0, 1})));
    EXPECT_TRUE(sub.MakeLines(SPETestIndices({2})));
    EXPECT_EQ(SPETestCommands(sub.GetPathData()), "m 0 0 l 9 0");
}

TEST(GOSubPathEditableTest, SplittingSegments) {
    GOSubPathEditable line = SPETestLine();
    // The result is the index of the new node. It takes the place of the old end point, which
    // moves on to index 2.
    EXPECT_EQ(line.SplitSegment(1, 0.5), 1);
    EXPECT_EQ(SPETestNodes(line), "m 0 0, l 5 0, l 10 0");

    GOSubPathEditable curve;
    curve.MoveTo(SPETestPoint(0, 0));
    curve.CurveTo(SPETestPoint(0, 10), SPETestPoint(10, 10), SPETestPoint(10, 0));
    // Splits by repeated halving. The sides of the control polygon have the midpoints 0 5, 5 10
    // and 10 5; halving between those gives the inner handles 2.5 7.5 and 7.5 7.5, and halfway
    // between them lies the new point 5 7.5.
    curve.SplitSegment(2, 0.5);
    EXPECT_EQ(SPETestNodes(curve), "m 0 0, k 0 5, c4 5 7.5, k 2.5 7.5, k 7.5 7.5, c4 10 0, k 10 5");
    EXPECT_EQ(SPETestCommands(curve.GetPathData()), "m 0 0 c 0 5 2.5 7.5 5 7.5 c 7.5 7.5 10 5 10 0");

    // The closing segment of a closed triangle.
    GOSubPathEditable triangle;
    triangle.MoveTo(SPETestPoint(0, 0));
    triangle.LineTo(SPETestPoint(10, 0));
    triangle.LineTo(SPETestPoint(10, 10));
    triangle.Close();
    // Index 0 means the segment that ends at the start point, which is the closing one from 10 10
    // to 0 0. Its middle 5 5 goes to the end of the table and takes over the closed mark.
    triangle.SplitSegment(0, 0.5);
    EXPECT_EQ(SPETestNodes(triangle), "m 0 0, l 10 0, l 10 10, l 5 5 closed");
}

TEST(GOSubPathEditableTest, DeletingNodes) {
    GOSubPathEditable line = SPETestLine();
    line.DeleteNodes(SPETestIndices({1}));
    EXPECT_EQ(SPETestNodes(line), "m 0 0");

    GOSubPathEditable open;
    open.MoveTo(SPETestPoint(0, 0));
    open.CurveTo(SPETestPoint(0, 5), SPETestPoint(5, 5), SPETestPoint(5, 0));
    open.LineTo(SPETestPoint(9, 0));
    // Without its start the path begins at the next end point. That one becomes the move, and the
    // handles of the curve that led to it go as well.
    open.DeleteNodes(SPETestIndices({0}));
    EXPECT_EQ(SPETestNodes(open), "m 5 0, l 9 0");

    GOSubPathEditable curves;
    curves.MoveTo(SPETestPoint(0, 0));
    curves.CurveTo(SPETestPoint(0, 5), SPETestPoint(5, 5), SPETestPoint(5, 0));
    curves.CurveTo(SPETestPoint(5, -5), SPETestPoint(10, -5), SPETestPoint(10, 0));
    // Node 2 is the point where the two curves meet. They merge into one that keeps the outer
    // handles 0 5 and 10 -5 and drops the two next to the deleted point.
    curves.DeleteNodes(SPETestIndices({2}));
    EXPECT_EQ(SPETestNodes(curves), "m 0 0, k 0 5, c4 10 0, k 10 -5");

    GOSubPathEditable closed;
    closed.MoveTo(SPETestPoint(0, 0));
    closed.LineTo(SPETestPoint(10, 0));
    closed.LineTo(SPETestPoint(10, 10));
    closed.Close();
    // The deleted node carries the closed mark, which has to pass to the node before it or the
    // path would fall open.
    closed.DeleteNodes(SPETestIndices({2}));
    EXPECT_EQ(SPETestNodes(closed), "m 0 0, l 10 0 closed");
    EXPECT_TRUE(closed.IsClosed());
}

TEST(GOSubPathEditableTest, SmoothingTurnsTheOutgoingHandle) {
    GOSubPathEditable sub;
    sub.MoveTo(SPETestPoint(0, 0));
    sub.LineTo(SPETestPoint(10, 0));
    sub.CurveTo(SPETestPoint(10, 5), SPETestPoint(20, 5), SPETestPoint(20, 0));
    EXPECT_TRUE(sub.SmoothNodes(SPETestIndices({1})));
    // The line arrives along the x axis, so the handle 10 5 turns about the node 10 0 to that
    // direction and keeps its length of 5, landing at 15 0. The tolerance allows for rounding in
    // the turn.
    EXPECT_NEAR(sub.GetNode(2).PointRef().x, 15, 1e-12);
    EXPECT_NEAR(sub.GetNode(2).PointRef().y, 0, 1e-12);
    // A node without incoming direction is left alone.
    EXPECT_FALSE(sub.SmoothNodes(SPETestIndices({0})));
}

TEST(GOSubPathEditableTest, SelectionFlagsRegionsAndTransforms) {
    GOSubPathEditable sub;
    sub.MoveTo(SPETestPoint(0, 0));
    sub.LineTo(SPETestPoint(10, 0));
    sub.LineTo(SPETestPoint(10, 10));
    sub.PushSelectionFrom(SPETestIndices({0, 2}));
    GTable<int32_t> selected;
    sub.GetSelectedNodes(selected);
    ASSERT_EQ(selected.Count(), 2);
    EXPECT_EQ(selected[1], 2);
    // Removes the listed nodes from the selection; the nodes themselves stay in the table.
    sub.TakeSelectedNodes(selected);
    sub.GetSelectedNodes(selected);
    EXPECT_EQ(selected.Count(), 0);
    // Indices outside the table are passed over.
    sub.SetNodeFlags(SPETestIndices({-1, 99}), 8);
    sub.TransformNodes(SPETestIndices({-5, 42}), GMatrixBase<double>(1, 0, 0, 1, 0, 5));
    sub.DeleteNodes(SPETestIndices({-2, 17}));
    // For an index outside the table the same index comes back and no node is added.
    EXPECT_EQ(sub.SplitSegment(30, 0.5), 30);
    EXPECT_EQ(sub.GetNodeTableCount(), 3);
    sub.SetNodeFlags(SPETestIndices({1}), 8);
    EXPECT_EQ(sub.GetNode(1).GetFlags() & 8, 8u);
    sub.ClearNodeFlags(SPETestIndices({1}), 8);
    EXPECT_EQ(sub.GetNode(1).GetFlags() & 8, 0u);
    GTable<int32_t> inside;
    // The region spans 5 to 11 across and -1 to 1 upwards, so of the three nodes it holds only 10
    // 0.
    sub.GetNodesInRegion(GQuad(GRectBase<double>(5, -1, 11, 1)), inside);
    ASSERT_EQ(inside.Count(), 1);
    EXPECT_EQ(inside[0], 1);
    // The matrix moves by 0 5, taking node 1 to 10 5. The commands follow without a call to
    // WriteNodes.
    sub.TransformNodes(inside, GMatrixBase<double>(1, 0, 0, 1, 0, 5));
    EXPECT_EQ(SPETestCommands(sub.GetPathData()), "m 0 0 l 10 5 l 10 10");
    GTable<GPointBase<double>> anchors;
    sub.GetAnchorPoints(anchors);
    EXPECT_EQ(anchors.Count(), 3);

    // An edit inside a path reaches the path's box.
    GOPath path;
    // The pointer is kept so that the sub-path can still be edited after it was handed to the
    // path.
    GOSubPathEditable* owned = new GOSubPathEditable(sub);
    path.AppendSubPath(owned);
    GRectBase<double> box;
    path.GetBoundingBox(box);
    EXPECT_EQ(box.top, 10);
    owned->TransformNodes(SPETestIndices({2}), GMatrixBase<double>(1, 0, 0, 1, 0, 10));
    // The box was already asked for once, so a value kept from then would still say 10. Node 2 has
    // moved from 10 to 20, and the path must notice an edit made directly on its sub-path.
    path.GetBoundingBox(box);
    EXPECT_EQ(box.top, 20);
}

}  // namespace
