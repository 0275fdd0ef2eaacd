#include "GOSubPathEditable.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOSubPathEditable::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOSubPath::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOSubPathEditable::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOSubPathEditable::Clone(GOCloneStrategy&) const { return new GOSubPathEditable(*this); }

void GOSubPathEditable::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitSubPath(this); });
}

void GOSubPathEditable::ReadNodesFrom(const GBuffer& data, GTable<GOPathNode>& nodes) {
    nodes.RemoveAll();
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
        switch (it.Kind()) {
            case GPathBuffer::kMoveTo: nodes.Append(GOPathNode(it.Point(0), GOPathNode::kMove)); break;
            case GPathBuffer::kLineTo: nodes.Append(GOPathNode(it.Point(0), GOPathNode::kLine)); break;
            case GPathBuffer::kRect: {
                const GPointBase<double> p0 = it.RectCorner0();
                const GPointBase<double> p1 = it.RectCorner1();
                nodes.Append(GOPathNode(p0, GOPathNode::kMove));
                nodes.Append(GOPathNode(GPointBase<double>(p1.x, p0.y), GOPathNode::kLine));
                nodes.Append(GOPathNode(p1, GOPathNode::kLine));
                nodes.Append(GOPathNode(GPointBase<double>(p0.x, p1.y), GOPathNode::kLine)).SetClosed(true);
                break;
            }
            case GPathBuffer::kCurveTo:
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
    }
}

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
        if (type != GOPathNode::kMove && type != GOPathNode::kLine) flush();
        switch (type) {
            case GOPathNode::kMove:
            case GOPathNode::kLine:
                pending.Append(i);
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
                control = -1;
                curve = -1;
                break;
            default: break;
        }
    }
    flush();
}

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
        int32_t type = carried;
        if (type == GOPathNode::kCurveSecond)
            type = GOPathNode::kCurveFirst;
        else if (type == GOPathNode::kCurveFirst)
            type = GOPathNode::kCurveSecond;
        copy.SetType(type);
        carried = oldType;
        if (anchor.IsClosed()) closedMet = true;
        const bool closeCopy = oldType == GOPathNode::kMove && closedMet;
        copy.SetClosed(closeCopy);
        if (closeCopy) closedMet = false;
        // The controls that followed the anchor, the second one first.
        if (i + 1 < nodes.Count() && nodes[i + 1].GetType() == GOPathNode::kControl) {
            if (i + 2 < nodes.Count() && nodes[i + 2].GetType() == GOPathNode::kControl) reversed.Append(nodes[i + 2]);
            reversed.Append(nodes[i + 1]);
        }
    }
    nodes = reversed;
}
