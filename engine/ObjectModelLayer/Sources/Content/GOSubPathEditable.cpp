/*
 * Edits a contour as a table of nodes kept beside the path commands of GOSubPath. A segment is
 * stored with the anchor where it ends: its first control stands just before that anchor and its
 * second control just after it, and the anchor's type tells which of them exist. Methods that add
 * a segment extend the nodes and the commands side by side, while the other node edits change the
 * table and call Finish, which rewrites the commands and tells the owner. Indices passed in and
 * out are positions in the table, so inserting or removing nodes makes older indices stale.
 */
#include "GOSubPathEditable.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "GNumerics.h"
#include "GOVisitor.h"
#include "GQuad.h"

namespace {

typedef GPointBase<double> GOSPEPoint;

GOSPEPoint GOSPEAdd(const GOSPEPoint& p, const GOSPEPoint& q) { return GOSPEPoint(p.x + q.x, p.y + q.y); }
GOSPEPoint GOSPESub(const GOSPEPoint& p, const GOSPEPoint& q) { return GOSPEPoint(p.x - q.x, p.y - q.y); }
GOSPEPoint GOSPEScale(const GOSPEPoint& p, double f) { return GOSPEPoint(p.x * f, p.y * f); }
double GOSPELength(const GOSPEPoint& p) { return std::sqrt(p.x * p.x + p.y * p.y); }

bool GOSPESamePoint(const GOSPEPoint& p, const GOSPEPoint& q) {
    // Each coordinate is compared within the engine's tolerance, so points that differ by rounding
    // alone count as the same.
    const GEngineTolerance t = GGetEngineTolerance();
    return GIsEqualDouble(p.x, q.x, t.tolerance, t.relative) && GIsEqualDouble(p.y, q.y, t.tolerance, t.relative);
}

// The listed indices without duplicates, from the largest down.
std::vector<int32_t> GOSPEDescending(const GTable<int32_t>& indices) {
    // Working from the largest index down lets the callers insert or remove nodes without shifting
    // the positions still to be handled. For example 2, 5, 2 gives 5, 2.
    std::vector<int32_t> out;
    for (int32_t i = 0; i < indices.Count(); ++i) out.push_back(indices[i]);
    std::sort(out.begin(), out.end());
    // std::unique drops equal neighbours, so the sort has to come before it.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

const GOTypeSet& GOSubPathEditable::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOSubPath::ClassTypeSet()});
    return set;
}

GOSubPathEditable::GOSubPathEditable() = default;

GOSubPathEditable::GOSubPathEditable(const GOSubPath& subPath) : GOSubPath(subPath) { ReadNodes(); }

// The nodes are copied instead of being read back from the commands, because the commands do not
// carry the nodes' flags and selection.
GOSubPathEditable::GOSubPathEditable(const GOSubPathEditable& other) : GOSubPath(other), fNodes(other.fNodes) {}

GOSubPathEditable::~GOSubPathEditable() = default;

const GOTypeSet& GOSubPathEditable::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOSubPathEditable::Clone(GOCloneStrategy&) const { return new GOSubPathEditable(*this); }

void GOSubPathEditable::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitSubPath(this); });
}

int32_t GOSubPathEditable::GetNodeCount() const {
    int32_t count = 0;
    for (int32_t i = 0; i < fNodes.Count(); ++i)
        if (fNodes[i].IsAnchor()) ++count;
    return count;
}

// Leaves the recent flag on exactly the nodes from first to last, both included. A range with last
// below first, as ReadNodes passes for an empty table, clears the flag everywhere.
void GOSubPathEditable::MarkRecent(int32_t first, int32_t last) {
    for (int32_t i = 0; i < fNodes.Count(); ++i) {
        if (i >= first && i <= last)
            fNodes[i].SetFlags(GOPathNode::kRecentFlag);
        else
            fNodes[i].ClearFlags(GOPathNode::kRecentFlag);
    }
}

void GOSubPathEditable::Finish() {
    // The commands are written first, since the owner may read them or ask for the box when it is
    // told. WriteNodes also clears the cached box, through SetPathData.
    WriteNodes();
    Changed();
}

void GOSubPathEditable::CurveTo(const Point& control1, const Point& control2, const Point& end) {
    // Appending does without Finish: the nodes are added here and the base adds the same curve to
    // the commands. The base call comes last because it tells the owner, who then finds nodes and
    // commands in step.
    const int32_t first = fNodes.Count();
    fNodes.Append(GOPathNode(control1, GOPathNode::kControl));
    fNodes.Append(GOPathNode(end, GOPathNode::kCurve));
    fNodes.Append(GOPathNode(control2, GOPathNode::kControl));
    MarkRecent(first, first + 2);
    GOSubPath::CurveTo(control1, control2, end);
}

void GOSubPathEditable::CurveToV(const Point& control2, const Point& end) {
    // Without a first control the curve is stored as its anchor followed by the second control.
    // CurveToY is the mirror case, a first control followed by the anchor.
    const int32_t first = fNodes.Count();
    fNodes.Append(GOPathNode(end, GOPathNode::kCurveSecond));
    fNodes.Append(GOPathNode(control2, GOPathNode::kControl));
    MarkRecent(first, first + 1);
    GOSubPath::CurveToV(control2, end);
}

void GOSubPathEditable::CurveToY(const Point& control1, const Point& end) {
    const int32_t first = fNodes.Count();
    fNodes.Append(GOPathNode(control1, GOPathNode::kControl));
    fNodes.Append(GOPathNode(end, GOPathNode::kCurveFirst));
    MarkRecent(first, first + 1);
    GOSubPath::CurveToY(control1, end);
}

void GOSubPathEditable::LineTo(const Point& point) {
    fNodes.Append(GOPathNode(point, GOPathNode::kLine));
    MarkRecent(fNodes.Count() - 1, fNodes.Count() - 1);
    GOSubPath::LineTo(point);
}

void GOSubPathEditable::MoveTo(const Point& point) {
    fNodes.RemoveAll();
    fNodes.Append(GOPathNode(point, GOPathNode::kMove));
    MarkRecent(0, 0);
    GOSubPath::MoveTo(point);
}

void GOSubPathEditable::SetRectangle(const GRectBase<double>& rect) {
    // The base sets the commands first because ReadNodes derives the four nodes from them.
    GOSubPath::SetRectangle(rect);
    ReadNodes();
}

void GOSubPathEditable::SetRectangle(const Point& origin, const Point& size) {
    GOSubPath::SetRectangle(origin, size);
    ReadNodes();
}

void GOSubPathEditable::Close() {
    // The closed flag sits on an anchor, but the last node may be the second control of a curve,
    // so the search goes back to the last anchor. Without an anchor there is nothing to close: no
    // command is added and the owner is not told.
    for (int32_t i = fNodes.Count() - 1; i >= 0; --i) {
        if (fNodes[i].IsAnchor()) {
            fNodes[i].SetClosed(true);
            GOSubPath::Close();
            return;
        }
    }
}

bool GOSubPathEditable::IsClosed() const {
    // The flag on the last anchor answers this without a look at the commands. A rectangle counts
    // as closed because ReadNodesFrom sets the flag on its fourth node.
    for (int32_t i = fNodes.Count() - 1; i >= 0; --i)
        if (fNodes[i].IsAnchor()) return fNodes[i].IsClosed();
    return false;
}

void GOSubPathEditable::Open() {
    for (int32_t i = fNodes.Count() - 1; i >= 0; --i) {
        if (fNodes[i].IsAnchor()) {
            fNodes[i].SetClosed(false);
            GOSubPath::Open();
            return;
        }
    }
}

void GOSubPathEditable::Reverse() {
    ReverseNodeTable(fNodes);
    Finish();
}

GOSubPath* GOSubPathEditable::Transform(const GMatrixBase<double>& matrix) {
    // Controls are mapped along with the anchors, which keeps the curves in shape relative to
    // their ends.
    for (int32_t i = 0; i < fNodes.Count(); ++i) fNodes[i].PointRef().Transform(matrix);
    Finish();
    return this;
}

void GOSubPathEditable::GetAnchorPoints(GTable<Point>& out) const {
    // The points are added to what the table already holds; unlike GetSelectedNodes, this does not
    // empty it first.
    for (int32_t i = 0; i < fNodes.Count(); ++i)
        if (fNodes[i].IsAnchor()) out.Append(fNodes[i].PointRef());
}

void GOSubPathEditable::Commit() { Finish(); }

void GOSubPathEditable::PushSelectionFrom(const GTable<int32_t>& indices) {
    // A state is pushed on every node, selected or not, because TakeSelectedNodes pops one from
    // every node. The two calls have to be paired or the nodes' stacks drift away from the
    // selection they stand for.
    for (int32_t i = 0; i < fNodes.Count(); ++i) fNodes[i].PushSelection(indices.Find(i) >= 0);
}

void GOSubPathEditable::GetSelectedNodes(GTable<int32_t>& out) const {
    out.RemoveAll();
    for (int32_t i = 0; i < fNodes.Count(); ++i)
        if (fNodes[i].IsSelected()) out.Append(i);
}

void GOSubPathEditable::TakeSelectedNodes(GTable<int32_t>& out) {
    GetSelectedNodes(out);
    for (int32_t i = 0; i < fNodes.Count(); ++i) fNodes[i].Pop();
}

void GOSubPathEditable::SetNodeFlags(const GTable<int32_t>& indices, uint32_t mask) {
    // Indices outside the table are skipped. The commands are not rewritten and the owner is not
    // told; a caller that needs this follows with Commit.
    for (int32_t i = 0; i < indices.Count(); ++i)
        if (indices[i] >= 0 && indices[i] < fNodes.Count()) fNodes[indices[i]].SetFlags(mask);
}

void GOSubPathEditable::ClearNodeFlags(const GTable<int32_t>& indices, uint32_t mask) {
    for (int32_t i = 0; i < indices.Count(); ++i)
        if (indices[i] >= 0 && indices[i] < fNodes.Count()) fNodes[indices[i]].ClearFlags(mask);
}

void GOSubPathEditable::GetNodesInRegion(const GQuad& region, GTable<int32_t>& out) const {
    out.RemoveAll();
    // Controls are tested as well as anchors, so the result can hold indices of both.
    for (int32_t i = 0; i < fNodes.Count(); ++i)
        if (region.ContainsPoint(fNodes[i].PointRef())) out.Append(i);
}

void GOSubPathEditable::TransformNodes(const GTable<int32_t>& indices, const GMatrixBase<double>& matrix) {
    // Duplicates are dropped first, so a node listed twice is still mapped once.
    for (int32_t k : GOSPEDescending(indices))
        if (k >= 0 && k < fNodes.Count()) fNodes[k].PointRef().Transform(matrix);
    Finish();
}

void GOSubPathEditable::WriteNodes() {
    GPathBuffer data;
    WriteNodesTo(fNodes, data);
    SetPathData(data);
}

void GOSubPathEditable::ReadNodes() {
    // The returned index is where the nodes of the last drawing command begin. They reach to the
    // end of the table, so this range marks that command's nodes as recent.
    const int32_t recent = ReadNodesFrom(GetPathData(), fNodes);
    MarkRecent(recent, fNodes.Count() - 1);
}

int32_t GOSubPathEditable::PreviousAnchor(int32_t index) const {
    for (int32_t i = index - 1; i >= 0; --i)
        if (fNodes[i].IsAnchor()) return i;
    return -1;
}

int32_t GOSubPathEditable::NextAnchor(int32_t index) const {
    for (int32_t i = index + 1; i < fNodes.Count(); ++i)
        if (fNodes[i].IsAnchor()) return i;
    return -1;
}

// Gives the direction and speed with which the segment ending at this anchor arrives. For a curve
// this is the cubic's derivative at its end, three times the end point minus the second control:
// with the control at (8, 0) and the end at (10, 0) it is (6, 0). Without a second control the end
// point stands in for it and the result is (0, 0), which callers have to expect.
bool GOSubPathEditable::SegmentTangent(int32_t index, Point& out) const {
    const int32_t previous = PreviousAnchor(index);
    if (previous < 0) return false;
    const GOPathNode& anchor = fNodes[index];
    const Point p0 = fNodes[previous].PointRef();
    const Point p3 = anchor.PointRef();
    const int32_t type = anchor.GetType();
    if (type == GOPathNode::kMove || type == GOPathNode::kLine) {
        out = GOSPESub(p3, p0);
        return true;
    }
    Point c2 = p3;
    if (anchor.HasControlAfter() && index + 1 < fNodes.Count()) c2 = fNodes[index + 1].PointRef();
    out = GOSPEScale(GOSPESub(p3, c2), 3);
    return true;
}

bool GOSubPathEditable::IncomingTangent(int32_t index, Point& out) const {
    const GOPathNode& node = fNodes[index];
    if (!node.IsAnchor()) return false;
    if (node.GetType() != GOPathNode::kMove) return SegmentTangent(index, out);
    // The contour arrives at its move from its last anchor.
    int32_t last = -1;
    // The search stops at the next move, so that the last anchor found belongs to the same contour
    // as this one.
    for (int32_t i = index + 1; i < fNodes.Count(); ++i) {
        if (!fNodes[i].IsAnchor()) continue;
        if (fNodes[i].GetType() == GOPathNode::kMove) break;
        last = i;
    }
    if (last < 0) return false;
    // Tested before the closed flag: when the last anchor already lies on the move, a closing line
    // would have no length and so no direction, and the segment that ends there gives the tangent.
    // Otherwise the straight closing line does, provided the contour is closed.
    if (GOSPESamePoint(fNodes[last].PointRef(), node.PointRef())) return SegmentTangent(last, out);
    if (!fNodes[last].IsClosed()) return false;
    out = GOSPESub(node.PointRef(), fNodes[last].PointRef());
    return true;
}

bool GOSubPathEditable::MakeLines(const GTable<int32_t>& indices) {
    bool changed = false;
    for (int32_t i : GOSPEDescending(indices)) {
        if (i < 0 || i >= fNodes.Count()) continue;
        const int32_t type = fNodes[i].GetType();
        if (type != GOPathNode::kCurve && type != GOPathNode::kCurveFirst && type != GOPathNode::kCurveSecond) continue;
        bool deletedAfter = false;
        if (fNodes[i].HasControlAfter() && i + 1 < fNodes.Count() && fNodes[i + 1].GetType() == GOPathNode::kControl) {
            // The control after the anchor goes first, while i still points at the anchor.
            // Removing the one before it then moves the anchor down by one: with nodes control 1,
            // anchor 2, control 3, both removals leave the anchor at 1, hence the type is set at i
            // - 1.
            fNodes.RemoveAt(i + 1);
            deletedAfter = true;
            changed = true;
        }
        if (fNodes[i].HasControlBefore() && i > 0 && fNodes[i - 1].GetType() == GOPathNode::kControl) {
            fNodes.RemoveAt(i - 1);
            fNodes[i - 1].SetType(GOPathNode::kLine);
            changed = true;
        } else if (deletedAfter) {
            fNodes[i].SetType(GOPathNode::kLine);
        }
    }
    // Finish runs even when nothing was converted, so the owner is told in that case too; the
    // result is what tells the caller whether a segment changed.
    Finish();
    return changed;
}

bool GOSubPathEditable::MakeCurves(const GTable<int32_t>& indices) {
    bool changed = false;
    for (int32_t i : GOSPEDescending(indices)) {
        if (i < 0 || i >= fNodes.Count() || fNodes[i].GetType() != GOPathNode::kLine) continue;
        const int32_t previous = PreviousAnchor(i);
        if (previous < 0) continue;
        // Controls at one third and two thirds of the line give a curve that runs along the same
        // line at even speed. From (0, 0) to (9, 0) they are (3, 0) and (6, 0).
        const Point p0 = fNodes[previous].PointRef();
        const Point p3 = fNodes[i].PointRef();
        const Point d = GOSPESub(p3, p0);
        // The second control is inserted first because that leaves the anchor at i. After the
        // insertion at i the order is first control i, anchor i + 1, second control i + 2.
        fNodes.InsertAt(i + 1, GOPathNode(GOSPEAdd(p0, GOSPEScale(d, 2.0 / 3.0)), GOPathNode::kControl));
        fNodes[i].SetType(GOPathNode::kCurve);
        fNodes.InsertAt(i, GOPathNode(GOSPEAdd(p0, GOSPEScale(d, 1.0 / 3.0)), GOPathNode::kControl));
        MarkRecent(i, i);
        // MarkRecent has cleared the flag elsewhere, so it is set again on the second control
        // here. The new controls also take over flags from their neighbours: the second one from
        // its anchor, the first one from the node before it.
        fNodes[i + 2].SetFlags(fNodes[i + 1].GetFlags() | GOPathNode::kRecentFlag);
        fNodes[i].SetFlags((i > 0 ? fNodes[i - 1].GetFlags() : 0u) | GOPathNode::kRecentFlag);
        changed = true;
    }
    Finish();
    return changed;
}

// Makes the contour leave a listed anchor in the direction in which it arrives there. What moves
// is the first control of the following segment; the anchor itself and the incoming segment stay
// as they are. An anchor followed by a line or by another move is passed over.
bool GOSubPathEditable::SmoothNodes(const GTable<int32_t>& indices) {
    bool changed = false;
    for (int32_t a : GOSPEDescending(indices)) {
        if (a < 0 || a >= fNodes.Count()) continue;
        Point tangent;
        if (!IncomingTangent(a, tangent)) continue;
        const double length = GOSPELength(tangent);
        // Without a usable length there is no direction, and the divisions below would give points
        // that are not finite.
        if (length == 0 || !std::isfinite(length)) continue;
        const int32_t n = NextAnchor(a);
        if (n < 0) continue;
        const Point anchor = fNodes[a].PointRef();
        const int32_t type = fNodes[n].GetType();
        if ((type == GOPathNode::kCurve || type == GOPathNode::kCurveFirst) && n > 0 &&
            fNodes[n - 1].GetType() == GOPathNode::kControl) {
            Point& c = fNodes[n - 1].PointRef();
            // The control keeps its distance from the anchor and takes the direction of the
            // tangent. With the anchor at (10, 0), a tangent of (6, 0) and the control at (10, 4),
            // the distance is 4 and the control goes to (14, 0).
            c = GOSPEAdd(anchor, GOSPEScale(tangent, GOSPELength(GOSPESub(c, anchor)) / length));
            changed = true;
        } else if (type == GOPathNode::kCurveSecond) {
            // This curve has no first control to turn, so one is inserted, as far from the anchor
            // as the second control is from the curve's end. The insertion at n pushes the end
            // anchor to n + 1, where its type becomes that of a curve with both controls.
            double distance = 0;
            if (n + 1 < fNodes.Count() && fNodes[n + 1].GetType() == GOPathNode::kControl)
                distance = GOSPELength(GOSPESub(fNodes[n + 1].PointRef(), fNodes[n].PointRef()));
            GOPathNode control(GOSPEAdd(anchor, GOSPEScale(tangent, distance / length)), GOPathNode::kControl);
            control.SetFlags(fNodes[n - 1].GetFlags() & ~GOPathNode::kRecentFlag);
            fNodes.InsertAt(n, control);
            fNodes[n + 1].SetType(GOPathNode::kCurve);
            MarkRecent(n, n);
            changed = true;
        }
    }
    Finish();
    return changed;
}

// Cuts the segment that ends at the anchor `index` in two, with t running from 0 at its start to 1
// at its end. When there is no such segment, because the index is not an anchor or no start is
// found, the nodes stay as they are but Finish still runs. The result is the given index in either
// case.
int32_t GOSubPathEditable::SplitSegment(int32_t index, double t) {
    if (index < 0 || index >= fNodes.Count() || !fNodes[index].IsAnchor()) {
        Finish();
        return index;
    }
    const int32_t type = fNodes[index].GetType();
    int32_t start = -1;
    if (type == GOPathNode::kMove) {
        // The closing segment: from the closed anchor of the contour.
        for (int32_t i = index; i < fNodes.Count(); ++i) {
            if (!fNodes[i].IsAnchor()) continue;
            if (i > index && fNodes[i].GetType() == GOPathNode::kMove) break;
            if (fNodes[i].IsClosed()) {
                start = i;
                break;
            }
        }
    } else {
        start = PreviousAnchor(index);
    }
    if (start < 0) {
        Finish();
        return index;
    }
    const Point s = fNodes[start].PointRef();
    const Point e = fNodes[index].PointRef();
    if (type == GOPathNode::kMove || type == GOPathNode::kLine) {
        GOPathNode node(GOSPEAdd(s, GOSPEScale(GOSPESub(e, s), t)), GOPathNode::kLine);
        // For a line the new node takes the place of the end anchor, which moves up by one.
        int32_t at = index;
        if (type == GOPathNode::kMove) {
            // The new node becomes the last anchor of the contour, so the closed flag moves to it;
            // left on the old one, the contour would close before reaching the new point. It goes
            // in behind the old anchor's second control, which has to stay next to its anchor.
            fNodes[start].SetClosed(false);
            node.SetClosed(true);
            at = start + 1;
            if (fNodes[start].HasControlAfter() && at < fNodes.Count() && fNodes[at].GetType() == GOPathNode::kControl)
                ++at;
        }
        fNodes.InsertAt(at, node);
        MarkRecent(at, at);
        Finish();
        return index;
    }
    // A curve, cut by de Casteljau's construction: it keeps its shape.
    const bool before = fNodes[index].HasControlBefore() && index > 0;
    const bool after = fNodes[index].HasControlAfter() && index + 1 < fNodes.Count();
    // The controls are copied before the nodes are overwritten below, since the later formulas
    // need their old values. A missing control is replaced by the end of the curve on its side.
    const Point c1 = before ? fNodes[index - 1].PointRef() : s;
    const Point c2 = after ? fNodes[index + 1].PointRef() : e;
    const double u = 1 - t;
    if (before) fNodes[index - 1].SetPoint(GOSPEAdd(GOSPEScale(s, u), GOSPEScale(c1, t)));
    if (after) fNodes[index + 1].SetPoint(GOSPEAdd(GOSPEScale(c2, u), GOSPEScale(e, t)));
    // The second half does get a first control, q1, so the old anchor becomes a full curve. The
    // first half still starts with its control on the start point and takes over the type without
    // one.
    if (type == GOPathNode::kCurveSecond) fNodes[index].SetType(GOPathNode::kCurve);
    const Point q0 = GOSPEAdd(GOSPEAdd(GOSPEScale(s, u * u), GOSPEScale(c1, 2 * u * t)), GOSPEScale(c2, t * t));
    const Point q1 = GOSPEAdd(GOSPEAdd(GOSPEScale(c1, u * u), GOSPEScale(c2, 2 * u * t)), GOSPEScale(e, t * t));
    const Point mid = GOSPEAdd(GOSPEAdd(GOSPEScale(s, u * u * u), GOSPEScale(c1, 3 * u * u * t)),
                               GOSPEAdd(GOSPEScale(c2, 3 * u * t * t), GOSPEScale(e, t * t * t)));
    // After the three insertions the order is old first control, mid, q0, q1, old anchor, old
    // second control. With t = 0.5 and the points (0, 0), (0, 4), (4, 4), (4, 0), mid is (2, 3),
    // q0 is (1, 3), q1 is (3, 3), and the outer controls move to (0, 2) and (4, 2).
    fNodes.InsertAt(index, GOPathNode(q0, GOPathNode::kControl));
    fNodes.InsertAt(index + 1, GOPathNode(q1, GOPathNode::kControl));
    fNodes.InsertAt(index, GOPathNode(mid, type == GOPathNode::kCurveSecond ? GOPathNode::kCurveSecond : GOPathNode::kCurve));
    MarkRecent(index, index + 2);
    Finish();
    return index;
}

// Works in three passes: mark what goes, give the surviving anchors the types that fit the
// controls they keep, then remove. Deleting the anchor between two curves joins them into one that
// keeps the outer controls. With nodes move, c1, A, c2, d1, B, d2, deleting A also marks c2 and d1
// and leaves move, c1, B, d2, a single curve ending at B.
void GOSubPathEditable::DeleteNodes(const GTable<int32_t>& indices) {
    const int32_t count = fNodes.Count();
    std::vector<char> marked(static_cast<size_t>(count), 0);
    for (int32_t i = 0; i < indices.Count(); ++i) {
        const int32_t k = indices[i];
        if (k < 0 || k >= count) continue;
        marked[static_cast<size_t>(k)] = 1;
        if (!fNodes[k].IsAnchor()) continue;
        if (fNodes[k].HasControlAfter() && k + 1 < count && fNodes[k + 1].GetType() == GOPathNode::kControl)
            marked[static_cast<size_t>(k + 1)] = 1;
        const int32_t next = NextAnchor(k);
        if (next > 0 && fNodes[next].HasControlBefore() && fNodes[next - 1].GetType() == GOPathNode::kControl)
            marked[static_cast<size_t>(next - 1)] = 1;
    }
    auto isMarked = [&](int32_t k) { return k >= 0 && k < count && marked[static_cast<size_t>(k)] != 0; };
    auto firstControl = [&](int32_t k) {
        return fNodes[k].HasControlBefore() && k > 0 && fNodes[k - 1].GetType() == GOPathNode::kControl ? k - 1 : -1;
    };
    auto secondControl = [&](int32_t k) {
        return fNodes[k].HasControlAfter() && k + 1 < count && fNodes[k + 1].GetType() == GOPathNode::kControl ? k + 1
                                                                                                                : -1;
    };
    // The first control of a deleted anchor outlives it and waits here for the next surviving
    // anchor. When several anchors in a row are deleted, the control of the earliest one is kept,
    // because marking an anchor also marks the first control of the segment after it.
    int32_t orphan = -1;
    bool moveOwed = false;
    for (int32_t k = 0; k < count; ++k) {
        if (!fNodes[k].IsAnchor()) continue;
        if (isMarked(k)) {
            if (fNodes[k].IsClosed()) {
                // The closed flag would vanish with its anchor, so it passes to the nearest
                // earlier anchor that stays.
                for (int32_t j = k - 1; j >= 0; --j) {
                    if (fNodes[j].IsAnchor() && !isMarked(j)) {
                        fNodes[j].SetClosed(true);
                        break;
                    }
                }
            }
            if (fNodes[k].GetType() == GOPathNode::kMove) moveOwed = true;
            const int32_t first = firstControl(k);
            if (first >= 0 && !isMarked(first)) orphan = first;
            continue;
        }
        if (moveOwed) {
            // The first anchor after a deleted move starts the contour.
            moveOwed = false;
            const int32_t first = firstControl(k);
            const int32_t second = secondControl(k);
            // No segment arrives at a move, so the controls of the segment that used to end here
            // go, and a waiting control with them.
            if (first >= 0) marked[static_cast<size_t>(first)] = 1;
            if (second >= 0) marked[static_cast<size_t>(second)] = 1;
            fNodes[k].SetType(GOPathNode::kMove);
            if (orphan >= 0) {
                marked[static_cast<size_t>(orphan)] = 1;
                orphan = -1;
            }
            continue;
        }
        int32_t type = fNodes[k].GetType();
        const int32_t first = firstControl(k);
        const int32_t second = secondControl(k);
        // A control can also be deleted by itself. The curve then falls back to the type with the
        // other control, and to a line when both are gone; the type has to match because
        // WriteNodesTo relies on it.
        if (first >= 0 && isMarked(first) && first != orphan) {
            if (type == GOPathNode::kCurve)
                type = GOPathNode::kCurveSecond;
            else if (type == GOPathNode::kCurveFirst)
                type = GOPathNode::kLine;
            fNodes[k].SetType(type);
        }
        if (second >= 0 && isMarked(second)) {
            if (type == GOPathNode::kCurve)
                type = GOPathNode::kCurveFirst;
            else if (type == GOPathNode::kCurveSecond)
                type = GOPathNode::kLine;
            fNodes[k].SetType(type);
        }
        if (orphan >= 0) {
            // The orphan control belongs to the segment that now ends here.
            if (type == GOPathNode::kMove) {
                marked[static_cast<size_t>(orphan)] = 1;
            } else if (type == GOPathNode::kLine) {
                // A line that inherits the waiting control becomes a curve with just a first
                // control.
                fNodes[k].SetType(GOPathNode::kCurveFirst);
                marked[static_cast<size_t>(orphan)] = 0;
            } else if (type == GOPathNode::kCurve || type == GOPathNode::kCurveFirst) {
                if (first >= 0 && first != orphan) marked[static_cast<size_t>(first)] = 1;
            } else if (type == GOPathNode::kCurveSecond) {
                fNodes[k].SetType(GOPathNode::kCurve);
            }
            orphan = -1;
        }
    }
    // No anchor is left after the deleted ones to use the control, so it goes too.
    if (orphan >= 0) marked[static_cast<size_t>(orphan)] = 1;
    // Marks are kept by original position, so nodes are removed from the end, where a removal does
    // not shift the ones still to be checked.
    for (int32_t k = count - 1; k >= 0; --k)
        if (isMarked(k)) fNodes.RemoveAt(k);
    for (int32_t k = 0; k < fNodes.Count(); ++k) fNodes[k].ClearFlags(GOPathNode::kRecentFlag);
    Finish();
}

// Builds the table from commands and returns the position of the first node of the last command
// that added one. A close adds no node and sets a flag instead: move, line, curve, close gives
// five nodes and returns 2, where the curve's first control stands.
int32_t GOSubPathEditable::ReadNodesFrom(const GBuffer& data, GTable<GOPathNode>& nodes) {
    nodes.RemoveAll();
    int32_t recent = 0;
    auto closeLastAnchor = [&] {
        for (int32_t i = nodes.Count() - 1; i >= 0; --i) {
            if (nodes[i].IsAnchor()) {
                nodes[i].SetClosed(true);
                return;
            }
        }
    };
    GPathBuffer::Iterator it(data);
    while (it.Next()) {
        const int32_t before = nodes.Count();
        switch (it.Kind()) {
            case GPathBuffer::kMoveTo: nodes.Append(GOPathNode(it.Point(0), GOPathNode::kMove)); break;
            case GPathBuffer::kLineTo: nodes.Append(GOPathNode(it.Point(0), GOPathNode::kLine)); break;
            case GPathBuffer::kRect: {
                const GPointBase<double> p0 = it.RectCorner0();
                const GPointBase<double> p1 = it.RectCorner1();
                // The corners follow the order of the rectangle's drawing: (0, 0) and (4, 3) give
                // (0, 0), (4, 0), (4, 3), (0, 3), the last one closed.
                nodes.Append(GOPathNode(p0, GOPathNode::kMove));
                nodes.Append(GOPathNode(GPointBase<double>(p1.x, p0.y), GOPathNode::kLine));
                nodes.Append(GOPathNode(p1, GOPathNode::kLine));
                nodes.Append(GOPathNode(GPointBase<double>(p0.x, p1.y), GOPathNode::kLine)).SetClosed(true);
                break;
            }
            case GPathBuffer::kCurveTo:
                // The operands are reordered here: the command holds both controls before the end
                // point, while the table has the end anchor between them.
                nodes.Append(GOPathNode(it.Point(0), GOPathNode::kControl));
                nodes.Append(GOPathNode(it.Point(2), GOPathNode::kCurve));
                nodes.Append(GOPathNode(it.Point(1), GOPathNode::kControl));
                break;
            case GPathBuffer::kCurveV:
                nodes.Append(GOPathNode(it.Point(1), GOPathNode::kCurveSecond));
                nodes.Append(GOPathNode(it.Point(0), GOPathNode::kControl));
                break;
            case GPathBuffer::kCurveY:
                nodes.Append(GOPathNode(it.Point(0), GOPathNode::kControl));
                nodes.Append(GOPathNode(it.Point(1), GOPathNode::kCurveFirst));
                break;
            case GPathBuffer::kClose: closeLastAnchor(); break;
            default: break;
        }
        if (nodes.Count() > before) recent = before;
    }
    return nodes.Count() > 0 ? recent : 0;
}

// Turns the table back into commands in one pass. A curve with a second control cannot be written
// at its anchor, since that control follows it, so the anchor waits in `curve` and the first
// control in `control`. The types must match the controls present: a curve anchor whose control is
// missing writes no command.
void GOSubPathEditable::WriteNodesTo(const GTable<GOPathNode>& nodes, GPathBuffer& data) {
    data.Clear();
    GTable<int32_t> pending;  // move and line nodes not yet written
    int32_t curve = -1;       // the pending curve anchor
    int32_t control = -1;     // the pending first control
    auto writeOne = [&](int32_t index) {
        const GOPathNode& node = nodes[index];
        if (node.GetType() == GOPathNode::kMove)
            data.AppendMoveTo(node.PointRef());
        else
            data.AppendLineTo(node.PointRef());
        if (node.IsClosed()) data.AppendClose();
    };
    auto flush = [&] {
        for (int32_t i = 0; i < pending.Count(); ++i) writeOne(pending[i]);
        pending.RemoveAll();
    };
    for (int32_t i = 0; i < nodes.Count(); ++i) {
        const GOPathNode& node = nodes[i];
        const int32_t type = node.GetType();
        if (node.IsAnchor()) curve = -1;
        // Moves and lines held back are written before a node of another type is handled, so the
        // commands keep the order of the table.
        if (type != GOPathNode::kMove && type != GOPathNode::kLine) flush();
        switch (type) {
            case GOPathNode::kMove:
            case GOPathNode::kLine:
                pending.Append(i);
                // At most three moves and lines wait; a fourth pushes out the oldest. What still
                // waits at the end is written by the last flush.
                if (pending.Count() == 4) {
                    writeOne(pending[0]);
                    pending.RemoveAt(0);
                }
                break;
            case GOPathNode::kCurve:
            case GOPathNode::kCurveSecond: curve = i; break;
            case GOPathNode::kCurveFirst:
                if (control >= 0) {
                    data.AppendCurveY(nodes[control].PointRef(), node.PointRef());
                    if (node.IsClosed()) data.AppendClose();
                }
                control = -1;
                break;
            case GOPathNode::kControl:
                // A control met while no curve anchor waits is the first control of a coming
                // curve; otherwise it is the second control and completes the waiting one.
                if (curve < 0) {
                    control = i;
                    break;
                }
                if (nodes[curve].GetType() == GOPathNode::kCurveSecond) {
                    data.AppendCurveV(node.PointRef(), nodes[curve].PointRef());
                    if (nodes[curve].IsClosed()) data.AppendClose();
                } else if (control >= 0) {
                    data.AppendCurveTo(nodes[control].PointRef(), node.PointRef(), nodes[curve].PointRef());
                    if (nodes[curve].IsClosed()) data.AppendClose();
                }
                // Both are reset so that the next control counts as a first control again, as in
                // two curves in a row, where the second control of one stands next to the first
                // control of the other.
                control = -1;
                curve = -1;
                break;
            default: break;
        }
    }
    flush();
}

// Rebuilds the table from the last anchor to the first. The type of a segment is stored where it
// ends, so after turning round it belongs to the anchor where the segment used to start. An open
// contour with a move to A and lines to B and C becomes a move to C and lines to B and A.
void GOSubPathEditable::ReverseNodeTable(GTable<GOPathNode>& nodes) {
    GTable<GOPathNode> reversed;
    reversed.Reserve(nodes.Count());
    int32_t carried = GOPathNode::kMove;
    bool closedMet = false;
    for (int32_t i = nodes.Count() - 1; i >= 0; --i) {
        const GOPathNode& anchor = nodes[i];
        if (!anchor.IsAnchor()) continue;
        const int32_t oldType = anchor.GetType();
        GOPathNode& copy = reversed.Append(anchor);
        // The type comes from the anchor handled just before, whose segment now arrives here; the
        // first copy starts the contour and becomes a move. Turning a curve round swaps its
        // controls, so a curve with just a first control becomes one with just a second control,
        // and the reverse.
        int32_t type = carried;
        if (type == GOPathNode::kCurveSecond)
            type = GOPathNode::kCurveFirst;
        else if (type == GOPathNode::kCurveFirst)
            type = GOPathNode::kCurveSecond;
        copy.SetType(type);
        carried = oldType;
        if (anchor.IsClosed()) closedMet = true;
        // The old move is the last anchor of the reversed contour, so it takes the closed flag if
        // an anchor of that contour had it. The flag is then forgotten, so that it does not reach
        // a contour earlier in the table.
        const bool closeCopy = oldType == GOPathNode::kMove && closedMet;
        copy.SetClosed(closeCopy);
        if (closeCopy) closedMet = false;
        // The controls that followed the anchor, the second one first.
        if (i + 1 < nodes.Count() && nodes[i + 1].GetType() == GOPathNode::kControl) {
            // Two controls in a row are the second control of this anchor's segment and the first
            // control of the next, and they change places. The nodes M, c1, A, c2, d1, B, d2 come
            // out as B, d2, A, d1, c2, M, c1.
            if (i + 2 < nodes.Count() && nodes[i + 2].GetType() == GOPathNode::kControl) reversed.Append(nodes[i + 2]);
            reversed.Append(nodes[i + 1]);
        }
    }
    nodes = reversed;
}
