#pragma once
// A sub-path kept also as a table of nodes, for editing point by point:
// anchors (move, line, curve ends) and the control points of the curves
// next to them (first control, end anchor, second control). Every edit
// changes the nodes and writes the commands again from them, so that
// everything that reads sub-paths sees the edit.
//
// Node indices are positions in the node table, control nodes included;
// they hold until the next operation that inserts or deletes nodes. User
// flag 2 of a node (GOPathNode::kRecentFlag) marks what the last edit made.
#include "GOPathNode.h"
#include "GOSubPath.h"
#include "GTable.h"

class GQuad;

class GOSubPathEditable : public GOSubPath {
public:
    GOSubPathEditable();
    // A copy of `subPath` (no owner) with its nodes read from its commands.
    explicit GOSubPathEditable(const GOSubPath& subPath);
    GOSubPathEditable(const GOSubPathEditable& other);
    ~GOSubPathEditable() override;

    static constexpr int32_t kKind = 77;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    // The number of anchors.
    int32_t GetNodeCount() const override;
    void CurveTo(const Point& control1, const Point& control2, const Point& end) override;
    void CurveToV(const Point& control2, const Point& end) override;
    void CurveToY(const Point& control1, const Point& end) override;
    void LineTo(const Point& point) override;
    void MoveTo(const Point& point) override;
    void SetRectangle(const GRectBase<double>& rect) override;
    void SetRectangle(const Point& origin, const Point& size) override;
    // Closes at the last anchor; nothing at all without anchors.
    void Close() override;
    bool IsClosed() const override;
    void Open() override;
    void Reverse() override;
    GOSubPath* Transform(const GMatrixBase<double>& matrix) override;

    // No range check: callers pass indices from the node table.
    virtual GOPathNode& GetNode(int32_t index) { return fNodes[index]; }
    virtual const GOPathNode& GetNode(int32_t index) const { return fNodes[index]; }
    // Appends the points of the anchors, in order.
    virtual void GetAnchorPoints(GTable<Point>& out) const;
    // After nodes were changed in place: the commands written again.
    virtual void Commit();
    // Every node pushes a selection bit: set for the listed nodes.
    virtual void PushSelectionFrom(const GTable<int32_t>& indices);
    // The selected nodes, ascending.
    virtual void GetSelectedNodes(GTable<int32_t>& out) const;
    // The same, and every node pops its top selection bit.
    virtual void TakeSelectedNodes(GTable<int32_t>& out);
    virtual void SetNodeFlags(const GTable<int32_t>& indices, uint32_t mask);
    virtual void ClearNodeFlags(const GTable<int32_t>& indices, uint32_t mask);
    // Control nodes included.
    virtual int32_t GetNodeTableCount() const { return fNodes.Count(); }
    // The nodes whose points lie in the region, ascending.
    virtual void GetNodesInRegion(const GQuad& region, GTable<int32_t>& out) const;
    virtual void TransformNodes(const GTable<int32_t>& indices, const GMatrixBase<double>& matrix);
    // Curve segments ending at the listed anchors become straight.
    virtual bool MakeLines(const GTable<int32_t>& indices);
    // Straight segments ending at the listed line nodes become curves of
    // the same shape (controls at a third and two thirds).
    virtual bool MakeCurves(const GTable<int32_t>& indices);
    // The outgoing handle of each listed anchor is turned onto its incoming direction.
    virtual bool SmoothNodes(const GTable<int32_t>& indices);
    // Deletes nodes and repairs the segments around them.
    virtual void DeleteNodes(const GTable<int32_t>& indices);
    // Splits the segment ending at the anchor at `t` (meant from 0 to 1);
    // answers the index.
    virtual int32_t SplitSegment(int32_t index, double t);
    // The commands written from the nodes.
    virtual void WriteNodes();
    // The nodes read from the commands.
    virtual void ReadNodes();

    // The nodes of path commands, in contour order: a rectangle gives a move
    // and three lines, the last closed; a close sets the closed flag of the
    // last anchor. Answers the index of the first node of the last command
    // that made nodes (the count when none did).
    static int32_t ReadNodesFrom(const GBuffer& data, GTable<GOPathNode>& nodes);
    // The path commands of nodes: every node its own command. A node list
    // that breaks the layout loses the segment whose control is missing.
    static void WriteNodesTo(const GTable<GOPathNode>& nodes, GPathBuffer& data);
    // The same contours drawn the other way round; a closed contour stays
    // closed, starting at its old last anchor.
    static void ReverseNodeTable(GTable<GOPathNode>& nodes);

private:
    // Sets the recent mark on first .. last and clears it everywhere else.
    void MarkRecent(int32_t first, int32_t last);
    // The edit is done: commands written, change reported.
    void Finish();
    // The incoming direction at an anchor; false when there is none.
    bool IncomingTangent(int32_t index, Point& out) const;
    // The tangent of the segment arriving at the anchor at `index`.
    bool SegmentTangent(int32_t index, Point& out) const;
    int32_t PreviousAnchor(int32_t index) const;
    int32_t NextAnchor(int32_t index) const;

    GTable<GOPathNode> fNodes;
};
